#include "core/logs/batch_journal.h"

#include "core/logs/log_files.h"
#include "core/platform/file_sys.h"
#include "core/platform/move_file.h"
#include "core/platform/parallel.h"
#include "core/platform/path_rules.h"
#include "core/text/c_escape.h"
#include "core/text/date_format.h"

#include <QDateTime>
#include <cerrno>
#include <charconv>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace kvl {

namespace {

const PathStyle kStyle = NativeStyle();

void AppendNumber(QByteArray& out, quint64 value) {
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, result.ptr - buffer);
}

void AppendSigned(QByteArray& out, qint64 value) {
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, result.ptr - buffer);
}

void AppendPath(QByteArray& out, const QString& path) {
    out += EscapeC(path).toUtf8();
}

void AppendMove(QByteArray& out, const QString& from, const QString& to,
                const TItemIdentity& item) {
    switch (item.By) {
    case TItemIdentity::ByInode:
        out += "I\t";
        AppendNumber(out, item.Device);
        out += '\t';
        AppendNumber(out, item.Inode);
        break;
    case TItemIdentity::ByAttributes:
        out += item.Folder ? "A\td\t" : "A\tf\t";
        AppendSigned(out, item.Size);
        out += '\t';
        AppendSigned(out, item.WriteTime);
        break;
    case TItemIdentity::Unknown:
        out += '?';
        break;
    }
    out += '\t';
    AppendPath(out, from);
    out += '\t';
    AppendPath(out, to);
    out += '\n';
}

QByteArray BatchBytes(const QList<QPair<QString, QString>>& moves,
                      const std::vector<TItemIdentity>& items, bool undo) {
    const int n = int(moves.size());
    std::vector<QByteArray> parts(size_t(StretchCount(n, kParallelWorkFrom, 8)));
    RunInStretches(n, kParallelWorkFrom, 8, [&](int begin, int end, int part) {
        QByteArray& out = parts[size_t(part)];
        out.reserve(qsizetype(end - begin) * 120);
        for (int k = begin; k < end; ++k)
            AppendMove(out, moves[k].first, moves[k].second, items[size_t(k)]);
    });
    QByteArray bytes = undo ? QByteArrayLiteral("U\n") : QByteArrayLiteral("B\n");
    qsizetype size = bytes.size();
    for (const QByteArray& part : parts)
        size += part.size();
    bytes.reserve(size);
    for (const QByteArray& part : parts)
        bytes += part;
    return bytes;
}

bool WriteAllBytes(int fd, const QByteArray& bytes) {
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        done += n;
    }
    return true;
}

QString ErrorText(const QString& path, int err) {
    return path + QLatin1String(": ") + SystemErrorText(err);
}

} // namespace

TBatchJournal::TBatchJournal(TBatchKind kind, const QStringList& logFiles, bool rewrite)
    : m_kind(kind), m_logFiles(logFiles), m_rewrite(rewrite) {}

TBatchJournal::~TBatchJournal() {
    if (m_fd >= 0)
        close(m_fd);
}

bool TBatchJournal::Open(QString* error) {
    const QString folder = LogFolder();
    if (!MakeLogFolder(folder, error))
        return false;
    QByteArray header = "Kavolin journal 1\nK\t";
    if (m_kind == TBatchKind::Commit) {
        header += "commit\n";
    } else {
        header += m_rewrite ? "rollback\trewrite\n" : "rollback\tlog\n";
        for (const QString& log : m_logFiles) {
            header += "L\t";
            AppendPath(header, log);
            header += '\n';
        }
    }
    // Made and locked under a name no reader looks at, then moved into
    // place: a journal is never seen unlocked before it holds its header.
    const QString stamp = FormatDateTime(QStringLiteral("yymmdd_hhnnss"),
                                         QDateTime::currentDateTime()) +
                          u'-' + QString::number(getpid());
    const QString temp = JoinPath(folder, u'.' + stamp + QLatin1String(".journal.tmp"), kStyle);
    const int fd = open(EncodePath(temp).constData(),
                        O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        if (error)
            *error = ErrorText(temp, errno);
        return false;
    }
    if (flock(fd, LOCK_EX) != 0 || !WriteAllBytes(fd, header)) {
        const int err = errno;
        close(fd);
        unlink(EncodePath(temp).constData());
        if (error)
            *error = ErrorText(temp, err);
        return false;
    }
    for (int n = 1;; ++n) {
        const QString name = n == 1 ? stamp : stamp + u'~' + QString::number(n);
        const QString path = JoinPath(folder, name + QLatin1String(".journal"), kStyle);
        const int err = MoveNoReplace(temp, path);
        if (err == 0) {
            m_path = path;
            break;
        }
        if (err != EEXIST || n >= 1000) {
            close(fd);
            unlink(EncodePath(temp).constData());
            if (error)
                *error = ErrorText(path, err);
            return false;
        }
    }
    m_fd = fd;
    // The journal's name in its folder is flushed with the first batch.
    if (int err = SyncPath(folder)) {
        if (error)
            *error = ErrorText(folder, err);
        return false;
    }
    return true;
}

bool TBatchJournal::Append(const QByteArray& bytes) {
    return m_fd >= 0 && WriteAllBytes(m_fd, bytes);
}

bool TBatchJournal::Plan(const QList<QPair<QString, QString>>& moves,
                         const std::vector<TItemIdentity>& items, bool undo, QString* error) {
    if (m_fd < 0 && !Open(error))
        return false;
    if (!Append(BatchBytes(moves, items, undo)) || fdatasync(m_fd) != 0) {
        if (error)
            *error = ErrorText(m_path, errno);
        return false;
    }
    return true;
}

void TBatchJournal::FolderCreated(const QString& folder) {
    std::lock_guard lock(m_mutex);
    m_created.insert(folder);
    QByteArray line = "D\t";
    AppendPath(line, folder);
    line += '\n';
    Append(line);
}

bool TBatchJournal::Created(const QString& folder) const {
    std::lock_guard lock(m_mutex);
    return m_created.contains(folder);
}

void TBatchJournal::Finish() {
    if (m_fd < 0)
        return;
    unlink(EncodePath(m_path).constData());
    SyncPath(FolderPart(m_path, kStyle));
    close(m_fd);
    m_fd = -1;
}

QStringList JournalFiles() {
    QList<TSearchRec> found;
    const QString folder = LogFolder();
    ListFolder(folder, QStringLiteral("*.journal"), found);
    QStringList paths;
    for (const TSearchRec& rec : found)
        paths.append(JoinPath(folder, rec.Name, kStyle));
    paths.sort();
    return paths;
}

} // namespace kvl
