/*
 * Defines the dialogue's form as data: the references to its controls, the design that lays them
 * out and names its keys, and the table that ties event names to handlers. RegisterSeekpaneForm
 * hands design and table to the form runtime, which must happen before the form can be loaded. The
 * three parts are joined by names in strings, which the compiler does not check, so a control or
 * key has to be spelled alike in each of them.
 */
#include "seekpane/form.h"

#include "seekpane/handlers.h"
#include "seekpane/listing.h"
#include "seekpane/places_list.h"

// The design passes the addresses of these references, so they have to be globals that outlive any
// one form. A handler that goes on after a step which may have closed the form tests Seekpane
// against nullptr first, as dlgFileType_Click does before it lists again.
FormRef Seekpane = nullptr;
// Each control reference from here to dlgCANCEL has one row in SeekpaneDesign, which repeats its
// name as a string; most also begin the names of rows in SeekpaneEvents. Renaming one means
// changing all of these.
ControlRef dlgPlaces = nullptr;
ControlRef dlgPathName = nullptr;
ControlRef dlgPathOptions = nullptr;
ControlRef dlgUpDir = nullptr;
ControlRef dlgRootDir = nullptr;
ControlRef dlgShowHidden = nullptr;
ControlRef dlgShowPreview = nullptr;
ControlRef dlgNewFolder = nullptr;
ControlRef dlgListFiles = nullptr;
ControlRef dlgFileName = nullptr;
ControlRef dlgFileType = nullptr;
ControlRef dlgChoices = nullptr;
ControlRef dlgPreview = nullptr;
ControlRef dlgOK = nullptr;
ControlRef dlgCANCEL = nullptr;
// Unlike the references above, this plain flag does not depend on a loaded form, so it can still
// be read after the form has closed.
bool ChoiceStored = false;

namespace {

// Key codes follow the Windows virtual-key numbers, where a letter or digit has the code of its
// upper-case character and F9 is F1's 112 + 8 = 120. A lower-case 'h' would be 104, another key
// altogether.
constexpr int16_t KeyUp = 38;
constexpr int16_t KeyA = 'A';
constexpr int16_t KeyH = 'H';
constexpr int16_t KeyN = 'N';
constexpr int16_t KeyF9 = 120;

// Builds the design anew at each call. It holds addresses of the references and not their values,
// so it can be made while all of them are still nullptr.
FormDesign SeekpaneDesign() {
  using K = ControlKind;
  // In a control's row the four numbers are left, top, width and height, and the bool after the
  // tooltip is whether it starts visible. The path row is packed edge to edge: the path box ends
  // at 12 + 504 = 516, where dlgPathOptions begins, and that ends at 540, where dlgUpDir begins.
  // Controls that start hidden may share a place with others, as dlgNewFolder and dlgShowHidden do
  // at 588; ShowFileTypes and ShowHiddenEntriesToggle show theirs at run time. In the key rows, N
  // serves twice, told apart by Alt or Ctrl+Shift.
  return FormDesign{
      &Seekpane,
      "Seekpane",
      "Seekpane",
      600,
      400,
      "dlgOK",
      "dlgCANCEL",
      {
          {&dlgPlaces, "dlgPlaces", K::ListBox, 12, 8, 150, 320, nullptr, nullptr, false,
           DesignText("Seekpane", "Places"),
           DesignText("Seekpane",
                      "Your home, its usual folders, the file system and the drives. A "
                      "click or Enter goes there."),
           SpokenPlace},
          {&dlgPathName, "dlgPathName", K::TextBox, 12, 8, 504, 24, nullptr,
           DesignText("Seekpane", "Folder"), true, DesignText("Seekpane", "Folder"),
           DesignText("Seekpane",
                      "The folder shown. Type or paste a path to go there; empty, it "
                      "lists the drives.")},
          {&dlgPathOptions, "dlgPathOptions", K::DropDown, 516, 8, 24, 24, nullptr,
           DesignText("Seekpane", "Copy or paste the folder path"), true,
           DesignText("Seekpane", "Copy or paste the folder path"),
           DesignText("Seekpane",
                      "Copy puts the folder's path on the clipboard; Paste goes to the "
                      "folder whose path the clipboard holds.")},
          {&dlgUpDir, "dlgUpDir", K::Button, 540, 8, 24, 24, "\u2191",
           DesignText("Seekpane", "Up one folder"), true, DesignText("Seekpane", "Up one folder"),
           DesignText("Seekpane", "Goes to the folder above the one shown.")},
          {&dlgRootDir, "dlgRootDir", K::Button, 564, 8, 24, 24, "\\",
           DesignText("Seekpane", "Root of the drive"), true,
           DesignText("Seekpane", "Root of the drive"),
           DesignText("Seekpane", "Goes to the root folder of the drive shown.")},
          {&dlgNewFolder, "dlgNewFolder", K::Button, 588, 8, 24, 24, "+",
           DesignText("Seekpane", "New folder (Ctrl+Shift+N)"), false,
           DesignText("Seekpane", "New folder"),
           DesignText("Seekpane",
                      "Makes a folder in the folder shown, with a name you give, and goes "
                      "into it.")},
          {&dlgShowHidden, "dlgShowHidden", K::Button, 588, 8, 24, 24, ".*",
           DesignText("Seekpane", "Show hidden files (Ctrl+H)"), false,
           DesignText("Seekpane", "Show hidden files"),
           DesignText("Seekpane",
                      "Pressed, the list shows hidden files and folders too; Ctrl+H does "
                      "the same. The choice is kept.")},
          {&dlgShowPreview, "dlgShowPreview", K::Button, 612, 8, 24, 24, "\u25eb",
           DesignText("Seekpane", "Show the preview (F9)"), false,
           DesignText("Seekpane", "Show the preview"),
           DesignText("Seekpane",
                      "Pressed, a pane beside the list shows the selected file; F9 does the "
                      "same. The choice is kept.")},
          {&dlgListFiles, "dlgListFiles", K::ListBox, 12, 40, 576, 264, nullptr, nullptr, true,
           DesignText("Seekpane", "Files"),
           DesignText("Seekpane",
                      "The folders and files of the folder shown. Enter opens a folder, "
                      "Backspace goes up, F5 lists the folder again, typing starts a name."),
           SpokenItem},
          {&dlgFileName, "dlgFileName", K::TextBox, 12, 304, 576, 24, nullptr,
           DesignText("Seekpane", "Name"), true, DesignText("Seekpane", "File name"),
           DesignText("Seekpane", "Typing selects the first entry that begins with the name.")},
          {&dlgFileType, "dlgFileType", K::DropDown, 12, 336, 576, 24, nullptr,
           DesignText("Seekpane", "Files of type"), false, DesignText("Seekpane", "Files of type"),
           DesignText("Seekpane", "Which files the list shows.")},
          {&dlgChoices, "dlgChoices", K::Choices, 12, 368, 576, 0, nullptr, nullptr, false,
           DesignText("Seekpane", "Choices")},
          {&dlgPreview, "dlgPreview", K::Preview, 588, 40, 0, 0, nullptr, nullptr, false,
           DesignText("Seekpane", "Preview"),
           DesignText("Seekpane",
                      "The selected file: its picture or first lines, type, size "
                      "and date.")},
          {&dlgOK, "dlgOK", K::Button, 488, 336, 80, 28, DesignText("Seekpane", "OK"), nullptr,
           true, nullptr,
           DesignText("Seekpane", "Takes the choice; with a folder selected, goes into it.")},
          {&dlgCANCEL, "dlgCANCEL", K::Button, 12, 336, 80, 28, DesignText("Seekpane", "Cancel"),
           nullptr, true, nullptr, DesignText("Seekpane", "Closes the dialogue without a choice.")},
      },
      {
          {"GoUpKey", KeyUp, ShiftAlt, nullptr, "dlgUpDir"},
          {"PathKey", 'L', ShiftCtrl, nullptr, "dlgPathName"},
          {"NameKey", 'N', ShiftAlt, nullptr, "dlgFileName"},
          {"SelectFilesKey", KeyA, ShiftCtrl, "dlgListFiles", "dlgListFiles"},
          {"HiddenKey", KeyH, ShiftCtrl, nullptr, "dlgShowHidden"},
          {"NewFolderKey", KeyN, ShiftCtrl | ShiftShift, nullptr, "dlgNewFolder"},
          {"SortByNameKey", '1', ShiftCtrl, nullptr},
          {"SortBySizeKey", '2', ShiftCtrl, nullptr},
          {"SortByModifiedKey", '3', ShiftCtrl, nullptr},
          {"SortByTypeKey", '4', ShiftCtrl, nullptr},
          {"PreviewKey", KeyF9, 0, nullptr, "dlgShowPreview"},
      },
      DesignText("Seekpane", "Listing files"),
      DesignText("Seekpane", "Status")};
}

// Pairs each event name with its handler. The name is the control's, an underscore and the event;
// the form's own events and keys begin with Seekpane, so the design's GoUpKey is bound here as
// Seekpane_GoUpKey. A new key therefore needs a row in both places.
std::vector<EventBinding> SeekpaneEvents() {
  // Each row fills one of the two handler fields: the first for handlers without arguments, the
  // second for the KeyUp handlers, which take the key code, the shift state and the typed text.
  // The other field stays nullptr.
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
      {"dlgShowHidden_Click", dlgShowHidden_Click, nullptr},
      {"dlgShowPreview_Click", dlgShowPreview_Click, nullptr},
      {"dlgPlaces_Click", dlgPlaces_Click, nullptr},
      {"dlgPlaces_KeyUp", nullptr, dlgPlaces_KeyUp},
      {"dlgNewFolder_Click", dlgNewFolder_Click, nullptr},
      {"dlgUpDir_Click", dlgUpDir_Click, nullptr},
      {"Seekpane_ReSize", Seekpane_ReSize, nullptr},
      {"Seekpane_GoUpKey", Seekpane_GoUpKey, nullptr},
      {"Seekpane_PathKey", Seekpane_PathKey, nullptr},
      {"Seekpane_NameKey", Seekpane_NameKey, nullptr},
      {"Seekpane_SelectFilesKey", Seekpane_SelectFilesKey, nullptr},
      {"Seekpane_HiddenKey", Seekpane_HiddenKey, nullptr},
      {"Seekpane_NewFolderKey", Seekpane_NewFolderKey, nullptr},
      {"Seekpane_SortByNameKey", Seekpane_SortByNameKey, nullptr},
      {"Seekpane_SortBySizeKey", Seekpane_SortBySizeKey, nullptr},
      {"Seekpane_SortByModifiedKey", Seekpane_SortByModifiedKey, nullptr},
      {"Seekpane_SortByTypeKey", Seekpane_SortByTypeKey, nullptr},
      {"Seekpane_PreviewKey", Seekpane_PreviewKey, nullptr},
  };
}

}  // namespace

void RegisterSeekpaneForm() {
  // Makes a repeated call harmless: design and table are built and registered only while the
  // runtime does not know the name, which must match the one in the design.
  if (!FormIsRegistered("Seekpane")) RegisterForm(SeekpaneDesign(), SeekpaneEvents());
}
