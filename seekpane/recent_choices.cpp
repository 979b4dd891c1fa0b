/*
 * Gives each chosen file a MIME type and adds them all to the desktop's recent files in one call,
 * reporting a failure instead of returning it.
 */
#include "seekpane/recent_choices.h"

#include "platform/form/form_runtime.h"
#include "platform/recent/recent_files.h"
#include "seekpane/dialogue.h"
#include "seekpane/dialogue_request.h"
#include "seekpane/mime_filter.h"

namespace {

std::string MimeTypeFor(const std::string& hostPath, ChosenFor use) {
  const std::filesystem::path path = PathOfHostText(hostPath);
  std::string type = use == ChosenFor::Opening ? seekpane::MimeTypeOf(path)
                                               : MimeVerdictOfName(HostTextOf(path.filename()));
  // Without a verdict the general type for binary data is used, so that no entry goes in with an
  // empty type.
  return type.empty() ? "application/octet-stream" : type;
}

}  // namespace

void AddChosenToRecent(const std::vector<std::string>& hostPaths, ChosenFor use,
                       const std::string& programName) {
  std::vector<RecentFile> files;
  for (const std::string& path : hostPaths) files.push_back({path, MimeTypeFor(path, use)});
  std::string problem;
  const RecentOutcome outcome = AddRecentFiles(files, programName, problem);
  // NotKept counts as a normal outcome here and is passed over in silence, like Added.
  if (outcome != RecentOutcome::Added && outcome != RecentOutcome::NotKept)
    ReportProblem("The recent files were not updated: " + problem);
}
