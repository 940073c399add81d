#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace kvl {

// The message a second instance of the program hands to the running one. It
// is a sequence of records, each a 32-bit type, a 32-bit byte count (the
// text's length plus one), the text in UTF-8 and one zero byte; integers
// little-endian. Type 1 carries the command line, type 2 the activation token
// the second instance was started with, which lets the running window come
// to the front where the compositor asks for one.
enum TInstanceRecordType : quint32 { irArguments = 1, irActivationToken = 2 };

// The type and the byte count before a record's text.
inline constexpr qsizetype kInstanceRecordHeader = 8;

// A record longer than this is refused: 4 MiB, twice the command line Linux
// passes to a program with the usual stack limit.
inline constexpr quint32 kMaxInstanceRecord = 4u << 20;

QByteArray InstanceRecord(quint32 type, const QString& text);

// The text of the command line handed over: the arguments after the program
// path, each made absolute from the second instance's working folder and
// cleaned as the program's intake takes paths (a relative one left as it is
// when workingFolder is empty: the folder has no name), joined as a
// delimited list with the delimiter " " (an argument holding a blank or a
// double quote in double quotes, inner quotes doubled).
QString HandOverText(const QStringList& arguments, const QString& workingFolder);
// The paths of a handed-over text, one per line.
QString HandedOverPaths(const QString& text);

// Reads the records of one connection as its bytes arrive. A record whose
// byte count is 0 or above kMaxInstanceRecord, or whose text is not valid
// UTF-8, refuses the whole connection: nothing of it is to be used. Records
// of other types are skipped.
class TInstanceMessageReader {
public:
    struct TRecord {
        quint32 Type;
        QString Text;
    };

    // Takes the next bytes; false once the connection is refused.
    bool Feed(const QByteArray& bytes);
    bool Refused() const { return m_refused; }
    // The complete records read so far, in order; they are taken out.
    QList<TRecord> TakeRecords();

private:
    QByteArray m_buffer;
    QList<TRecord> m_records;
    bool m_refused = false;
};

} // namespace kvl
