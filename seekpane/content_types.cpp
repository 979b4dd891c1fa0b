/*
 * Holds the built-in table of file kinds and finds its rows by name or by MIME type. The table is
 * built on first use, and lookups hand out pointers into it or copies of its text. A MIME type is
 * first cut down to its essence, then compared with each row's types in turn, so one that stood in
 * two rows would give the earlier row.
 */
#include "seekpane/content_types.h"

namespace {

char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameTextIgnoringCase(const char* known, const std::string& asked) {
  size_t index = 0;
  // Walks known to its closing null: "wav" against "wa" fails at index 2, and against "wave" the
  // loop ends at 3, which is not the size 4.
  for (; known[index] != '\0'; ++index) {
    if (index >= asked.size()) return false;
    if (LowerAscii(asked[index]) != LowerAscii(known[index])) return false;
  }
  return index == asked.size();
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

// Each pattern is the signature the format itself defines at offset 0. RIFF
// containers carry their size in bytes 5 to 8, which any file may hold.
const std::vector<ContentType>& ContentTypes() {
  // Static and const, so the pointers into it that the lookups return stay valid after they
  // return.
  static const std::vector<ContentType> types = {
      {"wav",
       "WAVE sound (RIFF, size, WAVE)",
       {"52494646????????57415645"},
       {"audio/x-wav", "audio/wav", "audio/vnd.wave", "audio/wave"}},
      {"bmp", "Windows bitmap (BM)", {"424D"}, {"image/bmp", "image/x-bmp", "image/x-ms-bmp"}},
      {"png", "PNG image", {"89504E470D0A1A0A"}, {"image/png"}},
      {"gif", "GIF image (GIF87a, GIF89a)", {"474946383761", "474946383961"}, {"image/gif"}},
      {"jpeg", "JPEG image", {"FFD8FF"}, {"image/jpeg", "image/pjpeg"}},
      {"pdf", "PDF document (%PDF-)", {"255044462D"}, {"application/pdf", "application/x-pdf"}},
      {"zip",
       "ZIP archive (entry, empty, spanned)",
       {"504B0304", "504B0506", "504B0708"},
       {"application/zip", "application/x-zip-compressed"}},
      {"ogg",
       "Ogg stream: Vorbis, Opus (OggS)",
       {"4F676753"},
       // application/ogg first: the sounds and videos lie beneath it.
       {"application/ogg", "audio/ogg", "video/ogg", "audio/x-vorbis+ogg", "audio/x-opus+ogg"}},
      {"flac", "FLAC sound (fLaC)", {"664C6143"}, {"audio/flac", "audio/x-flac"}},
      {"webp", "WebP image (RIFF, size, WEBP)", {"52494646????????57454250"}, {"image/webp"}},
      {"tiff", "TIFF image (II*, MM*)", {"49492A00", "4D4D002A"}, {"image/tiff"}},
      {"gzip", "gzip compressed data", {"1F8B"}, {"application/gzip", "application/x-gzip"}},
  };
  return types;
}

const ContentType* FindContentType(const std::string& name) {
  for (const ContentType& type : ContentTypes()) {
    if (SameTextIgnoringCase(type.name, name)) return &type;
  }
  return nullptr;
}

const ContentType* ContentTypeOfMime(const std::string& mimeType) {
  const std::string essence = EssenceOf(mimeType);
  for (const ContentType& type : ContentTypes()) {
    for (const char* known : type.mimeTypes) {
      if (SameTextIgnoringCase(known, essence)) return &type;
    }
  }
  return nullptr;
}

std::string TypeNameOfMime(const std::string& mimeType) {
  const ContentType* type = ContentTypeOfMime(mimeType);
  return type == nullptr ? std::string() : type->name;
}

std::string EssenceOf(const std::string& mimeType) {
  // Without a ';' find gives npos and substr keeps the whole text. " image/png ; q=1" becomes "
  // image/png " here, then loses the blanks at both ends.
  std::string essence = mimeType.substr(0, mimeType.find(';'));
  while (!essence.empty() && IsBlank(essence.back())) essence.pop_back();
  size_t first = 0;
  while (first < essence.size() && IsBlank(essence[first])) ++first;
  // For text of blanks only, the first loop has already emptied essence, so first is 0 and the
  // result is empty.
  return essence.substr(first);
}
