/*
 * Keeps at most one embedded translator installed in the application, chosen by the user's
 * languages, and looks up form texts through Qt. LoadFormTranslation replaces it when the locale's
 * name changes. FormText works without it, as Qt returns the source text when no translator knows
 * it.
 */
#include "platform/form/qt/translation.h"

#include <QCoreApplication>
#include <QLocale>
#include <QTranslator>

#include "platform/form/form_runtime.h"
#include "platform/form/qt/embedded_translations.h"
#include "platform/form/qt/qt_text.h"

namespace {

QTranslator* installed = nullptr;
QString installedFor;

// The first of the user's languages that the runtime has a translation for,
// or null when English (the texts' own language) or one without a
// translation comes first.
const EmbeddedTranslation* TranslationFor(const QLocale& locale) {
  for (const QString& name : locale.uiLanguages()) {
    // Regions are dropped, so "de-AT" looks for "de".
    const QString language = name.section(QLatin1Char('-'), 0, 0).toLower();
    if (language == QLatin1String("en")) return nullptr;
    for (int index = 0; index < EmbeddedTranslationCount; ++index) {
      if (language == QLatin1String(EmbeddedTranslations[index].language))
        return &EmbeddedTranslations[index];
    }
  }
  return nullptr;
}

void RemoveInstalled() {
  if (installed == nullptr) return;
  QCoreApplication::removeTranslator(installed);
  delete installed;
  installed = nullptr;
}

}  // namespace

void LoadFormTranslation(const char* form, const char* sample) {
  const QLocale locale;
  // While nothing is installed, the checks below run again at each call, even for the same locale.
  if (installed != nullptr && installedFor == locale.name()) return;
  // Must precede the sample's lookup, or the old translator's answer would pass for the program's
  // own.
  RemoveInstalled();
  installedFor = locale.name();
  if (QCoreApplication::translate(form, sample) != QString::fromUtf8(sample)) return;
  const EmbeddedTranslation* translation = TranslationFor(locale);
  if (translation == nullptr) return;
  auto* translator = new QTranslator;
  // Qt does not copy this data, so it must stay in place while the translator lives.
  if (!translator->load(translation->data, translation->size)) {
    delete translator;
    return;
  }
  QCoreApplication::installTranslator(translator);
  installed = translator;
}

std::string FormText(const char* form, const char* text) {
  return FromQt(QCoreApplication::translate(form, text));
}
