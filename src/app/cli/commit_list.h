#pragma once

#include "list_options.h"

#include "core/logs/commit_transaction.h"

namespace kvl::cli {

// Commits a list whose new names are pushed, as "kavolin-cli rename" does:
// refuses with the status lines when an entry has a problem status, renames
// and logs every change, prints each renamed entry (Renamed, old and new full
// path) and the log file, or reports the failed rename after moving back.
// justRefreshed: the names were pushed for the moves a moment ago (PushNames
// with refreshedForMoves), and the commit starts from those readings. The
// result stays in *result, for a caller that ends the process without
// freeing it.
int CommitList(TKvlFileList& list, TCliIo& io, TCommitResult& result, bool justRefreshed = false);

} // namespace kvl::cli
