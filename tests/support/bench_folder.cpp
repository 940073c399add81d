/*
 * Fills a temporary folder with empty files on the first request for a size and name format, then
 * answers the same request from a static map.
 */
#include "bench_folder.h"

#include <QDir>
#include <QTemporaryDir>
#include <fcntl.h>
#include <map>
#include <memory>
#include <unistd.h>

namespace kvl::test {

namespace {

struct TOwnedFolder {
    // Deletes the folder when destroyed, so it is stored beside the paths that depend on it.
    std::unique_ptr<QTemporaryDir> Dir;
    TBenchFolder Folder;
};

} // namespace

const TBenchFolder& BenchFolder(int n, const QString& nameFormat) {
    // Map entries do not move when others are added, so returned references stay valid.
    static std::map<std::pair<int, QString>, TOwnedFolder> folders;
    TOwnedFolder& f = folders[{n, nameFormat}];
    if (f.Dir)
        return f.Folder;
    QString base = QDir::tempPath();
    if (QDir(QStringLiteral("/dev/shm")).exists())
        base = QStringLiteral("/dev/shm");
    f.Dir = std::make_unique<QTemporaryDir>(base + QStringLiteral("/kvl-bench-XXXXXX"));
    f.Folder.Path = f.Dir->path();
    f.Folder.Files.reserve(n);
    for (int i = 0; i < n; ++i) {
        // Index 7 becomes "000007".
        const QString path = f.Folder.Path + u'/' + nameFormat.arg(i, 6, 10, QLatin1Char('0'));
        ::close(::open(path.toUtf8().constData(), O_CREAT | O_WRONLY, 0644));
        f.Folder.Files << path;
    }
    return f.Folder;
}

} // namespace kvl::test
