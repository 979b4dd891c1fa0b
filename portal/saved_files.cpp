/*
 * Runs the folder dialogue of a SaveFiles call over and over until the user cancels or a name is
 * settled for each file. Each chosen folder goes to AgreedNames, which looks the names up, asks
 * one question when some exist and then settles the names to answer. When that gives nothing, the
 * loop shows the dialogue again, starting in the folder just tried.
 */
#include "portal/saved_files.h"

#include <optional>
#include <string>

#include "platform/form/form_runtime.h"
#include "portal/saved_names.h"
#include "portal/saved_path.h"

namespace {

// More names than this are told as a count.
constexpr size_t NamesShown = 10;

// The root ends in its own slash already: "/" and "a.txt" give "/a.txt", where plain joining would
// give "//a.txt".
std::string InFolder(const std::string& folder, const std::string& name) {
  return (folder == "/" ? "" : folder) + "/" + name;
}

// Replaces the first "%1" only and does not search the value put in, so a folder that is itself
// named "%1" is shown as it is.
std::string WithValue(std::string text, const std::string& value) {
  const size_t mark = text.find("%1");
  if (mark != std::string::npos) text.replace(mark, 2, value);
  return text;
}

// existing must hold at least one name, since its first one makes the example at the end.
std::string QuestionOf(const std::string& folder, const std::vector<std::string>& existing) {
  std::string text = WithValue(FormText("Seekpane", "These files exist already in %1:"), folder);
  for (size_t index = 0; index < existing.size() && index < NamesShown; ++index)
    text += "\r    " + existing[index];
  // Twelve existing names show ten of them and then "and 2 more".
  if (existing.size() > NamesShown)
    text += "\r    " + WithValue(FormText("Seekpane", "and %1 more"),
                                 std::to_string(existing.size() - NamesShown));
  // The example shows the pattern only and is not looked up: for "a.txt" it reads "a (1).txt" even
  // where that one is taken and the file becomes "a (2).txt".
  const std::string example = NumberedName(existing.front(), 1);
  return text + "\r\r" +
         WithValue(FormText("Seekpane",
                            "Replace replaces them. Keep Both saves the new files under "
                            "numbered names, such as %1. Go Back lets you choose another "
                            "folder."),
                   example);
}

void TellNoAnswer(const std::string& folder) {
  const std::string text = FormText(
      "Seekpane",
      "The folder %1 does not answer, or its files cannot be examined. Choose another folder.");
  ReportProblem(
      WithValue("The folder %1 does not answer, or its files cannot be examined", folder));
  TellProblem(WithValue(text, folder), FormText("Seekpane", "Folder does not answer"));
}

// The names to answer in folder, once the user agreed; nothing to go back.
std::optional<std::vector<std::string>> AgreedNames(const std::string& folder,
                                                    const std::vector<std::string>& names) {
  const NameLookUp lookUp = [&folder](const std::string& name) {
    return EntryStateOf(InFolder(folder, name));
  };
  const ExistingNames existing = ExistingNamesOf(names, lookUp);
  if (existing.unknown) {
    TellNoAnswer(folder);
    return std::nullopt;
  }
  bool replace = false;
  if (!existing.names.empty()) {
    const ExistingAnswer answer = AskReplaceOrKeep(QuestionOf(folder, existing.names),
                                                   FormText("Seekpane", "Files exist already"));
    if (answer == ExistingAnswer::GoBack) return std::nullopt;
    // Stays false for Keep Both and when nothing existed, so AnsweredNames then numbers whatever
    // is taken.
    replace = answer == ExistingAnswer::Replace;
  }
  // The names are looked up again here, so the answer goes by what the folder holds after the
  // question, not before it.
  std::optional<std::vector<std::string>> answered = AnsweredNames(names, replace, lookUp);
  if (!answered) TellNoAnswer(folder);
  return answered;
}

}  // namespace

std::vector<std::filesystem::path> ChooseSavedFiles(seekpane::Options options,
                                                    const std::vector<std::string>& names) {
  for (;;) {
    const std::optional<std::filesystem::path> chosen = seekpane::ChooseFolder(options);
    if (!chosen) return {};
    const std::string folder = chosen->string();
    const std::optional<std::vector<std::string>> agreed = AgreedNames(folder, names);
    if (!agreed) {
      // The final slash marks the start as a folder; without it the last part could be read as a
      // name. "/" has its slash already.
      options.start = folder == "/" ? folder : folder + "/";
      continue;
    }
    std::vector<std::filesystem::path> paths{*chosen};
    for (const std::string& name : *agreed) paths.emplace_back(InFolder(folder, name));
    return paths;
  }
}
