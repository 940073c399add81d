#pragma once

#include "core/platform/path_rules.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace kvl {

// Restore pairs: the item now at Currents[i] is to go back to Restores[i].
struct TRestorePairs {
    QStringList Currents;
    QStringList Restores;
};

// Turns logs, newest first, into restore pairs, following each item's chain
// of renames back through the older logs (A to B, then B to C gives the pair
// C, A). A newer rename of a path wins over an older one. Within one log the
// lines are the moves of one batch, one per item, so a swap (A to B, B to A)
// gives two pairs. Paths are compared
// as the path style compares them (exactly on Linux, where a.txt and A.txt
// are two files). Lines without a TAB are passed over.
TRestorePairs MergeLogs(const QStringList& logTexts, PathStyle style = NativeStyle());

// Field 0 (before) and field 1 (after) of a log line split at its first TAB;
// false for a line without one.
bool SplitLogLine(const QString& line, QString& before, QString& after);

// An item a rollback restored: where it was before the rollback, and the
// path it was restored to.
struct TRestoredItem {
    QString Current;
    QString Restored;
};

// Removes the undone rename chain of each restored item from the logs (file
// names newest first), exactly as doing it for one item after the other:
// from the newest log down, the last line of each log whose after-path is
// the item's path is removed, following the chain to older names, until the
// log in which the chain reaches the restored path. Comparisons are exact.
// Each log is read and written once. A log left without lines goes to the
// trash; a log gone from the disk is passed over. Returns false when a log
// could not be written or trashed, with the paths and reasons in *errors.
bool RewriteLogs(const QStringList& fileNames, const QList<TRestoredItem>& items,
                 QStringList* errors = nullptr);

// RewriteLogs in two steps, so that a journal can record the change before
// any log is touched. Prepared: the new content of each changed log in a
// flushed file beside it, and the logs left without lines.
struct TLogRewrite {
    QList<QPair<QString, QString>> Replacements; // (new content's file, log)
    QStringList Emptied;
    bool IsEmpty() const { return Replacements.isEmpty() && Emptied.isEmpty(); }
};
// False with the paths and reasons in *errors when a file could not be
// written; nothing is then left behind.
bool PrepareRewrite(const QStringList& fileNames, const QList<TRestoredItem>& items,
                    TLogRewrite& rewrite, QStringList* errors = nullptr);
// Each new content's file still there takes the place of its log, and each
// emptied log still there goes to the trash: made again after an
// interruption, it finishes what was left.
bool ApplyRewrite(const TLogRewrite& rewrite, QStringList* errors = nullptr);
// Removes the prepared files of a rewrite that is not to be made.
void DiscardRewrite(const TLogRewrite& rewrite);
bool RewriteLogs(const QStringList& fileNames, const QString& current, const QString& restored,
                 QStringList* errors = nullptr);

} // namespace kvl
