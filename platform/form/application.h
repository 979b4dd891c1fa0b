#pragma once

#include <string>

// Whether the program has created the QApplication that forms need (a
// QGuiApplication or QCoreApplication alone cannot show widgets).
bool WidgetApplicationExists();

// The program's name as the desktop shows it: the application name, which Qt
// takes from the program's file when the program sets none.
std::string ProgramName();
