#pragma once

#include "core/platform/path_rules.h"

#include <QString>
#include <QStringList>

namespace kvl {

class TKvlFile;
class TKvlFileList;

// How an intake takes in a folder given alone.
struct TIntakeOptions {
    // The folder stands for its entries; off, it is taken as itself.
    bool ExpandSingleFolder = true;
    // Entries whose names start with a dot are taken with the others.
    bool LoadHidden = true;
};

// The paths of a command line or a drop, made absolute from the working
// folder and cleaned (MakeIntakePath), filtered: empty lines are passed over,
// only lines naming an existing file or folder stay (joined with CR LF); a
// folder given as the only path is replaced by the folder's entries, as the
// options say. Entries whose
// names cannot be shown on a line are left out and counted in *skipped. A
// folder that cannot be listed is named in *unreadable.
QString ExpandDropPaths(const QString& text, int* skipped = nullptr,
                        PathStyle style = NativeStyle(), QStringList* unreadable = nullptr,
                        const TIntakeOptions& options = {});

// The message for names left out of an intake.
QString MsgSkippedNames(int count);
// The message for a folder whose contents cannot be listed.
QString MsgUnreadableFolder(const QString& folder);

// The lines of an intake, sorted in ascending case-insensitive locale order
// (natural: digit runs by their value).
QStringList SortIntakeLines(const QString& text, bool natural = false);

// Adds the lines inside one update; each new entry shows its full path when
// fullPath is set, else its name alone. Returns the new entries.
QList<TKvlFile*> AddIntakeLines(TKvlFileList& list, const QStringList& lines, bool fullPath);

} // namespace kvl
