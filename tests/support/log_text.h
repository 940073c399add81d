#pragma once

#include <QString>

namespace kvl::test {

// The lines of the log file that record moves (those with a TAB), each with
// its CR LF; empty when the file cannot be read.
QString LoggedMoves(const QString& file);

} // namespace kvl::test
