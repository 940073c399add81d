#pragma once

#include "core/logs/log_item.h"
#include "core/model/rename_operation.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

namespace kvl {

class TBatchJournal;
class TKvlFile;
class TKvlFileList;

// Makes the entry's line ask for a move from current to target: the line
// shows the path below the folder both have in common (the full path when
// they share none), and its text names the target.
void SetTarget(TKvlFile* entry, const QString& current, const QString& target);

// Drops the restore pairs whose restore path is not in the set (keys by
// PathKey); the others keep their order.
void KeepSelected(const QSet<QString>& set, QStringList& currents, QStringList& restores);

// Fills the rollback's file list for the log at index selected of logs
// (newest first): one entry per item renamed by that log or a newer one, at
// its current path, its line asking for the path to restore. Returns, per
// line, whether the row is proposed (checked): the items the selected log
// renamed. With hideOther only those are listed. With useErrorCheck off the
// list is refreshed first, as the dialogs do. Each entry's Planned item is
// what the proposal read: a run moves only that item.
QList<bool> FillRollback(TKvlFileList& list, const TLogItemList& logs, int selected, bool hideOther,
                         bool useErrorCheck);

// The log files of rows 0 to selected, newest first.
QStringList LogFileNames(const TLogItemList& logs, int selected);

// Makes the rollback's journal keep the folders it empties unless the
// undone logs (their texts) record that their batches created them; when
// one of the logs does not say, every folder a restore empties goes.
void KeepFolders(TBatchJournal& journal, const QStringList& logTexts);

// Renames back what the rollback renamed (every Renamed entry), then
// refreshes; true when all moves back succeeded.
bool UndoRun(TKvlFileList& list, TRenameJournal* journal = nullptr);

// After a completed run: with rewrite on, the restored items' chains are
// removed from the given logs (the rewrite recorded in the run's journal
// first, when it has one); with it off, a rollback log of the run is
// written (its path in *writtenLog). False with the paths and reasons in
// *errors when a log could not be written.
bool FinishLog(const TKvlFileList& list, const QStringList& logFiles, bool rewrite,
               QString* writtenLog = nullptr, QStringList* errors = nullptr,
               TBatchJournal* journal = nullptr);

// The completion of a run: FinishLog, then the restored entries are rebound
// to their restored paths (AcceptRenamed), then the list is refreshed.
bool AcceptRollback(TKvlFileList& list, const QStringList& logFiles, bool rewrite,
                    QString* writtenLog = nullptr, QStringList* errors = nullptr,
                    TBatchJournal* journal = nullptr);

enum class TRollbackOutcome {
    FilesChanged,   // a checked row is not Changing
    ParentChild,    // a folder and an item inside it are both checked
    Done,           // restored and the logs finished
    MovedBack,      // a move failed; what was restored is moved forward again
    MoveBackFailed, // and that failed as well
    NotStarted,     // the journal could not be written: nothing was moved
};

struct TRollbackResult {
    TRollbackOutcome Outcome = TRollbackOutcome::Done;
    QString WrittenLog;
    QStringList LogErrors;
    TRenameJournal Forward;
    TRenameJournal Back;
    // MoveBackFailed: how many restored items stay restored (logged as a
    // completed run logs them, in WrittenLog or the rewritten logs).
    int StayedRenamed = 0;
    // NotStarted: the journal's path and the system's reason.
    QString JournalError;
};

// A run without the dialog: refreshes, tests the checked rows as the dialog
// does before a run (a checked row already at its restored path counts as
// done and is passed over), plans the moves in a write-ahead journal,
// restores them in line order, and completes the run, or on a failure undoes
// it; what stays restored then is logged as a completed run logs it. The
// journal goes once the logs are on disk or nothing stays moved.
TRollbackResult RunRollback(TKvlFileList& list, const QList<bool>& checked,
                            const QStringList& logFiles, bool rewrite);

} // namespace kvl
