#pragma once

#include <QString>
#include <string>
#include <string_view>

// Dialogue text (UTF-8 that may carry lone surrogates) to and from Qt strings.
// Lone surrogates stay lone UTF-16 units, so nothing is lost either way.
QString ToQt(std::string_view text);
std::string FromQt(const QString& text);
