#include "seekpane/file_types.h"

#include "platform/files/user_step.h"
#include "platform/form/form_runtime.h"
#include "seekpane/form.h"
#include "seekpane/handlers.h"
#include "seekpane/seekpane.h"
#include "seekpane/text.h"

namespace {

int32_t FilterCount() { return static_cast<int32_t>(SeekpaneState.FilterChoices.size()); }

// An index the caller gave out of range stands for the first filter.
int32_t ValidIndex(int32_t index) { return index >= 0 && index < FilterCount() ? index : 0; }

bool ShowsFilterChoices(int32_t kind) {
  return FilterCount() > 0 && (kind == KindOpen || kind == KindSave);
}

// The listing reads FilterKind and FilterList alone, so choosing a filter
// is putting its own there.
void PutInForce(int32_t index) {
  const SeekpaneFilter& filter = SeekpaneState.FilterChoices[static_cast<size_t>(index)];
  SeekpaneState.FilterIndex = index;
  SeekpaneState.FilterKind = filter.FilterKind;
  SeekpaneState.FilterList = filter.FilterList;
}

std::string DefaultExtensionOf(int32_t index) {
  const std::string& own = SeekpaneState.FilterChoices[static_cast<size_t>(index)].DefaultExtension;
  return own.empty() ? SeekpaneState.DefaultExtension : own;
}

// A name typed for the old filter's default extension takes the new one's, as
// "photo.png" becomes "photo.bmp" when "PNG image" gives way to "Bitmap".
void SwapExtension(const std::string& from, const std::string& to) {
  if (from.empty() || to.empty() || SameText(from, to, LetterCase::Ignored)) return;
  const std::string name = BoxText(dlgFileName);
  if (!EndsWith(name, "." + from, LetterCase::Ignored)) return;
  SetBoxText(dlgFileName, Left(name, Len(name) - Len(from)) + to);
}

}  // namespace

void ShowFileTypes(int32_t kind) {
  if (!ShowsFilterChoices(kind)) return;
  PutInForce(ValidIndex(SeekpaneState.FilterIndex));
  if (FilterCount() < 2) return;
  for (const SeekpaneFilter& filter : SeekpaneState.FilterChoices)
    ListAddItem(dlgFileType, filter.Name);
  SetListSelectedIndex(dlgFileType, SeekpaneState.FilterIndex);
  SetControlVisible(dlgFileType, true);
  Seekpane_ReSize();
}

std::string DefaultExtensionShown() {
  if (!ShowsFilterChoices(FormDialogueKind(Seekpane))) return SeekpaneState.DefaultExtension;
  return DefaultExtensionOf(ValidIndex(SeekpaneState.FilterIndex));
}

// The folder shown is listed again with the chosen filter, as F5 lists it;
// the name box keeps its text, and the focus stays in the drop-down so that
// the arrow keys go on through the filters.
void dlgFileType_Click() {
  const UserStep step;
  const int32_t chosen = ListSelectedIndex(dlgFileType);
  const int32_t shown = SeekpaneState.FilterIndex;
  if (chosen < 0 || chosen >= FilterCount() || chosen == shown) return;
  if (FormDialogueKind(Seekpane) == KindSave)
    SwapExtension(DefaultExtensionOf(shown), DefaultExtensionOf(chosen));
  if (Seekpane == nullptr) return;
  PutInForce(chosen);
  dlgPathName_Change();
}
