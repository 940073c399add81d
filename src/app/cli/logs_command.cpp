// kavolin-cli logs: the logs a rollback offers.
#include "list_options.h"

#include "core/logs/log_item.h"
#include "core/platform/program_folder.h"
#include "core/settings/ini_file.h"
#include "core/settings/main_config.h"

#include <QCoreApplication>

namespace kvl::cli {

namespace {

int RunLogs(const QStringList& args, TCliIo& io) {
    QCommandLineParser parser;
    parser.setApplicationDescription(QCoreApplication::translate(
        "Cli", "復元できるログを新しい順に表示します (番号、ファイル名、行数)。"));
    if (!ParseArguments(parser, QStringLiteral("logs"), args, io))
        return parser.isSet(QStringLiteral("help")) ? kExitOk : kExitRefused;
    TIniFile ini(IniFilePath());
    MainConfig().LoadFromIni(ini);
    const TLogItemList logs = ListLogs();
    for (std::size_t i = 0; i < logs.size(); ++i)
        io.out << i << '\t' << logs[i]->GetName() << '\t' << logs[i]->Lines().size() << '\n';
    return kExitOk;
}

const TCliRegistrar logsCommand(QStringLiteral("logs"), QStringLiteral("logs"), RunLogs);

} // namespace

} // namespace kvl::cli
