#pragma once

#include <QString>
#include <QStringList>

namespace kvl {

// A list of texts in one line, as the ini file's history and shortcut lists
// (delimiter ",") and the message between instances (delimiter " ") hold it.
//
// Writing: the items joined by the delimiter; an item holding a character
// U+0000..U+0020, a double quote or the delimiter is enclosed in double quotes
// with inner quotes doubled. A list of exactly one empty item is written as "";
// an empty list as empty text. With a blank as delimiter an empty item is also
// written as "", since a bare empty item would vanish between two blanks.
QString DelimitedText(const QStringList& items, QChar delimiter);

// Reading: blanks (U+0000..U+0020) are skipped; an item that begins with a
// double quote runs to the matching closing quote (a doubled quote inside
// gives one quote; a missing closing quote takes the rest); any other item
// runs up to the next blank or delimiter. After each item blanks are skipped
// and a delimiter is stepped over with the blanks after it; a delimiter that
// ends the text adds one empty item.
// wellFormed, when given, tells whether the text is such a list as written:
// false when a quoted item has no closing quote or two items stand without a
// delimiter between them.
QStringList ParseDelimitedText(const QString& text, QChar delimiter, bool* wellFormed = nullptr);

} // namespace kvl
