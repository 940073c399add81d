#include "core/logs/log_files.h"

#include "core/logs/log_folder_trust.h"
#include "core/model/file_list.h"
#include "core/model/rename_operation.h"
#include "core/platform/file_sys.h"
#include "core/platform/move_file.h"
#include "core/platform/parallel.h"
#include "core/platform/path_rules.h"
#include "core/platform/program_folder.h"
#include "core/settings/main_config.h"
#include "core/text/date_format.h"
#include "core/text/text_file.h"

#include <QDir>
#include <QRegularExpression>
#include <QStringEncoder>
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <numeric>
#include <sys/stat.h>
#include <unistd.h>

namespace kvl {

namespace {

const PathStyle kStyle = NativeStyle();

QString ErrorText(const QString& path, int err) {
    return path + QLatin1String(": ") + SystemErrorText(err);
}

bool IsBlank(const QString& text) {
    for (QChar c : text) {
        if (c.unicode() > 0x20)
            return false;
    }
    return true;
}

QString LogName(const QString& stamp, int n, bool rollback) {
    QString name = stamp;
    if (n > 1)
        name += u'~' + QString::number(n);
    if (rollback)
        name += u'R';
    return name + QLatin1String(".log");
}

// Makes a new file beside fileName, readable by the user alone; returns its
// descriptor with its path in temp, or -1 with errno set.
constexpr int kTemporaryAttempts = 100;

// The attempt-th name of a temporary file of process pid beside fileName.
QString TemporaryName(const QString& fileName, qint64 pid, int attempt) {
    return JoinPath(
        FolderPart(fileName, kStyle),
        QStringLiteral(".%1.%2-%3.tmp").arg(NamePart(fileName, kStyle)).arg(pid).arg(attempt),
        kStyle);
}

// The file in the log folder that TLogAhead names its temporary files after.
QString LogAheadBase() {
    return JoinPath(LogFolder(), QStringLiteral("log-ahead"), kStyle);
}

int CreateTemporary(const QString& fileName, QString& temp) {
    for (int attempt = 0; attempt < kTemporaryAttempts; ++attempt) {
        temp = TemporaryName(fileName, getpid(), attempt);
        const int fd = open(EncodePath(temp).constData(),
                            O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    errno = EEXIST;
    return -1;
}

// Writes the bytes to a new file beside fileName and flushes it; returns its
// path, or empty with errno set.
QString WriteTemporary(const QString& fileName, const QByteArray& bytes) {
    QString temp;
    const int fd = CreateTemporary(fileName, temp);
    if (fd < 0)
        return QString();
    const bool ok = WriteAllBytes(fd, bytes) && fsync(fd) == 0;
    const int err = errno;
    close(fd);
    if (ok)
        return temp;
    unlink(EncodePath(temp).constData());
    errno = err;
    return QString();
}

} // namespace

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

namespace {

// Whether the logs are an installed program's state: the program folder is
// the user's configuration folder and LogPath keeps its default value.
bool LogsAreState() {
    return MainConfig().LogPath == TMainConfig().LogPath && IsInstalledProgramFolder();
}

} // namespace

QString LogFolder() {
    const QString value = MainConfig().LogPath;
    if (IsAbsolutePath(value, kStyle))
        return ExcludeTrailingSeparator(value, kStyle);
    if (value.isEmpty())
        return ProgramFolder();
    if (LogsAreState()) {
        QString state = qEnvironmentVariable("XDG_STATE_HOME");
        if (!IsAbsolutePath(state, kStyle))
            state = JoinPath(QDir::homePath(), QStringLiteral(".local/state"), kStyle);
        return JoinPath(
            JoinPath(ExcludeTrailingSeparator(state, kStyle), QStringLiteral("kavolin"), kStyle),
            value, kStyle);
    }
    return JoinPath(ProgramFolder(), ExcludeTrailingSeparator(value, kStyle), kStyle);
}

QStringList LogFolders() {
    QStringList folders{LogFolder()};
    if (LogsAreState()) {
        const QString old = JoinPath(ProgramFolder(), MainConfig().LogPath, kStyle);
        if (old != folders[0] && DirectoryExists(old) &&
            LogFolderDistrust(old, PortableFolder()).isEmpty())
            folders.append(old);
    }
    return folders;
}

bool MakeLogFolder(const QString& folder, QString* error, QStringList* made) {
    if (DirectoryExists(folder))
        return true;
    QStringList missing;
    for (QString f = folder; !f.isEmpty() && !DirectoryExists(f); f = FolderPart(f, kStyle)) {
        missing.prepend(f);
        if (LastSeparatorPos(f, kStyle) <= 0)
            break;
    }
    for (const QString& f : missing) {
        if (mkdir(EncodePath(f).constData(), 0700) == 0) {
            if (made)
                made->append(f);
        } else if (errno != EEXIST) {
            if (error)
                *error = ErrorText(f, errno);
            return false;
        }
    }
    if (!DirectoryExists(folder)) {
        if (error)
            *error = ErrorText(folder, ENOTDIR);
        return false;
    }
    return true;
}

QString FreeLogFileName(const QString& folder, const QDateTime& time, bool rollback) {
    const QString stamp = FormatDateTime(QStringLiteral("yymmdd_hhnnss"), time);
    for (int n = 1;; ++n) {
        const QString path = JoinPath(folder, LogName(stamp, n, rollback), kStyle);
        if (!FileOrDirExists(path))
            return path;
    }
}

QString NewLogFileName() {
    return FreeLogFileName(LogFolder(), QDateTime::currentDateTime(), false);
}

QString NewRollbackLogFileName() {
    return FreeLogFileName(LogFolder(), QDateTime::currentDateTime(), true);
}

namespace {

// Gives the flushed file temp the name fileName (never over another file
// when mode is CreateNew) and flushes the folder. A temp that could not be
// named is left to the caller.
bool PlaceTemporary(const QString& temp, const QString& fileName, TSaveMode mode, QString* error,
                    bool* exists) {
    const QString folder = FolderPart(fileName, kStyle);
    const int err =
        mode == TSaveMode::CreateNew
            ? MoveNoReplace(temp, fileName)
            : (rename(EncodePath(temp).constData(), EncodePath(fileName).constData()) == 0 ? 0
                                                                                           : errno);
    if (err != 0) {
        if (error)
            *error = ErrorText(fileName, err);
        if (exists)
            *exists = err == EEXIST;
        return false;
    }
    if (int syncErr = SyncPath(folder.isEmpty() ? QStringLiteral("/") : folder)) {
        if (error)
            *error = ErrorText(folder, syncErr);
        return false;
    }
    return true;
}

// The bytes SaveTextFile writes for a text: its lines, each ended by CR LF.
QByteArray TextFileContent(const QString& text) {
    QString content;
    content.reserve(text.size() + text.size() / 16);
    for (const QString& line : SplitLines(text)) {
        content += line;
        content += QLatin1String("\r\n");
    }
    return content.toUtf8();
}

// SaveTextFile for content that is already in its final form.
bool SaveContent(const QByteArray& content, const QString& fileName, TSaveMode mode, QString* error,
                 bool* exists) {
    const QString folder = FolderPart(fileName, kStyle);
    if (!folder.isEmpty() && !MakeLogFolder(folder, error))
        return false;
    const QString temp = WriteTemporary(fileName, content);
    if (temp.isEmpty()) {
        if (error)
            *error = ErrorText(fileName, errno);
        return false;
    }
    if (PlaceTemporary(temp, fileName, mode, error, exists))
        return true;
    // Gone already when it was named and only the folder's flush failed.
    unlink(EncodePath(temp).constData());
    return false;
}

} // namespace

bool SaveTextFile(const QString& text, const QString& fileName, TSaveMode mode, QString* error,
                  bool* exists) {
    if (exists)
        *exists = false;
    if (IsBlank(text))
        return true;
    return SaveContent(TextFileContent(text), fileName, mode, error, exists);
}

QString WriteTextTemporary(const QString& text, const QString& fileName, QString* error) {
    const QString temp = WriteTemporary(fileName, TextFileContent(text));
    if (temp.isEmpty() && error)
        *error = ErrorText(fileName, errno);
    return temp;
}

bool PlaceTextFile(const QString& temp, const QString& fileName, QString* error) {
    return PlaceTemporary(temp, fileName, TSaveMode::Replace, error, nullptr);
}

QList<QPair<QString, QString>> RenamedMoves(const TKvlFileList& list) {
    QList<int> lines = list.LinesWithStatus(stRenamed);
    if (list.HasTemporaryPaths()) {
        lines.clear();
        for (int i = 0; i < list.Count(); ++i) {
            const TKvlFile* e = list.GetEntry(i);
            if (e->Status == stRenamed || !list.TemporaryPathOf(e).isEmpty())
                lines.append(i);
        }
    }
    return RenamedMoves(list, lines, list.NewFullPathsOf(lines));
}

QList<QPair<QString, QString>> RenamedMoves(const TKvlFileList& list, const QList<int>& lines,
                                            const QStringList& targets) {
    QList<QPair<QString, QString>> moves = MovesOf(list, lines, targets);
    bool ordered = false;
    for (int i : lines)
        ordered = ordered || list.GetEntry(i)->MoveOrder != 0;
    if (!ordered && !list.HasTemporaryPaths())
        return moves;
    // An item left at a temporary name (a cycle that could not be undone) is
    // logged there, so that a rollback brings it back.
    for (qsizetype k = 0; k < lines.size(); ++k) {
        const QString temporary = list.TemporaryPathOf(list.GetEntry(lines[k]));
        if (!temporary.isEmpty())
            moves[k].second = temporary;
    }
    // A batch whose moves waited for one another is logged in the order the
    // moves were made.
    QList<qsizetype> order(lines.size());
    std::iota(order.begin(), order.end(), 0);
    auto madeBefore = [&](qsizetype a, qsizetype b) {
        return list.GetEntry(lines[a])->MoveOrder < list.GetEntry(lines[b])->MoveOrder;
    };
    if (std::is_sorted(order.begin(), order.end(), madeBefore))
        return moves;
    std::stable_sort(order.begin(), order.end(), madeBefore);
    QList<QPair<QString, QString>> sorted;
    sorted.reserve(moves.size());
    for (qsizetype k : order)
        sorted.append(moves[k]);
    return sorted;
}

QString LogTextOf(const TKvlFileList& list) {
    return LogTextOf(RenamedMoves(list));
}

QString LogTextOf(const QList<QPair<QString, QString>>& moves) {
    qsizetype size = 0;
    for (const auto& [from, to] : moves)
        size += from.size() + to.size() + 3;
    QString text;
    text.reserve(size);
    for (const auto& [from, to] : moves) {
        text += from;
        text += u'\t';
        text += to;
        text += QLatin1String("\r\n");
    }
    return text;
}

bool WriteLog(const TKvlFileList& list, QString& fileName, QString* error,
              const QStringList* created) {
    return WriteLog(RenamedMoves(list), fileName, error, created);
}

bool WriteLog(const QList<QPair<QString, QString>>& moves, QString& fileName, QString* error,
              const QStringList* created) {
    if (moves.isEmpty())
        return true;
    QByteArray content = LogContentOf(moves);
    if (created)
        content += FoldersLines(*created);
    return WriteLogContent(content, fileName, error);
}

namespace {

const QLatin1String kFoldersLine("#folders ");
const QLatin1String kFolderLine("#folder ");

} // namespace

QByteArray FoldersLines(const QStringList& created) {
    QByteArray lines =
        QByteArray(kFoldersLine.data()) + QByteArray::number(created.size()) + "\r\n";
    for (const QString& folder : created)
        lines += QByteArray(kFolderLine.data()) + RecordFormOf(folder).toUtf8() + "\r\n";
    return lines;
}

std::optional<QStringList> FoldersCreatedIn(const QString& logText) {
    bool says = false;
    QStringList folders;
    for (const QString& line : SplitLines(logText)) {
        if (line.contains(u'\t'))
            continue;
        if (line.startsWith(kFolderLine))
            folders.append(FromRecordForm(line.mid(kFolderLine.size())));
        else if (line.startsWith(kFoldersLine))
            says = true;
    }
    return says ? std::optional<QStringList>(folders) : std::nullopt;
}

namespace {

// The number of UTF-8 bytes of a text, or -1 when it holds a surrogate
// without its partner (which the encoder replaces).
qsizetype Utf8Length(QStringView text) {
    qsizetype n = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t u = text[i].unicode();
        if (u < 0x80) {
            n += 1;
        } else if (u < 0x800) {
            n += 2;
        } else if (QChar::isHighSurrogate(u) && i + 1 < text.size() &&
                   QChar::isLowSurrogate(text[i + 1].unicode())) {
            n += 4;
            ++i;
        } else if (QChar::isSurrogate(u)) {
            return -1;
        } else {
            n += 3;
        }
    }
    return n;
}

} // namespace

QByteArray LogContentOf(const QList<QPair<QString, QString>>& moves) {
    return LogContentOf(moves, 0, int(moves.size()));
}

QByteArray LogContentOf(const QList<QPair<QString, QString>>& moves, int first, int count) {
    // The lines hold no line breaks (names with control characters never
    // enter a list), so the text is written as it is. The bytes of each line
    // are counted first and then encoded in place, in parallel stretches
    // when there are many: the content is the only buffer.
    const int n = count;
    std::vector<qsizetype> ends(size_t(n), 0);
    std::vector<char> broken(size_t(StretchCount(n, kParallelWorkFrom, 8)), 0);
    RunInStretches(n, kParallelWorkFrom, 8, [&](int begin, int end, int part) {
        for (int k = begin; k < end; ++k) {
            const auto& [from, to] = moves[first + k];
            const qsizetype fromLength = Utf8Length(from), toLength = Utf8Length(to);
            if (fromLength < 0 || toLength < 0)
                broken[size_t(part)] = 1;
            ends[size_t(k)] = fromLength + toLength + 3;
        }
    });
    // Paths that keep the bytes of legacy names are recorded in the form
    // that tells those bytes (RecordFormOf).
    if (std::find(broken.begin(), broken.end(), 1) != broken.end())
        return RecordFormOf(LogTextOf(moves.mid(first, count))).toUtf8();
    for (int k = 1; k < n; ++k)
        ends[size_t(k)] += ends[size_t(k) - 1];
    QByteArray content(n > 0 ? ends.back() : 0, Qt::Uninitialized);
    char* data = content.data();
    RunInStretches(n, kParallelWorkFrom, 8, [&](int begin, int end, int) {
        QStringEncoder encoder(QStringEncoder::Utf8, QStringEncoder::Flag::Stateless);
        char* out = data + (begin > 0 ? ends[size_t(begin) - 1] : 0);
        for (int k = begin; k < end; ++k) {
            out = encoder.appendToBuffer(out, moves[first + k].first);
            *out++ = '\t';
            out = encoder.appendToBuffer(out, moves[first + k].second);
            *out++ = '\r';
            *out++ = '\n';
        }
    });
    return content;
}

namespace {

// How many moves' lines a log written ahead makes at a time.
constexpr int kAheadBlock = 32768;

// Calls place(name, &exists) with fileName, then with the next free names of
// its second while the name was taken in the meantime; fileName follows.
template <class Place> bool AtFreeLogName(QString& fileName, Place place) {
    static const QRegularExpression pattern(
        QStringLiteral("^(\\d{6}_\\d{6})(?:~\\d+)?(R?)\\.log$"));
    for (int attempt = 0; attempt < 1000; ++attempt) {
        bool exists = false;
        if (place(fileName, &exists))
            return true;
        const QRegularExpressionMatch m = pattern.match(NamePart(fileName, kStyle));
        if (!exists || !m.hasMatch())
            return false;
        // Taken since the name was chosen: the next free name of that second.
        const QString folder = FolderPart(fileName, kStyle);
        for (int n = 2;; ++n) {
            const QString next =
                JoinPath(folder, LogName(m.captured(1), n, !m.captured(2).isEmpty()), kStyle);
            if (!FileOrDirExists(next)) {
                fileName = next;
                break;
            }
        }
    }
    return false;
}

} // namespace

bool WriteLogContent(const QByteArray& content, QString& fileName, QString* error) {
    if (content.isEmpty())
        return true;
    return AtFreeLogName(fileName, [&](const QString& name, bool* exists) {
        return SaveContent(content, name, TSaveMode::CreateNew, error, exists);
    });
}

TLogAhead::~TLogAhead() {
    if (!m_temp.isEmpty())
        unlink(EncodePath(m_temp).constData());
}

bool TLogAhead::Write(const QList<QPair<QString, QString>>& moves, QString* error) {
    const QString folder = LogFolder();
    if (!MakeLogFolder(folder, error))
        return false;
    const QString base = LogAheadBase();
    QString temp;
    const int fd = CreateTemporary(base, temp);
    if (fd < 0) {
        if (error)
            *error = ErrorText(base, errno);
        return false;
    }
    const int n = int(moves.size());
    bool ok = true;
    for (int first = 0; ok && first < n; first += kAheadBlock)
        ok = WriteAllBytes(fd, LogContentOf(moves, first, std::min(kAheadBlock, n - first)));
    ok = ok && fsync(fd) == 0;
    const int err = errno;
    close(fd);
    if (!ok) {
        unlink(EncodePath(temp).constData());
        if (error)
            *error = ErrorText(temp, err);
        return false;
    }
    m_temp = temp;
    return true;
}

bool TLogAhead::Place(QString& fileName, QString* error, const QByteArray& tail) {
    if (m_temp.isEmpty())
        return false;
    if (!tail.isEmpty()) {
        const int fd =
            open(EncodePath(m_temp).constData(), O_WRONLY | O_APPEND | O_CLOEXEC | O_NOFOLLOW);
        const bool ok = fd >= 0 && WriteAllBytes(fd, tail) && fdatasync(fd) == 0;
        const int err = errno;
        if (fd >= 0)
            close(fd);
        if (!ok) {
            if (error)
                *error = ErrorText(m_temp, err);
            return false;
        }
    }
    const bool placed = AtFreeLogName(fileName, [&](const QString& name, bool* exists) {
        return PlaceTemporary(m_temp, name, TSaveMode::CreateNew, error, exists);
    });
    if (placed)
        m_temp.clear();
    return placed;
}

void RemoveLeftTemporaries(const QSet<QString>& keep) {
    // TemporaryName's names, and the names a journal is made under.
    static const QRegularExpression temporary(QStringLiteral(
        "^\\..+\\.(\\d+)-\\d+\\.tmp$|^\\.\\d{6}_\\d{6}-(\\d+)(?:~\\d+)?\\.journal\\.tmp$"));
    for (const QString& folder : LogFolders()) {
        QList<TSearchRec> found;
        ListFolder(folder, QStringLiteral(".*.tmp"), found);
        for (const TSearchRec& rec : found) {
            const QRegularExpressionMatch m = temporary.match(rec.Name);
            if (!m.hasMatch())
                continue;
            const pid_t pid =
                pid_t((m.captured(1).isEmpty() ? m.captured(2) : m.captured(1)).toLongLong());
            const QString path = JoinPath(folder, rec.Name, kStyle);
            // A process that still runs (or another that took its number)
            // keeps its files.
            if (pid <= 0 || pid == getpid() || kill(pid, 0) == 0 || errno != ESRCH ||
                keep.contains(path) || !OwnRecordFile(path))
                continue;
            unlink(EncodePath(path).constData());
        }
    }
}

void RemoveLogsAheadOf(qint64 pid) {
    const QString base = LogAheadBase();
    for (int attempt = 0; attempt < kTemporaryAttempts; ++attempt)
        unlink(EncodePath(TemporaryName(base, pid, attempt)).constData());
}

} // namespace kvl
