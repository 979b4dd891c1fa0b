#pragma once

#include <string>
#include <vector>

// Chosen files into the desktop's recent files under the program's name. A
// file opened carries the shared MIME database's verdict on its content; a
// file to be saved, not written yet or about to be replaced, its name's. A
// list that cannot be written is one line on standard error: the choice
// stands all the same.
enum class ChosenFor { Opening, Saving };

void AddChosenToRecent(const std::vector<std::string>& hostPaths, ChosenFor use,
                       const std::string& programName);
