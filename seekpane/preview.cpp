/*
 * Turns the file list's selection into a previewed file, a count of files or an empty pane, and
 * keeps the user's wish to see the pane as a setting. The button and the key both end in
 * TakeChoice, which stores the wish, lays the window out again and then refreshes the pane. The
 * layout has to come before the refresh, because PreviewSelection does nothing while the pane is
 * not visible.
 */
#include "seekpane/preview.h"

#include <string>

#include "platform/files/path_mapping.h"
#include "platform/files/user_step.h"
#include "platform/form/form_runtime.h"
#include "platform/form/preview_pane.h"
#include "platform/form/settings.h"
#include "seekpane/form.h"
#include "seekpane/handlers.h"
#include "seekpane/listing.h"
#include "seekpane/marks.h"
#include "seekpane/seekpane.h"
#include "seekpane/several_files.h"
#include "seekpane/text.h"

bool PreviewOffered = true;

namespace {

constexpr const char* Group = "view";
constexpr const char* Key = "preview";

bool shown = true;

PreviewWords Words() {
  return {FormText("Seekpane", "No preview"),  FormText("Seekpane", "Picture"),
          FormText("Seekpane", "First lines"), FormText("Seekpane", "Type"),
          FormText("Seekpane", "Size"),        FormText("Seekpane", "Modified")};
}

void TakeChoice(bool show) {
  shown = show;
  KeepSetting(Group, Key, show ? "1" : "0");
  Seekpane_ReSize();
  PreviewSelection();
}

void PreviewSelectedFile() {
  // The index is -1 when no file is selected, which leaves item empty and so clears the pane
  // below.
  const int32_t index = SelectedIndex();
  const std::string item = index == -1 ? std::string() : ListItemText(dlgListFiles, index);
  std::string hostPath;
  // The tests run from left to right, so only the name of a file reaches the mapping. A path that
  // maps to no host path clears the pane as a folder does.
  if (item.empty() || IsFolderItem(item) || !MapToHostPath(BoxText(dlgPathName) + item, hostPath)) {
    PreviewMessage(dlgPreview, "");
    return;
  }
  PreviewFile(dlgPreview, hostPath, ShownNameText(item));
  SetPreviewNote(dlgPreview, MarkWords(item));
}

}  // namespace

bool PreviewWanted() { return SeekpaneState.DesktopLook && PreviewOffered && shown; }

void ShowPreviewToggle() {
  if (!PreviewOffered) return;
  // Only a kept "0" hides the pane; any other text shows it.
  shown = KeptSetting(Group, Key) != "0";
  SetPreviewWords(dlgPreview, Words());
  SetButtonCheckable(dlgShowPreview, true);
  SetButtonChecked(dlgShowPreview, shown);
  SetButtonIcon(dlgShowPreview, "sidebar-show-right-symbolic");
  SetControlVisible(dlgShowPreview, true);
}

void PreviewSelection() {
  if (Seekpane == nullptr || !ControlVisible(dlgPreview)) return;
  if (!SeveralSelected()) {
    PreviewSelectedFile();
    return;
  }
  const auto count = static_cast<int64_t>(ListSelectedIndices(dlgListFiles).size());
  PreviewMessage(dlgPreview,
                 WithArgument(FormText("Seekpane", "%1 files selected"), std::to_string(count)));
}

void dlgShowPreview_Click() {
  const UserStep step;
  TakeChoice(ButtonChecked(dlgShowPreview));
}

void Seekpane_PreviewKey() {
  if (!SeekpaneState.DesktopLook || !PreviewOffered) return;
  const UserStep step;
  // The key has no button state to read, so it reverses the current wish and sets the button to
  // match.
  SetButtonChecked(dlgShowPreview, !shown);
  TakeChoice(!shown);
}
