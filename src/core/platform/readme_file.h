#pragma once

#include <QString>

namespace kvl {

// The README that the About page links to, found from the executable's
// folder: share/doc/kavolin/README.md beside the bin folder of an installed
// program, else README.md beside the executable (in a build tree a link to
// the source tree's copy, which is named by the link's target). When neither
// exists, the installed place, so that the message names where it belongs.
QString ReadmeFile(const QString& exeFolder);

} // namespace kvl
