// The commit shared by the subcommands that rename.
#include "commit_list.h"

#include "core/logs/commit_transaction.h"
#include "core/settings/main_config.h"

#include <QCoreApplication>

namespace kvl::cli {

int CommitList(TKvlFileList& list, TCliIo& io) {
    if (HasProblems(list)) {
        PrintStatusLines(list, io);
        return StatusExitCode(list);
    }
    if (!HasChanges(list)) {
        io.err << StatusMessage(stNone) << Qt::endl;
        return kExitOk;
    }
    const TCommitResult r = CommitRenames(list, TCommitSettings::From(MainConfig()));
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
    for (const auto& [from, to] : r.Renamed) {
        const int i = list.IndexOfPath(to);
        const char* status =
            i >= 0 ? StatusNames[list.GetEntry(i)->Status] : StatusNames[stRenamed];
        io.out << status << '\t' << from << '\t' << to << '\n';
    }
    if (!r.LogFile.isEmpty())
        io.out << r.LogFile << '\n';
    io.out.flush();
    if (!r.LogError.isEmpty()) {
        io.err << QCoreApplication::translate("Cli", "ログを書き込めません: %1").arg(r.LogError)
               << Qt::endl;
        return kExitLogNotWritten;
    }
    return kExitOk;
}

} // namespace kvl::cli
