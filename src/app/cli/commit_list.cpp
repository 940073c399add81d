// The commit shared by the subcommands that rename.
#include "commit_list.h"

#include "batch_progress.h"

#include "core/logs/commit_transaction.h"
#include "core/platform/file_sys.h"
#include "core/platform/legacy_names.h"
#include "core/platform/memory_use.h"
#include "core/platform/parallel.h"
#include "core/settings/main_config.h"

#include <QCoreApplication>
#include <QIODevice>
#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <unistd.h>
#include <vector>

namespace kvl::cli {

namespace {

// A line for each renamed item: Renamed, its old and its new path. With many
// items the lines are made on several threads, a round of them at a time, so
// that little of the output is held at once; each stretch is written at once,
// in order. The moves are let go as they are printed: the list makes its
// new texts meanwhile.
void PrintRenamed(QList<QPair<QString, QString>>& renamed, TCliIo& io) {
    const int n = int(renamed.size());
    const QLatin1String status(StatusNames[stRenamed]);
    io.out.flush();
    constexpr int kRound = 2 * kParallelWorkFrom;
    for (int first = 0; first < n; first += kRound) {
        const int count = std::min(kRound, n - first);
        std::vector<QByteArray> parts(size_t(StretchCount(count, kParallelWorkFrom, 8)));
        RunInStretches(count, kParallelWorkFrom, 8, [&](int begin, int end, int part) {
            QString text;
            for (int k = first + begin; k < first + end; ++k) {
                const auto& [from, to] = renamed[k];
                text.append(status).append(u'\t').append(from).append(u'\t').append(to).append(
                    u'\n');
            }
            // A path that keeps the bytes of a legacy name as the logs
            // record it.
            parts[size_t(part)] = RecordFormOf(text).toUtf8();
        });
        for (const QByteArray& bytes : parts)
            io.out.device()->write(bytes);
        std::fill_n(renamed.begin() + first, count, QPair<QString, QString>());
    }
    renamed = {};
}

// The lines of PrintRenamed made of the log that records the renames: each
// line of a move (old and new path, separated by a tab, as the logs record
// them) a block at a time; the lines of the folders created are left out.
bool PrintLogged(const QString& logFile, TCliIo& io) {
    const int fd = open(EncodePath(logFile).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const QByteArray status = QByteArray(StatusNames[stRenamed]) + '\t';
    constexpr qsizetype kBlock = 1 << 20;
    io.out.flush();
    QByteArray pending;
    QByteArray out;
    bool ok = true;
    for (;;) {
        const qsizetype kept = pending.size();
        pending.resize(kept + kBlock);
        const ssize_t got = read(fd, pending.data() + kept, size_t(kBlock));
        if (got < 0 && errno == EINTR) {
            pending.resize(kept);
            continue;
        }
        pending.resize(kept + std::max<qsizetype>(got, 0));
        if (got < 0)
            ok = false;
        const bool end = got <= 0;
        qsizetype from = 0;
        for (qsizetype eol;
             (eol = pending.indexOf('\n', from)) >= 0 || (end && from < pending.size());
             from = eol + 1) {
            if (eol < 0)
                eol = pending.size();
            QByteArrayView line(pending.constData() + from, eol - from);
            if (line.endsWith('\r'))
                line.chop(1);
            if (line.contains('\t'))
                out.append(status).append(line).append('\n');
        }
        pending.remove(0, from);
        io.out.device()->write(out);
        out.clear();
        if (end)
            break;
    }
    close(fd);
    return ok;
}

// The renames and the log file on standard output. A commit that wrote its
// log leaves the renames to be read from it; the moves it hands over instead
// are taken out of the result as they are printed.
void PrintDone(TCommitResult& r, TCliIo& io) {
    io.Changed = true;
    if (!r.Renamed.isEmpty() || r.LogFile.isEmpty())
        PrintRenamed(r.Renamed, io);
    else if (!PrintLogged(r.LogFile, io))
        io.err << QCoreApplication::translate("Log", "ログ %1 を読み込めません。").arg(r.LogFile)
               << Qt::endl;
    if (!r.LogFile.isEmpty())
        io.out << r.LogFile << '\n';
    io.out.flush();
}

} // namespace

int CommitList(TKvlFileList& list, TCliIo& io, TCommitResult& r, bool justRefreshed) {
    if (!LogFolderTrusted(io))
        return kExitRefused;
    if (HasProblems(list)) {
        PrintStatusLines(list, io);
        return StatusExitCode(list);
    }
    if (!HasChanges(list)) {
        PrintNote(io, StatusMessage(stNone));
        return kExitOk;
    }
    TCommitSettings settings = TCommitSettings::From(MainConfig());
    settings.JustRefreshed = justRefreshed;
    settings.RenamedFromLog = true;
    // Taking the items in and checking them left free memory in the
    // threads' heaps; the commit's own peak comes on top of what stays.
    ReturnFreeMemory();
    // The progress ends before the renames are printed, which happens while
    // the list takes them in.
    std::optional<TBatchProgress> progress;
    progress.emplace(io, [&list] { return list.LinesWithStatus(stChanging).size(); });
    settings.WhileAccepting = [&progress, &io](TCommitResult& done) {
        progress.reset();
        PrintDone(done, io);
    };
    r = CommitRenames(list, settings);
    progress.reset();
    switch (r.Outcome) {
    case TCommitOutcome::Done:
        break;
    case TCommitOutcome::MovedBack:
    case TCommitOutcome::MoveBackFailed:
        PrintStatusLines(list, io);
        PrintRenameFailure(r.Forward, io);
        if (r.Outcome == TCommitOutcome::MoveBackFailed) {
            PrintMoveBackFailure(r.Back, io);
            io.err << r.Message() << Qt::endl;
            if (!r.LogError.isEmpty())
                io.err << QCoreApplication::translate("Cli", "ログを書き込めません: %1")
                              .arg(r.LogError)
                       << Qt::endl;
        }
        return kExitRolledBack;
    case TCommitOutcome::NotStarted:
        io.err << r.Message() << Qt::endl;
        return kExitNotStarted;
    default:
        PrintStatusLines(list, io);
        io.err << r.Message() << Qt::endl;
        return kExitProblems;
    }
    if (!r.LogError.isEmpty()) {
        io.err << QCoreApplication::translate("Cli", "ログを書き込めません: %1").arg(r.LogError)
               << Qt::endl;
        return kExitLogNotWritten;
    }
    return kExitOk;
}

} // namespace kvl::cli
