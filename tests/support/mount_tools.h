#pragma once

#include <QString>
#include <QStringList>

namespace kvl::test {

// A system program by its name, looked for in the system's folders too
// (mkfs.*, losetup and mount live in sbin, which a test's PATH may lack);
// empty when it is not installed.
QString FindSystemTool(const QString& name);

// Whether path is where a file system is mounted (its device differs from
// its parent's).
bool IsMountPoint(const QString& path);

// Runs a program (a path, or a name FindSystemTool finds) and waits for it
// (20 s at most). True when it ended with exit code 0; output is then what
// it wrote on standard output, else the reason it failed (its standard
// error and output, or that it is missing or timed out).
bool RunSystemTool(const QString& program, const QStringList& args, QString& output);

} // namespace kvl::test
