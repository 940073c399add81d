#pragma once

#include "core/platform/file_sys.h"

#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace kvl {

// A path and a reading of its item (Attr 0: nothing was found there; the
// Name is the name part of the path either way).
struct TPathReading {
    QString Path;
    TSearchRec Rec;
};

// StatItem of many paths at once, in their order. The paths are grouped by
// folder; a folder holding many of them is opened once and its items are
// read relative to it, which spares the system walking the folder's path for
// each item. Many readings are made in parallel.
std::vector<std::optional<TSearchRec>> StatItems(const QStringList& paths);
// StatItems of count items given by their folders and names (folderOf(k)
// and nameOf(k), the k-th; a folder without its trailing separator), with
// no path made for each: one folder after another, most of them alike,
// is opened once for the names read in it. The readings are left without
// names, for a caller that has them.
std::vector<std::optional<TSearchRec>>
StatItemsIn(int count, const std::function<const QString&(int)>& folderOf,
            const std::function<const QString&(int)>& nameOf);
// StatItems as readings with their paths.
std::vector<TPathReading> ReadPaths(const QStringList& paths);

// StatItem of one path after another, most of them in one folder: the folder
// of the last path read stays open, and a path in it is read relative to
// it, which spares the system walking the folder's path for each reading.
class TItemReader {
public:
    TItemReader() = default;
    TItemReader(const TItemReader&) = delete;
    TItemReader& operator=(const TItemReader&) = delete;
    ~TItemReader();

    // named off: the reading's Name is left empty, for a caller that has
    // the name already.
    std::optional<TSearchRec> Read(const QString& path, bool named = true);
    // Read of the item name in folder (without its trailing separator), the
    // reading left without a name.
    std::optional<TSearchRec> ReadIn(const QString& folder, const QString& name);

private:
    QString m_folder;
    int m_fd = -1;
};

// What stands at a path: nothing, a folder, or another item (a file, a link
// and so on; links are not followed).
enum class TItemKind : char { Missing, File, Folder };

TItemKind KindOf(const std::optional<TSearchRec>& reading);

// Which item stands at a path, by its device and inode numbers (0 when not
// known).
struct TItemNumbers {
    quint64 Device = 0;
    quint64 Inode = 0;
};

class TFolderNames;

// Listings of folders made ahead on another thread, for ItemKinds to answer
// from where it would list those folders itself: a caller that has just
// taken in the items of folders, and will soon ask about names in them,
// lists them while it does other work. A listing answers only for the
// folder it was made of (the same device and inode).
class TFolderListings {
public:
    // Starts listing those folders of the items' paths that ItemKinds might
    // list (those holding many of the items).
    explicit TFolderListings(const std::vector<TPathReading>& items);
    ~TFolderListings();
    TFolderListings(const TFolderListings&) = delete;
    TFolderListings& operator=(const TFolderListings&) = delete;

    // The listing of the folder, once made; null when none was made of it
    // or it could not be read.
    std::shared_ptr<const TFolderNames> Of(const QString& folder) const;

private:
    struct TState;
    std::unique_ptr<TState> m_state;
};

// The kind of each path, as KindOf(StatItem) would say. A folder asked about
// many times, on a file system that always tells letter case apart, is
// listed once (or its listing taken from ahead), and the listing answers for
// its names by the entry types it gives: a name it lacks is missing. The
// system is asked about the rest. With numbers, the item numbers of each
// path found go there as well.
std::vector<TItemKind> ItemKinds(const QStringList& paths,
                                 std::vector<TItemNumbers>* numbers = nullptr,
                                 const TFolderListings* ahead = nullptr);

} // namespace kvl
