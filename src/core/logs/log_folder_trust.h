#pragma once

#include <QString>
#include <QStringList>

namespace kvl {

// Logs and journals name the paths that a rollback and a recovery move
// items to; a folder that another user may write in could hand them forged
// moves, or change a journal under a running batch. A log folder is trusted
// when it belongs to the user or to root, nobody else may write in it, and
// its group may write in it only where that group is the user's primary group
// (a group of the user alone, as Debian makes it). On a file system without
// owners and modes of its own (FAT, exFAT, NTFS: the mount fixes them for
// every item) a folder that fails this is trusted only inside the portable
// program's own folder. A folder that does not exist yet is trusted where
// the one it will be made in is: on such a file system it will show the
// mount's owner and mode; elsewhere it is made readable by the user alone.

// Empty when the folder may hold logs and journals; else the message that
// names the folder and its mode and says why it may not. portableFolder: the
// portable program's folder (empty when the program is none).
QString LogFolderDistrust(const QString& folder, const QString& portableFolder);
// The same for the log folder and the program's portable folder.
QString LogFolderDistrust();

// Whether the log or journal at path (not followed) is the user's own: it
// belongs to the user, or it lies on a file system whose owners the mount
// fixes. A file of another owner gets a note in *notes that names it.
bool OwnRecordFile(const QString& path, QStringList* notes = nullptr);
// The paths of the user's own files (OwnRecordFile), in their order.
QStringList OwnRecordFiles(const QStringList& paths, QStringList* notes = nullptr);

} // namespace kvl
