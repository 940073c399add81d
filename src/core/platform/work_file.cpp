/*
 * Takes stamps of files, replaces a file's content as a whole, and builds an external editor's
 * argument list. A stamp joins time and size with device and inode, so an edit in place and a
 * replaced file can both show in it. The functions share no state.
 */
#include "core/platform/work_file.h"

#include <QFile>
#include <QProcess>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kvl {

std::optional<TFileStamp> ReadFileStamp(const QString& path) {
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return std::nullopt;
    TFileStamp stamp;
    stamp.ModifiedNs = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    stamp.Size = qint64(st.st_size);
    stamp.Device = quint64(st.st_dev);
    stamp.Inode = quint64(st.st_ino);
    return stamp;
}

QString WritePrivateFile(const QString& path, const QByteArray& bytes) {
    const QByteArray target = QFile::encodeName(path);
    QByteArray temp = target + ".XXXXXX";
    // mkstemp creates the file with mode 0600 and never follows a link.
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0)
        return QString::fromLocal8Bit(std::strerror(errno));
    int error = 0;
    const char* data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0 && !error) {
        // A write may take fewer bytes than asked or be interrupted (EINTR); the loop then goes on
        // with the rest.
        const ssize_t n = ::write(fd, data, size_t(left));
        if (n < 0 && errno != EINTR)
            error = errno;
        else if (n > 0) {
            data += n;
            left -= n;
        }
    }
    if (::close(fd) != 0 && !error)
        error = errno;
    // The temporary file lies beside the target, so the rename stays in one folder and swaps the
    // content in one step.
    if (!error && ::rename(temp.constData(), target.constData()) != 0)
        error = errno;
    if (error) {
        ::unlink(temp.constData());
        return QString::fromLocal8Bit(std::strerror(error));
    }
    return QString();
}

QStringList EditorArguments(const QString& argumentTemplate, const QString& file) {
    if (argumentTemplate.isEmpty())
        return {file};
    // Splitting comes before the replacement, so a file name with spaces stays one argument: -n *
    // gives -n and /a b.txt.
    QStringList arguments = QProcess::splitCommand(argumentTemplate);
    for (QString& argument : arguments)
        argument.replace(u'*', file);
    return arguments;
}

} // namespace kvl
