#pragma once

#include "core/logs/batch_journal.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

namespace kvl {

// One planned move a journal recorded.
struct TJournalRow {
    QString Old;
    QString New;
    TItemIdentity Item;
    // Temporary names the item goes through (a move that breaks a cycle).
    QStringList Via;
};

// Where a recorded move stands now: done (the new path holds the recorded
// item), not done (the old path holds it), midway (a temporary name of the
// row holds it: its cycle was under way), or neither (the item was moved or
// changed by someone else, or is gone, or, for items known by their
// attributes, both paths hold an item like it). Recorded: the move is another
// batch's record, not this one's to log or undo: a log placed since the
// journal was made holds it (the batch's own, or a later batch's that made
// the same move), or a later journal planned it.
enum class TRowState : quint8 { Done, NotDone, Unknown, Midway, Recorded };

// What keeping or moving back did.
struct TRecoveryResult {
    // Rows moved back (MoveBack), rows logged (Keep, and what MoveBack left).
    int MovedBack = 0;
    int Logged = 0;
    // The log written (empty when none was needed or it failed), or with
    // RbLogRewrite the logs rewritten instead.
    QString LogFile;
    QStringList Rewritten;
    // Rows that stay at their new paths although they were to be moved back.
    int Stayed = 0;
    // The rows that are neither done nor not done: old path, new path.
    QList<QPair<QString, QString>> Unknown;
    // Paths and the system's reasons of what failed (a log not written, a
    // move back that failed); the journal stays when a log is missing.
    QStringList Errors;
    bool JournalRemoved = false;
};

// A journal that cannot be read, and why.
struct TUnreadableJournal {
    QString Path;
    QString Reason;
};

// A journal left behind by a batch that did not end (the process was killed,
// the machine lost power): taken by this process, locked, until it goes.
class TLeftJournal {
public:
    // Takes the journal at path when no process holds its lock; nothing
    // when one does, or when it is gone (with a reason in *error when it
    // cannot be read).
    static std::unique_ptr<TLeftJournal> Take(const QString& path, QString* error = nullptr);
    // Reads the journal at path whoever holds it, to know what it planned
    // (its states are not read); nothing when it cannot be read (the
    // reason in *error).
    static std::unique_ptr<TLeftJournal> Peek(const QString& path, QString* error = nullptr);
    ~TLeftJournal();
    TLeftJournal(const TLeftJournal&) = delete;
    TLeftJournal& operator=(const TLeftJournal&) = delete;

    QString Path() const { return m_path; }
    TBatchKind Kind() const { return m_kind; }
    // The logs a rollback undid (newest first) and whether it rewrites them.
    const QStringList& LogFiles() const { return m_logFiles; }
    bool Rewrite() const { return m_rewriteLogs; }
    // The planned moves, each once (a move planned again counts as its last
    // plan), in the order first planned, and their states as read now.
    const QList<TJournalRow>& Rows() const { return m_rows; }
    const std::vector<TRowState>& States() const { return m_states; }
    int Count(TRowState state) const;
    // Whether moving back had begun when the batch ended.
    bool UndoStarted() const { return m_undoStarted; }
    // Whether the batch's moves had ended: it was rewriting the logs, and
    // its rows are recorded by that rewrite.
    bool Ended() const { return !m_rewrite.IsEmpty(); }
    // The time stamp the journal's name begins with ("yymmdd_hhnnss").
    QString Stamp() const;
    // Marks Recorded each done, not done or midway row whose move (old
    // TAB new) is in records.
    void MarkRecorded(const QSet<QString>& records);
    // The rows' moves as records: old TAB new.
    QSet<QString> Records() const;

    // Both remove the reservations of names the batch's process left.
    // Keeps what is done: an item left at a temporary name goes back to its
    // old path, or on to its new path where the old one is taken (and stays,
    // logged under its temporary name, where both are); the folders the
    // batch created that are empty go; then writes a normal log of the done
    // rows (a rollback: its "R" log, or the rewritten logs) and removes the
    // journal.
    TRecoveryResult Keep();
    // Moves every done or midway row back, last first, each only while the
    // path it is taken from holds the recorded item; rows whose old paths
    // hold each other's items (a swap that was done) go in an order that
    // frees each path first, through a temporary name recorded here first.
    // Then removes the folders the batches created that are left empty.
    // Rows that stay renamed are logged as Keep does; then the journal goes.
    TRecoveryResult MoveBack();

private:
    TLeftJournal() = default;
    static std::unique_ptr<TLeftJournal> Read(const QString& path, int fd, QString* error);
    bool Parse(const QByteArray& bytes, QString* error);
    void Classify();
    // Logs the rows as the batch's kind does; true when nothing was to be
    // logged or it was written.
    bool LogRows(const QList<QPair<QString, QString>>& moves, TRecoveryResult& result);
    void Remove(TRecoveryResult& result);
    // Moves the recorded item of row k from one path to another; 0 or the
    // error number (ESTALE: another item stands there).
    int MoveRow(qsizetype k, const QString& from, const QString& to);
    // Records a temporary name in the journal before an item goes there.
    bool RecordTemporary(qsizetype k, const QString& temporary);
    // Appends the lines to the journal and flushes them.
    bool Record(const QByteArray& lines);
    // Makes the rewrite of the logs the journal ends with (Ended), then
    // removes the journal.
    TRecoveryResult FinishRewrite();
    // Removes the folders the batch created that are empty; those left
    // stay recorded.
    void RemoveEmptyFolders();
    // Where row k's item stands, for a midway row.
    QString MidwayPath(qsizetype k) const;
    // Row k's state from what stands at its paths now.
    TRowState StateOf(qsizetype k) const;
    // The number of the batch's process, from the journal's name; 0 when the
    // name holds none.
    qint64 Process() const;
    // Removes the reservations of target names the batch's process left
    // where a move was cut short (on file systems without RENAME_NOREPLACE).
    void RemoveReservations() const;
    // Where a move by a hard link and an unlink was cut between the two,
    // its item is one file under both names: the new name is taken away
    // and the row counts as not done.
    void UndoHalfLinks();

    QString m_path;
    int m_fd = -1;
    TBatchKind m_kind = TBatchKind::Commit;
    QStringList m_logFiles;
    bool m_rewriteLogs = false;
    bool m_undoStarted = false;
    QList<TJournalRow> m_rows;
    QStringList m_folders;
    TLogRewrite m_rewrite;

    friend std::vector<std::unique_ptr<TLeftJournal>> TakeLeftJournals(QStringList*,
                                                                       QList<TUnreadableJournal>*);
    std::vector<TRowState> m_states;
    // Compares the recorded items with what stands at their paths now,
    // which may be after the system was started again.
    mutable TIdentityReader m_identities;
};

// The journals of the log folders that no process holds, taken (the
// temporary files ended processes left go first); the journals of another
// owner go to *errors, as do those that cannot be read ("path: reason"),
// unless *unreadable takes them.
std::vector<std::unique_ptr<TLeftJournal>>
TakeLeftJournals(QStringList* errors = nullptr, QList<TUnreadableJournal>* unreadable = nullptr);
// How many journals of the log folders no process holds and can be read
// (not taken); why the others cannot ("path: reason") goes to *unreadable,
// and a note for each journal of another owner (left out) to *notes.
int CountLeftJournals(QStringList* unreadable = nullptr, QStringList* notes = nullptr);
// Moves the journals (that cannot be read) aside into the folder
// "discarded" of their log folder, never over a file there; returns the
// paths they were given, with the reasons of failures in *errors.
QStringList DiscardJournals(const QList<TUnreadableJournal>& journals,
                            QStringList* errors = nullptr);

// "The journal cannot be read; recover --discard moves it aside".
QString MsgUnreadableJournal(const QString& reason);

// "Items a log or a later batch records were left as they are".
QString MsgRecordedElsewhere(int count);

// "A journal of an interrupted batch is left" for the listings of logs.
QString MsgLeftJournals(int count);

} // namespace kvl
