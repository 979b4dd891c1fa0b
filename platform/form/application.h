#pragma once

// Whether the program has created the QApplication that forms need (a
// QGuiApplication or QCoreApplication alone cannot show widgets).
bool WidgetApplicationExists();
