#pragma once

#include "core/platform/file_sys.h"
#include "core/platform/item_identity.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <QSet>
#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace kvl {

class TKvlFile;
class TKvlFileList;
struct TChainPlan;

// The write-ahead record a batch of moves keeps (the log folder's journal):
// the planned moves of each batch before its first move, and the folders it
// creates.
class TBatchRecord {
public:
    virtual ~TBatchRecord() = default;
    // The item of the k-th move; called on several threads at once.
    using TItemOf = std::function<const TItemIdentity&(int k)>;
    // Writes and flushes a batch's moves (old, new full path) with their
    // items, and the temporary names (old full path, temporary name) some
    // items go through; false with the reason in *error when it cannot.
    virtual bool Plan(const QList<QPair<QString, QString>>& moves, const TItemOf& itemOf, bool undo,
                      QString* error = nullptr,
                      const QList<QPair<QString, QString>>& temporaries = {}) = 0;
    virtual void FolderCreated(const QString& folder) = 0;
    // Whether a batch of this record created the folder.
    virtual bool Created(const QString& folder) const = 0;
    // Whether a move that leaves the folder empty may remove it: a commit
    // removes every folder it empties; a rollback keeps those the batches
    // it undoes found there.
    virtual bool MayRemoveEmptied(const QString& /*folder*/) const { return true; }
};

// What a run of moves did to the disk and where it stopped. One journal
// belongs to one thread at a time (the worker while it renames).
struct TRenameJournal {
    // Folders whose entries changed: the folders items left and entered, and
    // the parents of folders created or removed.
    QSet<QString> Folders;
    // The first move that failed, with the system's error number (0 when the
    // entry refused before moving, Reason then says why).
    QString FailedSource;
    QString FailedTarget;
    int Error = 0;
    QString Reason;
    // The write-ahead journal of the batch, when it keeps one: the folders
    // created are recorded there, and moving back removes only those.
    TBatchRecord* Batch = nullptr;
    // Folders the run held open and found moved away by another program:
    // the path each had, and the path it has now (empty when that cannot
    // be told). What was renamed in one went along with it.
    QHash<QString, QString> MovedFolders;

    bool Failed() const { return !FailedSource.isEmpty(); }
    // Records a failed move and its reason, unless one is recorded already:
    // the first failure is the one the run stopped at.
    void RecordFailure(const QString& source, const QString& target, int error,
                       const QString& reason);
    // Flushes every folder with fsync; on a failure returns false and names
    // the folder and the reason in *error.
    bool SyncFolders(QString* error = nullptr) const;
};

// The moves (current full path, new full path) of the given lines, with
// their new full paths as NewFullPathsOf gave them.
QList<QPair<QString, QString>> MovesOf(const TKvlFileList& list, const QList<int>& lines,
                                       const QStringList& targets);

// Writes the moves of the given lines (MovesOf the lines) to the journal's
// batch record before they are made. With takeItems, each
// entry's Planned item is first taken from its last reading (the reading of
// a moment ago); otherwise the Planned items stand (a rollback's, read when
// it proposed the rows), and an unknown one is taken from the last reading.
// True without a record; false with the reason in *error when it cannot be
// written (nothing may then be moved). The temporary names of a chained
// plan go with the moves.
bool PlanMoves(TRenameJournal& journal, TKvlFileList& list, const QList<int>& lines,
               const QList<QPair<QString, QString>>& moves, bool takeItems,
               QString* error = nullptr, const TChainPlan* plan = nullptr);

// A plain file renamed within its folder (target its new full path): the
// new name, else nothing.
std::optional<QStringView> NewNameInFolder(const TKvlFile* entry, const QString& target);

// The folder itself when it exists, else its nearest existing ancestor; when
// no separator is left, the last candidate even though it does not exist.
QString FindExistingFolder(const QString& folder);

// Removes the folder and its ancestors below root, deepest first, as far as
// they are empty; root itself never, nor anything outside it, nor a folder
// that holds anything. Failures are ignored.
void RemoveEmptyFolders(const QString& folder, const QString& root,
                        TRenameJournal* journal = nullptr);

// Moves one file or folder without replacing anything; creates the missing
// folders above the target first and removes those again when the move
// fails; after a move out of a folder below root, removes the folders left
// empty. On failure records the move and the reason in the journal.
bool MoveWithFolders(const QString& source, const QString& target, const QString& root,
                     TRenameJournal* journal = nullptr);

// Refreshes the entry; when it is Changing, moves it from its current to its
// new full path and marks it Renamed (the entry still names the old place).
// When the entry's Planned item is known and the refresh reads another one,
// nothing is moved and the move fails; when it is unknown, the item read
// becomes the Planned one. May run on a worker thread while nothing else
// touches the list.
bool RenameForward(TKvlFile* entry, TRenameJournal* journal = nullptr);
// Refreshes the entry and tells whether it may be moved: it is Changing, and
// its Planned item (taken from the refresh when unknown) is the item read.
// Otherwise records why not in the journal.
bool ReadyToMove(TKvlFile* entry, TRenameJournal* journal);
// Moves the entry's item from one path to another as MoveWithFolders does
// (below the entry's RootPath; back: a move back, which removes only the
// folders its batch created), only while from holds the Planned item.
bool MovePlannedItem(const TKvlFile* entry, const QString& from, const QString& to,
                     TRenameJournal* journal, bool back);
// Refreshes the entry; when it is Renamed and its new full path holds the
// Planned item, moves it back and makes it Changing again. Another item at
// the new path is left untouched and the move fails. Of the folders the move
// leaves empty only those the journal's batch created are removed.
bool RenameBack(TKvlFile* entry, TRenameJournal* journal = nullptr);
// What the acceptance read of each accepted entry's new path, in line order,
// for a refresh that follows at once (it installs the reading instead of
// making it again).
using TReadRecords = std::vector<std::pair<const TKvlFile*, TSearchRec>>;

// When the new full path exists (as a folder for a folder, as a file for a
// file), rebinds the entry to it and makes it None; the reading of the new
// path goes into *read.
bool AcceptRename(TKvlFile* entry, TReadRecords* read = nullptr);

// What is known of the entries when a batch of renames starts.
enum class TBatchStart {
    // Nothing: each entry is refreshed and checked before its move.
    AsLeft,
    // Every entry was refreshed and checked a moment ago (RefreshAll or
    // RefreshBeforeMoves) and
    // nothing has moved since. While the batch moves only files within
    // existing folders, the moves themselves stand for those refreshes; an
    // entry whose move fails is refreshed and checked and tried as usual.
    // Outcomes, statuses and reasons are those of the refresh before each
    // move.
    JustRefreshed,
};

// The batches work in line order and stop at the first failure; the entries
// after it keep their status. With a chained plan (chains resolved), the
// forward batch makes the plan's moves in its order instead. RenameAllForward counts the entries it
// has moved in *moved as it goes, for another thread to follow (the first so many in line order
// are moved). lines and targets, when given, are the Changing lines in line order and their new
// full paths as NewFullPathsOf gave them a moment ago, so that those are not built again. A batch
// started JustRefreshed whose moves may go together (MovesGoTogether) makes them so; the entries
// after a failure may then have been moved as well (they are Renamed, and go back with the rest).
bool RenameAllForward(TKvlFileList& list, TRenameJournal* journal = nullptr,
                      TBatchStart start = TBatchStart::AsLeft, std::atomic<int>* moved = nullptr,
                      const QList<int>* lines = nullptr, const QStringList* targets = nullptr,
                      const TChainPlan* plan = nullptr);
// The moves of a forward batch started JustRefreshed, one entry at a time,
// for a caller that runs the loop itself (and may pause between entries):
// while the refresh of a moment ago stands, a Changing entry is moved at
// once as RenameAllForward moves it; any other entry, and every entry after
// Invalidate, takes RenameForward's way. Finish ends the batch; false, with
// the failure in the journal, when a folder it held open was moved meanwhile.
class TStandingForward {
public:
    explicit TStandingForward(TRenameJournal* journal);
    ~TStandingForward();
    TStandingForward(const TStandingForward&) = delete;
    TStandingForward& operator=(const TStandingForward&) = delete;

    // Moves the entry to target (its new full path); next: the entry the
    // batch moves after it, if any.
    bool Move(TKvlFile* entry, const QString& target, const TKvlFile* next);
    // The refresh before the batch no longer stands for what follows.
    void Invalidate() { m_stale = true; }
    bool Finish();

private:
    struct TOpenFolder;
    TRenameJournal* m_journal;
    std::unique_ptr<TOpenFolder> m_folder;
    bool m_stale = false;
};
// With a batch journal, the moves back are written to it first (a failure
// to write them does not keep the items from going back). Moves back that
// wait for one another (chains resolved) and items left at a temporary name
// go back in the order PlanBack gives.
bool RenameAllBack(TKvlFileList& list, TRenameJournal* journal = nullptr);
// The Renamed lines in line order, their new full paths, and StatItems of
// those paths made after the moves with nothing renamed since (the caller
// may make them alongside other work; their names may be left empty).
struct TRenamedReadings {
    QList<int> Lines;
    QStringList Targets;
    std::vector<std::optional<TSearchRec>> Readings;
};
// Accepts the Renamed entries in line order, up to the first whose new path
// does not hold its item. known, when given and still naming the Renamed
// lines, spares reading their new paths again.
bool AcceptRenamed(TKvlFileList& list, TReadRecords* read = nullptr,
                   TRenamedReadings* known = nullptr);

} // namespace kvl
