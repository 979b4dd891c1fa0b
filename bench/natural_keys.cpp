/*
 * Builds a repeatable set of file names and times the making of their sort keys. The names cycle
 * through three patterns filled from a generator with a fixed seed, so runs can be compared.
 */
#include "bench/natural_keys.h"

#include <QLocale>
#include <cstdio>

#include "bench/timing.h"
#include "platform/text/natural_order.h"

namespace {

const char* const Words[] = {"Übersicht", "März",      "résumé", "Größe", "Ärger",  "notes",
                             "Rechnung",  "año",       "Café",   "draft", "Bilder", "Straße",
                             "Angebot",   "Protokoll", "été",    "Reise", "final",  "Ölfarbe"};
constexpr size_t WordCount = sizeof Words / sizeof Words[0];

std::string Formatted(const char* format, unsigned a, unsigned b, unsigned c) {
  char name[96];
  std::snprintf(name, sizeof name, format, a, b, c);
  return name;
}

}  // namespace

std::vector<std::string> RealisticNames(int count) {
  std::vector<std::string> names;
  names.reserve(static_cast<size_t>(count));
  uint32_t state = 12345;
  const auto next = [&state] {
    // The 32-bit state wraps on overflow. The low eight bits are dropped because they repeat after
    // at most 256 steps.
    state = state * 1664525u + 1013904223u;
    return state >> 8;
  };
  for (int index = 0; index < count; ++index) {
    // Every name takes three draws, used or not, so a longer list begins with the same names as a
    // shorter one.
    const unsigned a = next(), b = next(), c = next();
    switch (index % 3) {
      case 0:
        names.push_back(Formatted("take%u.wav", a % 5000, 0, 0));
        break;
      case 1:
        names.push_back(Formatted("IMG_2026%04u_%06u.jpg", 101 + a % 1231, b % 240000, c));
        break;
      default:
        names.push_back(std::string(Words[a % WordCount]) + " " + Words[b % WordCount] + " " +
                        std::to_string(c % 100) + ".pdf");
    }
  }
  return names;
}

double TimeNaturalKeys(const std::vector<std::string>& names) {
  const QLocale program;
  QLocale::setDefault(QLocale("de_DE"));
  std::string keys;
  // Reserving 64 bytes a name keeps reallocation out of the timed loop while keys average no more
  // than that.
  keys.reserve(names.size() * 64);
  const auto start = BenchClock::now();
  for (const std::string& name : names) AppendNaturalKey(keys, name);
  const double time = MillisecondsSince(start);
  QLocale::setDefault(program);
  return time;
}
