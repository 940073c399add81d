#pragma once

#include "list_options.h"

namespace kvl::cli {

// Commits a list whose new names are pushed, as "kavolin-cli rename" does:
// refuses with the status lines when an entry has a problem status, renames
// and logs every change, prints each renamed entry (Renamed, old and new full
// path) and the log file, or reports the failed rename after moving back.
// justRefreshed: the names were pushed for the moves a moment ago (PushNames
// with refreshedForMoves), and the commit starts from those readings.
int CommitList(TKvlFileList& list, TCliIo& io, bool justRefreshed = false);

} // namespace kvl::cli
