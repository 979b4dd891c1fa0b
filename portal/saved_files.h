#pragma once

#include <filesystem>
#include <vector>

#include <seekpane/dialogue.h>

// SaveFiles' dialogue: the user chooses a folder; when it holds some of the
// names already, a question says which and asks once whether to replace
// them, keep both (the new files numbered) or go back to choose another
// folder, which a folder that does not answer also does. The chosen folder,
// then one path per name in the order asked, as the user agreed; empty for
// Cancel.
std::vector<std::filesystem::path> ChooseSavedFiles(seekpane::Options options,
                                                    const std::vector<std::string>& names);
