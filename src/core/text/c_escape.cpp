/*
 * Turns text into a one-line escaped form and back, working on single UTF-16 units. NeedsEscape is
 * the one test behind both the quick check and the escaping loop, so they agree on which
 * characters change. UnescapeC accepts somewhat more than EscapeC writes, such as \x41 for A or
 * upper-case digits, but returns nothing for an unknown or cut-off escape.
 */
#include "core/text/c_escape.h"

#include "core/platform/legacy_names.h"
#include "core/text/hex_digit.h"

#include <algorithm>

namespace kvl {

namespace {

bool NeedsEscape(QChar c) {
    return c.unicode() < 0x20 || c.unicode() == 0x7F || c == u'\\' || IsKeptByte(c);
}

} // namespace

bool NeedsEscapeC(QStringView text) {
    return std::any_of(text.cbegin(), text.cend(), NeedsEscape);
}

QString EscapeC(const QString& text) {
    if (!NeedsEscapeC(text))
        return text;
    static const char kHex[] = "0123456789abcdef";
    QString out;
    out.reserve(text.size() + 8);
    for (QChar c : text) {
        if (!NeedsEscape(c)) {
            out += c;
            continue;
        }
        out += u'\\';
        switch (c.unicode()) {
        case '\\':
            out += u'\\';
            break;
        case '\t':
            out += u't';
            break;
        case '\r':
            out += u'r';
            break;
        case '\n':
            out += u'n';
            break;
        default: {
            // A kept byte is \yHH, which readers that know only C escapes
            // refuse rather than take as text.
            const int value = IsKeptByte(c) ? KeptByteOf(c) : c.unicode();
            out += IsKeptByte(c) ? u'y' : u'x';
            // The value splits into two digits: U+001F gives 1 and 15, written \x1f.
            out += QLatin1Char(kHex[value >> 4]);
            out += QLatin1Char(kHex[value & 0xF]);
            break;
        }
        }
    }
    return out;
}

std::optional<QString> UnescapeC(QStringView text) {
    // Without a backslash there is nothing to decode; empty text comes back as empty text, not as
    // a failure.
    if (!text.contains(u'\\'))
        return text.toString();
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != u'\\') {
            out += text[i];
            continue;
        }
        // Steps to the letter after the backslash; a text ending in a lone backslash is malformed.
        if (++i >= text.size())
            return std::nullopt;
        switch (text[i].unicode()) {
        case '\\':
            out += u'\\';
            break;
        case 't':
            out += u'\t';
            break;
        case 'r':
            out += u'\r';
            break;
        case 'n':
            out += u'\n';
            break;
        case 'x':
        case 'y': {
            const bool kept = text[i] == u'y';
            const int hi = i + 1 < text.size() ? HexDigitValue(text[i + 1]) : -1;
            const int lo = i + 2 < text.size() ? HexDigitValue(text[i + 2]) : -1;
            // The y form takes only 0x80 to 0xFF, so \y41 is refused because its first digit is 4.
            if (hi < 0 || lo < 0 || (kept && hi < 8))
                return std::nullopt;
            out += QChar(kept ? KeptByteChar(hi * 16 + lo) : char16_t(hi * 16 + lo));
            // Leaves i on the second digit; the loop's increment then moves past it.
            i += 2;
            break;
        }
        default:
            return std::nullopt;
        }
    }
    return out;
}

} // namespace kvl
