#include <algorithm>
#include <cmath>

#include "platform/form/form_runtime.h"
#include "platform/form/preview_pane.h"
#include "seekpane/form.h"
#include "seekpane/handlers.h"
#include "seekpane/kept_size.h"
#include "seekpane/preview.h"
#include "seekpane/seekpane.h"

namespace {

// The resting width of dlgPathOptions; dlgUpDir keeps its place even while the
// drop-down is widened over it.
constexpr double PathOptionsRestingWidth = 24;

double InPixels(double size) { return std::round(size / FormUnitsPerPixel(Seekpane)); }

// A window made smaller than the margins leaves a control no room; it is then
// held at zero size rather than given a size the runtime refuses.
double AtLeastZero(double size) { return std::max(size, 0.0); }

// The desktop look's buttons after the root button, each in the path row
// when shown.
double DesktopButtonsWidth() {
  double width = 0;
  for (ControlRef button : {dlgNewFolder, dlgShowHidden, dlgShowPreview}) {
    if (ControlVisible(button)) width += ControlWidth(button);
  }
  return width;
}

// The desktop look's places stand on the left, and fold away in a window
// too narrow for them; the rest of the form keeps its rules right of them.
constexpr double PlacesFoldWidth = 500;
constexpr double Margin = 12;
constexpr double PlacesGap = 8;

double LayOutPlaces(double width) {
  const bool shown = SeekpaneState.DesktopLook && width >= PlacesFoldWidth;
  SetControlVisible(dlgPlaces, shown);
  return shown ? ControlWidth(dlgPlaces) + PlacesGap : 0;
}

void FitPlaces() {
  if (!ControlVisible(dlgPlaces)) return;
  SetControlTop(dlgPlaces, ControlTop(dlgPathName));
  SetControlHeight(dlgPlaces, AtLeastZero(ControlTop(dlgFileName) + ControlHeight(dlgFileName) -
                                          ControlTop(dlgPathName)));
}

void StartRowsAt(double left) {
  for (ControlRef control : {dlgPathName, dlgListFiles, dlgFileName, dlgCANCEL})
    SetControlLeft(control, left);
}

void LayOutPathRow(double width) {
  SetControlWidth(dlgPathName, AtLeastZero(width - 96 - DesktopButtonsWidth()));
  SetControlLeft(dlgPathOptions, ControlLeft(dlgPathName) + ControlWidth(dlgPathName));
  SetControlLeft(dlgUpDir, ControlLeft(dlgPathOptions) + PathOptionsRestingWidth);
  SetControlLeft(dlgRootDir, ControlLeft(dlgUpDir) + ControlWidth(dlgUpDir));
  SetControlLeft(dlgNewFolder, ControlLeft(dlgRootDir) + ControlWidth(dlgRootDir));
  SetControlLeft(dlgShowHidden, ControlLeft(dlgNewFolder) + ControlWidth(dlgNewFolder));
  SetControlLeft(dlgShowPreview, ControlLeft(dlgShowHidden) + ControlWidth(dlgShowHidden));
}

// The desktop look's preview stands right of the list, and folds away in a
// window too narrow for it; the list and the rows under it narrow for it.
constexpr double PreviewFoldWidth = 800;
constexpr double PreviewWidth = 240;
constexpr double PreviewGap = 8;

double LayOutPreview(double formWidth) {
  const bool shown = PreviewWanted() && formWidth >= PreviewFoldWidth;
  if (shown == ControlVisible(dlgPreview)) return shown ? PreviewWidth + PreviewGap : 0;
  SetControlVisible(dlgPreview, shown);
  if (shown) {
    SetControlWidth(dlgPreview, PreviewWidth);
    PreviewSelection();
  } else {
    PreviewMessage(dlgPreview, "");
  }
  return shown ? PreviewWidth + PreviewGap : 0;
}

// The room the file-type drop-down's row takes under the name box: none
// while it is hidden.
double FileTypeRow() { return ControlVisible(dlgFileType) ? ControlHeight(dlgFileType) + 8 : 0; }

// The room the caller's choices take under the file-type row: none without any.
double ChoicesRows() { return ControlVisible(dlgChoices) ? ControlHeight(dlgChoices) + 8 : 0; }

void LayOutListAndName(double width, double height, double preview) {
  SetControlHeight(dlgListFiles, AtLeastZero(height - ControlTop(dlgListFiles) - 96 -
                                             FileTypeRow() - ChoicesRows()));
  SetControlWidth(dlgListFiles, AtLeastZero(width - 24 - preview));
  SetControlTop(dlgFileName, ControlTop(dlgListFiles) + ControlHeight(dlgListFiles));
  SetControlWidth(dlgFileName, ControlWidth(dlgListFiles));
}

void LayOutFileTypeAndChoices() {
  for (ControlRef control : {dlgFileType, dlgChoices}) {
    SetControlLeft(control, ControlLeft(dlgFileName));
    SetControlWidth(control, ControlWidth(dlgFileName));
  }
  SetControlTop(dlgFileType, ControlTop(dlgFileName) + ControlHeight(dlgFileName) + 8);
  SetControlTop(dlgChoices,
                ControlTop(dlgFileName) + ControlHeight(dlgFileName) + 8 + FileTypeRow());
}

void FitPreview() {
  if (!ControlVisible(dlgPreview)) return;
  SetControlLeft(dlgPreview, ControlLeft(dlgListFiles) + ControlWidth(dlgListFiles) + PreviewGap);
  SetControlTop(dlgPreview, ControlTop(dlgListFiles));
  SetControlHeight(
      dlgPreview, AtLeastZero(ControlTop(dlgFileName) + ControlHeight(dlgFileName) + FileTypeRow() +
                              ChoicesRows() - ControlTop(dlgListFiles)));
}

void LayOutButtons(double width) {
  const double buttonTop =
      ControlTop(dlgFileName) + ControlHeight(dlgFileName) + 8 + FileTypeRow() + ChoicesRows();
  SetControlTop(dlgCANCEL, buttonTop);
  SetControlTop(dlgOK, buttonTop);
  SetControlLeft(dlgOK, width - ControlWidth(dlgOK) - 32);
}

}  // namespace

void Seekpane_ReSize() {
  NoteLookSize();
  const double formWidth = InPixels(FormWidth(Seekpane));
  const double height = InPixels(FormHeight(Seekpane));
  const double places = LayOutPlaces(formWidth);
  const double width = formWidth - places;
  StartRowsAt(Margin + places);
  LayOutPathRow(width);
  LayOutListAndName(width, height, LayOutPreview(formWidth));
  LayOutFileTypeAndChoices();
  LayOutButtons(formWidth);
  FitPlaces();
  FitPreview();
}
