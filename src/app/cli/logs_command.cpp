// kavolin-cli logs: the logs a rollback offers.
#include "list_options.h"

#include "core/logs/log_item.h"
#include "core/platform/program_folder.h"
#include "core/settings/ini_file.h"
#include "core/settings/main_config.h"
#include "core/text/c_escape.h"

#include <QCoreApplication>

namespace kvl::cli {

namespace {

// Rows go to standard output and the folder notes to standard error, so a script can read the
// table alone.
int RunLogs(const QStringList& args, TCliIo& io) {
    QCommandLineParser parser;
    parser.setApplicationDescription(QCoreApplication::translate(
        "Cli", "復元できるログを新しい順に表示します (番号、ファイル名、行数)。\n"
               "ログから読んだ名前は C の形式でエスケープされます "
               "(\\\\ \\t \\r \\n、その他の制御文字は \\xHH)。"));
    // ParseArguments also returns false when help was asked for, so the help flag separates
    // success from refusal.
    if (!ParseArguments(parser, QStringLiteral("logs"), args, io))
        return parser.isSet(QStringLiteral("help")) ? kExitOk : kExitRefused;
    TIniFile ini(IniFilePath());
    MainConfig().LoadFromIni(ini);
    if (!LogFolderTrusted(io))
        return kExitRefused;
    QStringList skipped;
    const TLogItemList logs = ListLogs(&skipped);
    PrintLogFolderNotes(skipped, io);
    // The number is the zero-based index into what ListLogs returned: three logs print as 0, 1 and
    // 2. Escaping keeps a tab or line break in a name from splitting its row.
    for (std::size_t i = 0; i < logs.size(); ++i)
        io.out << i << '\t' << EscapeC(logs[i]->GetName()) << '\t' << logs[i]->MoveCount() << '\n';
    return kExitOk;
}

const TCliRegistrar logsCommand(QStringLiteral("logs"), QStringLiteral("logs"), RunLogs);

} // namespace

} // namespace kvl::cli
