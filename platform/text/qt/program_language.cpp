/*
 * Asks for the default locale at each call, keeping no copy.
 */
#include "platform/text/program_language.h"

#include <QLocale>

std::string ProgramLanguage() { return QLocale().name().toStdString(); }
