#pragma once

#include <QString>

namespace kvl {

// Case conversion of selected text by the locale's case mapping, letters of
// every script included (full-width Latin, Greek, Cyrillic ...).
QString ToUpperText(const QString& text);
QString ToLowerText(const QString& text);

// One line in lower case with its first character in upper case. A line of a
// single one-byte character (ASCII in the legacy code page) stays lower-case;
// a single double-byte character such as a full-width letter is capitalised.
QString ToProperLine(const QString& line);
// ToProperLine for every line of a text; line breaks become LF, with none
// after the last line.
QString ToProperText(const QString& text);

} // namespace kvl
