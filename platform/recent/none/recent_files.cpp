/*
 * Stands in where no list is kept: adding leaves problem untouched, and the path is empty.
 */
#include "platform/recent/recent_files.h"

RecentOutcome AddRecentFiles(const std::vector<RecentFile>& /*files*/,
                             const std::string& /*programName*/, std::string& /*problem*/) {
  return RecentOutcome::NotKept;
}

std::string RecentFilesPath() { return {}; }
