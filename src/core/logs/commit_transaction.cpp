#include "core/logs/commit_transaction.h"

#include "core/logs/batch_journal.h"
#include "core/logs/log_files.h"
#include "core/model/chain_moves.h"
#include "core/model/file_list.h"
#include "core/model/rename_operation.h"
#include "core/model/sorting.h"
#include "core/platform/item_reader.h"
#include "core/platform/memory_use.h"
#include "core/platform/parallel.h"
#include "core/settings/main_config.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

namespace kvl {

TCommitSettings TCommitSettings::From(const TMainConfig& config) {
    TCommitSettings s;
    s.AutoSort = config.AutoSort;
    s.NaturalSort = config.NaturalSort;
    s.RemoveAllACom = config.RemoveAllACom;
    s.RemoveSelACom = config.RemoveSelACom;
    return s;
}

QString TCommitResult::Message() const {
    switch (Outcome) {
    case TCommitOutcome::NoFiles:
        return MsgNoFiles();
    case TCommitOutcome::LineCountMismatch:
        return MsgLineCountMismatch();
    case TCommitOutcome::FilesChanged:
        return MsgFilesChanged();
    case TCommitOutcome::Done:
        return MsgCompleted();
    case TCommitOutcome::NotStarted:
        return MsgJournalNotWritten(LogError);
    case TCommitOutcome::MoveBackFailed:
        if (LeftOut > 0)
            return MsgStayedRenamed(StayedRenamed, LogFile) + u'\n' +
                   QCoreApplication::translate(
                       "Commit", "実行中に移動されたフォルダの移動先が分からないため、"
                                 "%1 個の項目はログに記録していません。")
                       .arg(LeftOut);
        return MsgStayedRenamed(StayedRenamed, LogFile);
    default:
        return QString();
    }
}

QString MsgJournalNotWritten(const QString& reason) {
    return QCoreApplication::translate(
               "Commit", "ジャーナルを書き込めないため、リネームを実行しませんでした。\n%1")
        .arg(reason);
}

QString MsgStayedRenamed(int count, const QString& logFile) {
    const QString stayed =
        QCoreApplication::translate("Commit",
                                    "%1 個の項目を元に戻せませんでした (新しい名前のままです)。")
            .arg(count);
    if (logFile.isEmpty())
        return stayed;
    return stayed + u'\n' +
           QCoreApplication::translate("Commit", "ログ %1 に記録しました。").arg(logFile);
}

namespace {

// Batches shorter than this have their new paths read after the moves, not
// while they are made.
constexpr int kFollowFrom = 256;

// How long the reader of the moved items waits when it has caught up with
// the moves: a few dozen moves' time.
constexpr auto kFollowPause = std::chrono::microseconds(200);

// Reads targets[k] once the batch has made its k-th move (moved counts
// them), until the batch has finished (finished) and every move made is
// read. The readings go to the entries, which know their names: they are
// left without one. A later move of the batch cannot change what an earlier reading saw
// when the batch moves no folders: a move never replaces an item, and it
// leaves from a place that held its own item.
void ReadAsMoved(const QStringList& targets, const std::atomic<int>& moved,
                 const std::atomic<bool>& finished, TRenamedReadings& out) {
    out.Readings.resize(size_t(targets.size()));
    TItemReader reader;
    // Over a network, where moves in different folders go together and each
    // reading waits its round trip, the moves made since the last look are
    // read together.
    const bool network = !targets.isEmpty() && FolderOnNetworkFileSystem(targets[0]);
    int k = 0;
    for (;;) {
        const bool done = finished.load(std::memory_order_acquire);
        const int made = moved.load(std::memory_order_acquire);
        if (network && k < made) {
            std::vector<std::optional<TSearchRec>> part = StatItems(targets.mid(k, made - k));
            for (std::optional<TSearchRec>& reading : part)
                out.Readings[size_t(k++)] = std::move(reading);
        } else if (k < made) {
            for (; k < made; ++k)
                out.Readings[size_t(k)] = reader.Read(targets[k], false);
        } else if (done) {
            break;
        } else {
            std::this_thread::sleep_for(kFollowPause);
        }
    }
    out.Readings.resize(size_t(k));
}

// Accepts the renames, or removes the lines, as the settings say; then
// refreshes every entry. An entry the acceptance has just read at its new
// path gets that reading: nothing has touched the disk since.
void FinishAccepted(TKvlFileList& list, const TCommitSettings& settings,
                    TRenamedReadings* readings) {
    // The readings of the accepted entries, in line order: those made of the
    // Renamed lines' new paths, which the acceptance uses as they are.
    std::vector<std::pair<const TKvlFile*, const TSearchRec*>> read;
    if (!settings.RemoveAllACom) {
        const bool known = readings &&
                           readings->Readings.size() == size_t(readings->Lines.size()) &&
                           readings->Lines == list.LinesWithStatus(stRenamed);
        AcceptRenamed(list, nullptr, readings);
        // The entries now hold their new paths; the readings are still to
        // be installed.
        if (readings)
            readings->Targets = QStringList();
        for (qsizetype k = 0; known && k < readings->Lines.size(); ++k) {
            const TKvlFile* e = list.GetEntry(readings->Lines[k]);
            if (e->Status == stRenamed)
                break;
            read.emplace_back(e, &*readings->Readings[size_t(k)]);
        }
        if (settings.AutoSort)
            SortByLineText(list, settings.NaturalSort);
    } else if (settings.RemoveSelACom) {
        for (int i = list.Count() - 1; i >= 0; --i) {
            if (list.GetEntry(i)->Status == stRenamed)
                list.DeleteEntry(i);
        }
    } else {
        list.Clear();
    }
    // The readings are in line order unless the lines were sorted since;
    // the entries without one are read again.
    QHash<const TKvlFile*, const TSearchRec*> sorted;
    if (settings.AutoSort) {
        sorted.reserve(qsizetype(read.size()));
        for (const auto& [entry, rec] : read)
            sorted.insert(entry, rec);
    }
    std::vector<const TSearchRec*> known(size_t(list.Count()), nullptr);
    size_t next = 0;
    for (int i = 0; i < list.Count(); ++i) {
        const TKvlFile* e = list.GetEntry(i);
        if (settings.AutoSort)
            known[size_t(i)] = sorted.value(e, nullptr);
        else if (next < read.size() && read[next].first == e)
            known[size_t(i)] = read[next++].second;
    }
    list.RefreshAll(known);
}

// Writes the log's bytes (nothing when they are empty); once it is on disk,
// or when nothing is to be logged, the journal goes. A log that cannot be
// written leaves the journal for the next start to recover.
template <class Write>
void LogThenFinish(bool empty, Write write, TBatchJournal& journal, TCommitResult& result) {
    if (empty) {
        journal.Finish();
        return;
    }
    result.LogFile = NewLogFileName();
    QString logError;
    if (write(result.LogFile, &logError)) {
        journal.Finish();
    } else {
        result.LogFile.clear();
        result.LogError = logError;
    }
}

// content: the moves' lines, which the folders the batch created follow.
void LogThenFinish(QByteArray& content, TBatchJournal& journal, TCommitResult& result) {
    if (!content.isEmpty())
        content += FoldersLines(journal.CreatedFolders());
    LogThenFinish(
        content.isEmpty(),
        [&content](QString& file, QString* error) { return WriteLogContent(content, file, error); },
        journal, result);
}

// The path as it stands now, when it lies in a folder that was moved away
// during the run (moved: the path each such folder had, the path it has
// now, empty when not known); *known is false for a path in a folder whose
// new path is not known.
QString PathNow(const QString& path, const QHash<QString, QString>& moved, bool* known) {
    for (qsizetype cut = path.lastIndexOf(u'/'); cut > 0; cut = path.lastIndexOf(u'/', cut - 1)) {
        const auto it = moved.constFind(path.left(cut));
        if (it == moved.cend())
            continue;
        if (it.value().isEmpty()) {
            *known = false;
            return path;
        }
        return it.value() + path.sliced(cut);
    }
    return path;
}

// The moves as they stand now: a path in a folder another program moved
// away during the run is where that folder is now, so that a rollback of
// the log never renames the items of another folder standing at the old
// path. Where a folder's new path is not known, its moves are left out and
// counted in *leftOut.
QList<QPair<QString, QString>> WhereTheyStand(const QList<QPair<QString, QString>>& moves,
                                              const QHash<QString, QString>& moved, int* leftOut) {
    if (moved.isEmpty())
        return moves;
    QList<QPair<QString, QString>> now;
    now.reserve(moves.size());
    for (const auto& [from, to] : moves) {
        bool known = true;
        const QString fromNow = PathNow(from, moved, &known);
        const QString toNow = PathNow(to, moved, &known);
        if (known)
            now.append({fromNow, toNow});
        else
            ++*leftOut;
    }
    return now;
}

// Whether any of the lines is a folder's.
bool MovesFolders(const TKvlFileList& list, const QList<int>& lines) {
    return std::any_of(lines.begin(), lines.end(),
                       [&list](int i) { return list.GetEntry(i)->IsDirectory(); });
}

} // namespace

TCommitResult CommitRenames(TKvlFileList& list, const TCommitSettings& settings,
                            TCommitConfirmation* confirmation) {
    TCommitResult result;
    if (list.Count() == 0)
        return result;
    if (list.LineCountMismatch()) {
        result.Outcome = TCommitOutcome::LineCountMismatch;
        return result;
    }
    // Without a confirmation the moved items are read again at their new
    // paths, so the refresh before only needs to tell whether they are
    // still there. When they do not all stand, the entries are read whole,
    // to be shown as they are.
    TBatchJournal journal(TBatchKind::Commit);
    // Without a confirmation the journal is made while the entries are
    // read: the moves follow at once.
    QString journalError;
    bool journalMade = true;
    if (confirmation) {
        list.RefreshAll();
    } else if (settings.JustRefreshed) {
        journalMade = journal.Prepare(&journalError);
    } else {
        RunSideBySide({[&list] { list.RefreshBeforeMoves(); },
                       [&] {
                           journalMade = journal.Prepare(&journalError);
                       }});
    }
    if (!AllChanging(list.Entries(), true, true)) {
        journal.Abandon();
        if (!confirmation)
            list.RefreshAll();
        result.Outcome = TCommitOutcome::FilesChanged;
        return result;
    }
    TRenamedReadings readings;
    QByteArray logContent;
    result.Forward.Batch = &journal;
    result.Back.Batch = &journal;
    // The renames are flushed to the disk before the log records them; a
    // failed flush is reported, and the log is written all the same. Once
    // it is on disk (or nothing was moved) the journal goes. A log written
    // ahead (during the moves) only needs its name.
    TLogAhead logAhead;
    auto writeLog = [&result, &logContent, &logAhead, &journal](bool ahead) {
        result.Forward.SyncFolders(&result.LogError);
        if (ahead) {
            LogThenFinish(
                false,
                [&logAhead, &journal](QString& file, QString* error) {
                    return logAhead.Place(file, error, FoldersLines(journal.CreatedFolders()));
                },
                journal, result);
        } else {
            LogThenFinish(logContent, journal, result);
        }
        logContent = QByteArray();
    };
    // Without a confirmation every Changing entry is moved, so the moves and
    // their new paths are known before (planned). In a long batch of files
    // the new paths are then read as the moves are made, on another thread,
    // which first writes the log's bytes to a file of its own; the log is
    // mostly named as soon as the moves are done, while the reader catches
    // up with the last ones.
    bool renamed = false;
    bool planned = false;
    bool followed = false;
    bool ahead = false; // the log's bytes were written during the moves
    bool logWritten = false;
    if (confirmation) {
        renamed = confirmation->Confirm(list, result.Forward);
    } else {
        planned = true;
        readings.Lines = list.LinesWithStatus(stChanging);
        readings.Targets = list.NewFullPathsOf(readings.Lines);
        // Moves that wait for one another run in the plan's order, which the
        // reader of the moved items does not follow.
        const TChainPlan chain = PlanForward(list, readings.Lines, readings.Targets);
        followed = !chain.Chained() && !settings.RemoveAllACom &&
                   readings.Lines.size() >= kFollowFrom && !MovesFolders(list, readings.Lines);
        result.Renamed = RenamedMoves(list, readings.Lines, readings.Targets);
        if (!journalMade || !PlanMoves(result.Forward, list, readings.Lines, result.Renamed, true,
                                       &journalError, &chain)) {
            // A journal made or written in part records no batch: it goes.
            journal.Abandon();
            list.RefreshAll();
            result = TCommitResult();
            result.Outcome = TCommitOutcome::NotStarted;
            result.LogError = journalError;
            return result;
        }
        std::atomic<int> moved{0};
        std::atomic<bool> finished{false};
        std::atomic<bool> logMade{false};
        auto rename = [&] {
            renamed = RenameAllForward(list, &result.Forward, TBatchStart::JustRefreshed, &moved,
                                       &readings.Lines, &readings.Targets, &chain);
            finished.store(true, std::memory_order_release);
            // An entry that stopped being Changing during the batch (its
            // check, made again before its move, found a problem) was not
            // moved: the plan no longer holds. A chained batch is logged in
            // the order its moves were made, known only now.
            planned =
                moved.load(std::memory_order_relaxed) == readings.Lines.size() && !chain.Chained();
            if (renamed && planned && followed && logMade.load(std::memory_order_acquire)) {
                writeLog(true);
                logWritten = true;
            }
        };
        auto follow = [&] {
            if (logAhead.Write(result.Renamed)) {
                // The moves' paths, made on several threads, leave free
                // memory in each of their heaps: given back while the moves
                // go on.
                if (settings.RenamedFromLog) {
                    result.Renamed = {};
                    ReturnFreeMemory();
                }
                logMade.store(true, std::memory_order_release);
            }
            ReadAsMoved(readings.Targets, moved, finished, readings);
        };
        if (followed)
            RunSideBySide({rename, follow});
        else
            rename();
        // Without the plan, what the reader made does not hold.
        followed = followed && planned;
        ahead = followed && logMade.load(std::memory_order_acquire);
    }
    TUpdateScope update(list);
    if (renamed) {
        result.Outcome = TCommitOutcome::Done;
        if (!planned) {
            readings = {};
            readings.Lines = list.LinesWithStatus(stRenamed);
            readings.Targets = list.NewFullPathsOf(readings.Lines);
            result.Renamed = RenamedMoves(list, readings.Lines, readings.Targets);
        }
        // Unless they were made during the moves, the log's bytes are made
        // now, and the acceptance's readings of the new paths are made while
        // the log is written.
        if (!logWritten) {
            if (!ahead)
                logContent = LogContentOf(result.Renamed);
            auto readTargets = [&readings] {
                readings.Readings = StatItems(readings.Targets);
            };
            if (settings.RemoveAllACom || followed)
                writeLog(ahead);
            else
                RunSideBySide({[&writeLog] { writeLog(false); }, readTargets});
        }
        // The moves are in the log, or they are made again for a caller
        // that reads them from the log when it could not be placed.
        if (settings.RenamedFromLog && !result.LogFile.isEmpty())
            result.Renamed = {};
        else if (result.Renamed.isEmpty())
            result.Renamed = RenamedMoves(list, readings.Lines, readings.Targets);
        auto accept = [&list, &settings, &readings] {
            FinishAccepted(list, settings, &readings);
            // Gone before the entries are checked when the update ends.
            readings = {};
        };
        if (settings.WhileAccepting && !confirmation)
            RunSideBySide({accept, [&settings, &result] {
                               settings.WhileAccepting(result);
                           }});
        else
            accept();
        result.ResetSortIndicator = true;
        return result;
    }
    result.Renamed.clear();
    const bool back = RenameAllBack(list, &result.Back);
    result.Forward.SyncFolders();
    result.Back.SyncFolders();
    if (back) {
        journal.Finish();
    } else {
        // What stays renamed is logged at once, so that a rollback can undo
        // it: where it stands now.
        QHash<QString, QString> moved = result.Forward.MovedFolders;
        moved.insert(result.Back.MovedFolders);
        const QList<QPair<QString, QString>> stayed =
            WhereTheyStand(RenamedMoves(list), moved, &result.LeftOut);
        result.StayedRenamed = int(stayed.size()) + result.LeftOut;
        QByteArray content = LogContentOf(stayed);
        LogThenFinish(content, journal, result);
    }
    list.RefreshAll();
    result.Outcome = back ? TCommitOutcome::MovedBack : TCommitOutcome::MoveBackFailed;
    result.ResetSortIndicator = !back;
    return result;
}

} // namespace kvl
