/*
 * Creates the QApplication before programMain runs, and turns a std::exception that escapes it
 * into exit code 1.
 */
#include "platform/startup.h"

#include <QApplication>
#include <cstdio>
#include <exception>

int RunProgram(int argc, char** argv, void (*programMain)()) {
  QApplication application(argc, argv);
  try {
    programMain();
  } catch (const std::exception& error) {
    std::fprintf(stderr, "Seekpane: %s\n", error.what());
    return 1;
  }
  return 0;
}
