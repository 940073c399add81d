#include "core/platform/program_folder.h"

#include "core/platform/path_rules.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace kvl {

const char* const kPortableMarker = "portable";

QString ExecutableFolder() {
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    QFileInfo exe(QStringLiteral("/proc/self/exe"));
    // The link is resolved first; otherwise the folder would be /proc/self. An empty result makes
    // ProgramFolder skip the portable case.
    return exe.exists() ? QFileInfo(exe.canonicalFilePath()).absolutePath() : QString();
}

namespace {

QString Ensured(const QString& folder) {
    // A relative KAVOLIN_HOME is taken from the current directory; cleaning also drops a trailing
    // separator.
    QString path = QDir::cleanPath(QDir(folder).absolutePath());
    QDir().mkpath(path);
    return path;
}

// The executable's folder when it holds the marker file and is writable.
QString PortableExecutableFolder() {
    // An installed program never writes beside itself, even where it could;
    // a folder that holds the marker file is a portable install (or a build).
    const QString exeFolder = ExecutableFolder();
    if (!exeFolder.isEmpty() && QFileInfo(exeFolder).isWritable() &&
        QFileInfo::exists(IncludeTrailingSeparator(exeFolder, NativeStyle()) +
                          QString::fromLatin1(kPortableMarker)))
        return exeFolder;
    return QString();
}

// The folder of an installed program's work file, created private to the
// user: the user's runtime folder, else $XDG_CACHE_HOME/kavolin.
QString RuntimeFolder() {
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QFileInfo(runtime).isAbsolute() && QFileInfo(runtime).isDir())
        return QDir::cleanPath(runtime);
    const QString cache =
        QDir::cleanPath(QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) +
                        QStringLiteral("/kavolin"));
    QDir().mkpath(cache);
    QFile::setPermissions(cache, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return cache;
}

} // namespace

QString ProgramFolder() {
    const QString home = qEnvironmentVariable("KAVOLIN_HOME");
    if (!home.isEmpty())
        return Ensured(home);
    if (const QString portable = PortableExecutableFolder(); !portable.isEmpty())
        return Ensured(portable);
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return Ensured(IncludeTrailingSeparator(config, NativeStyle()) + QStringLiteral("kavolin"));
}

QString PortableFolder() {
    if (!qEnvironmentVariable("KAVOLIN_HOME").isEmpty())
        return QString();
    const QString portable = PortableExecutableFolder();
    return portable.isEmpty() ? QString() : Ensured(portable);
}

bool IsInstalledProgramFolder() {
    return qEnvironmentVariable("KAVOLIN_HOME").isEmpty() && PortableFolder().isEmpty();
}

QString IniFilePath() {
    return IncludeTrailingSeparator(ProgramFolder(), NativeStyle()) + QStringLiteral("kavolin.ini");
}

QString WorkFilePath() {
    const QString folder = IsInstalledProgramFolder() ? RuntimeFolder() : ProgramFolder();
    return IncludeTrailingSeparator(folder, NativeStyle()) + QStringLiteral("kvl_work.txt");
}

} // namespace kvl
