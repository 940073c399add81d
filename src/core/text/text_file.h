#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

namespace kvl {

// Bytes of a text file as text: UTF-8 (a leading byte-order mark is dropped)
// when the bytes are valid UTF-8, otherwise code page 932 (Shift-JIS as
// written on Windows), where a byte sequence that is no character becomes
// U+FFFD.
QString DecodeText(const QByteArray& bytes);

// Bytes as UTF-8 text (a leading byte-order mark dropped); nothing when they
// are not valid UTF-8.
std::optional<QString> DecodeUtf8(const QByteArray& bytes);
// Bytes from outside the program as text: valid UTF-8 (a leading byte-order
// mark is dropped), else code page 932 when the bytes decode cleanly in it;
// nothing otherwise. No byte is ever replaced by U+FFFD.
std::optional<QString> DecodeTextStrictly(const QByteArray& bytes);

// The largest file read as a log or a journal (they record paths, one line
// per item: far below this for any real batch).
constexpr qint64 kMaxRecordFileSize = 256 * 1024 * 1024;

// Why ReadRecordFile could not read a file.
enum class TReadRefusal { None, Missing, NotRegular, TooLarge, Unreadable };

// The bytes of a regular file of at most kMaxRecordFileSize bytes, opened
// without following a link and without waiting (a FIFO or a device is never
// read). Nothing, with the reason in *refusal, otherwise.
std::optional<QByteArray> ReadRecordFile(const QString& path, TReadRefusal* refusal = nullptr);

// The whole text of a file, decoded by DecodeText. A missing file is created
// empty (an existing file is never written) and reads as empty text. Nothing
// when the file cannot be created or read.
std::optional<QString> ReadTextFile(const QString& fileName);

// The lines of a text, each ended by CR LF, LF or CR. A line break at the very
// end ends the last line and starts no empty one; an empty text has no lines.
QStringList SplitLines(const QString& text);

} // namespace kvl
