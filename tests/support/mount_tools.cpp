/*
 * Finds and runs command-line tools for the mount helpers, and tells whether a folder is a mount
 * point. RunSystemTool resolves bare names through FindSystemTool and uses one output string for
 * both the result and the failure text.
 */
#include "mount_tools.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <sys/stat.h>

namespace kvl::test {

// Given a folder list, findExecutable searches these folders in order and does not consult PATH.
QString FindSystemTool(const QString& name) {
    return QStandardPaths::findExecutable(name,
                                          {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin"),
                                           QStringLiteral("/usr/bin"), QStringLiteral("/bin")});
}

// False for "/", whose parent is itself, and when either stat fails.
bool IsMountPoint(const QString& path) {
    struct stat a, b;
    return stat(QFile::encodeName(path).constData(), &a) == 0 &&
           stat(QFile::encodeName(path + QStringLiteral("/..")).constData(), &b) == 0 &&
           a.st_dev != b.st_dev;
}

bool RunSystemTool(const QString& program, const QStringList& args, QString& output) {
    const QString path = program.contains(u'/') ? program : FindSystemTool(program);
    if (path.isEmpty()) {
        output = program + QStringLiteral(" is not installed");
        return false;
    }
    QProcess p;
    p.start(path, args);
    if (!p.waitForFinished(20000)) {
        p.kill();
        output = program + QStringLiteral(": timeout");
        return false;
    }
    output = QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed();
    if (p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0)
        return true;
    const QString err = QString::fromLocal8Bit(p.readAllStandardError()).trimmed();
    // Standard output is added only when standard error is empty.
    output = program + QStringLiteral(" failed: ") + err + (err.isEmpty() ? output : QString());
    return false;
}

} // namespace kvl::test
