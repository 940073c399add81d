#pragma once

#include <QString>

namespace kvl {

// Moves a file or folder (a symbolic link as the link itself) to a new path
// without ever replacing an existing item: an existing target, be it another
// file, a hard link of the same file or an empty folder, makes the move fail.
// A change of letter case or of the Unicode normalisation only, on a file
// system that takes both names for one entry, goes through a temporary name
// in the same folder. Nothing is copied: a move to
// another file system fails with EXDEV. A failed move leaves the source where
// it was. Returns 0 on success, otherwise the error number (SystemErrorText
// gives the system's reason).
//
// Where the file system refuses both RENAME_NOREPLACE and hard links (FAT
// through FUSE), a file's target name is reserved with an exclusive create
// and checked to be that reservation just before the rename over it; a
// failed check fails the move (EEXIST). This narrows the race to the moment
// between that check and the rename; it does not close it. The file keeps
// its dates: where the rename over the reservation gives it a new
// modification time, its own times are put back. A folder keeps
// the check that the target is absent just before its rename.
int MoveNoReplace(const QString& source, const QString& target);

// What a run of moves within one folder has found out about its file system,
// so that a move does not ask again what the ones before were refused.
struct TMovesInFolder {
    bool NoReplaceRefused = false; // the no-replace rename is unknown there
    bool LinksRefused = false;     // and so are hard links
};

// MoveNoReplace of the plain file (or link) name in the open folder fd to
// newName in the same folder, both named relative to it. Where the file
// system refuses the no-replace rename the file is linked to newName (which
// fails on an existing item) and unlinked; once a link has been made there,
// the moves after it go straight to the link. Where links are refused as well, the move
// fails with EOPNOTSUPP (MoveNoReplace then finds the way) and so do the
// moves after it. A failed move leaves the file where it was.
int MoveInFolder(int fd, const char* name, const char* newName, TMovesInFolder& moves);

// How many moves this process has made (each one MoveNoReplace made, and each
// one counted with CountMove), for a display of a batch's progress on another
// thread.
quint64 MovesMade();
// Counts a move made without MoveNoReplace.
void CountMove();

// A name in the folder of path where an item may stay while a cycle of moves
// is broken (a swap): hidden, naming this process, and held by no item when
// it is made. A move onto it still fails rather than replace an item that
// appears there meanwhile.
QString FreeTemporaryName(const QString& path);

// Removes the reservation that a move of the process pid, cut short between
// taking the target's name and the rename over it, left at path; nothing
// else is removed. True when there was one.
bool RemoveLeftReservation(const QString& path, qint64 pid);

// Flushes a folder's entries (or a file's content) to the disk with fsync.
// Returns 0 or the error number.
int SyncPath(const QString& path);

} // namespace kvl
