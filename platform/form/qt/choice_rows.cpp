/*
 * Shows a list of choices as rows of a form layout and reads the answers back from the widgets.
 * SetChoiceRows rebuilds the rows from scratch, and ChoiceRowValues later walks them in the same
 * order, so the values match the rows by position. No copy of the rows is kept: the layout is the
 * only state.
 */
#include "platform/form/qt/choice_rows.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QWidget>
#include <algorithm>

#include "platform/errors.h"
#include "platform/form/form_runtime.h"
#include "platform/form/qt/loaded_forms.h"
#include "platform/form/qt/qt_text.h"

namespace {

QWidget& PanelOf(ControlRef choices) {
  if (choices == nullptr || choices->form->closed) throw PlatformError("The control is not loaded");
  if (choices->kind != ControlKind::Choices)
    throw PlatformError("'" + choices->name + "' has no such property");
  return *choices->widget;
}

// The cast is unchecked and holds because MakeChoicesPanel gives the panel a QFormLayout.
QFormLayout& RowsOf(QWidget& panel) { return *static_cast<QFormLayout*>(panel.layout()); }

// removeRow also deletes the row's widgets, so no pointer to an earlier row may be used
// afterwards.
void ClearRows(QFormLayout& rows) {
  while (rows.rowCount() > 0) rows.removeRow(0);
}

// A row without options is a check box across both columns, ticked only for the exact value
// "true".
QWidget* MakeRow(const ChoiceRow& row, QWidget* panel, QFormLayout& rows) {
  if (row.options.empty()) {
    auto* box = new QCheckBox(ToQt(row.label), panel);
    box->setChecked(row.value == "true");
    rows.addRow(box);
    return box;
  }
  auto* dropDown = new QComboBox(panel);
  for (const auto& [value, text] : row.options) dropDown->addItem(ToQt(text), ToQt(value));
  // findData gives -1 for a value that is not among the options; the first option is then chosen.
  dropDown->setCurrentIndex(std::max(dropDown->findData(ToQt(row.value)), 0));
  auto* label = new QLabel(ToQt(row.label), panel);
  label->setBuddy(dropDown);
  // The ampersand marks the mnemonic and is no part of the spoken name: "&Sort by" is read as
  // "Sort by".
  dropDown->setAccessibleName(label->text().remove(QLatin1Char('&')));
  rows.addRow(label, dropDown);
  return dropDown;
}

// The control before the panel in the form's tab order, whose place the
// rows take after.
QWidget* BeforeInTabOrder(ControlRef choices) {
  // Stays null when the panel is the form's first control.
  QWidget* before = nullptr;
  for (const auto& control : choices->form->controls) {
    if (control.get() == choices) return before;
    before = control->widget;
  }
  return before;
}

}  // namespace

QWidget* MakeChoicesPanel(QWidget* parent) {
  auto* panel = new QWidget(parent);
  auto* rows = new QFormLayout(panel);
  rows->setContentsMargins(0, 0, 0, 0);
  rows->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
  return panel;
}

void SetChoiceRows(ControlRef choices, const std::vector<ChoiceRow>& rows) {
  QWidget& panel = PanelOf(choices);
  QFormLayout& layout = RowsOf(panel);
  ClearRows(layout);
  QWidget* previous = BeforeInTabOrder(choices);
  for (const ChoiceRow& row : rows) {
    QWidget* made = MakeRow(row, &panel, layout);
    if (previous != nullptr) QWidget::setTabOrder(previous, made);
    previous = made;
  }
}

std::vector<std::string> ChoiceRowValues(ControlRef choices) {
  QFormLayout& layout = RowsOf(PanelOf(choices));
  std::vector<std::string> values;
  for (int row = 0; row < layout.rowCount(); ++row) {
    QLayoutItem* field = layout.itemAt(row, QFormLayout::FieldRole);
    // A check box was added without a label and so sits in the spanning role, not the field role.
    if (field == nullptr) field = layout.itemAt(row, QFormLayout::SpanningRole);
    QWidget* widget = field == nullptr ? nullptr : field->widget();
    if (auto* box = qobject_cast<QCheckBox*>(widget))
      values.push_back(box->isChecked() ? "true" : "false");
    else if (auto* dropDown = qobject_cast<QComboBox*>(widget))
      values.push_back(FromQt(dropDown->currentData().toString()));
  }
  return values;
}

double ChoiceRowsHeight(ControlRef choices) {
  QWidget& panel = PanelOf(choices);
  return RowsOf(panel).rowCount() == 0 ? 0 : panel.sizeHint().height();
}
