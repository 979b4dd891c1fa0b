#pragma once

#include <QString>
#include <string>

// Dialogue text (UTF-8 that may carry lone surrogates) to and from Qt strings.
// Lone surrogates stay lone UTF-16 units, so nothing is lost either way.
QString ToQt(const std::string& text);
std::string FromQt(const QString& text);
