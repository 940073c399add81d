#include "core/model/rename_operation.h"

#include "core/model/chain_moves.h"
#include "core/model/file_list.h"
#include "core/model/folder_handle.h"
#include "core/model/moves_together.h"
#include "core/platform/file_sys.h"
#include "core/platform/item_reader.h"
#include "core/platform/move_file.h"
#include "core/platform/parallel.h"
#include "core/platform/path_rules.h"

#include <QCoreApplication>
#include <QStringList>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace kvl {

namespace {

const PathStyle kStyle = NativeStyle();

// The folder part as a path the system can be handed: the folder of "/x" is
// the root.
QString SystemFolder(const QString& folder) {
    return folder.isEmpty() ? QString(SeparatorChar(kStyle)) : folder;
}

// A relative path through "." or "..": its folders are not below the root
// its text starts with.
bool LeavesRoot(const QString& rel) {
    for (QStringView part : QStringView(rel).split(SeparatorChar(kStyle))) {
        if (part == u"." || part == u"..")
            return true;
    }
    return false;
}

void Fail(TRenameJournal* journal, const QString& source, const QString& target, int error,
          const QString& reason) {
    if (journal)
        journal->RecordFailure(source, target, error, reason);
}

void Touch(TRenameJournal* journal, const QString& folder) {
    if (journal)
        journal->Folders.insert(SystemFolder(folder));
}

// Creates the folders of dir below existing, outermost first; returns those
// it made (a folder that appeared meanwhile is used, not claimed), each
// recorded in the batch's journal. Stops at the first that cannot be made,
// with the system's error number in *error.
QStringList CreateFolders(const QString& dir, const QString& existing, TRenameJournal* journal,
                          int* error) {
    QStringList missing;
    for (QString f = dir; f.size() > existing.size() && !f.isEmpty(); f = FolderPart(f, kStyle)) {
        missing.prepend(f);
        if (LastSeparatorPos(f, kStyle) < 0)
            break;
    }
    QStringList created;
    for (const QString& f : missing) {
        if (mkdir(EncodePath(f).constData(), 0777) == 0) {
            created.append(f);
            Touch(journal, FolderPart(f, kStyle));
            if (journal && journal->Batch)
                journal->Batch->FolderCreated(f);
        } else if (errno != EEXIST) {
            *error = errno;
            break;
        }
    }
    return created;
}

void RemoveCreated(const QStringList& created, TRenameJournal* journal) {
    for (qsizetype i = created.size() - 1; i >= 0; --i) {
        if (rmdir(EncodePath(created[i]).constData()) == 0)
            Touch(journal, FolderPart(created[i], kStyle));
    }
}

QString MsgReplacedItem(const QString& path) {
    return QCoreApplication::translate("Rename",
                                       "%1 は確認したときとは別の項目に置き換わっています。")
        .arg(path);
}

QString RefusalReason(const TKvlFile* entry) {
    const QString message = StatusMessage(entry->Status);
    return message.isEmpty() ? QCoreApplication::translate("Rename", "状態が変わりました: %1")
                                   .arg(QLatin1String(StatusNames[entry->Status]))
                             : message;
}

// The Planned item of the k-th of the lines' entries.
TBatchRecord::TItemOf PlannedItemOf(const TKvlFileList& list, const QList<int>& lines) {
    return [&list, &lines](int k) -> const TItemIdentity& {
        return *list.GetEntry(lines[k])->Planned;
    };
}

} // namespace

QList<QPair<QString, QString>> MovesOf(const TKvlFileList& list, const QList<int>& lines,
                                       const QStringList& targets) {
    QList<QPair<QString, QString>> moves(lines.size());
    // Each thread writes its own elements of the detached list.
    QPair<QString, QString>* out = moves.data();
    RunInStretches(int(lines.size()), kParallelWorkFrom, 8,
                   [&list, &lines, &targets, out](int begin, int end, int) {
                       for (int k = begin; k < end; ++k)
                           out[k] = {list.FullPathOf(lines[k]), targets[k]};
                   });
    return moves;
}

bool PlanMoves(TRenameJournal& journal, TKvlFileList& list, const QList<int>& lines,
               const QList<QPair<QString, QString>>& moves, bool takeItems, QString* error,
               const TChainPlan* plan) {
    if (!journal.Batch || lines.isEmpty())
        return true;
    // Each entry is its own thread's alone.
    RunInStretches(int(lines.size()), kParallelWorkFrom, 8, [&](int begin, int end, int) {
        TIdentityReader reader;
        for (int k = begin; k < end; ++k) {
            TKvlFile* e = list.GetEntry(lines[k]);
            if (takeItems || !e->Planned->Known())
                e->Planned = reader.Of(moves[k].first, e->SearchRec);
        }
    });
    return journal.Batch->Plan(moves, PlannedItemOf(list, lines), false, error,
                               plan ? plan->TemporaryMoves() : QList<QPair<QString, QString>>());
}

std::optional<QStringView> NewNameInFolder(const TKvlFile* entry, const QString& target) {
    if (entry->IsDirectory())
        return std::nullopt;
    const qsizetype slash = LastSeparatorPos(target, kStyle);
    if (slash < 0 || entry->Path.size() != slash || QStringView(target).left(slash) != entry->Path)
        return std::nullopt;
    return QStringView(target).sliced(slash + 1);
}

void TRenameJournal::RecordFailure(const QString& source, const QString& target, int error,
                                   const QString& reason) {
    if (Failed())
        return;
    FailedSource = source;
    FailedTarget = target;
    Error = error;
    Reason = reason;
}

bool TRenameJournal::SyncFolders(QString* error) const {
    const QStringList folders(Folders.cbegin(), Folders.cend());
    std::vector<int> errors(size_t(folders.size()), 0);
    auto sync = [&folders, &errors](int begin, int end) {
        for (int k = begin; k < end; ++k) {
            // A folder removed after it was touched needs no flush of its
            // own; its parent is in the set as well.
            if (DirectoryExists(folders[k]))
                errors[size_t(k)] = SyncPath(folders[k]);
        }
    };
    // Over a network each flush waits its round trips: many folders are
    // flushed side by side.
    if (folders.size() > 1 && FolderOnNetworkFileSystem(folders[0] + SeparatorChar(kStyle)))
        RunWaiting(int(folders.size()), sync);
    else
        sync(0, int(folders.size()));
    for (qsizetype k = 0; k < folders.size(); ++k) {
        if (errors[size_t(k)] != 0) {
            if (error)
                *error = folders[k] + QLatin1String(": ") + SystemErrorText(errors[size_t(k)]);
            return false;
        }
    }
    return true;
}

QString FindExistingFolder(const QString& folder) {
    QString candidate = folder;
    while (!DirectoryExists(SystemFolder(candidate))) {
        const qsizetype pos = LastSeparatorPos(candidate, kStyle);
        if (pos < 0)
            break;
        candidate = candidate.left(pos);
    }
    return candidate;
}

namespace {

// RemoveEmptyFolders; true when it removed a folder. With createdOnly, only
// folders the journal's batch created are removed (none without a batch);
// otherwise those its batch may remove.
bool RemoveEmptyBelow(const QString& folder, const QString& root, TRenameJournal* journal,
                      bool createdOnly = false) {
    const QChar sep = SeparatorChar(kStyle);
    if (!folder.startsWith(root + sep))
        return false;
    QString rel = folder.mid(root.size() + 1);
    if (LeavesRoot(rel))
        return false;
    bool removed = false;
    while (!rel.isEmpty()) {
        const QString path = root + sep + rel;
        const TBatchRecord* batch = journal ? journal->Batch : nullptr;
        if (createdOnly ? !(batch && batch->Created(path))
                        : batch && !batch->MayRemoveEmptied(path))
            break;
        if (rmdir(EncodePath(path).constData()) == 0) {
            removed = true;
            Touch(journal, FolderPart(path, kStyle));
        }
        const qsizetype cut = rel.lastIndexOf(sep);
        if (cut < 0)
            break;
        rel.truncate(cut);
    }
    return removed;
}

// MoveWithFolders without recording a failure: returns 0 or the error
// number (a folder that could not be created gives its own), and sets
// foldersChanged when folders were created or removed. back: a move back,
// which removes only folders its batch created.
int MoveItem(const QString& source, const QString& target, const QString& root,
             TRenameJournal* journal, bool& foldersChanged, bool back = false) {
    const QString dir = FolderPart(target, kStyle);
    // The move is tried first: the target's folder nearly always exists, and
    // the move itself is the test. Only a missing folder leads to creating it.
    int err = MoveNoReplace(source, target);
    QStringList created;
    if (err == ENOENT && FileOrDirExists(source) && !DirectoryExists(SystemFolder(dir))) {
        const QString existing = FindExistingFolder(dir);
        int mkdirError = 0;
        created = CreateFolders(dir, existing, journal, &mkdirError);
        foldersChanged = foldersChanged || !created.isEmpty();
        err = mkdirError != 0 ? mkdirError : MoveNoReplace(source, target);
    }
    if (err != 0) {
        RemoveCreated(created, journal);
        return err;
    }
    const QString from = FolderPart(source, kStyle);
    Touch(journal, from);
    if (dir != from)
        Touch(journal, dir);
    if (from != root && RemoveEmptyBelow(from, root, journal, back))
        foldersChanged = true;
    return 0;
}

// The entry's folder for a move relative to it (fd): the folder open, or
// the entry's folder opened now when the next entry has the same folder;
// -1 when neither. False when the folder released first was found moved.
bool FolderOf(const TKvlFile* entry, const TKvlFile* next, TRenameJournal* journal,
              TFolderHandle& handle, int& fd) {
    fd = handle.Fd(entry->Path);
    if (fd < 0 && next && next->Path == entry->Path) {
        if (!handle.Release(journal))
            return false;
        if (handle.Open(entry->Path))
            fd = handle.Fd(entry->Path);
    }
    return true;
}

// The move of an entry whose refresh and check of a moment ago still stand:
// nothing has been moved since but plain files, none of them into a new
// folder, so only another program can have changed what the refresh saw. The
// move itself then tests what a refresh would (the item is there, the target
// is free): it is tried at once; a plain file renamed within its folder is
// renamed relative to the opened folder when the folder is open, or when
// the next entry (next) has the same folder. When the move fails, it has
// changed nothing, and the entry takes the ordinary way, refresh and check
// first, so that the outcome and its reason are those of RenameForward. Sets
// foldersChanged when the move was one of a folder or changed folders.
bool RenameStandingForward(TKvlFile* entry, const QString& target, const TKvlFile* next,
                           TRenameJournal* journal, TFolderHandle& handle, bool& foldersChanged) {
    if (const std::optional<QStringView> name = NewNameInFolder(entry, target)) {
        int fd = -1;
        if (!FolderOf(entry, next, journal, handle, fd))
            return false;
        if (fd >= 0 && MoveInFolder(fd, TPathBytes(entry->SearchRec.Name).Data(),
                                    TPathBytes(*name).Data(), handle.Moves()) == 0) {
            Touch(journal, entry->Path);
            entry->Status = stRenamed;
            return true;
        }
    }
    if (!handle.Release(journal))
        return false;
    bool changed = false;
    const int err = MoveItem(entry->GetFullPath(), target, entry->RootPath, journal, changed);
    if (err != 0) {
        foldersChanged = foldersChanged || changed;
        return RenameForward(entry, journal);
    }
    foldersChanged = foldersChanged || changed || entry->IsDirectory();
    entry->Status = stRenamed;
    return true;
}

// The move back of a Renamed plain file renamed within its folder, made
// relative to the opened folder as its standing move forward was: when the
// reading of its new path (target, read with the batch's others a moment
// ago) shows the planned item, it goes back under its old name, which must
// be free. No move of the batch can have changed what that reading saw: a
// move back needs its old name free, so none lands on another's new path.
// Anything else, and a move that fails, takes RenameBack's way, so that the
// outcome and its reason are RenameBack's.
bool RenameBackInFolder(TKvlFile* entry, const QString& target,
                        const std::optional<TSearchRec>& reading, const TKvlFile* next,
                        TRenameJournal* journal, TFolderHandle& handle) {
    if (const std::optional<QStringView> name = NewNameInFolder(entry, target);
        name && entry->Planned->Matches(reading)) {
        int fd = -1;
        if (!FolderOf(entry, next, journal, handle, fd))
            return false;
        if (fd >= 0 &&
            MoveInFolder(fd, TPathBytes(*name).Data(), TPathBytes(entry->SearchRec.Name).Data(),
                         handle.Moves()) == 0) {
            Touch(journal, entry->Path);
            entry->Status = stChanging;
            entry->MoveOrder = 0;
            return true;
        }
    }
    return handle.Release(journal) && RenameBack(entry, journal);
}

// A chained plan whose entries were refreshed and checked a moment ago: a
// unit of one move goes as a standing move (RenameStandingForward), a cycle
// step by step through RunChainUnit. A cycle that moves a folder, or moves
// an item into another folder, leaves the refresh standing no longer.
bool RunStandingChainPlan(TKvlFileList& list, const TChainPlan& plan, TRenameJournal* journal,
                          std::atomic<int>* moved) {
    const TMoveOrder& order = plan.Order;
    bool stale = false;
    TFolderHandle handle;
    for (int unit = 0; unit < order.UnitCount(); ++unit) {
        const int begin = order.UnitBegin(unit);
        const TMoveStep& step = order.Steps[size_t(begin)];
        TKvlFile* e = plan.Entries[step.Move];
        int done = 0;
        if (order.UnitEnd(unit) == begin + 1 && !stale && e->StatusValid) {
            const TKvlFile* next =
                unit + 1 < order.UnitCount()
                    ? plan.Entries[order.Steps[size_t(order.UnitBegin(unit + 1))].Move]
                    : nullptr;
            if (!RenameStandingForward(e, plan.Targets[step.Move], next, journal, handle, stale))
                return false;
            e->MoveOrder = list.NextMoveOrder();
            done = 1;
        } else {
            TUnitOutcome outcome;
            if (!handle.Release(journal) || !RunChainUnit(list, plan, unit, journal, &outcome))
                return false;
            for (int s = begin; s < order.UnitEnd(unit); ++s) {
                const int k = order.Steps[size_t(s)].Move;
                stale = stale || plan.Entries[k]->IsDirectory() ||
                        FolderPart(plan.Sources[k], kStyle) != FolderPart(plan.Targets[k], kStyle);
            }
            done = int(outcome.Done.size());
        }
        if (moved)
            moved->fetch_add(done, std::memory_order_release);
    }
    return handle.Release(journal);
}

// A forward batch whose moves may be in flight together (MovesGoTogether):
// nothing when they may not. The moves not made together, from the first
// of them on, are then made in plan order as RenameForward makes them, up to
// the first that fails; moved counts the moves in plan order as the leading
// run of moves made grows.
std::optional<bool> RenameTogether(TKvlFileList& list, TRenameJournal* journal,
                                   std::atomic<int>* moved, const QList<int>& lines,
                                   const QStringList& targets) {
    std::vector<TKvlFile*> entries;
    entries.reserve(size_t(lines.size()));
    for (int line : lines)
        entries.push_back(list.GetEntry(line));
    if (!MovesGoTogether(entries, targets))
        return std::nullopt;
    auto count = [moved] {
        if (moved)
            moved->fetch_add(1, std::memory_order_release);
    };
    int lead = 0;
    if (!MoveTogether(
            entries, targets, journal, [] { return true; }, [&](int) { count(); }, &lead))
        return false;
    for (size_t k = size_t(lead); k < entries.size(); ++k) {
        if (entries[k]->Status != stRenamed && !RenameForward(entries[k], journal))
            return false;
        count();
    }
    return true;
}

} // namespace

void RemoveEmptyFolders(const QString& folder, const QString& root, TRenameJournal* journal) {
    RemoveEmptyBelow(folder, root, journal);
}

namespace {

bool MoveRecorded(const QString& source, const QString& target, const QString& root,
                  TRenameJournal* journal, bool back) {
    bool foldersChanged = false;
    const int err = MoveItem(source, target, root, journal, foldersChanged, back);
    if (err != 0) {
        Fail(journal, source, target, err, SystemErrorText(err));
        return false;
    }
    return true;
}

} // namespace

bool MoveWithFolders(const QString& source, const QString& target, const QString& root,
                     TRenameJournal* journal) {
    return MoveRecorded(source, target, root, journal, false);
}

bool RenameForward(TKvlFile* entry, TRenameJournal* journal) {
    if (!ReadyToMove(entry, journal))
        return false;
    if (!MoveRecorded(entry->GetFullPath(), entry->GetNewFullPath(), entry->RootPath, journal,
                      false))
        return false;
    entry->Status = stRenamed;
    return true;
}

bool RenameBack(TKvlFile* entry, TRenameJournal* journal) {
    entry->Refresh();
    const QString current = entry->GetFullPath();
    const QString target = entry->GetNewFullPath();
    if (entry->Status != stRenamed) {
        Fail(journal, target, current, 0, RefusalReason(entry));
        return false;
    }
    if (!MovePlannedItem(entry, target, current, journal, true))
        return false;
    entry->Status = stChanging;
    entry->MoveOrder = 0;
    return true;
}

bool MovePlannedItem(const TKvlFile* entry, const QString& from, const QString& to,
                     TRenameJournal* journal, bool back) {
    if (!entry->Planned->Matches(StatItem(from))) {
        Fail(journal, from, to, 0,
             QCoreApplication::translate(
                 "Rename", "%1 にあるのはリネームした項目ではありません。そのままにしました。")
                 .arg(from));
        return false;
    }
    return MoveRecorded(from, to, entry->RootPath, journal, back);
}

bool ReadyToMove(TKvlFile* entry, TRenameJournal* journal) {
    entry->Refresh();
    const QString current = entry->GetFullPath();
    if (entry->Status != stChanging) {
        Fail(journal, current, entry->GetNewFullPath(), 0, RefusalReason(entry));
        return false;
    }
    if (!entry->Planned->Known()) {
        entry->Planned = TIdentityReader().Of(current, entry->SearchRec);
    } else if (!entry->Planned->Matches(entry->SearchRec)) {
        Fail(journal, current, entry->GetNewFullPath(), 0, MsgReplacedItem(current));
        return false;
    }
    return true;
}

bool AcceptRename(TKvlFile* entry, TReadRecords* read) {
    const QString next = entry->GetNewFullPath();
    // One reading of the new path answers whether it exists as the right kind
    // and is what a refresh right after would read.
    std::optional<TSearchRec> rec = StatItem(next);
    if (!TakenByReading(entry, rec))
        return false;
    const QString line = entry->GetLineText();
    entry->Level = entry->RootPath.isEmpty() ? PathDepth(line, kStyle)
                                             : int(line.count(SeparatorChar(kStyle)));
    entry->SetFullPath(next);
    entry->Status = stNone;
    entry->MoveOrder = 0;
    if (read)
        read->emplace_back(entry, std::move(*rec));
    return true;
}

bool RenameAllForward(TKvlFileList& list, TRenameJournal* journal, TBatchStart start,
                      std::atomic<int>* moved, const QList<int>* lines, const QStringList* targets,
                      const TChainPlan* plan) {
    if (plan && plan->Chained())
        return start == TBatchStart::JustRefreshed
                   ? RunStandingChainPlan(list, *plan, journal, moved)
                   : RunChainPlan(list, *plan, journal, moved);
    if (start == TBatchStart::JustRefreshed && lines && targets)
        if (std::optional<bool> done = RenameTogether(list, journal, moved, *lines, *targets))
            return *done;
    TStandingForward mover(journal);
    if (start != TBatchStart::JustRefreshed)
        mover.Invalidate();
    // The next planned line not yet reached.
    qsizetype k = 0;
    for (int i = 0; i < list.Count(); ++i) {
        TKvlFile* e = list.GetEntry(i);
        if (e->Status != stChanging)
            continue;
        while (lines && k < lines->size() && (*lines)[k] < i)
            ++k;
        const bool known = lines && k < lines->size() && (*lines)[k] == i;
        const TKvlFile* next = i + 1 < list.Count() ? list.GetEntry(i + 1) : nullptr;
        if (!mover.Move(e, known ? (*targets)[k] : e->GetNewFullPath(), next))
            return false;
        if (moved)
            moved->fetch_add(1, std::memory_order_release);
    }
    return mover.Finish();
}

struct TStandingForward::TOpenFolder {
    TFolderHandle Handle;
    TIdentityReader Identities;
};

TStandingForward::TStandingForward(TRenameJournal* journal)
    : m_journal(journal), m_folder(std::make_unique<TOpenFolder>()) {}

TStandingForward::~TStandingForward() = default;

bool TStandingForward::Move(TKvlFile* entry, const QString& target, const TKvlFile* next) {
    // Whether the refresh before the batch no longer stands for the entries
    // not moved yet; see RenameStandingForward.
    if (m_stale || !entry->StatusValid || entry->Status != stChanging)
        return m_folder->Handle.Release(m_journal) && RenameForward(entry, m_journal);
    // As RenameForward does, the item read becomes the planned one when none
    // was planned (a batch without a record), so that it can be moved back.
    if (!entry->Planned->Known())
        entry->Planned = m_folder->Identities.Of(entry->GetFullPath(), entry->SearchRec);
    return RenameStandingForward(entry, target, next, m_journal, m_folder->Handle, m_stale);
}

bool TStandingForward::Finish() {
    return m_folder->Handle.Release(m_journal);
}

namespace {

// Readings of paths, made on another thread a stretch at a time while the
// caller takes them in order, or all of them at once before the first when
// the caller's work may change what a later path names.
class TReadAhead {
public:
    TReadAhead(const QStringList& paths, bool ahead) : m_paths(paths) {
        if (!ahead) {
            m_readings = StatItems(paths);
            m_ready = paths.size();
            return;
        }
        m_readings.resize(size_t(paths.size()));
        m_thread = std::thread([this] { ReadAll(); });
    }
    ~TReadAhead() {
        if (m_thread.joinable()) {
            m_cancel.store(true);
            m_thread.join();
        }
    }
    TReadAhead(const TReadAhead&) = delete;
    TReadAhead& operator=(const TReadAhead&) = delete;

    // The reading of path k, once it has been made.
    const std::optional<TSearchRec>& At(qsizetype k) {
        std::unique_lock lock(m_mutex);
        m_cond.wait(lock, [&] { return m_ready > k; });
        return m_readings[size_t(k)];
    }

private:
    // Short enough that the caller starts soon, long enough that a stretch
    // costs little beside its readings.
    static constexpr qsizetype kStretch = 512;

    void ReadAll() {
        for (qsizetype begin = 0; begin < m_paths.size() && !m_cancel.load(); begin += kStretch) {
            std::vector<std::optional<TSearchRec>> part = StatItems(m_paths.mid(begin, kStretch));
            for (size_t i = 0; i < part.size(); ++i)
                m_readings[size_t(begin) + i] = std::move(part[i]);
            {
                std::lock_guard lock(m_mutex);
                m_ready = begin + qsizetype(part.size());
            }
            m_cond.notify_all();
        }
    }

    const QStringList& m_paths;
    std::vector<std::optional<TSearchRec>> m_readings;
    std::mutex m_mutex;
    std::condition_variable m_cond;
    qsizetype m_ready = 0;
    std::atomic<bool> m_cancel{false};
    std::thread m_thread;
};

} // namespace

bool RenameAllBack(TKvlFileList& list, TRenameJournal* journal) {
    const TChainPlan plan = PlanBack(list);
    if (plan.Chained()) {
        if (journal && journal->Batch) {
            QList<int> lines;
            for (const TKvlFile* e : plan.Entries)
                lines.append(e->GetIndex());
            journal->Batch->Plan(MovesOf(list, lines, list.NewFullPathsOf(lines)),
                                 PlannedItemOf(list, lines), true, nullptr, plan.TemporaryMoves());
        }
        return RunChainPlan(list, plan, journal);
    }
    const QList<int> lines = list.LinesWithStatus(stRenamed);
    const QStringList targets = list.NewFullPathsOf(lines);
    if (journal && journal->Batch && !lines.isEmpty())
        journal->Batch->Plan(MovesOf(list, lines, targets), PlannedItemOf(list, lines), true);
    // What stands at the new paths is read before the moves (in parallel
    // when there are many). A file moved back within its folder changes
    // nothing at any other path: when every move is one, the readings are
    // made while the moves go on, each before its move.
    bool withinFolders = true;
    for (qsizetype k = 0; k < lines.size() && withinFolders; ++k)
        withinFolders = NewNameInFolder(list.GetEntry(lines[k]), targets[k]).has_value();
    TReadAhead readings(targets, withinFolders && lines.size() > kParallelReadsFrom);
    TFolderHandle handle;
    for (qsizetype k = 0; k < lines.size(); ++k) {
        TKvlFile* e = list.GetEntry(lines[k]);
        const TKvlFile* next = k + 1 < lines.size() ? list.GetEntry(lines[k + 1]) : nullptr;
        if (!RenameBackInFolder(e, targets[k], readings.At(k), next, journal, handle))
            return false;
    }
    return handle.Release(journal);
}

bool AcceptRenamed(TKvlFileList& list, TReadRecords* read, TRenamedReadings* known) {
    // Accepting an entry changes no other entry's status nor line, so the
    // new paths of all Renamed entries are read first (in parallel when
    // there are many) and then accepted together in line order, up to the
    // first whose new path does not hold its item.
    TRenamedReadings own;
    own.Lines = list.LinesWithStatus(stRenamed);
    if (!known || known->Lines != own.Lines || known->Readings.size() != size_t(own.Lines.size())) {
        own.Targets = list.NewFullPathsOf(own.Lines);
        own.Readings = StatItems(own.Targets);
        known = &own;
    }
    const QList<int>& lines = known->Lines;
    auto& readings = known->Readings;
    qsizetype accepted = 0;
    while (accepted < lines.size() &&
           TakenByReading(list.GetEntry(lines[accepted]), readings[size_t(accepted)]))
        ++accepted;
    if (read) {
        read->reserve(size_t(accepted));
        for (qsizetype k = 0; k < accepted; ++k) {
            TSearchRec& rec =
                read->emplace_back(list.GetEntry(lines[k]), std::move(*readings[size_t(k)])).second;
            if (rec.Name.isEmpty())
                rec.Name = NamePart(known->Targets[k], kStyle);
        }
    }
    // All accepted (the usual case): the lists themselves, not copies.
    if (accepted == lines.size())
        list.RebindRenamed(lines, known->Targets);
    else
        list.RebindRenamed(lines.first(accepted), known->Targets.first(accepted));
    return accepted == lines.size();
}

} // namespace kvl
