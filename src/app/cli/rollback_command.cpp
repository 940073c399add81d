// kavolin-cli rollback: restores the names a log recorded, as the rollback
// dialog does.
#include "batch_progress.h"
#include "list_options.h"

#include "core/logs/commit_transaction.h"
#include "core/logs/rollback.h"
#include "core/platform/program_folder.h"
#include "core/settings/ini_file.h"
#include "core/settings/main_config.h"
#include "core/text/c_escape.h"

#include <QCoreApplication>

namespace kvl::cli {

namespace {

// A row past the end of checked reads as unselected, because value(i) returns false there. Both
// paths are escaped, so a tab or line break inside a name cannot split the four columns a script
// reads.
void PrintRows(const TKvlFileList& list, const QList<bool>& checked, TCliIo& io) {
    for (int i = 0; i < list.Count(); ++i) {
        const TKvlFile* e = list.GetEntry(i);
        io.out << (checked.value(i) ? "x" : "-") << '\t' << StatusNames[e->Status] << '\t'
               << EscapeC(e->GetFullPath()) << '\t' << EscapeC(e->GetNewFullPath()) << '\n';
    }
    // Pushes the rows out before the caller writes to io.err, which is a separate stream, so that
    // messages follow the rows they concern.
    io.out.flush();
}

// Checks everything it can before touching a file: arguments, log folder, then log number, each
// with kExitRefused. The rows are printed before the renames, so --dry-run differs only in
// stopping after them. The outcome of the renames is then turned into an exit status.
int RunRollback(const QStringList& args, TCliIo& io) {
    QCommandLineParser parser;
    parser.setApplicationDescription(QCoreApplication::translate(
        "Cli", "ログの時点までのリネームを元に戻します。\n"
               "各行: 選択 (x または -)、状態、現在のパス、復元するパス。"
               "すでに復元されている行 (None) は完了したものとして扱います。\n"
               "ログから読んだパスは C の形式でエスケープされます "
               "(\\\\ \\t \\r \\n、その他の制御文字は \\xHH)。"));
    parser.addOption({QStringLiteral("log"),
                      QCoreApplication::translate("Cli", "ログの番号 (logs の表示、0 が最新)"),
                      QStringLiteral("N"), QStringLiteral("0")});
    parser.addOption({QStringLiteral("hide-other"),
                      QCoreApplication::translate("Cli", "選択したログ以外のアイテムを隠す")});
    parser.addOption(
        {QStringLiteral("all"), QCoreApplication::translate("Cli", "すべての行を復元する")});
    AddDryRunOption(parser, QCoreApplication::translate("Cli", "復元せずに行だけを表示する"));
    // ParseArguments also returns false when help was asked for, so the help option decides
    // between success and refusal.
    if (!ParseArguments(parser, QStringLiteral("rollback"), args, io))
        return parser.isSet(QStringLiteral("help")) ? kExitOk : kExitRefused;
    // The settings must be loaded before the steps below, which read UseEn, UseErrorCheck and
    // RbLogRewrite from MainConfig().
    TIniFile ini(IniFilePath());
    MainConfig().LoadFromIni(ini);
    if (!LogFolderTrusted(io))
        return kExitRefused;
    QStringList skipped;
    const TLogItemList logs = ListLogs(&skipped);
    PrintLogFolderNotes(skipped, io);
    bool ok = false;
    const int selected = parser.value(QStringLiteral("log")).toInt(&ok);
    // With three logs, 0 to 2 pass, while 3, -1 and "abc" (ok is false) are refused. With no logs
    // even the default 0 is refused.
    if (!ok || selected < 0 || selected >= int(logs.size())) {
        io.err << QCoreApplication::translate("Cli", "ログ %1 はありません (ログの数: %2)")
                      .arg(parser.value(QStringLiteral("log")))
                      .arg(logs.size())
               << Qt::endl;
        return kExitRefused;
    }
    TKvlFileList list;
    list.SetShowExt(true);
    list.SetUseEn(MainConfig().UseEn);
    QList<bool> checked =
        FillRollback(list, logs, selected, parser.isSet("hide-other"), MainConfig().UseErrorCheck);
    if (parser.isSet(QStringLiteral("all")))
        checked.fill(true);
    PrintRows(list, checked, io);
    if (DryRun(parser))
        return kExitOk;
    const TRollbackResult r = [&] {
        // The callback counts checked each time it is called. The progress object lives only
        // inside this lambda, so it is gone before the switch below prints any message.
        TBatchProgress progress(io, [&checked] { return checked.count(true); });
        // The kvl:: is needed: unqualified, the name would find the function being defined here.
        return kvl::RunRollback(list, checked, LogFileNames(logs, selected),
                                MainConfig().RbLogRewrite);
    }();
    switch (r.Outcome) {
    case TRollbackOutcome::Done:
        break;
    case TRollbackOutcome::FilesChanged:
        PrintRows(list, checked, io);
        io.err << MsgFilesChanged() << Qt::endl;
        return kExitProblems;
    case TRollbackOutcome::ParentChild:
        io.err << MsgParentChild() << Qt::endl;
        return kExitProblems;
    case TRollbackOutcome::NotStarted:
        io.err << MsgJournalNotWritten(r.JournalError) << Qt::endl;
        return kExitNotStarted;
    // Both outcomes return the same status; only the extra messages on standard error tell a
    // script that some items kept their new names.
    case TRollbackOutcome::MovedBack:
    case TRollbackOutcome::MoveBackFailed:
        PrintRenameFailure(r.Forward, io);
        if (r.Outcome == TRollbackOutcome::MoveBackFailed) {
            PrintMoveBackFailure(r.Back, io);
            io.err << MsgStayedRenamed(r.StayedRenamed, EscapeC(r.WrittenLog)) << Qt::endl;
        }
        return kExitRolledBack;
    }
    // Only Done gets this far, since the other cases return. The renames stand from here on, even
    // if writing a log failed.
    io.Changed = true;
    if (!r.WrittenLog.isEmpty())
        io.out << EscapeC(r.WrittenLog) << '\n';
    io.out.flush();
    if (!r.LogErrors.isEmpty()) {
        for (const QString& e : r.LogErrors)
            io.err << QCoreApplication::translate("Cli", "ログを書き込めません: %1").arg(e)
                   << Qt::endl;
        return kExitLogNotWritten;
    }
    return kExitOk;
}

// Built during static initialisation, so main finds the subcommand in CliCommands() without naming
// it. The second string is the synopsis shown in the usage.
const TCliRegistrar
    rollbackCommand(QStringLiteral("rollback"),
                    QStringLiteral("rollback [--log N] [--hide-other] [--all] [--dry-run]"),
                    RunRollback);

} // namespace

} // namespace kvl::cli
