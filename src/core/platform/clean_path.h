#pragma once

#include <QString>

namespace kvl {

// A path given on a command line, as the program takes it in: made absolute
// from workingFolder (an absolute folder) and cleaned lexically, "." and
// empty components dropped (so "dir/" is "dir" and "./a" is "a"), and "x/.."
// dropped only when x is no symbolic link (through a link ".." leads to the
// target's parent, so it stays). Symbolic links are not resolved. An empty
// path stays empty: it names nothing, not the working folder.
QString AbsoluteCleanPath(const QString& path, const QString& workingFolder);

} // namespace kvl
