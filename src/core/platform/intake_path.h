#pragma once

#include "core/platform/path_rules.h"

#include <QString>

namespace kvl {

// A path given from outside (an argument, a drop, a handed-over command line)
// as the program holds it: made absolute from the base folder and cleaned by
// its text alone: "/" repeated or at the end, and "." components, are
// dropped; "x/.." is dropped when x is not a symbolic link (through a link
// ".." leads elsewhere). Links are not resolved. An empty path stays empty,
// and so does a relative path without a base: it names no item, and taken
// from "/" it would name another. Windows-style paths are returned as they
// are.
QString MakeIntakePath(const QString& path, const QString& base, PathStyle style);

// The process's working folder, from which relative paths are taken; empty
// when it has no name to take them from: it was removed, its path is longer
// than the system allows, or the path cannot be shown (as
// IsRepresentableName).
QString WorkingFolder();

} // namespace kvl
