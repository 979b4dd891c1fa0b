/*
 * Tells whether a widget application is running and what to call the program when unnamed.
 */
#include "platform/form/application.h"

#include <QApplication>

bool WidgetApplicationExists() {
  return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
}

std::string ProgramName() {
  const std::string name = QCoreApplication::applicationName().toStdString();
  return name.empty() ? "Seekpane" : name;
}
