/*
 * Holds whether the desktop look shows hidden entries: read from the settings at opening, then
 * changed by the button or its key through TakeChoice, which stores it and lists the folder again.
 */
#include "seekpane/hidden_entries.h"

#include "platform/files/user_step.h"
#include "platform/form/form_runtime.h"
#include "platform/form/settings.h"
#include "seekpane/form.h"
#include "seekpane/handlers.h"
#include "seekpane/seekpane.h"

namespace {

constexpr const char* Group = "view";
constexpr const char* Key = "showHidden";

bool shown = false;

void TakeChoice(bool show) {
  shown = show;
  KeepSetting(Group, Key, show ? "1" : "0");
  dlgPathName_Change();
}

}  // namespace

bool HiddenEntriesOutOfSight() { return SeekpaneState.DesktopLook && !shown; }

void ShowHiddenEntriesToggle() {
  // Any value other than "1" leaves them hidden.
  shown = KeptSetting(Group, Key) == "1";
  SetButtonCheckable(dlgShowHidden, true);
  SetButtonChecked(dlgShowHidden, shown);
  SetButtonIcon(dlgShowHidden, "view-reveal-symbolic");
  SetControlVisible(dlgShowHidden, true);
}

void dlgShowHidden_Click() {
  const UserStep step;
  TakeChoice(ButtonChecked(dlgShowHidden));
}

void Seekpane_HiddenKey() {
  if (!SeekpaneState.DesktopLook) return;
  const UserStep step;
  // A click has already changed the button; the key has to do it itself.
  SetButtonChecked(dlgShowHidden, !shown);
  TakeChoice(!shown);
}
