#pragma once

#include <string>

// The program's language as the shared MIME database names its translations
// ("de_DE", "fr"): Qt's default locale's.
std::string ProgramLanguage();
