#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace kvl {

// Text as a sequence of Unicode code points, so that a character beyond the
// Basic Multilingual Plane (a surrogate pair in a QString) is one element and
// is never split by a position, a length or a match.
using TCodePoints = std::u32string;
using TCodePointsView = std::u32string_view;

inline TCodePoints ToCodePoints(const QString& text) {
    return text.toStdU32String();
}
inline QString FromCodePoints(TCodePointsView text) {
    return QString::fromUcs4(text.data(), qsizetype(text.size()));
}

// Number of characters (code points) of a text.
qsizetype CharCount(QStringView text);

// Lower-cases each code point on its own (the simple case mapping), so that
// the number of characters and every position stay as they were.
TCodePoints LowerCodePoints(TCodePointsView text);

// Removes spaces, tabs, line breaks and every other control character from
// the end of a text.
QString TrimRightBlanks(const QString& text);

} // namespace kvl
