#pragma once

#include "core/platform/file_sys.h"

#include <QStringList>
#include <optional>
#include <vector>

namespace kvl {

// StatItem of many paths at once, in their order. The paths are grouped by
// folder; a folder holding many of them is opened once and its items are
// read relative to it, which spares the system walking the folder's path for
// each item. Many readings are made in parallel.
std::vector<std::optional<TSearchRec>> StatItems(const QStringList& paths);

// StatItems for paths most of which are expected not to exist (the new paths
// of a check). A folder asked about many times, on a file system that always
// tells letter case apart, is listed once: a name the listing lacks is
// answered as missing without asking the system for it.
std::vector<std::optional<TSearchRec>> StatItemsMostlyMissing(const QStringList& paths);

} // namespace kvl
