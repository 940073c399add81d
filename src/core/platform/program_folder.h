#pragma once

#include <QString>

namespace kvl {

// The folder of the ini file, "Separator.txt", the log folder and the editor's
// temporary file, in this order of choice:
//   1. the folder named by the environment variable KAVOLIN_HOME;
//   2. the executable's folder when it holds a file named "portable" and is
//      writable (a portable install; the build tree holds the marker too);
//   3. $XDG_CONFIG_HOME/kavolin (by default ~/.config/kavolin).
// The chosen folder is created when it does not exist yet. Absolute, without
// a trailing separator.
QString ProgramFolder();

// The program folder when it is a portable install's (rule 2 above), else
// empty.
QString PortableFolder();

// The folder of the running executable; without an application object (a
// test program) the kernel's link to the running executable names it.
QString ExecutableFolder();

// The name of the marker file of a portable install.
extern const char* const kPortableMarker;

// Whether the program folder is the user's configuration folder (no
// KAVOLIN_HOME, no portable install), as for an installed program, whose
// logs and journals are state and whose work file is a runtime file.
bool IsInstalledProgramFolder();

// The ini file that kavolin and kavolin-cli share: "kavolin.ini" in the
// program folder.
QString IniFilePath();

// The file through which the text goes to an external editor and back:
// "kvl_work.txt" in the program folder; for an installed program in
// $XDG_RUNTIME_DIR, else in $XDG_CACHE_HOME/kavolin.
QString WorkFilePath();

} // namespace kvl
