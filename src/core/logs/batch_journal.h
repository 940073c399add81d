#pragma once

#include "core/logs/log_merge.h"
#include "core/model/rename_operation.h"
#include "core/platform/item_identity.h"
#include "core/text/text_file.h"

#include <QList>
#include <QPair>
#include <QSet>
#include <QString>
#include <QStringList>
#include <mutex>
#include <vector>

namespace kvl {

// What a batch of moves is part of, which decides the log its moves go to.
enum class TBatchKind : quint8 {
    Commit,   // a commit: a log of its own
    Rollback, // a rollback: its "R" log, or the rewritten logs
};

// The write-ahead journal of a commit or a rollback, in the log folder.
// Before the first move of each batch (the renames of a run, or moving them
// back), the batch's planned moves are written to it, each with the item it
// moves, and flushed to the disk once; every folder a batch creates is
// written to it as it is created. A move needs no flush of its own: a row
// counts as done when its new path holds the recorded item. While the
// journal is open the process holds an exclusive lock on it (flock), so a
// journal counts as left behind only when no process holds its lock. It is
// removed only after the moves' log is on disk, or when nothing stays moved;
// otherwise it stays for the next start to recover.
//
// The file: the line "Kavolin journal 1", then "K", TAB, "commit", or "K",
// TAB, "rollback", TAB, "rewrite" or "log" (the RbLogRewrite of the run),
// then one "L", TAB, path line per log the rollback undoes (newest first).
// A rollback that rewrites the logs ends its moves with the rewrite it is
// about to make, flushed before any log changes: per changed log "W",
// TAB, the flushed file of its new content, TAB, the log, or "X", TAB, the
// log that goes to the trash. Once they are there the batch's moves are
// final: recovery makes what is left of the rewrite and nothing else.
// Each batch is a line "B" (renames) or "U" (moving back) and its moves:
// "I", dev, ino, old path, new path, birth time in nanoseconds (0 when not
// known; a journal of an older version ends the line at the new path),
// or "A", "d" or "f", size, write time in milliseconds, old path, new path
// (the item by its attributes), all TAB separated; then, once for each
// device of the batch's rows whose file system has an id (statfs f_fsid,
// which unlike the device number survives a reboot), "F", dev, id; then for
// each item that goes through a temporary name (a move that breaks a cycle
// of moves) "T", old path, temporary name. A folder created is "D", TAB,
// path. Paths are escaped as EscapeC does; lines end with LF.
class TBatchJournal : public TBatchRecord {
public:
    // logFiles and rewrite: the logs a rollback undoes and how it finishes.
    // sizeLimit: the largest journal the readers take (those of the logs
    // as well).
    explicit TBatchJournal(TBatchKind kind, const QStringList& logFiles = {}, bool rewrite = false,
                           qint64 sizeLimit = kMaxRecordFileSize);
    // Closes the journal; unless Finish ran, the file stays behind.
    ~TBatchJournal() override;
    TBatchJournal(const TBatchJournal&) = delete;
    TBatchJournal& operator=(const TBatchJournal&) = delete;

    // Writes a batch's planned moves (old, new full path) and their items,
    // creating the journal first, and flushes them to the disk. False with
    // the path and the system's reason in *error when it cannot (nothing may
    // then be moved); the journal of a first batch then goes. A batch too
    // large for the readers (with the lines that follow) is refused before
    // any of it is written.
    bool Plan(const QList<QPair<QString, QString>>& moves, const TItemOf& itemOf, bool undo = false,
              QString* error = nullptr,
              const QList<QPair<QString, QString>>& temporaries = {}) override;
    // Creates the journal ahead of the first plan (Plan does when it has
    // not been); false with the reason in *error.
    bool Prepare(QString* error = nullptr);
    // Records a folder the batch created (written at once, not flushed).
    void FolderCreated(const QString& folder) override;
    bool Created(const QString& folder) const override;
    bool MayRemoveEmptied(const QString& folder) const override;
    // The folders created that are still there, in the order made.
    QStringList CreatedFolders() const;
    // A rollback that undoes logs which record the folders their batches
    // created removes only those (and the ones it creates itself) when it
    // empties them.
    void KeepFoldersBut(const QSet<QString>& created);
    // Records the rewrite of the logs a rollback ends with (RewriteLines)
    // and flushes it; false with the reason in *error.
    bool Ended(const TLogRewrite& rewrite, QString* error = nullptr);
    // Removes the journal: the batch's log is on disk, or nothing is moved.
    void Finish();
    // Removes the journal of a batch that moved nothing, and the log
    // folders made for it when they are empty.
    void Abandon();

    // The journal file (empty before the first plan).
    QString Path() const { return m_path; }
    TBatchKind Kind() const { return m_kind; }

private:
    bool Append(const QByteArray& bytes);
    bool Append(const std::vector<QByteArray>& parts);
    // Writes the line that begins a batch, its rows and the lines of
    // systems: the rows made already (a batch of one block), or block by
    // block (each block's bytes freed before the next is made).
    bool AppendBatch(const QByteArray& start, const QList<QPair<QString, QString>>& moves,
                     const TItemOf& itemOf, const std::vector<QByteArray>& made,
                     const QByteArray& systems);

    TBatchKind m_kind;
    QStringList m_logFiles;
    bool m_rewrite;
    qint64 m_sizeLimit;
    // The bytes written so far.
    qint64 m_size = 0;
    // Whether a batch was planned in full.
    bool m_planned = false;
    QString m_path;
    int m_fd = -1;
    QStringList m_madeFolders;
    // Folders created, as recorded; guarded, as a worker thread records them.
    mutable std::mutex m_mutex;
    QSet<QString> m_created;
    QStringList m_createdInOrder;
    bool m_keepFolders = false;
    QSet<QString> m_removable;
};

// The line that records the temporary name an item goes through.
QByteArray TemporaryLine(const QString& old, const QString& temporary);
// The lines that record a rewrite of logs.
QByteArray RewriteLines(const TLogRewrite& rewrite);

// The journal files ("*.journal", regular files) of the log folders
// (LogFolders), sorted.
QStringList JournalFiles();

} // namespace kvl
