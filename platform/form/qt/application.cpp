/*
 * Tests the type of the running application object; without one the answer is false.
 */
#include "platform/form/application.h"

#include <QApplication>

bool WidgetApplicationExists() {
  return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
}
