/*
 * Shows the caller's extra choices as rows in the dialogue and reads back what the user set.
 * ShowChoices must run before KeepChosenChoices, and both count on one order of rows: the asked
 * choices first, the read-only row last.
 */
#include "seekpane/choices.h"

#include "platform/form/form_runtime.h"
#include "seekpane/form.h"
#include "seekpane/handlers.h"

std::vector<AskedChoice> ChoicesAsked;
bool ReadOnlyAsked = false;
std::vector<std::pair<std::string, std::string>> ChoicesChosen;
bool ReadOnlyChosen = false;

namespace {

bool ReadOnlyShown(int32_t kind) { return ReadOnlyAsked && kind == KindOpen; }

std::vector<ChoiceRow> RowsOfChoices(int32_t kind) {
  std::vector<ChoiceRow> rows;
  for (const AskedChoice& choice : ChoicesAsked)
    rows.push_back({choice.label, choice.options, choice.initial});
  if (ReadOnlyShown(kind)) rows.push_back({FormText("Seekpane", "Open &read-only"), {}, "false"});
  return rows;
}

}  // namespace

void ShowChoices(int32_t kind) {
  // Cleared before the early return, so a dialogue without rows does not keep the answers of an
  // earlier one.
  ChoicesChosen.clear();
  ReadOnlyChosen = false;
  const std::vector<ChoiceRow> rows = RowsOfChoices(kind);
  if (rows.empty()) return;
  SetChoiceRows(dlgChoices, rows);
  SetControlHeight(dlgChoices, ChoiceRowsHeight(dlgChoices));
  SetControlVisible(dlgChoices, true);
  Seekpane_ReSize();
}

void KeepChosenChoices() {
  // With no rows shown, the results stay empty and false as ShowChoices left them.
  if (dlgChoices == nullptr || !ControlVisible(dlgChoices)) return;
  const std::vector<std::string> values = ChoiceRowValues(dlgChoices);
  for (size_t index = 0; index < ChoicesAsked.size() && index < values.size(); ++index)
    ChoicesChosen.push_back({ChoicesAsked[index].id, values[index]});
  // With two choices asked, the read-only value is values[2]; where its row was not shown there
  // are only two values, and this stays false.
  ReadOnlyChosen =
      ReadOnlyAsked && values.size() > ChoicesAsked.size() && values[ChoicesAsked.size()] == "true";
}
