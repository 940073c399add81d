#pragma once

#include <QString>

namespace kvl {

// Moves a file or folder (a symbolic link as the link itself) to a new path
// without ever replacing an existing item: an existing target, be it another
// file, a hard link of the same file or an empty folder, makes the move fail.
// A change of letter case only on a file system that ignores case goes
// through a temporary name in the same folder. Nothing is copied: a move to
// another file system fails with EXDEV. A failed move leaves the source where
// it was. Returns 0 on success, otherwise the error number (SystemErrorText
// gives the system's reason).
int MoveNoReplace(const QString& source, const QString& target);

// Flushes a folder's entries (or a file's content) to the disk with fsync.
// Returns 0 or the error number.
int SyncPath(const QString& path);

} // namespace kvl
