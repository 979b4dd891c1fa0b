/*
 * Keeps a table of file kinds with their signatures and finds a kind by name. The table is a
 * static built on the first call and kept until the program ends, so the references and pointers
 * handed out stay valid and nobody frees them.
 */
#include "host/content_types.h"

#include <cctype>

namespace {

// Only the asked name is lowered, so names in the table must be lower case. For "wav", the text
// "wa" fails inside the loop and "wave" at the final length test.
bool SameNameIgnoringCase(const char* known, const std::string& asked) {
  size_t index = 0;
  for (; known[index] != '\0'; ++index) {
    if (index >= asked.size()) return false;
    if (std::tolower(static_cast<unsigned char>(asked[index])) != known[index]) return false;
  }
  return index == asked.size();
}

}  // namespace

// Each pattern is the signature the format itself defines at offset 0. RIFF
// containers carry their size in bytes 5 to 8, which any file may hold.
const std::vector<ContentType>& ContentTypes() {
  static const std::vector<ContentType> types = {
      {"wav", "WAVE sound (RIFF, size, WAVE)", {"52494646????????57415645"}},
      {"bmp", "Windows bitmap (BM)", {"424D"}},
      {"png", "PNG image", {"89504E470D0A1A0A"}},
      {"gif", "GIF image (GIF87a, GIF89a)", {"474946383761", "474946383961"}},
      {"jpeg", "JPEG image", {"FFD8FF"}},
      {"pdf", "PDF document (%PDF-)", {"255044462D"}},
      {"zip", "ZIP archive (entry, empty, spanned)", {"504B0304", "504B0506", "504B0708"}},
      {"ogg", "Ogg stream: Vorbis, Opus (OggS)", {"4F676753"}},
      {"flac", "FLAC sound (fLaC)", {"664C6143"}},
      {"webp", "WebP image (RIFF, size, WEBP)", {"52494646????????57454250"}},
      {"tiff", "TIFF image (II*, MM*)", {"49492A00", "4D4D002A"}},
      {"gzip", "gzip compressed data", {"1F8B"}},
  };
  return types;
}

// Letter case aside, the name must match in full: "JPEG" is found, "jpg" is not.
const ContentType* FindContentType(const std::string& name) {
  for (const ContentType& type : ContentTypes()) {
    if (SameNameIgnoringCase(type.name, name)) return &type;
  }
  return nullptr;
}
