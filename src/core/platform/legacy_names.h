#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>
#include <optional>

namespace kvl {

// A legacy encoding in which names made on another system (an archive
// extracted from Windows) may be read.
enum class TLegacyEncoding : char { None, Cp932, EucJp };

// The encoding an option value names ("cp932", "euc-jp", any letter case);
// nothing for another value.
std::optional<TLegacyEncoding> ParseLegacyEncoding(QStringView value);

// The name the bytes spell in the encoding, when they are not valid UTF-8
// and decode cleanly in it: every byte read, no control character, and the
// text encodes back to the same bytes. Nothing otherwise.
std::optional<QString> DecodeLegacyName(const QByteArray& name, TLegacyEncoding encoding);

// Path text that keeps the exact bytes of a legacy name: each byte from
// 0x80 up is held as the lone surrogate U+DC00 + byte, ASCII bytes as they
// are. Such text is never that of a valid UTF-8 name, so an item kept by
// its bytes has a path of its own; the system calls get the bytes back
// (LegacyPathBytes).
QString NameKeepingBytes(const QByteArray& name);
// A path's bytes as path text: each component that is valid UTF-8 as text,
// each one that decodes cleanly in the encoding by its bytes
// (NameKeepingBytes). Nothing when a component is neither.
std::optional<QString> LegacyPathText(const QByteArray& path, TLegacyEncoding encoding);
// Whether c is a kept byte of such text, and the byte it keeps.
bool IsKeptByte(QChar c);
inline char16_t KeptByteChar(int byte) {
    return char16_t(0xDC00 + byte);
}
inline int KeptByteOf(QChar c) {
    return c.unicode() - 0xDC00;
}
// Whether the text holds a kept byte.
bool HoldsKeptBytes(QStringView text);
// The bytes a path text stands for: kept bytes as they are, the rest in
// UTF-8.
QByteArray LegacyPathBytes(QStringView text);

// The text a path with kept bytes is shown as: each component that holds
// kept bytes decoded in the encoding (left as it is where it does not
// decode).
QString RepairedText(QStringView text, TLegacyEncoding encoding);

// The form in which logs record kept bytes: each one as the control
// character U+0010 followed by its two lowercase hexadecimal digits. A
// reader that knows no kept bytes refuses a line with a control character
// (an Error line, never a rename). Texts without kept bytes are returned
// as they are.
QString RecordFormOf(const QString& text);
// The text RecordFormOf made; U+0010 not followed by two hexadecimal digits
// from 80 up stays as it is.
QString FromRecordForm(const QString& text);

} // namespace kvl
