#pragma once

#include "core/platform/path_rules.h"

#include <QString>

namespace kvl {

// A path given from outside (an argument, a drop, a handed-over command line)
// as the program holds it: made absolute from the base folder and cleaned by
// its text alone: "/" repeated or at the end, and "." components, are
// dropped; "x/.." is dropped when x is not a symbolic link (through a link
// ".." leads elsewhere). Links are not resolved. An empty path stays empty.
// Windows-style paths are returned as they are.
QString MakeIntakePath(const QString& path, const QString& base, PathStyle style);

} // namespace kvl
