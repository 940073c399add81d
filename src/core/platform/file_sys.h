#pragma once

#include "core/platform/legacy_names.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVarLengthArray>
#include <optional>

namespace kvl {

// Attribute bits of a listing record. Only the directory bit is consulted by
// the program; a found item always has a non-zero Attr, a missing one has 0.
constexpr quint32 kAttrDirectory = 0x10;
constexpr quint32 kAttrNormal = 0x20;
constexpr quint32 kAttrSymlink = 0x400;

// What a directory listing says about one item. Times are milliseconds since
// the epoch in UTC (0 when unknown).
struct TSearchRec {
    QString Name;
    quint32 Attr = 0;
    qint64 Size = 0;
    qint64 CreationTime = 0;
    qint64 LastAccessTime = 0;
    qint64 LastWriteTime = 0;
    // Which item it is: the device and inode numbers (0 when unknown), and
    // its birth time in nanoseconds since the epoch where the file system
    // records one (0 otherwise), which tells it from a later item given the
    // same inode number.
    quint64 Device = 0;
    quint64 Inode = 0;
    qint64 BirthTime = 0;
};

// Path text to the bytes handed to the system: UTF-8, and for a path that
// keeps the bytes of a legacy name (NameKeepingBytes) those bytes.
QByteArray EncodePath(const QString& path);
QByteArray EncodePath(QStringView path);

// EncodePath's bytes, NUL-terminated, kept on the stack for everyday
// lengths: for the system calls of a long run, which would otherwise
// allocate twice per call.
class TPathBytes {
public:
    explicit TPathBytes(QStringView path);
    const char* Data() const { return m_bytes.constData(); }
    QByteArrayView View() const { return QByteArrayView(m_bytes.constData(), m_bytes.size() - 1); }

private:
    QVarLengthArray<char, 256> m_bytes;
};
// True when the name survives bytes -> UTF-8 -> bytes and holds no control
// character (such a name cannot be shown on one line or logged faithfully).
bool IsRepresentableName(const QByteArray& name);

// lstat of the path (links are not followed). The record's Name is the name
// part of the path as given. Nothing when the item does not exist.
std::optional<TSearchRec> StatItem(const QString& path);

// StatItem of an item named relative to an open folder (the record's Name
// is recName).
std::optional<TSearchRec> StatItemAt(int dirFd, const char* name, const QString& recName);

bool FileOrDirExists(const QString& path);
// An existing folder (a link to a folder is not one).
bool DirectoryExists(const QString& path);
// An existing item that is not a folder.
bool FileExists(const QString& path);

// Whether the open item fd (or the folder of path) is on a file system
// reached over a network or served by a process: NFS, SMB/CIFS, 9p or FUSE
// (sshfs among others). There every operation waits a round trip.
bool OnNetworkFileSystem(int fd);
bool FolderOnNetworkFileSystem(const QString& path);

// Lists a folder on the raw bytes of its names. Names matching the file-name
// pattern (fnmatch, "*" for all) are returned in listing order, "." and ".."
// never. Names that are not representable are counted in *skipped instead,
// unless they decode cleanly in the legacy encoding (DecodeLegacyName): those
// are listed by a name that keeps their bytes (NameKeepingBytes).
// Returns false when the folder cannot be read. The names are read on
// several threads while the listing goes on; on a network file system
// after it, on more threads (RunWaiting).
bool ListFolder(const QString& folder, const QString& pattern, QList<TSearchRec>& out,
                int* skipped = nullptr, TLegacyEncoding legacy = TLegacyEncoding::None);

// For two paths that differ only in letter case and both resolve: true when
// they reach the same directory entry (a file system that ignores case), false
// when the folder holds an entry with exactly the second name.
bool SameEntryByCase(const QString& current, const QString& other);

// The system's text for an error number.
QString SystemErrorText(int err);

} // namespace kvl
