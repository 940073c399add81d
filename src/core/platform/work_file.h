#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <optional>

namespace kvl {

// What tells one saved state of a file from another: the last modification
// to the nanosecond, the size, and which file the path names (an editor that
// saves by writing a new file and renaming it over the old one leaves another
// inode).
struct TFileStamp {
    qint64 ModifiedNs = 0;
    qint64 Size = 0;
    quint64 Device = 0;
    quint64 Inode = 0;

    bool operator==(const TFileStamp&) const = default;
};

// The stamp of the regular file at the path; nothing when the path names no
// regular file.
std::optional<TFileStamp> ReadFileStamp(const QString& path);

// Makes bytes the whole content of the file at path, as a file that only its
// owner may read and write (mode 0600): the bytes go into a new file of that
// mode in the same folder, which then takes the path's place. A file or a
// symbolic link at the path is replaced, never written through. Returns an
// empty text on success, otherwise the system's reason; the path is then left
// as it was.
QString WritePrivateFile(const QString& path, const QByteArray& bytes);

// The arguments with which the external editor is started on file: the
// template split as a command line (blanks separate, double quotes group,
// "" inside quotes is one quote), every "*" in each argument replaced by the
// file's path, which thereby stays one argument whatever it holds. An empty
// template gives the file's path alone.
QStringList EditorArguments(const QString& argumentTemplate, const QString& file);

} // namespace kvl
