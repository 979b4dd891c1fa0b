/*
 * Turns a dialogue request, and the answer to it, into one string of NUL-terminated fields and
 * back. A request travels as key and value pairs: EncodeDialogue writes them, and DecodeDialogue
 * splits them with FieldsOf and hands each pair to Take, which fills the request or passes filter
 * and choice parts on. An answer has no keys; its fields are told apart by position and by a count
 * of choices. The order of pairs carries meaning, since a part joins the filter, choice or option
 * begun last. Decoding is all or nothing: one bad field and the whole text is refused.
 */
#include "portal/dialogue_wire.h"

#include <cstddef>
#include <cstdint>

namespace {

const char* KindName(ChooserKind kind) {
  if (kind == ChooserKind::Save) return "save";
  if (kind == ChooserKind::Folder) return "folder";
  return "open";
}

// An empty field still takes up its one NUL, so it keeps its place and the fields after it do not
// shift.
void PutField(std::string& wire, const std::string& field) {
  wire += field;
  wire += '\0';
}

void Put(std::string& wire, const std::string& key, const std::string& value) {
  PutField(wire, key);
  PutField(wire, value);
}

// The NUL-terminated fields; nothing when the last one lacks its NUL.
std::optional<std::vector<std::string>> FieldsOf(const std::string& wire) {
  std::vector<std::string> fields;
  size_t start = 0;
  while (start < wire.size()) {
    const size_t end = wire.find('\0', start);
    // A text cut off in mid-field ends here, so a shortened path or value is not taken for a whole
    // one.
    if (end == std::string::npos) return std::nullopt;
    fields.push_back(wire.substr(start, end - start));
    start = end + 1;
  }
  return fields;
}

// Decimal digits only: no sign, no blank, nothing beyond 64 bits.
bool ReadNumber(const std::string& text, uint64_t& number) {
  if (text.empty()) return false;
  number = 0;
  for (const char digit : text) {
    if (digit < '0' || digit > '9') return false;
    const auto value = static_cast<uint64_t>(digit - '0');
    // Tests before multiplying, so that number * 10 + value cannot wrap. With number at
    // 1844674407370955161, a 5 still fits and gives UINT64_MAX, while for a 6 the bound drops to
    // 1844674407370955160 and the text is refused.
    if (number > (UINT64_MAX - value) / 10) return false;
    number = number * 10 + value;
  }
  return true;
}

bool ReadKind(const std::string& value, ChooserKind& kind) {
  if (value == "open")
    kind = ChooserKind::Open;
  else if (value == "save")
    kind = ChooserKind::Save;
  else if (value == "folder")
    kind = ChooserKind::Folder;
  else
    return false;
  return true;
}

// A MIME type or an extension belongs to the filter named last.
bool TakeFilterPart(ChooserRequest& request, const std::string& key, const std::string& value) {
  if (key == "filter") {
    request.filters.push_back({value, {}, {}});
    return true;
  }
  // A type or extension before any filter has nowhere to go; back() on an empty list would be
  // undefined.
  if (request.filters.empty()) return false;
  seekpane::Filter& filter = request.filters.back().filter;
  (key == "mime" ? filter.mimeTypes : filter.extensions).push_back(value);
  return true;
}

// A choice's parts come one after another: its id first, then its label, its
// start and its options, each option's label after the option.
bool TakeChoicePart(ChooserRequest& request, const std::string& key, const std::string& value) {
  if (key == "choice") {
    request.choices.push_back({value, {}, {}, {}});
    return true;
  }
  if (request.choices.empty()) return false;
  PortalChoice& choice = request.choices.back();
  if (key == "choicelabel") {
    choice.label = value;
  } else if (key == "choicestart") {
    choice.initial = value;
  } else if (key == "option") {
    // The label stays empty until an optionlabel pair follows and fills it in.
    choice.options.push_back({value, {}});
  } else if (key == "optionlabel" && !choice.options.empty()) {
    // The check for an option in the condition above sends a label that comes before its option to
    // the refusal below.
    choice.options.back().second = value;
  } else {
    return false;
  }
  return true;
}

bool IsChoicePart(const std::string& key) {
  return key == "choice" || key == "choicelabel" || key == "choicestart" || key == "option" ||
         key == "optionlabel";
}

// Takes one pair into the request, false when the key is unknown or its value malformed. Most
// branches test key and value together, so "multiple" with "2" or "owner" with "x" matches none of
// them and ends in the last else. A single-valued key given twice keeps the later value. A key
// added to EncodeDialogue needs a branch here too, or each dialogue that carries it is refused.
bool Take(WiredDialogue& wired, const std::string& key, const std::string& value) {
  ChooserRequest& request = wired.request;
  uint64_t number = 0;
  if (IsChoicePart(key)) return TakeChoicePart(request, key, value);
  if (key == "kind") return ReadKind(value, request.kind);
  if (key == "filter" || key == "mime" || key == "extension")
    return TakeFilterPart(request, key, value);
  if (key == "title") {
    request.title = value;
  } else if (key == "accept") {
    request.acceptLabel = value;
  } else if (key == "start") {
    wired.startPath = value;
  } else if (key == "owner" && ReadNumber(value, number)) {
    request.ownerWindow = number;
  } else if (key == "wayland") {
    request.waylandOwner = value;
  } else if (key == "initial" && ReadNumber(value, number)) {
    request.initialFilter = static_cast<size_t>(number);
  } else if (key == "name" && !value.empty()) {
    request.names.push_back(value);
  } else if (key == "app") {
    request.appId = value;
  } else if (key == "multiple" && (value == "0" || value == "1")) {
    request.multiple = value == "1";
  } else if (key == "modal" && (value == "0" || value == "1")) {
    request.modal = value == "1";
  } else if (key == "startname") {
    request.startName = value;
  } else if (key == "saves" && (value == "0" || value == "1")) {
    request.saves = value == "1";
  } else {
    return false;
  }
  return true;
}

}  // namespace

// Writes neither startFolder nor callerFilters: startPath stands for the first, and the dialogue
// is given the filters in their named form.
std::string EncodeDialogue(const ChooserRequest& request, const std::string& startPath) {
  std::string wire;
  Put(wire, "kind", KindName(request.kind));
  Put(wire, "title", request.title);
  Put(wire, "accept", request.acceptLabel);
  Put(wire, "owner", std::to_string(request.ownerWindow));
  Put(wire, "wayland", request.waylandOwner);
  Put(wire, "start", startPath);
  Put(wire, "multiple", request.multiple ? "1" : "0");
  Put(wire, "modal", request.modal ? "1" : "0");
  Put(wire, "startname", request.startName);
  Put(wire, "saves", request.saves ? "1" : "0");
  for (const seekpane::NamedFilter& named : request.filters) {
    // The name must go before its types and extensions, as the decoder adds those to the filter
    // begun last.
    Put(wire, "filter", named.name);
    for (const std::string& type : named.filter.mimeTypes) Put(wire, "mime", type);
    for (const std::string& extension : named.filter.extensions) Put(wire, "extension", extension);
  }
  Put(wire, "initial", std::to_string(request.initialFilter));
  for (const PortalChoice& choice : request.choices) {
    Put(wire, "choice", choice.id);
    Put(wire, "choicelabel", choice.label);
    Put(wire, "choicestart", choice.initial);
    for (const PortalPair& option : choice.options) {
      Put(wire, "option", option.first);
      Put(wire, "optionlabel", option.second);
    }
  }
  for (const std::string& name : request.names) Put(wire, "name", name);
  Put(wire, "app", request.appId);
  return wire;
}

std::optional<WiredDialogue> DecodeDialogue(const std::string& wire) {
  const std::optional<std::vector<std::string>> fields = FieldsOf(wire);
  // An odd count means a key without its value, and the loop below would read past the end.
  if (!fields || fields->size() % 2 != 0) return std::nullopt;
  WiredDialogue wired;
  for (size_t index = 0; index < fields->size(); index += 2) {
    if (!Take(wired, (*fields)[index], (*fields)[index + 1])) return std::nullopt;
  }
  const ChooserRequest& request = wired.request;
  // Checked once all pairs are in, so it does not matter whether "initial" comes before or after
  // the filters. Index 0 passes even without filters; with two filters, 1 passes and 2 is refused.
  if (request.initialFilter != 0 && request.initialFilter >= request.filters.size())
    return std::nullopt;
  return wired;
}

// The filter's index, "1" when read-only was ticked, the number of choices,
// each choice's id and value, then the paths.
std::string EncodeAnswer(const DialogueAnswer& answer) {
  std::string wire;
  PutField(wire, std::to_string(answer.filterIndex));
  PutField(wire, answer.readOnly ? "1" : "0");
  // The count tells the decoder where the choices end and the paths begin, as both are plain
  // fields.
  PutField(wire, std::to_string(answer.choices.size()));
  for (const PortalPair& choice : answer.choices) {
    PutField(wire, choice.first);
    PutField(wire, choice.second);
  }
  for (const std::string& path : answer.paths) PutField(wire, path);
  return wire;
}

std::optional<DialogueAnswer> DecodeAnswer(const std::string& wire) {
  const std::optional<std::vector<std::string>> fields = FieldsOf(wire);
  uint64_t index = 0;
  uint64_t choices = 0;
  // Four fields are the least: index, read-only mark, count and one path. Testing the size first
  // keeps size - 4 from wrapping, and dividing rather than doubling the count keeps a huge one
  // from overflowing. Eight fields allow (8 - 4) / 2 = 2 choices, which leaves one path.
  if (!fields || fields->size() < 4 || !ReadNumber((*fields)[0], index) ||
      ((*fields)[1] != "0" && (*fields)[1] != "1") || !ReadNumber((*fields)[2], choices) ||
      choices > (fields->size() - 4) / 2)
    return std::nullopt;
  DialogueAnswer answer;
  answer.filterIndex = static_cast<size_t>(index);
  answer.readOnly = (*fields)[1] == "1";
  // Three leading fields, then two for each choice: with 2 choices the paths start at field 7.
  const size_t firstPath = 3 + 2 * static_cast<size_t>(choices);
  for (size_t at = 3; at < firstPath; at += 2)
    answer.choices.push_back({(*fields)[at], (*fields)[at + 1]});
  answer.paths.assign(fields->begin() + static_cast<std::ptrdiff_t>(firstPath), fields->end());
  for (const std::string& path : answer.paths) {
    if (path.empty()) return std::nullopt;
  }
  return answer;
}
