#pragma once

#include <string>
#include <utility>
#include <vector>

// The caller's choices, shown in the desktop look under the file-type
// drop-down: a check box each ("true" or "false"), or a drop-down of options
// beside its label. Open also offers "Open read-only" when asked.
struct AskedChoice {
  std::string id;
  std::string label;
  std::vector<std::pair<std::string, std::string>> options;  // id, label
  std::string initial;
};

// What the opening under way shows; cleared by the caller after it.
extern std::vector<AskedChoice> ChoicesAsked;
extern bool ReadOnlyAsked;
// What each choice held when the user accepted, in the order asked; and
// whether "Open read-only" was ticked.
extern std::vector<std::pair<std::string, std::string>> ChoicesChosen;
extern bool ReadOnlyChosen;

// Fills and shows the choices' rows, for an Open when kind is it.
void ShowChoices(int32_t kind);
// Keeps what the rows hold, as the dialogue closes with a choice.
void KeepChosenChoices();
