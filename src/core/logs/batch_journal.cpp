#include "core/logs/batch_journal.h"

#include "core/logs/log_files.h"
#include "core/logs/log_folder_trust.h"
#include "core/platform/file_sys.h"
#include "core/platform/move_file.h"
#include "core/platform/parallel.h"
#include "core/platform/path_rules.h"
#include "core/platform/program_folder.h"
#include "core/text/c_escape.h"
#include "core/text/date_format.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QHash>
#include <QStringEncoder>
#include <cerrno>
#include <charconv>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kvl {

namespace {

const PathStyle kStyle = NativeStyle();

// Bytes of a journal made fast: the room each piece needs is made first and
// written into, so that nothing is allocated per line.
class TJournalBytes {
public:
    explicit TJournalBytes(qsizetype room) { m_bytes.reserve(room); }

    void Text(const char* text) { m_bytes.append(text); }
    void Char(char c) { m_bytes.append(c); }
    template <class T> void Number(T value) {
        char buffer[24];
        const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
        m_bytes.append(buffer, result.ptr - buffer);
    }
    // The path in UTF-8, escaped as EscapeC escapes it.
    void Path(const QString& path) {
        const QString escaped = NeedsEscapeC(path) ? EscapeC(path) : QString();
        const QStringView text = escaped.isNull() ? QStringView(path) : QStringView(escaped);
        const qsizetype at = m_bytes.size();
        if (m_bytes.capacity() < at + 3 * text.size())
            m_bytes.reserve(2 * (at + 3 * text.size()));
        m_bytes.resize(at + 3 * text.size());
        char* end = m_encoder.appendToBuffer(m_bytes.data() + at, text);
        m_bytes.truncate(end - m_bytes.constData());
    }
    void Move(const QString& from, const QString& to, const TItemIdentity& item) {
        switch (item.By) {
        case TItemIdentity::ByInode:
            Text("I\t");
            Number(item.Device);
            Char('\t');
            Number(item.Inode);
            break;
        case TItemIdentity::ByAttributes:
            Text(item.Folder ? "A\td\t" : "A\tf\t");
            Number(item.Size);
            Char('\t');
            Number(item.WriteTime);
            break;
        case TItemIdentity::Unknown:
            Char('?');
            break;
        }
        Char('\t');
        Path(from);
        Char('\t');
        Path(to);
        if (item.By == TItemIdentity::ByInode) {
            Char('\t');
            Number(item.BirthTime);
            if (item.FileSystem != 0 && (m_systems.isEmpty() || item.Device != m_lastDevice)) {
                m_systems.insert(item.Device, item.FileSystem);
                m_lastDevice = item.Device;
            }
        }
        Char('\n');
    }
    QByteArray& Bytes() { return m_bytes; }
    // The file system ids of the devices of the moves written.
    const QHash<quint64, quint64>& Systems() const { return m_systems; }

private:
    QByteArray m_bytes;
    QHash<quint64, quint64> m_systems;
    // The device of the last entry made in m_systems, which nearly every
    // row of a batch shares.
    quint64 m_lastDevice = 0;
    // Stateless, so that half a surrogate pair at the end of one path is not carried into the
    // next.
    QStringEncoder m_encoder{QStringEncoder::Utf8, QStringEncoder::Flag::Stateless};
};

void AppendPath(QByteArray& out, const QString& path) {
    TJournalBytes bytes(0);
    bytes.Path(path);
    out += bytes.Bytes();
}

} // namespace

QByteArray TemporaryLine(const QString& old, const QString& temporary) {
    QByteArray line = "T\t";
    AppendPath(line, old);
    line += '\t';
    AppendPath(line, temporary);
    line += '\n';
    return line;
}

QByteArray RewriteLines(const TLogRewrite& rewrite) {
    QByteArray lines;
    for (const auto& [temp, log] : rewrite.Replacements) {
        lines += "W\t";
        AppendPath(lines, temp);
        lines += '\t';
        AppendPath(lines, log);
        lines += '\n';
    }
    for (const QString& log : rewrite.Emptied) {
        lines += "X\t";
        AppendPath(lines, log);
        lines += '\n';
    }
    return lines;
}

namespace {

// Rows of a batch are made and written this many at a time, so that the
// bytes of no more than one block are held at once.
constexpr int kRowsPerBlock = 16384;

// The rows of the moves [from, to), made in stretches on several threads
// when there are many: their bytes (only with keep; else only counted), and
// the file systems of their devices.
struct TRowBlock {
    std::vector<QByteArray> Parts;
    qint64 Size = 0;
    std::vector<QHash<quint64, quint64>> Systems;
};

TRowBlock MakeRows(const QList<QPair<QString, QString>>& moves, const TBatchRecord::TItemOf& itemOf,
                   int from, int to, bool keep) {
    const size_t stretches = size_t(StretchCount(to - from, kParallelWorkFrom, 8));
    TRowBlock block;
    block.Parts.resize(keep ? stretches : 0);
    block.Systems.resize(stretches);
    std::vector<qint64> sizes(stretches, 0);
    RunInStretches(to - from, kParallelWorkFrom, 8, [&](int begin, int end, int part) {
        qsizetype room = 0;
        if (keep) {
            for (int k = from + begin; k < from + end; ++k)
                room += 2 * (moves[k].first.size() + moves[k].second.size()) + 72;
        }
        TJournalBytes out(room);
        for (int k = from + begin; k < from + end; ++k) {
            out.Move(moves[k].first, moves[k].second, itemOf(k));
            if (!keep) {
                sizes[size_t(part)] += out.Bytes().size();
                out.Bytes().truncate(0);
            }
        }
        block.Systems[size_t(part)] = out.Systems();
        if (keep) {
            sizes[size_t(part)] = out.Bytes().size();
            block.Parts[size_t(part)] = std::move(out.Bytes());
        }
    });
    for (qint64 size : sizes)
        block.Size += size;
    return block;
}

// The lines that follow a batch's rows: the id of each device's file
// system, once per batch.
QByteArray SystemLines(const std::vector<QHash<quint64, quint64>>& systems) {
    QHash<quint64, quint64> written;
    TJournalBytes lines(0);
    for (const QHash<quint64, quint64>& part : systems) {
        for (auto it = part.cbegin(); it != part.cend(); ++it) {
            if (written.contains(it.key()))
                continue;
            written.insert(it.key(), it.value());
            lines.Text("F\t");
            lines.Number(it.key());
            lines.Char('\t');
            lines.Number(it.value());
            lines.Char('\n');
        }
    }
    return std::move(lines.Bytes());
}

QByteArray TemporaryLines(const QList<QPair<QString, QString>>& temporaries) {
    QByteArray lines;
    for (const auto& [old, temporary] : temporaries)
        lines += TemporaryLine(old, temporary);
    return lines;
}

QString ErrorText(const QString& path, int err) {
    return path + QLatin1String(": ") + SystemErrorText(err);
}

// How many of the moves' rows, with the line that begins their batch, fit
// in room bytes.
int FittingRows(const QList<QPair<QString, QString>>& moves, const TBatchRecord::TItemOf& itemOf,
                qint64 room) {
    qint64 size = 2;
    for (int k = 0; k < moves.size(); ++k) {
        TJournalBytes row(0);
        row.Move(moves[k].first, moves[k].second, itemOf(k));
        size += row.Bytes().size();
        if (size > room)
            return k;
    }
    return int(moves.size());
}

QString MsgBatchTooLarge(qint64 limit, int fit) {
    return QCoreApplication::translate("Commit",
                                       "ジャーナルとログが読み込める大きさ (%1 MiB) を超えます。"
                                       "一度にリネームできるのは %2 個までです。")
        .arg(limit / (1024 * 1024))
        .arg(fit);
}

} // namespace

TBatchJournal::TBatchJournal(TBatchKind kind, const QStringList& logFiles, bool rewrite,
                             qint64 sizeLimit)
    : m_kind(kind), m_logFiles(logFiles), m_rewrite(rewrite), m_sizeLimit(sizeLimit) {}

TBatchJournal::~TBatchJournal() {
    if (m_fd >= 0)
        close(m_fd);
}

bool TBatchJournal::Prepare(QString* error) {
    if (m_fd >= 0)
        return true;
    const QString folder = LogFolder();
    if (!MakeLogFolder(folder, error, &m_madeFolders))
        return false;
    if (const QString distrust = LogFolderDistrust(folder, PortableFolder()); !distrust.isEmpty()) {
        Abandon();
        if (error)
            *error = distrust;
        return false;
    }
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
    const QString stamp =
        FormatDateTime(QStringLiteral("yymmdd_hhnnss"), QDateTime::currentDateTime()) + u'-' +
        QString::number(getpid());
    // The temporary file is always a new one: a file already there under
    // its name (a link to some other file) is never opened.
    QString temp;
    int fd = -1;
    for (int n = 1; fd < 0 && n <= 1000; ++n) {
        const QString name = n == 1 ? stamp : stamp + u'~' + QString::number(n);
        temp = JoinPath(folder, u'.' + name + QLatin1String(".journal.tmp"), kStyle);
        fd = open(EncodePath(temp).constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW,
                  0600);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0) {
        if (error)
            *error = ErrorText(temp, errno);
        return false;
    }
    // Flushed before it is named: a journal that appears holds its header.
    m_size = header.size();
    if (flock(fd, LOCK_EX) != 0 || !WriteAllBytes(fd, header) || fdatasync(fd) != 0) {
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
    if (m_fd < 0 || !WriteAllBytes(m_fd, bytes))
        return false;
    m_size += bytes.size();
    return true;
}

bool TBatchJournal::Append(const std::vector<QByteArray>& parts) {
    for (const QByteArray& part : parts) {
        if (!Append(part))
            return false;
    }
    return true;
}

bool TBatchJournal::AppendBatch(const QByteArray& start,
                                const QList<QPair<QString, QString>>& moves, const TItemOf& itemOf,
                                const std::vector<QByteArray>& made, const QByteArray& systems) {
    if (!Append(start))
        return false;
    const int n = int(moves.size());
    if (n <= kRowsPerBlock) {
        if (!Append(made))
            return false;
    } else {
        // Each block is made while the one before it is written.
        auto block = [&](int from) {
            return MakeRows(moves, itemOf, from, std::min(n, from + kRowsPerBlock), true);
        };
        TRowBlock next = block(0);
        for (int from = 0; from < n; from += kRowsPerBlock) {
            const TRowBlock current = std::move(next);
            bool written = false;
            RunSideBySide({[&] { written = Append(current.Parts); },
                           [&] {
                               if (from + kRowsPerBlock < n)
                                   next = block(from + kRowsPerBlock);
                           }});
            if (!written)
                return false;
        }
    }
    return Append(systems);
}

bool TBatchJournal::Plan(const QList<QPair<QString, QString>>& moves, const TItemOf& itemOf,
                         bool undo, QString* error,
                         const QList<QPair<QString, QString>>& temporaries) {
    if (!Prepare(error)) {
        Abandon();
        return false;
    }
    const QByteArray start = undo ? QByteArrayLiteral("U\n") : QByteArrayLiteral("B\n");
    // A batch of one block is made once; a longer one is counted first and
    // made block by block as it is written.
    const int n = int(moves.size());
    const TRowBlock rows = MakeRows(moves, itemOf, 0, n, n <= kRowsPerBlock);
    const QByteArray systems = SystemLines(rows.Systems);
    const QByteArray temporaryLines = TemporaryLines(temporaries);
    const qint64 size = m_size + start.size() + rows.Size + systems.size() + temporaryLines.size();
    // A part of the room is kept for the lines that follow the moves (the
    // folders created, a rewrite). Each row is longer than the line the log
    // gives its move, so the log of a batch that fits fits as well.
    const qint64 room = m_sizeLimit - m_sizeLimit / 64;
    if (size > room) {
        if (error)
            *error = MsgBatchTooLarge(m_sizeLimit, FittingRows(moves, itemOf, room - m_size));
    } else if (!AppendBatch(start, moves, itemOf, rows.Parts, systems) || !Append(temporaryLines) ||
               fdatasync(m_fd) != 0) {
        if (error)
            *error = ErrorText(m_path, errno);
    } else {
        m_planned = true;
        return true;
    }
    // A journal of no batch, written in part, goes.
    if (!m_planned)
        Abandon();
    return false;
}

bool TBatchJournal::Ended(const TLogRewrite& rewrite, QString* error) {
    if (Append(RewriteLines(rewrite)) && fdatasync(m_fd) == 0)
        return true;
    if (error)
        *error = ErrorText(m_path, errno);
    return false;
}

void TBatchJournal::FolderCreated(const QString& folder) {
    std::lock_guard lock(m_mutex);
    m_created.insert(folder);
    m_createdInOrder.append(folder);
    QByteArray line = "D\t";
    AppendPath(line, folder);
    line += '\n';
    Append(line);
}

bool TBatchJournal::Created(const QString& folder) const {
    std::lock_guard lock(m_mutex);
    return m_created.contains(folder);
}

bool TBatchJournal::MayRemoveEmptied(const QString& folder) const {
    return !m_keepFolders || m_removable.contains(folder) || Created(folder);
}

QStringList TBatchJournal::CreatedFolders() const {
    QStringList created;
    {
        std::lock_guard lock(m_mutex);
        created = m_createdInOrder;
    }
    // Those removed again (their move failed, or moving back emptied them)
    // are gone.
    created.removeIf([](const QString& folder) { return !DirectoryExists(folder); });
    return created;
}

void TBatchJournal::KeepFoldersBut(const QSet<QString>& created) {
    m_keepFolders = true;
    m_removable = created;
}

void TBatchJournal::Finish() {
    if (m_fd < 0)
        return;
    // The name goes before the descriptor is closed: closing first would drop the lock while the
    // file could still be found, and it would pass for one left behind.
    unlink(EncodePath(m_path).constData());
    SyncPath(FolderPart(m_path, kStyle));
    close(m_fd);
    m_fd = -1;
}

void TBatchJournal::Abandon() {
    Finish();
    // Runs after Finish, as rmdir refuses a folder that still holds the journal. Going from last
    // to first removes a subfolder before a parent listed ahead of it.
    for (qsizetype i = m_madeFolders.size() - 1; i >= 0; --i)
        rmdir(EncodePath(m_madeFolders[i]).constData());
    m_madeFolders.clear();
}

QStringList JournalFiles() {
    QStringList paths;
    for (const QString& folder : LogFolders()) {
        QList<TSearchRec> found;
        ListFolder(folder, QStringLiteral("*.journal"), found);
        for (const TSearchRec& rec : found) {
            // A FIFO, a folder or a link named like a journal is none.
            const QString path = JoinPath(folder, rec.Name, kStyle);
            struct stat st;
            if (lstat(EncodePath(path).constData(), &st) == 0 && S_ISREG(st.st_mode))
                paths.append(path);
        }
    }
    paths.sort();
    return paths;
}

} // namespace kvl
