#pragma once

class QWidget;

// The widget of a Choices control: the rows' panel, empty until
// SetChoiceRows fills it.
QWidget* MakeChoicesPanel(QWidget* parent);
