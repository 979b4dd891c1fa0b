#pragma once

// The dialogue's translations, built from translations/*.ts and compiled into
// the library, so that a program finds them wherever it is installed.
struct EmbeddedTranslation {
  const char* language;  // as QLocale names it: "de", "fr", "es"
  const unsigned char* data;
  int size;
};

extern const EmbeddedTranslation EmbeddedTranslations[];
extern const int EmbeddedTranslationCount;
