#pragma once

#include "core/model/rename_operation.h"

#include <QList>
#include <QPair>
#include <QString>
#include <functional>

namespace kvl {

class TKvlFileList;
class TMainConfig;
struct TCommitResult;

// The settings the commit reads.
struct TCommitSettings {
    bool AutoSort = false;
    bool RemoveAllACom = false;
    bool RemoveSelACom = false;
    bool NaturalSort = false;
    // The list was refreshed for the moves (RefreshBeforeMoves or
    // SetTextStrBeforeMoves) a moment ago, with nothing done in between: a
    // commit without a confirmation starts from those readings instead of
    // reading every item again.
    bool JustRefreshed = false;
    // The caller reads the renames of a commit that renamed everything from
    // the log it wrote (LogFile) instead of from Renamed: Renamed is then let
    // go as soon as the log's bytes are made, and the result holds it only
    // when no log was written.
    bool RenamedFromLog = false;
    // Run on another thread while a commit without a confirmation that
    // renamed everything accepts the renames into the list, given the
    // result as it will be returned: a caller that ends with the commit
    // reports it meanwhile. It must not touch the list. It may take the
    // moves out of Renamed as it reports them, so that each is freed as
    // soon as it is told, while the acceptance makes the entries' new texts.
    std::function<void(TCommitResult&)> WhileAccepting = nullptr;

    static TCommitSettings From(const TMainConfig& config);
};

// The confirmation step of a commit with UseConfirm on: the commit dialog.
// It shows the entries, renames those the user accepts with RenameForward
// (on its worker thread if it likes, recording the moves in the journal,
// each run planned first in the journal's batch record with PlanMoves) and
// returns true when the run completed (the dialog closed with OK). False
// means cancelled or failed; the commit then moves back whatever is Renamed.
class TCommitConfirmation {
public:
    virtual ~TCommitConfirmation() = default;
    virtual bool Confirm(TKvlFileList& list, TRenameJournal& journal) = 0;
};

enum class TCommitOutcome {
    NoFiles,           // the list is empty
    LineCountMismatch, // the text does not match the entries
    FilesChanged,      // after the refresh not every entry is None or Changing
    Done,              // renamed, logged and accepted
    MovedBack,         // a rename failed or the run was cancelled; all moved back
    MoveBackFailed,    // and moving back failed as well: some entries stay Renamed
    NotStarted,        // the journal could not be written: nothing was moved
};

struct TCommitResult {
    TCommitOutcome Outcome = TCommitOutcome::NoFiles;
    // The pairs renamed (old, new full path), in the order made (Done): line
    // order unless moves waited for one another.
    QList<QPair<QString, QString>> Renamed;
    // The log written (Done; empty when nothing was renamed), or the log of
    // the entries that stay renamed (MoveBackFailed).
    QString LogFile;
    // Done or MoveBackFailed, but the log could not be written or the disk
    // not flushed (the journal then stays for the next start to recover);
    // NotStarted: the journal could not be written. The path and the
    // system's reason.
    QString LogError;
    // MoveBackFailed: how many entries stay renamed, and how many of them
    // are not logged: they were in a folder another program moved away
    // during the run, to a place that cannot be told. The others are
    // logged where they stand now.
    int StayedRenamed = 0;
    int LeftOut = 0;
    // Where the run stopped (MovedBack, MoveBackFailed) and where moving back
    // stopped (MoveBackFailed).
    TRenameJournal Forward;
    TRenameJournal Back;
    // The column header's sort indicator no longer matches the lines.
    bool ResetSortIndicator = false;

    // The message the window shows for the outcome (information for NoFiles
    // and Done, a warning for FilesChanged, LineCountMismatch, NotStarted and
    // MoveBackFailed); empty when nothing is to be shown.
    QString Message() const;
};

// The message for a commit that did not start because its journal could not
// be written (reason: the path and the system's reason).
QString MsgJournalNotWritten(const QString& reason);
// The message for entries that stay renamed after moving back failed, with
// the log that records them (none when it could not be written).
QString MsgStayedRenamed(int count, const QString& logFile);

// The commit: refresh and check, rename every Changing entry (through the
// confirmation when one is given, otherwise at once), then inside one update
// either flush the touched folders, write the log under NewLogFileName and
// accept the renames (or remove the lines, as the settings say, with the
// automatic sort), or move every Renamed entry back; the entries that stay
// renamed when that fails are logged at once. The moves are planned in a
// write-ahead journal first, removed once the log is on disk or nothing is
// moved. Every item ends at its old or at its new name; nothing is ever
// replaced.
TCommitResult CommitRenames(TKvlFileList& list, const TCommitSettings& settings,
                            TCommitConfirmation* confirmation = nullptr);

} // namespace kvl
