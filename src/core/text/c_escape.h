#pragma once

#include <QString>
#include <QStringView>
#include <optional>

namespace kvl {

// A text with backslash, TAB, CR, LF and every other control character
// (below U+0020, and U+007F) escaped as in C: \\ \t \r \n, and \xHH with two
// hexadecimal digits for the rest; a byte of a legacy name kept in path
// text (NameKeepingBytes) is \yHH. Texts without such characters are
// returned as they are, so a line of escaped fields split at TAB stays
// parseable.
QString EscapeC(const QString& text);
// Whether EscapeC changes the text.
bool NeedsEscapeC(QStringView text);
// The text EscapeC made it from; nothing for a malformed escape.
std::optional<QString> UnescapeC(QStringView text);

} // namespace kvl
