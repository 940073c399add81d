#include "core/platform/move_file.h"

#include "core/platform/file_sys.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kvl {

namespace {

// Where renameat2 does not know RENAME_NOREPLACE: a file is linked to the
// target (which fails on an existing target) and then unlinked; a folder, or
// a file where hard links are refused, is renamed after making sure the
// target is absent.
int MoveWithoutFlag(const QByteArray& source, const QByteArray& target) {
    struct stat st;
    if (lstat(source.constData(), &st) != 0)
        return errno;
    if (!S_ISDIR(st.st_mode)) {
        if (linkat(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), 0) == 0) {
            if (unlink(source.constData()) == 0)
                return 0;
            const int err = errno;
            unlink(target.constData());
            return err;
        }
        const int err = errno;
        if (err != EPERM && err != EOPNOTSUPP && err != EMLINK && err != ENOSYS)
            return err;
    }
    if (lstat(target.constData(), &st) == 0)
        return EEXIST;
    if (errno != ENOENT)
        return errno;
    return rename(source.constData(), target.constData()) == 0 ? 0 : errno;
}

int MoveBytes(const QByteArray& source, const QByteArray& target) {
    if (renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) ==
        0)
        return 0;
    const int err = errno;
    if (err == EINVAL || err == ENOSYS)
        return MoveWithoutFlag(source, target);
    return err;
}

// A name in the folder of path that no item holds yet (taken by the move
// itself: the move fails on a name that appeared meanwhile, and the next one
// is tried).
QString TemporaryName(const QString& path, int attempt) {
    static std::atomic<unsigned> counter{0};
    const qsizetype slash = path.lastIndexOf(u'/');
    return path.left(slash + 1) +
           QStringLiteral(".kvl-%1-%2-%3.tmp").arg(getpid()).arg(counter.fetch_add(1)).arg(attempt);
}

// a.txt to A.txt where both names reach the same entry: through a temporary
// name, since the file system would see the target as taken.
int MoveCaseOnly(const QString& source, const QString& target) {
    const QByteArray from = EncodePath(source);
    QByteArray temp;
    int err = EEXIST;
    for (int attempt = 0; attempt < 100 && err == EEXIST; ++attempt) {
        temp = EncodePath(TemporaryName(source, attempt));
        err = MoveBytes(from, temp);
    }
    if (err != 0)
        return err;
    err = MoveBytes(temp, EncodePath(target));
    if (err != 0)
        MoveBytes(temp, from);
    return err;
}

bool DiffersInCaseOnly(const QString& a, const QString& b) {
    return a != b && a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace

int MoveNoReplace(const QString& source, const QString& target) {
    if (source.isEmpty() || target.isEmpty())
        return ENOENT;
    const int err = MoveBytes(EncodePath(source), EncodePath(target));
    if (err == EEXIST && DiffersInCaseOnly(source, target) && SameEntryByCase(source, target))
        return MoveCaseOnly(source, target);
    return err;
}

int SyncPath(const QString& path) {
    const int fd = open(EncodePath(path).constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return errno;
    const int err = fsync(fd) == 0 ? 0 : errno;
    close(fd);
    // Folders on some file systems cannot be flushed; their entries are then
    // as durable as the file system makes them.
    return err == EINVAL || err == EROFS ? 0 : err;
}

} // namespace kvl
