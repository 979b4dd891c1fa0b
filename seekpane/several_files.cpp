#include "seekpane/several_files.h"

#include <algorithm>
#include <optional>
#include <unordered_map>

#include "platform/form/form_runtime.h"
#include "seekpane/choices.h"
#include "seekpane/form.h"
#include "seekpane/handlers.h"
#include "seekpane/listing.h"
#include "seekpane/marks.h"
#include "seekpane/not_found.h"
#include "seekpane/seekpane.h"
#include "seekpane/text.h"

namespace {

// True while the name box takes the selected files' names, whose change the
// type-ahead must leave alone.
bool showingSelection = false;

bool StartsWithQuote(const std::string& text) { return !text.empty() && text[0] == '"'; }

std::string Quoted(const std::string& name) {
  std::string quoted = "\"";
  for (const char c : name) {
    if (c == '"') quoted += '\\';
    quoted += c;
  }
  return quoted + "\"";
}

// One name as it is; several each in double quotes, separated by one blank.
std::string QuotedNames(const std::vector<std::string>& names) {
  if (names.size() == 1) return names.front();
  std::string text;
  for (const std::string& name : names) text += (text.empty() ? "" : " ") + Quoted(name);
  return text;
}

// The names of the selected files in list order; folders are left out.
std::vector<std::string> SelectedFileNames() {
  std::vector<std::string> names;
  std::string item;
  for (const int32_t index : ListSelectedIndices(dlgListFiles)) {
    ListItemTextInto(dlgListFiles, index, item);
    if (!item.empty() && !IsFolderItem(item)) names.push_back(item);
  }
  return names;
}

// Reads '"a.wav" "b.wav"': each name in double quotes, blanks between them.
// Nothing for any other text.
std::optional<std::vector<std::string>> ReadQuotedNames(const std::string& text) {
  std::vector<std::string> names;
  size_t at = 0;
  while (true) {
    while (at < text.size() && text[at] == ' ') ++at;
    if (at == text.size()) break;
    if (text[at] != '"') return std::nullopt;
    std::string name;
    for (++at; at < text.size() && text[at] != '"'; ++at) {
      if (text[at] == '\\' && at + 1 < text.size() && text[at + 1] == '"') ++at;
      name += text[at];
    }
    if (at == text.size()) return std::nullopt;
    ++at;
    names.push_back(name);
  }
  if (names.empty()) return std::nullopt;
  return names;
}

// The names as typed, each once, in the order first typed; a text that is no
// list of quoted names is one name.
std::vector<std::string> NamesTyped(const std::string& text) {
  const std::optional<std::vector<std::string>> read = ReadQuotedNames(text);
  if (!read) return {text};
  std::vector<std::string> names;
  for (const std::string& name : *read) {
    if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
  }
  return names;
}

// The names the name box asks for: the selection's own while it shows them,
// else those typed.
std::vector<std::string> NamesToAccept() {
  const std::vector<std::string> selected = SelectedFileNames();
  const std::string text = BoxText(dlgFileName);
  if (!selected.empty() && text == QuotedNames(selected)) return selected;
  return NamesTyped(text);
}

// The first name that is no file item of the list, or nothing when all are.
// One pass over the list, however many names were typed.
std::optional<std::string> FirstNotListed(const std::vector<std::string>& names) {
  std::unordered_map<std::string, bool> listed;
  for (const std::string& name : names) listed.emplace(name, false);
  const int32_t count = ListCount(dlgListFiles);
  std::string item;
  for (int32_t index = 0; index < count; ++index) {
    ListItemTextInto(dlgListFiles, index, item);
    const auto found = listed.find(item);
    if (found != listed.end() && !IsFolderItem(item)) found->second = true;
  }
  for (const std::string& name : names) {
    if (!listed[name]) return name;
  }
  return std::nullopt;
}

void CloseWithFiles(const std::vector<std::string>& names) {
  const std::string folder = BoxText(dlgPathName);
  SeekpaneState.OpenPaths.clear();
  for (const std::string& name : names) SeekpaneState.OpenPaths.push_back(folder + name);
  SeekpaneState.Selection = SeekpaneState.OpenPaths.front();
  SeekpaneState.OpenPath = SeekpaneState.Selection;
  ChoiceStored = true;
  KeepChosenChoices();
  CloseForm(Seekpane);
  WaitForEvent();
}

}  // namespace

bool SeveralFilesAllowed() {
  return SeekpaneState.MultipleFiles && FormDialogueKind(Seekpane) == KindOpen;
}

int32_t SelectedIndex() {
  if (!SeveralFilesAllowed()) return ListSelectedIndex(dlgListFiles);
  const std::vector<int32_t> selected = ListSelectedIndices(dlgListFiles);
  return selected.size() == 1 ? selected.front() : -1;
}

bool SeveralSelected() {
  return SeveralFilesAllowed() && ListSelectedIndices(dlgListFiles).size() > 1;
}

void ShowSelectedFileNames() {
  const std::vector<std::string> names = SelectedFileNames();
  if (names.empty()) {
    SetButtonEnabled(dlgOK, false);
    return;
  }
  showingSelection = true;
  SetBoxText(dlgFileName, QuotedNames(names));
  showingSelection = false;
  if (Seekpane == nullptr) return;
  SetButtonEnabled(dlgOK, true);
}

bool NameBoxNamesSeveral() {
  if (showingSelection) return true;
  if (!SeveralFilesAllowed() || !StartsWithQuote(BoxText(dlgFileName))) return false;
  SetListSelectedIndex(dlgListFiles, -1);
  SetButtonEnabled(dlgOK, true);
  return true;
}

bool AcceptsSeveralFiles() {
  if (!SeveralFilesAllowed()) return false;
  const std::string text = BoxText(dlgFileName);
  if (StartsWithQuote(text)) return true;
  const std::vector<std::string> selected = SelectedFileNames();
  return !selected.empty() && text == QuotedNames(selected);
}

void AcceptSeveralFiles() {
  const std::vector<std::string> names = NamesToAccept();
  if (const std::optional<std::string> missing = FirstNotListed(names)) {
    SayNotFound(Quoted(*missing));
    return;
  }
  std::vector<std::string> paths;
  for (const std::string& name : names) paths.push_back(BoxText(dlgPathName) + name);
  if (!AcceptsMarkedFiles(paths) || Seekpane == nullptr) return;
  CloseWithFiles(names);
}

void Seekpane_SelectFilesKey() {
  if (!SeveralFilesAllowed()) return;
  const int32_t count = ListCount(dlgListFiles);
  std::vector<int32_t> files;
  std::string item;
  for (int32_t index = 0; index < count; ++index) {
    ListItemTextInto(dlgListFiles, index, item);
    if (!IsFolderItem(item)) files.push_back(index);
  }
  if (files.empty()) return;
  SetListSelectedIndices(dlgListFiles, files);
  dlgListFiles_Click();
}
