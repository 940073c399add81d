#include "core/logs/commit_transaction.h"

#include "core/logs/log_files.h"
#include "core/model/file_list.h"
#include "core/model/rename_operation.h"
#include "core/model/sorting.h"
#include "core/platform/item_reader.h"
#include "core/platform/parallel.h"
#include "core/settings/main_config.h"

namespace kvl {

TCommitSettings TCommitSettings::From(const TMainConfig& config) {
    TCommitSettings s;
    s.AutoSort = config.AutoSort;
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
    default:
        return QString();
    }
}

namespace {

// Accepts the renames, or removes the lines, as the settings say; then
// refreshes every entry. An entry the acceptance has just read at its new
// path gets that reading: nothing has touched the disk since.
void FinishAccepted(TKvlFileList& list, const TCommitSettings& settings,
                    TNewPathReadings* readings) {
    TReadRecords read;
    if (!settings.RemoveAllACom) {
        AcceptRenamed(list, &read, readings);
        if (settings.AutoSort)
            SortByLineText(list);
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
            sorted.insert(entry, &rec);
    }
    std::vector<const TSearchRec*> known(size_t(list.Count()), nullptr);
    size_t next = 0;
    for (int i = 0; i < list.Count(); ++i) {
        const TKvlFile* e = list.GetEntry(i);
        if (settings.AutoSort)
            known[size_t(i)] = sorted.value(e, nullptr);
        else if (next < read.size() && read[next].first == e)
            known[size_t(i)] = &read[next++].second;
    }
    list.RefreshAll(known);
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
    list.RefreshAll();
    if (!AllChanging(list.Entries(), true, true)) {
        result.Outcome = TCommitOutcome::FilesChanged;
        return result;
    }
    const bool renamed = confirmation
                             ? confirmation->Confirm(list, result.Forward)
                             : RenameAllForward(list, &result.Forward, TBatchStart::JustRefreshed);
    TUpdateScope update(list);
    if (renamed) {
        result.Outcome = TCommitOutcome::Done;
        result.Renamed = RenamedMoves(list);
        // The renames are flushed to the disk before the log records them; a
        // failed flush is reported, and the log is written all the same.
        // Meanwhile the acceptance's readings of the new paths are made.
        TNewPathReadings readings;
        auto writeLog = [&result] {
            result.Forward.SyncFolders(&result.LogError);
            if (result.Renamed.isEmpty())
                return;
            result.LogFile = NewLogFileName();
            QString logError;
            if (!WriteLog(result.Renamed, result.LogFile, &logError)) {
                result.LogFile.clear();
                result.LogError = logError;
            }
        };
        auto readTargets = [&result, &settings, &readings] {
            if (settings.RemoveAllACom)
                return;
            QStringList targets;
            targets.reserve(result.Renamed.size());
            for (const auto& move : std::as_const(result.Renamed))
                targets.append(move.second);
            readings = StatItems(targets);
        };
        RunSideBySide({writeLog, readTargets});
        FinishAccepted(list, settings, &readings);
        result.ResetSortIndicator = true;
        return result;
    }
    const bool back = RenameAllBack(list, &result.Back);
    result.Forward.SyncFolders();
    result.Back.SyncFolders();
    list.RefreshAll();
    result.Outcome = back ? TCommitOutcome::MovedBack : TCommitOutcome::MoveBackFailed;
    result.ResetSortIndicator = !back;
    return result;
}

} // namespace kvl
