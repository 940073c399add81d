/*
 * Turns a chosen rename log, and the logs newer than it, into a list of moves back, and carries
 * those moves out. FillRollback merges the logs into pairs of current and restore path and gives
 * each list entry its line through SetTarget; the flags it returns go by index into RunRollback.
 * RunRollback tests the checked rows, has the moves planned in a journal, restores, and ends
 * through AcceptRollback, or through UndoRun when a move fails. The journal is finished only once
 * the logs are settled or everything is back in place.
 */
#include "core/logs/rollback.h"

#include "core/logs/batch_journal.h"
#include "core/logs/log_files.h"
#include "core/logs/log_merge.h"
#include "core/model/chain_moves.h"
#include "core/model/file_list.h"
#include "core/model/status.h"

#include <QHash>

namespace kvl {

// For current /a/b/x.txt and target /a/c/y.txt the paths part at index 3, so p is 3, the level is
// 1 (one separator in b/x.txt) and the text is c/y.txt.
void SetTarget(TKvlFile* entry, const QString& current, const QString& target) {
    const PathStyle style = entry->Style();
    const QChar sep = SeparatorChar(style);
    // p: the 1-based position of the last separator the two paths share from
    // their start (1 when there is none).
    qsizetype p = 1;
    const qsizetype common = std::min(current.size(), target.size());
    for (qsizetype i = 0; i < common && current[i] == target[i]; ++i) {
        if (current[i] == sep)
            p = i + 1;
    }
    entry->SetLevel(int(current.mid(p).count(sep)));
    // The extension comes off the end while p counts from the start, so removing it first leaves p
    // valid for the cut below.
    QString text = target;
    if (entry->Owner && !entry->Owner->ShowExt() && !entry->IsDirectory())
        text = RemoveExtension(text, style);
    if (!entry->RootPath.isEmpty())
        text = text.mid(p);
    entry->SetLineText(text);
}

// The two lists run in parallel: index i of both describes one item, so they are filtered
// together, and currents must be at least as long as restores.
void KeepSelected(const QSet<QString>& set, QStringList& currents, QStringList& restores) {
    QStringList keptCurrents, keptRestores;
    for (qsizetype i = 0; i < restores.size(); ++i) {
        if (set.contains(PathKey(restores[i], NativeStyle()))) {
            keptCurrents.append(currents[i]);
            keptRestores.append(restores[i]);
        }
    }
    currents = keptCurrents;
    restores = keptRestores;
}

// A selected of -1 gives an empty list, and one past the end stops at the last log.
QStringList LogFileNames(const TLogItemList& logs, int selected) {
    QStringList names;
    for (int i = 0; i <= selected && i < int(logs.size()); ++i)
        names.append(logs[i]->GetFullPath());
    return names;
}

QList<bool> FillRollback(TKvlFileList& list, const TLogItemList& logs, int selected, bool hideOther,
                         bool useErrorCheck) {
    const PathStyle style = list.Style();
    QStringList texts;
    for (int i = 0; i <= selected && i < int(logs.size()); ++i)
        texts.append(logs[i]->LogText);
    TRestorePairs pairs = MergeLogs(texts, style);
    // Holds the paths the selected log's items had before it ran. If it renamed a to b and a newer
    // log b to c, the merged pair restores c to a, and a is in the set; an item that only the
    // newer log renamed is not. With selected out of range the set stays empty, so no row is
    // proposed.
    QSet<QString> set;
    if (selected >= 0 && selected < int(logs.size())) {
        QString before, after;
        for (const QString& line : logs[selected]->Lines()) {
            if (SplitLogLine(line, before, after))
                set.insert(PathKey(before, style));
        }
    }
    if (hideOther)
        KeepSelected(set, pairs.Currents, pairs.Restores);
    QList<bool> checked;
    {
        TUpdateScope update(list);
        // The items of a log that swapped names hold each other's restore
        // paths: a rollback resolves such chains among its own rows, whatever
        // the setting says for commits.
        list.SetResolveChains(true);
        list.Clear();
        list.Add(pairs.Currents.join(u'\n'));
        // Add passes over a root; pair each entry with its restore by path.
        QHash<QString, QString> restoreOf;
        for (qsizetype i = 0; i < pairs.Currents.size(); ++i)
            restoreOf.insert(PathKey(pairs.Currents[i], style), pairs.Restores[i]);
        for (TKvlFile* e : list.Entries()) {
            const QString current = e->GetFullPath();
            SetTarget(e, current, restoreOf.value(PathKey(current, style)));
        }
        if (!useErrorCheck)
            list.RefreshAll();
        TIdentityReader reader;
        // One flag per entry in list order. RunRollback pairs flag and entry by index, so the list
        // must not be reordered between the two calls.
        for (TKvlFile* e : list.Entries()) {
            checked.append(set.contains(PathKey(e->GetNewFullPath(), style)));
            e->Planned = reader.Of(e->GetFullPath(), e->SearchRec);
        }
    }
    return checked;
}

// The journal is told once, with the union over all logs, so a single log without the record
// returns early and leaves the journal as it was.
void KeepFolders(TBatchJournal& journal, const QStringList& logTexts) {
    QSet<QString> created;
    for (const QString& text : logTexts) {
        const std::optional<QStringList> folders = FoldersCreatedIn(text);
        // A log that does not say which folders its batch created.
        if (!folders)
            return;
        for (const QString& folder : *folders)
            created.insert(folder);
    }
    journal.KeepFoldersBut(created);
}

// The refresh runs after a failed move back too, because RunRollback then counts the entries still
// stRenamed.
bool UndoRun(TKvlFileList& list, TRenameJournal* journal) {
    const bool ok = RenameAllBack(list, journal);
    list.RefreshAll();
    return ok;
}

bool FinishLog(const TKvlFileList& list, const QStringList& logFiles, bool rewrite,
               QString* writtenLog, QStringList* errors, TBatchJournal* journal) {
    if (rewrite) {
        QList<TRestoredItem> items;
        for (int i = 0; i < list.Count(); ++i) {
            const TKvlFile* e = list.GetEntry(i);
            if (e->Status == stRenamed)
                items.append({e->GetFullPath(), e->GetNewFullPath()});
        }
        TLogRewrite change;
        if (!PrepareRewrite(logFiles, items, change, errors))
            return false;
        // Recorded first: a log that goes to the trash is then never the
        // only record of items that recovery could move again.
        QString error;
        // When the journal cannot record the change, the prepared rewrite is discarded instead of
        // applied. An empty change has nothing to record and goes straight to ApplyRewrite.
        if (journal && !change.IsEmpty() && !journal->Ended(change, &error)) {
            DiscardRewrite(change);
            if (errors)
                errors->append(error);
            return false;
        }
        return ApplyRewrite(change, errors);
    }
    // With nothing to log the run counts as logged, and *writtenLog keeps its value.
    if (LogTextOf(list).isEmpty())
        return true;
    QString name = NewRollbackLogFileName();
    QString error;
    const QStringList created = journal ? journal->CreatedFolders() : QStringList();
    // Without a journal a null pointer is passed, not an empty list, which keeps "not known" apart
    // from "no folders created".
    if (!WriteLog(list, name, &error, journal ? &created : nullptr)) {
        if (errors)
            errors->append(error);
        return false;
    }
    if (writtenLog)
        *writtenLog = name;
    return true;
}

bool AcceptRollback(TKvlFileList& list, const QStringList& logFiles, bool rewrite,
                    QString* writtenLog, QStringList* errors, TBatchJournal* journal) {
    // Must come before AcceptRenamed: the rewrite takes its pairs from entries that are still
    // stRenamed and not yet rebound. A failure here does not stop the rebinding, since the items
    // have already moved; only the return value tells of it.
    const bool logged = FinishLog(list, logFiles, rewrite, writtenLog, errors, journal);
    {
        TUpdateScope update(list);
        AcceptRenamed(list);
    }
    list.RefreshAll();
    return logged;
}

TRollbackResult RunRollback(TKvlFileList& list, const QList<bool>& checked,
                            const QStringList& logFiles, bool rewrite) {
    TRollbackResult result;
    list.RefreshAll();
    QList<TKvlFile*> rows;
    QList<int> lines;
    for (int i = 0; i < list.Count() && i < checked.size(); ++i) {
        // A row whose item is at its restored path already (an interrupted
        // rollback kept) is done.
        if (checked[i] && list.GetEntry(i)->Status != stNone) {
            rows.append(list.GetEntry(i));
            lines.append(i);
        }
    }
    // This test and the next run before the journal exists, so either refusal returns with nothing
    // planned or moved.
    if (!AllChanging(rows, true, false)) {
        result.Outcome = TRollbackOutcome::FilesChanged;
        return result;
    }
    if (HasParentChildConflict(rows)) {
        result.Outcome = TRollbackOutcome::ParentChild;
        return result;
    }
    TBatchJournal journal(TBatchKind::Rollback, logFiles, rewrite);
    QStringList texts;
    for (const QString& file : logFiles)
        texts.append(TLogItem(file).LogText);
    KeepFolders(journal, texts);
    result.Forward.Batch = &journal;
    result.Back.Batch = &journal;
    const QStringList targets = list.NewFullPathsOf(lines);
    const TChainPlan chain = PlanForward(list, lines, targets);
    if (!PlanMoves(result.Forward, list, lines, MovesOf(list, lines, targets), false,
                   &result.JournalError, &chain)) {
        result.Outcome = TRollbackOutcome::NotStarted;
        return result;
    }
    // Without a chain the rows move in line order, and the first failure leaves the later ones
    // untouched. Chained rows, such as two that swap names, go to RunChainPlan as a whole.
    auto restore = [&] {
        if (chain.Chained())
            return RunChainPlan(list, chain, &result.Forward);
        for (TKvlFile* e : rows) {
            if (e->Status != stRenamed && !RenameForward(e, &result.Forward))
                return false;
        }
        return true;
    };
    if (!restore()) {
        const bool back = UndoRun(list, &result.Back);
        result.Forward.SyncFolders();
        result.Back.SyncFolders();
        result.Outcome = back ? TRollbackOutcome::MovedBack : TRollbackOutcome::MoveBackFailed;
        if (back) {
            journal.Finish();
        } else {
            // What stays restored is logged as a completed run logs it.
            result.StayedRenamed = int(list.LinesWithStatus(stRenamed).size());
            // The journal is finished only if the items that stayed restored could be logged;
            // otherwise it remains as their record.
            if (FinishLog(list, logFiles, rewrite, &result.WrittenLog, &result.LogErrors, &journal))
                journal.Finish();
        }
        return result;
    }
    QString syncError;
    if (!result.Forward.SyncFolders(&syncError))
        result.LogErrors.append(syncError);
    // Outcome stays Done even when this fails, so a caller has to look at LogErrors as well.
    if (AcceptRollback(list, logFiles, rewrite, &result.WrittenLog, &result.LogErrors, &journal))
        journal.Finish();
    return result;
}

} // namespace kvl
