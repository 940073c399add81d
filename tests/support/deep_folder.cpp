/*
 * Builds a chain of nested folders one level at a time, each made and opened relative to the
 * descriptor of its parent. All the descriptors stay open, because the destructor needs each
 * parent's to remove the level below it.
 */
#include "deep_folder.h"

#include <QFile>

#include <climits>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kvl::test {

namespace {

// Each level's name: as long as a name may be.
const QByteArray kLevel(255, 'd');

} // namespace

TDeepFolder::TDeepFolder(const QString& below) {
    const QByteArray top = QFile::encodeName(below);
    const int fd = ::open(top.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    m_fds.push_back(fd);
    m_length = top.size();
    // Each pass adds 256 bytes, a slash and the name: with PATH_MAX 4096, a 20-byte start ends at
    // 4116 after 16 levels.
    while (m_length <= PATH_MAX) {
        if (::mkdirat(m_fds.back(), kLevel.constData(), 0700) != 0)
            return;
        const int next =
            ::openat(m_fds.back(), kLevel.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        // This level never enters m_fds, so the destructor would not remove it.
        if (next < 0) {
            ::unlinkat(m_fds.back(), kLevel.constData(), AT_REMOVEDIR);
            return;
        }
        m_fds.push_back(next);
        m_length += 1 + kLevel.size();
    }
}

TDeepFolder::~TDeepFolder() {
    for (const QByteArray& name : m_files)
        ::unlinkat(m_fds.back(), name.constData(), 0);
    // With three descriptors k takes 2, then 1; the given folder at index 0 is only closed.
    for (size_t k = m_fds.size(); k-- > 1;) {
        ::close(m_fds[k]);
        ::unlinkat(m_fds[k - 1], kLevel.constData(), AT_REMOVEDIR);
    }
    if (!m_fds.empty())
        ::close(m_fds.front());
}

bool TDeepFolder::MakeFile(const QByteArray& name) {
    const int fd = ::openat(Fd(), name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    ::close(fd);
    m_files.push_back(name);
    return true;
}

} // namespace kvl::test
