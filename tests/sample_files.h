/*
 * Builds small archives in memory as byte strings and writes nothing to disk. Zip and Gzip lay out
 * their fields through Little and take their checksums from Crc32, while OfficePackage and
 * JavaArchive give Zip the entries that mark each kind of package. The results contain zero bytes,
 * so callers have to go by the length of the string and not by a terminator.
 */
#pragma once

// Real files of formats whose content alone does not tell them apart: ZIP
// packages (office documents, Java archives) and gzip streams, made as their
// programs make them, with stored (uncompressed) data.

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace sample_files {

// The CRC-32 that ZIP and gzip share, worked low bit first. The register starts with all bits set
// and is inverted at the end, so empty input gives 0.
inline uint32_t Crc32(const std::string& bytes) {
  static const std::array<uint32_t, 256> table = [] {
    std::array<uint32_t, 256> made{};
    for (uint32_t n = 0; n < 256; ++n) {
      uint32_t c = n;
      // One step for each bit of n. For n = 128, seven shifts bring c down to 1 and the eighth
      // gives 0xEDB88320, which becomes table[128].
      for (int k = 0; k < 8; ++k) c = (c & 1) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      made[n] = c;
    }
    return made;
  }();
  uint32_t crc = 0xFFFFFFFFu;
  for (const char byte : bytes)
    crc = table[(crc ^ static_cast<unsigned char>(byte)) & 0xFF] ^ (crc >> 8);
  return crc ^ 0xFFFFFFFFu;
}

// Appends the low byte first, so 0x5A21 in two bytes is written as 21 5A. Higher bytes that do not
// fit are dropped, and bytes may be at most 4, the width of the value.
inline void Little(std::string& out, uint32_t value, int bytes) {
  for (int index = 0; index < bytes; ++index)
    out.push_back(static_cast<char>(value >> (8 * index)));
}

using Entries = std::vector<std::pair<std::string, std::string>>;

// A ZIP archive of stored entries, in the order given, with its central directory.
inline std::string Zip(const Entries& entries) {
  std::string archive, directory;
  for (const auto& [name, data] : entries) {
    // Taken before the entry is appended, so it points at the entry's own local header; the first
    // one is at 0.
    const uint32_t offset = static_cast<uint32_t>(archive.size());
    const uint32_t crc = Crc32(data), size = static_cast<uint32_t>(data.size());
    // These 26 bytes stand alike in the local header and in the directory record. The name is kept
    // out because the directory puts more fields before it.
    std::string common;
    Little(common, 20, 2);      // version needed
    Little(common, 0, 2);       // flags
    Little(common, 0, 2);       // stored
    Little(common, 0, 2);       // time
    // The high seven bits hold 45, counted from 1980, followed by 1 for the month and 1 for the
    // day.
    Little(common, 0x5A21, 2);  // date: 2025-01-01
    Little(common, crc, 4);
    // Written twice, as compressed and as uncompressed size, which are equal for stored data.
    Little(common, size, 4);
    Little(common, size, 4);
    Little(common, static_cast<uint32_t>(name.size()), 2);
    Little(common, 0, 2);  // extra field
    archive += "PK\x03\x04" + common + name + data;
    directory += "PK\x01\x02";
    Little(directory, 20, 2);  // made by
    directory += common;
    Little(directory, 0, 2);  // comment
    Little(directory, 0, 2);  // disk
    Little(directory, 0, 2);  // internal attributes
    Little(directory, 0, 4);  // external attributes
    Little(directory, offset, 4);
    directory += name;
  }
  // The end record needs the place where the directory starts, so it is noted before the directory
  // is appended.
  const uint32_t directoryAt = static_cast<uint32_t>(archive.size());
  archive += directory + "PK\x05\x06";
  // Four bytes cover two fields of two bytes each, this disk and the one where the directory
  // starts.
  Little(archive, 0, 4);  // disks
  // The count goes in twice, for this disk and for the whole archive.
  Little(archive, static_cast<uint32_t>(entries.size()), 2);
  Little(archive, static_cast<uint32_t>(entries.size()), 2);
  Little(archive, static_cast<uint32_t>(directory.size()), 4);
  Little(archive, directoryAt, 4);
  Little(archive, 0, 2);  // comment
  return archive;
}

// An Office Open XML package: part is "word/document.xml", "xl/workbook.xml"
// or "ppt/presentation.xml", its content type the part's own.
inline std::string OfficePackage(const std::string& part, const std::string& contentType) {
  // Both XML parts have to name the same part: here with a leading slash, in the relationships as
  // a target relative to the package root.
  const std::string types =
      "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
      "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
      "<Default Extension=\"rels\" "
      "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
      "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
      "<Override PartName=\"/" +
      part + "\" ContentType=\"" + contentType + "\"/></Types>";
  const std::string rels =
      "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
      "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
      "<Relationship Id=\"rId1\" "
      "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
      "officeDocument\" Target=\"" +
      part + "\"/></Relationships>";
  return Zip({{"[Content_Types].xml", types},
              {"_rels/.rels", rels},
              {part, "<?xml version=\"1.0\"?><root/>"}});
}

inline std::string WordDocument() {
  return OfficePackage("word/document.xml",
                       "application/vnd.openxmlformats-officedocument.wordprocessingml.document."
                       "main+xml");
}
inline std::string Workbook() {
  return OfficePackage(
      "xl/workbook.xml",
      "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml");
}
inline std::string Presentation() {
  return OfficePackage(
      "ppt/presentation.xml",
      "application/vnd.openxmlformats-officedocument.presentationml.presentation.main+xml");
}

// The class bytes contain zeros, so their length of 8 is given; without it the string would end at
// the first zero.
inline std::string JavaArchive() {
  return Zip(
      {{"META-INF/MANIFEST.MF", "Manifest-Version: 1.0\r\nCreated-By: seekpane tests\r\n\r\n"},
       {"Main.class", std::string("\xCA\xFE\xBA\xBE\0\0\0\x34", 8)}});
}

// A gzip stream of one stored deflate block.
inline std::string Gzip(const std::string& data) {
  // The ten header bytes include zeros, hence the explicit length.
  std::string stream("\x1F\x8B\x08\0\0\0\0\0\0\x03", 10);
  stream.push_back('\x01');  // the last block, stored
  const uint32_t size = static_cast<uint32_t>(data.size());
  // A stored block gives its length and then the complement of it: 6 bytes of data are written as
  // 06 00 F9 FF. The field has 16 bits, so data may be at most 65535 bytes long.
  Little(stream, size, 2);
  Little(stream, ~size & 0xFFFF, 2);
  stream += data;
  Little(stream, Crc32(data), 4);
  Little(stream, size, 4);
  return stream;
}

// A tar archive of one small file, as the bytes a .tar.gz holds.
inline std::string Tar() {
  // Starting from zeros leaves a terminator after each shorter field, such as the seven digits of
  // the mode in its eight bytes.
  std::string header(512, '\0');
  const std::string name = "notes.txt", data = "notes\n";
  header.replace(0, name.size(), name);
  header.replace(100, 7, "0000644");
  header.replace(108, 7, "0000000");
  header.replace(116, 7, "0000000");
  // The size in octal, which has to match the six bytes of data.
  header.replace(124, 11, "00000000006");
  header.replace(136, 11, "00000000000");
  header[156] = '0';
  header.replace(257, 6, std::string("ustar\0", 6));
  header.replace(263, 2, "00");
  // The checksum is taken over the header with its own field filled with spaces, so these have to
  // be in place before the sum.
  header.replace(148, 8, "        ");
  uint32_t sum = 0;
  for (const char c : header) sum += static_cast<unsigned char>(c);
  char digits[8];
  // Fills six octal digits from the last to the first; a sum of 10 would give 000012. The sum is
  // at most 512 * 255 = 130560, which fits. The field then ends in a zero byte and the space left
  // from the blanks.
  for (int index = 5; index >= 0; --index, sum /= 8)
    digits[index] = static_cast<char>('0' + sum % 8);
  header.replace(148, 6, digits, 6);
  header[154] = '\0';
  std::string body = data;
  // Data fills whole blocks of 512 bytes, and two blocks of zeros end the archive, which makes
  // 2048 bytes in all.
  body.resize(512, '\0');
  return header + body + std::string(1024, '\0');
}

}  // namespace sample_files
