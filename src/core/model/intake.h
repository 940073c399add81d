#pragma once

#include "core/platform/item_reader.h"
#include "core/platform/path_rules.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace kvl {

class TKvlFile;
class TKvlFileList;

// How an intake takes in a folder given alone.
struct TIntakeOptions {
    // The folder stands for its entries; off, it is taken as itself.
    bool ExpandSingleFolder = true;
    // Entries whose names start with a dot are taken with the others.
    bool LoadHidden = true;
    // Relative paths are taken from the working folder (this process's own
    // command line); off, they name no item (paths from another process,
    // whose working folder is not this one's).
    bool FromWorkingFolder = true;
    // The entries of a folder whose names decode cleanly in this encoding
    // are taken in by their bytes (see ListFolder).
    TLegacyEncoding Legacy = TLegacyEncoding::None;
};

// What an intake takes in: each path with the reading of its item made when
// it was found (the listing's for the entries of a folder), which the new
// entry takes as its refresh.
using TIntakeItems = std::vector<TPathReading>;

// The entries of a folder as items, in listing order, as the options say
// (hidden entries, a legacy encoding). Entries whose names cannot be shown
// are counted in *skipped; a folder that cannot be listed is named in
// *unreadable.
TIntakeItems FolderItems(const QString& folder, PathStyle style, int* skipped,
                         QStringList* unreadable, const TIntakeOptions& options);

// The paths of a command line or a drop, made absolute from the working
// folder and cleaned (MakeIntakePath), filtered: empty lines are passed over,
// only paths naming an existing file or folder stay; a folder given as the
// only path is replaced by the folder's entries, as the options say. Paths
// given one by one are read grouped by folder, relative to it. Entries whose
// names cannot be shown on a line are left out and counted in *skipped. A
// folder that cannot be listed is named in *unreadable. Relative paths with
// no working folder to take them from (see WorkingFolder and the options)
// are left out and named in *unplaced.
TIntakeItems ExpandIntake(const QStringList& paths, int* skipped = nullptr,
                          PathStyle style = NativeStyle(), QStringList* unreadable = nullptr,
                          const TIntakeOptions& options = {}, QStringList* unplaced = nullptr);
// ExpandIntake of the lines of a text; the paths kept, joined with CR LF.
QString ExpandDropPaths(const QString& text, int* skipped = nullptr,
                        PathStyle style = NativeStyle(), QStringList* unreadable = nullptr,
                        const TIntakeOptions& options = {});

// The message for names left out of an intake.
QString MsgSkippedNames(int count);
// The message for a folder whose contents cannot be listed.
QString MsgUnreadableFolder(const QString& folder);
// The message for relative paths left out for want of a working folder: the
// first is named, and the count given when there are more.
QString MsgUnplacedPaths(const QStringList& paths);

// Sorts the items by their paths in ascending case-insensitive locale order
// (natural: digit runs by their value); equal paths keep their order.
void SortIntake(TIntakeItems& items, bool natural = false);
// The lines of an intake (empty ones dropped), sorted as SortIntake sorts.
QStringList SortIntakeLines(const QString& text, bool natural = false);

// Adds the items inside one update; each new entry shows its full path when
// fullPath is set, else its name alone. Returns the new entries. The items
// are let go once the entries are made, before the entries are checked. With
// check off the entries are left for the refresh before the moves to check
// (InsertRead).
QList<TKvlFile*> AddIntake(TKvlFileList& list, TIntakeItems items, bool fullPath,
                           bool check = true);
// AddIntake of paths, read now.
QList<TKvlFile*> AddIntakeLines(TKvlFileList& list, const QStringList& lines, bool fullPath);

} // namespace kvl
