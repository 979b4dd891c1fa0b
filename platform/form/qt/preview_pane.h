#pragma once

class QWidget;

// The widget of a Preview control: an empty pane until a file is asked for.
QWidget* MakePreviewPane(QWidget* parent);
