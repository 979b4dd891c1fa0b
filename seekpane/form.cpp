#include "seekpane/form.h"

#include "seekpane/handlers.h"

FormRef Seekpane = nullptr;
ControlRef dlgPathName = nullptr;
ControlRef dlgPathOptions = nullptr;
ControlRef dlgUpDir = nullptr;
ControlRef dlgRootDir = nullptr;
ControlRef dlgListFiles = nullptr;
ControlRef dlgFileName = nullptr;
ControlRef dlgFileType = nullptr;
ControlRef dlgOK = nullptr;
ControlRef dlgCANCEL = nullptr;
bool ChoiceStored = false;

namespace {

constexpr int16_t KeyUp = 38;
constexpr int16_t KeyA = 'A';

FormDesign SeekpaneDesign() {
  using K = ControlKind;
  return FormDesign{
      &Seekpane,
      "Seekpane",
      "Seekpane",
      600,
      400,
      "dlgOK",
      "dlgCANCEL",
      {
          {&dlgPathName, "dlgPathName", K::TextBox, 12, 8, 504, 24, nullptr, "Folder", true},
          {&dlgPathOptions, "dlgPathOptions", K::DropDown, 516, 8, 24, 24, nullptr,
           "Copy or paste the folder path", true},
          {&dlgUpDir, "dlgUpDir", K::Button, 540, 8, 24, 24, "\u2191", "Up one folder", true},
          {&dlgRootDir, "dlgRootDir", K::Button, 564, 8, 24, 24, "\\", "Root of the drive", true},
          {&dlgListFiles, "dlgListFiles", K::ListBox, 12, 40, 576, 264, nullptr, nullptr, true},
          {&dlgFileName, "dlgFileName", K::TextBox, 12, 304, 576, 24, nullptr, "Name", true},
          {&dlgFileType, "dlgFileType", K::DropDown, 12, 336, 576, 24, nullptr, "Files of type",
           false},
          {&dlgOK, "dlgOK", K::Button, 488, 336, 80, 28, "OK", nullptr, true},
          {&dlgCANCEL, "dlgCANCEL", K::Button, 12, 336, 80, 28, "Cancel", nullptr, true},
      },
      {
          {"GoUpKey", KeyUp, ShiftAlt, nullptr},
          {"PathKey", 'L', ShiftCtrl, nullptr},
          {"SelectFilesKey", KeyA, ShiftCtrl, "dlgListFiles"},
      }};
}

std::vector<EventBinding> SeekpaneEvents() {
  return {
      {"dlgCANCEL_Click", dlgCANCEL_Click, nullptr},
      {"dlgFileName_Change", dlgFileName_Change, nullptr},
      {"dlgFileName_GotFocus", dlgFileName_GotFocus, nullptr},
      {"dlgFileType_Click", dlgFileType_Click, nullptr},
      {"dlgListFiles_Click", dlgListFiles_Click, nullptr},
      {"dlgListFiles_DblClick", dlgListFiles_DblClick, nullptr},
      {"dlgListFiles_GotFocus", dlgListFiles_GotFocus, nullptr},
      {"dlgListFiles_KeyUp", nullptr, dlgListFiles_KeyUp},
      {"dlgOK_Click", dlgOK_Click, nullptr},
      {"dlgPathName_Change", dlgPathName_Change, nullptr},
      {"dlgPathOptions_Click", dlgPathOptions_Click, nullptr},
      {"dlgPathOptions_GotFocus", dlgPathOptions_GotFocus, nullptr},
      {"dlgPathOptions_LostFocus", dlgPathOptions_LostFocus, nullptr},
      {"dlgRootDir_Click", dlgRootDir_Click, nullptr},
      {"dlgUpDir_Click", dlgUpDir_Click, nullptr},
      {"Seekpane_ReSize", Seekpane_ReSize, nullptr},
      {"Seekpane_GoUpKey", Seekpane_GoUpKey, nullptr},
      {"Seekpane_PathKey", Seekpane_PathKey, nullptr},
      {"Seekpane_SelectFilesKey", Seekpane_SelectFilesKey, nullptr},
  };
}

}  // namespace

void RegisterSeekpaneForm() {
  if (!FormIsRegistered("Seekpane")) RegisterForm(SeekpaneDesign(), SeekpaneEvents());
}
