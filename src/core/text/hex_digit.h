#pragma once

#include <QChar>

namespace kvl {

// The value of a hexadecimal digit of either case; -1 for any other character.
inline int HexDigitValue(QChar c) {
    if (c >= u'0' && c <= u'9')
        return c.unicode() - '0';
    if (c >= u'a' && c <= u'f')
        return c.unicode() - 'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c.unicode() - 'A' + 10;
    return -1;
}

} // namespace kvl
