/*
 * Flattens a dialogue request into one string for the process that shows it, and rebuilds it
 * there. EncodeDialogue writes key and value by turns; DecodeDialogue splits the string with
 * FieldsOf and gives each pair to Take, so both ends must know the same keys. The names and
 * filterShown of a request are not sent, as the serving process keeps its own copy for the answer.
 */
#include "portal/dialogue_wire.h"

#include <vector>

namespace {

const char* KindName(ChooserKind kind) {
  if (kind == ChooserKind::Save) return "save";
  if (kind == ChooserKind::Folder) return "folder";
  return "open";
}

// Put of "kind" and "save" adds ten bytes: four, a NUL, four, a NUL. An empty value still gets its
// NUL, which keeps keys and values in step.
void Put(std::string& wire, const std::string& key, const std::string& value) {
  wire += key;
  wire += '\0';
  wire += value;
  wire += '\0';
}

std::vector<std::string> FieldsOf(const std::string& wire) {
  std::vector<std::string> fields;
  size_t start = 0;
  while (start < wire.size()) {
    const size_t end = wire.find('\0', start);
    // One field is an odd count, which DecodeDialogue refuses, so a message cut off inside a field
    // is not taken for a shorter one.
    if (end == std::string::npos) return {"unterminated"};
    fields.push_back(wire.substr(start, end - start));
    start = end + 1;
  }
  return fields;
}

bool Take(WiredDialogue& wired, const std::string& key, const std::string& value) {
  ChooserRequest& request = wired.request;
  if (key == "kind") {
    if (value == "open")
      request.kind = ChooserKind::Open;
    else if (value == "save")
      request.kind = ChooserKind::Save;
    else if (value == "folder")
      request.kind = ChooserKind::Folder;
    else
      return false;
  } else if (key == "title") {
    request.title = value;
  } else if (key == "accept") {
    request.acceptLabel = value;
  } else if (key == "owner") {
    // std::stoull throws when the value does not start with a number or exceeds its range; the
    // catch in DecodeDialogue turns that into a refusal.
    request.ownerWindow = std::stoull(value);
  } else if (key == "start") {
    wired.startPath = value;
  } else if (key == "type") {
    // The key comes once per type, so values are added in the order sent, where a single-valued
    // key overwrites.
    request.types.push_back(value);
  } else if (key == "extension") {
    request.extensions.push_back(value);
  } else {
    return false;
  }
  return true;
}

}  // namespace

std::string EncodeDialogue(const ChooserRequest& request, const std::string& startPath) {
  std::string wire;
  Put(wire, "kind", KindName(request.kind));
  Put(wire, "title", request.title);
  Put(wire, "accept", request.acceptLabel);
  Put(wire, "owner", std::to_string(request.ownerWindow));
  Put(wire, "start", startPath);
  for (const std::string& type : request.types) Put(wire, "type", type);
  for (const std::string& extension : request.extensions) Put(wire, "extension", extension);
  return wire;
}

std::optional<WiredDialogue> DecodeDialogue(const std::string& wire) {
  const std::vector<std::string> fields = FieldsOf(wire);
  // The even count is what lets the loop read index + 1 without a bound check.
  if (fields.size() % 2 != 0) return std::nullopt;
  WiredDialogue wired;
  try {
    for (size_t index = 0; index < fields.size(); index += 2) {
      if (!Take(wired, fields[index], fields[index + 1])) return std::nullopt;
    }
  } catch (const std::exception&) {
    return std::nullopt;
  }
  return wired;
}
