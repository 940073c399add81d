#pragma once

#include "core/platform/move_file.h"

#include <QString>
#include <sys/types.h>

namespace kvl {

struct TRenameJournal;

// The folder opened for a run of moves within it. A plain file renamed
// within its folder is then named relative to the folder, which spares the
// system walking the folder's path twice per move. The handle is released
// before any other move, so that only another program can have moved the
// folder while it was open; releasing tells whether one did.
class TFolderHandle {
public:
    TFolderHandle() = default;
    TFolderHandle(const TFolderHandle&) = delete;
    TFolderHandle& operator=(const TFolderHandle&) = delete;
    ~TFolderHandle();

    // The open folder, or -1 when another one or none is open.
    int Fd(const QString& folder) const { return m_fd >= 0 && m_path == folder ? m_fd : -1; }

    // Opens the folder (after Release); false when it cannot be opened.
    bool Open(const QString& folder);

    // What the moves in the open folder found out about its file system
    // (kept while the folders opened are on the same one).
    TMovesInFolder& Moves() { return m_moves; }

    // Closes the handle. False, with the failure in the journal, when the
    // folder's path no longer reaches it: the renames made in it went along
    // with the folder, and the paths the entries hold are wrong. The path
    // the folder has now, as the open handle tells it, goes to the journal.
    bool Release(TRenameJournal* journal);

private:
    // The path of the open folder now (empty when it cannot be told, or
    // the folder is gone).
    QString PathNow() const;

    int m_fd = -1;
    QString m_path;
    dev_t m_dev = 0;
    ino_t m_ino = 0;
    TMovesInFolder m_moves;
};

} // namespace kvl
