#include <algorithm>
#include <cmath>

#include "platform/form/form_runtime.h"
#include "seekpane/form.h"
#include "seekpane/handlers.h"

namespace {

// The resting width of dlgPathOptions; dlgUpDir keeps its place even while the
// drop-down is widened over it.
constexpr double PathOptionsRestingWidth = 24;

double InPixels(double size) { return std::round(size / FormUnitsPerPixel(Seekpane)); }

// A window made smaller than the margins leaves a control no room; it is then
// held at zero size rather than given a size the runtime refuses.
double AtLeastZero(double size) { return std::max(size, 0.0); }

void LayOutPathRow(double width) {
  SetControlWidth(dlgPathName, AtLeastZero(width - 96));
  SetControlLeft(dlgPathOptions, ControlLeft(dlgPathName) + ControlWidth(dlgPathName));
  SetControlLeft(dlgUpDir, ControlLeft(dlgPathOptions) + PathOptionsRestingWidth);
  SetControlLeft(dlgRootDir, ControlLeft(dlgUpDir) + ControlWidth(dlgUpDir));
}

void LayOutListAndName(double width, double height) {
  SetControlHeight(dlgListFiles, AtLeastZero(height - ControlTop(dlgListFiles) - 96));
  SetControlWidth(dlgListFiles, AtLeastZero(width - 24));
  SetControlTop(dlgFileName, ControlTop(dlgListFiles) + ControlHeight(dlgListFiles));
  SetControlWidth(dlgFileName, ControlWidth(dlgListFiles));
}

void LayOutButtons(double width) {
  const double buttonTop = ControlTop(dlgFileName) + ControlHeight(dlgFileName) + 8;
  SetControlTop(dlgCANCEL, buttonTop);
  SetControlTop(dlgOK, buttonTop);
  SetControlLeft(dlgOK, width - ControlWidth(dlgOK) - 32);
}

}  // namespace

void Seekpane_ReSize() {
  const double width = InPixels(FormWidth(Seekpane));
  const double height = InPixels(FormHeight(Seekpane));
  LayOutPathRow(width);
  LayOutListAndName(width, height);
  LayOutButtons(width);
}
