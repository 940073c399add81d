#include "core/platform/move_file.h"

#include "core/platform/file_sys.h"
#include "core/platform/folder_case.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace kvl {

namespace {

// What a reservation at path holds: the bytes of a regular file of at most
// 64 bytes, read without following a link or waiting on a FIFO; nothing for
// anything else. *device is the file's device.
std::optional<QByteArray> ReservationContent(const QByteArray& path, dev_t* device) {
    const int fd = open(path.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    struct stat st;
    char buffer[64];
    const bool whole = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) &&
                       st.st_size <= qint64(sizeof buffer) &&
                       read(fd, buffer, sizeof buffer) == st.st_size;
    close(fd);
    if (!whole)
        return std::nullopt;
    *device = st.st_dev;
    return QByteArray(buffer, qsizetype(st.st_size));
}

// Whether target still holds the reservation made there: the same token, on
// the same device.
bool ReservationHolds(const QByteArray& target, const QByteArray& token, dev_t device) {
    dev_t at = 0;
    const std::optional<QByteArray> content = ReservationContent(target, &at);
    return content && at == device && *content == token;
}

// What a reservation holds first: the program and the process that made it.
QByteArray ReservationTokenOf(qint64 pid) {
    return QByteArrayLiteral("kavolin reservation ") + QByteArray::number(pid) + '-';
}

// Puts the times of item (the file as it was before its move) back on the
// file now at path, where the move changed its modification time; only on
// the file of that size, never on another one standing there meanwhile.
void RestoreTimes(const QByteArray& path, const struct stat& item) {
    struct stat now;
    if (lstat(path.constData(), &now) != 0 || !S_ISREG(now.st_mode) ||
        now.st_size != item.st_size ||
        (now.st_mtim.tv_sec == item.st_mtim.tv_sec && now.st_mtim.tv_nsec == item.st_mtim.tv_nsec))
        return;
    const struct timespec times[2] = {item.st_atim, item.st_mtim};
    utimensat(AT_FDCWD, path.constData(), times, AT_SYMLINK_NOFOLLOW);
}

// A file moved onto a name reserved for it: the name is taken first with an
// exclusive create (so no other program can create it meanwhile), holding a
// token of this move; just before the rename over it the reservation is
// read again, and the rename is made only while it still holds the token.
// Between that check and the rename another program could still replace
// the reservation; nothing closes that window on such file systems. Such a
// file system (FAT through FUSE) gives the file the time of the rename over
// the reservation as its modification time: the file's own times (those of
// the source, given) are put back, since a rename never changes a file's
// dates and the file is known there by its size and modification time.
int MoveOntoReservation(const QByteArray& source, const QByteArray& target,
                        const struct stat& item) {
    static std::atomic<unsigned> counter{0};
    const int fd =
        open(target.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return errno;
    const QByteArray token = ReservationTokenOf(getpid()) +
                             QByteArray::number(counter.fetch_add(1)) + '-' +
                             QByteArray::number(qint64(time(nullptr)));
    struct stat st;
    const bool written =
        write(fd, token.constData(), size_t(token.size())) == token.size() && fstat(fd, &st) == 0;
    close(fd);
    if (!written || !ReservationHolds(target, token, st.st_dev)) {
        // Not ours any more: whatever stands there now stays.
        if (written)
            return EEXIST;
        unlink(target.constData());
        return EIO;
    }
    if (rename(source.constData(), target.constData()) == 0) {
        RestoreTimes(target, item);
        return 0;
    }
    const int err = errno;
    if (ReservationHolds(target, token, st.st_dev))
        unlink(target.constData());
    return err;
}

// Whether a failed link says that the file system makes no hard links.
bool LinksRefused(int err) {
    return err == EPERM || err == EOPNOTSUPP || err == EMLINK || err == ENOSYS;
}

// A file moved by a hard link at the new name (which fails on an existing
// one) and the removal of the old name; where the old name cannot be
// removed, the link goes again. *linked tells whether the link was made.
int LinkThenUnlink(int fd, const char* source, const char* target, bool* linked) {
    if (linkat(fd, source, fd, target, 0) != 0)
        return errno;
    *linked = true;
    if (unlinkat(fd, source, 0) == 0)
        return 0;
    const int err = errno;
    unlinkat(fd, target, 0);
    return err;
}

// Where renameat2 does not know RENAME_NOREPLACE: a file is linked to the
// target (which fails on an existing target) and then unlinked; where hard
// links are refused, it is moved onto a reservation of the target's name. A
// folder (which such file systems do not rename over, not even over an
// empty folder) is renamed after making sure the target is absent.
int MoveWithoutFlag(const QByteArray& source, const QByteArray& target) {
    struct stat st;
    if (lstat(source.constData(), &st) != 0)
        return errno;
    if (!S_ISDIR(st.st_mode)) {
        bool linked = false;
        const int err = LinkThenUnlink(AT_FDCWD, source.constData(), target.constData(), &linked);
        if (linked || !LinksRefused(err))
            return err;
        return MoveOntoReservation(source, target, st);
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

// a.txt to A.txt (or a decomposed name to its composed form) where both names
// reach the same entry: through a temporary name, since the file system
// would see the target as taken.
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

} // namespace

QString FreeTemporaryName(const QString& path) {
    for (int attempt = 0;; ++attempt) {
        const QString name = TemporaryName(path, attempt);
        if (!FileOrDirExists(name) || attempt >= 1000)
            return name;
    }
}

namespace {

std::atomic<quint64> movesMade{0};

} // namespace

quint64 MovesMade() {
    return movesMade.load(std::memory_order_relaxed);
}

void CountMove() {
    movesMade.fetch_add(1, std::memory_order_relaxed);
}

int MoveNoReplace(const QString& source, const QString& target) {
    if (source.isEmpty() || target.isEmpty())
        return ENOENT;
    int err = MoveBytes(EncodePath(source), EncodePath(target));
    // A change of letter case or of the normalisation only, in a folder that
    // takes both names for one entry, goes through a temporary name.
    if (err == EEXIST && DiffersInCaseOrFormOnly(source, target) && SameEntryByCase(source, target))
        err = MoveCaseOnly(source, target);
    if (err == 0)
        CountMove();
    return err;
}

int MoveInFolder(int fd, const char* name, const char* newName, TMovesInFolder& moves) {
    if (moves.LinksRefused)
        return EOPNOTSUPP;
    if (!moves.NoReplaceRefused) {
        if (renameat2(fd, name, fd, newName, RENAME_NOREPLACE) == 0) {
            CountMove();
            return 0;
        }
        if (errno != EINVAL && errno != ENOSYS)
            return errno;
    }
    bool linked = false;
    const int err = LinkThenUnlink(fd, name, newName, &linked);
    if (!linked) {
        if (LinksRefused(err))
            moves.LinksRefused = !moves.NoReplaceRefused;
        return err;
    }
    // A link could be made where the rename with the flag was refused: the
    // file system does not know the flag.
    moves.NoReplaceRefused = true;
    if (err == 0)
        CountMove();
    return err;
}

bool RemoveLeftReservation(const QString& path, qint64 pid) {
    const QByteArray bytes = EncodePath(path);
    const QByteArray token = ReservationTokenOf(pid);
    dev_t device = 0;
    const std::optional<QByteArray> content = ReservationContent(bytes, &device);
    return content && content->size() > token.size() && content->startsWith(token) &&
           unlink(bytes.constData()) == 0;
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
