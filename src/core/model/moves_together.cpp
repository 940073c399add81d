#include "core/model/moves_together.h"

#include "core/model/file_entry.h"
#include "core/model/folder_handle.h"
#include "core/model/rename_operation.h"
#include "core/platform/file_sys.h"
#include "core/platform/item_identity.h"
#include "core/platform/parallel.h"

#include <QHash>
#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace kvl {

namespace {

// The moves of each folder, in plan order, the folders in the order of their
// first move.
std::vector<std::vector<int>> MovesByFolder(const std::vector<TKvlFile*>& entries) {
    std::vector<std::vector<int>> folders;
    QHash<QStringView, int> folderOf;
    folderOf.reserve(qsizetype(entries.size()) / 8 + 1);
    for (int k = 0; k < int(entries.size()); ++k) {
        const QStringView folder = entries[size_t(k)]->Path;
        auto at = folderOf.constFind(folder);
        if (at == folderOf.cend()) {
            at = folderOf.insert(folder, int(folders.size()));
            folders.emplace_back();
        }
        folders[size_t(*at)].push_back(k);
    }
    return folders;
}

} // namespace

bool MovesGoTogether(const std::vector<TKvlFile*>& entries, const QStringList& targets) {
    if (entries.size() < 2 || !FolderOnNetworkFileSystem(targets[0]))
        return false;
    for (size_t k = 0; k < entries.size(); ++k) {
        const TKvlFile* e = entries[k];
        if (!e->StatusValid || e->Status != stChanging ||
            !NewNameInFolder(e, targets[qsizetype(k)]))
            return false;
    }
    const std::vector<std::vector<int>> folders = MovesByFolder(entries);
    if (folders.size() < 2)
        return false;
    // One reading per folder, each a round trip: made side by side.
    std::atomic<bool> local{false};
    RunWaiting(int(folders.size()), [&](int begin, int end) {
        for (int f = begin; f < end && !local.load(std::memory_order_relaxed); ++f) {
            if (!FolderOnNetworkFileSystem(targets[folders[size_t(f)].front()]))
                local.store(true, std::memory_order_relaxed);
        }
    });
    return !local.load();
}

bool MoveTogether(const std::vector<TKvlFile*>& entries, const QStringList& targets,
                  TRenameJournal* journal, const std::function<bool()>& mayStart,
                  const std::function<void(int k)>& made, int* lead) {
    const int n = int(entries.size());
    // As a move one at a time does, the item read becomes the planned one
    // when none was planned (a batch without a record), so that it can be
    // moved back.
    TIdentityReader identities;
    for (TKvlFile* e : entries) {
        if (!e->Planned->Known())
            e->Planned = identities.Of(e->GetFullPath(), e->SearchRec);
    }
    const std::vector<std::vector<int>> folders = MovesByFolder(entries);
    const int count = int(folders.size());
    // Whether each move was made, set under the lock by its folder's thread.
    std::vector<char> done(size_t(n), 0);
    std::mutex mutex;
    std::condition_variable changed;
    int ended = 0; // folders whose thread is through with them
    std::atomic<bool> halt{false};
    std::atomic<int> nextFolder{0};
    // Learnt in one folder, it holds in the others of the file system (the
    // folders' handles tell when the file system changes).
    std::atomic<bool> noReplaceRefused{false};
    // What each folder's handle found when released; and whether anything
    // was moved in it.
    std::vector<TRenameJournal> released(static_cast<size_t>(count));
    std::vector<char> touched(static_cast<size_t>(count), 0);

    auto runFolder = [&](int f) {
        const std::vector<int>& moves = folders[size_t(f)];
        const QString& folder = entries[size_t(moves.front())]->Path;
        TFolderHandle handle;
        int fd = -1;
        for (int k : moves) {
            if (halt.load(std::memory_order_relaxed) || !mayStart())
                break;
            if (fd < 0) {
                if (!handle.Open(folder))
                    break;
                fd = handle.Fd(folder);
                handle.Moves().NoReplaceRefused = noReplaceRefused.load(std::memory_order_relaxed);
            }
            TKvlFile* e = entries[size_t(k)];
            const QStringView name = *NewNameInFolder(e, targets[k]);
            const int err = MoveInFolder(fd, TPathBytes(e->SearchRec.Name).Data(),
                                         TPathBytes(name).Data(), handle.Moves());
            if (handle.Moves().NoReplaceRefused)
                noReplaceRefused.store(true, std::memory_order_relaxed);
            if (err != 0)
                break;
            e->Status = stRenamed;
            touched[size_t(f)] = 1;
            {
                std::lock_guard lock(mutex);
                done[size_t(k)] = 1;
            }
            changed.notify_one();
        }
        // A move that failed or was not started stops every folder's run.
        const bool whole = fd >= 0 && done[size_t(moves.back())];
        if (!handle.Release(&released[size_t(f)]) || !whole)
            halt.store(true, std::memory_order_relaxed);
        {
            std::lock_guard lock(mutex);
            ++ended;
        }
        changed.notify_one();
    };
    auto work = [&] {
        for (int f = nextFolder.fetch_add(1); f < count; f = nextFolder.fetch_add(1))
            runFolder(f);
    };
    std::vector<std::thread> threads;
    const int threadCount = std::min(kWaitingThreads, count);
    threads.reserve(size_t(threadCount));
    for (int t = 0; t < threadCount; ++t)
        threads.emplace_back(work);

    int reached = 0;
    {
        std::unique_lock lock(mutex);
        for (;;) {
            while (reached < n && done[size_t(reached)]) {
                lock.unlock();
                made(reached);
                lock.lock();
                ++reached;
            }
            if (ended == count && (reached == n || !done[size_t(reached)]))
                break;
            changed.wait(lock,
                         [&] { return ended == count || (reached < n && done[size_t(reached)]); });
        }
    }
    for (std::thread& t : threads)
        t.join();
    *lead = reached;

    bool folderMoved = false;
    for (int f = 0; f < count; ++f) {
        const QString& folder = entries[size_t(folders[size_t(f)].front())]->Path;
        if (touched[size_t(f)] && journal)
            journal->Folders.insert(folder.isEmpty() ? QStringLiteral("/") : folder);
        const TRenameJournal& r = released[size_t(f)];
        if (r.Failed()) {
            folderMoved = true;
            if (journal) {
                journal->MovedFolders.insert(r.MovedFolders);
                journal->RecordFailure(r.FailedSource, r.FailedTarget, r.Error, r.Reason);
            }
        }
    }
    return !folderMoved;
}

} // namespace kvl
