/*
 * Keeps one folder open during a run of moves and finds out at the end whether its path still
 * leads to it. Open notes the device and inode of the folder, and Release compares them with what
 * the path reaches then. If they differ, the open descriptor still tells where the folder went,
 * and that goes to the journal.
 */
#include "core/model/folder_handle.h"

#include "core/model/rename_operation.h"
#include "core/platform/file_sys.h"

#include <QCoreApplication>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kvl {

namespace {

// The folder part as a path the system can be handed: the folder of "/x" is
// the root.
QByteArray SystemFolderBytes(const QString& folder) {
    return folder.isEmpty() ? QByteArrayLiteral("/") : EncodePath(folder);
}

} // namespace

TFolderHandle::~TFolderHandle() {
    if (m_fd >= 0)
        close(m_fd);
}

// Overwrites m_fd without closing it, so Release has to come first. On failure the members stay as
// they were.
bool TFolderHandle::Open(const QString& folder) {
    // O_PATH needs no read permission on the folder itself, and O_NOFOLLOW refuses a symbolic link
    // as its last part.
    const int fd =
        open(SystemFolderBytes(folder).constData(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    struct stat st;
    if (fd < 0 || fstat(fd, &st) != 0) {
        if (fd >= 0)
            close(fd);
        return false;
    }
    m_fd = fd;
    m_path = folder;
    if (st.st_dev != m_dev)
        m_moves = TMovesInFolder();
    m_dev = st.st_dev;
    m_ino = st.st_ino;
    return true;
}

bool TFolderHandle::Release(TRenameJournal* journal) {
    if (m_fd < 0)
        return true;
    struct stat st;
    // lstat matches the O_NOFOLLOW of Open: a link put in the folder's place counts as a move,
    // even if it leads to the folder.
    if (lstat(SystemFolderBytes(m_path).constData(), &st) == 0 && st.st_dev == m_dev &&
        st.st_ino == m_ino) {
        close(m_fd);
        m_fd = -1;
        return true;
    }
    // Must be asked before the close, as it reads the link of the open descriptor.
    const QString now = PathNow();
    close(m_fd);
    m_fd = -1;
    if (journal) {
        journal->MovedFolders.insert(m_path, now);
        journal->RecordFailure(
            m_path, m_path, 0,
            QCoreApplication::translate("Rename", "フォルダ %1 が実行中に移動されました。")
                .arg(m_path));
    }
    return false;
}

QString TFolderHandle::PathNow() const {
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", m_fd);
    QByteArray target(4096, '\0');
    const ssize_t n = readlink(link, target.data(), size_t(target.size()));
    // readlink cuts a long target without an error, so a full buffer counts as a failure.
    if (n <= 0 || n >= target.size())
        return QString();
    target.truncate(n);
    const QString path = QString::fromUtf8(target);
    struct stat st;
    // For a deleted folder Linux gives the old path with a suffix, so the text is only believed
    // when it leads to the same device and inode.
    if (!path.startsWith(u'/') || lstat(EncodePath(path).constData(), &st) != 0 ||
        st.st_dev != m_dev || st.st_ino != m_ino)
        return QString();
    return path;
}

} // namespace kvl
