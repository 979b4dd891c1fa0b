#pragma once

#include <QPushButton>
#include <QString>

// The caption a button shows when the dialogue gives it this one.
QString CaptionShown(const QPushButton& button, const QString& caption);
