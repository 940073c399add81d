#pragma once

#include "cli_command.h"

namespace kvl::cli {

// kavolin-cli replace: takes the paths in, computes the replace preview over
// the whole text, prints one line per row that would change (1-based line
// number, TAB, old text, TAB, new text) and pushes the changed lines into the
// list; then prints the statuses, or with --commit renames as "rename" does.
int RunReplace(const QStringList& args, TCliIo& io);

} // namespace kvl::cli
