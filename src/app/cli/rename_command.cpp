// kavolin-cli rename: the commit without a window.
#include "commit_list.h"
#include "list_options.h"

#include <QCoreApplication>

namespace kvl::cli {

namespace {

int RunRename(const QStringList& args, TCliIo& io) {
    QCommandLineParser parser;
    parser.setApplicationDescription(QCoreApplication::translate(
        "Cli", "パスを取り込み、名前のファイルの内容でリネームしてログを書きます。"));
    AddNamesOptions(parser);
    parser.addOption(
        {QStringLiteral("dry-run"),
         QCoreApplication::translate("Cli", "リネームせずに各行の状態だけを表示する")});
    TKvlFileList list;
    if (auto code = LoadNamedList(parser, QStringLiteral("rename"), args, list, io))
        return *code;
    if (parser.isSet(QStringLiteral("dry-run"))) {
        PrintStatusLines(list, io);
        return StatusExitCode(list);
    }
    return CommitList(list, io);
}

const TCliRegistrar renameCommand(
    QStringLiteral("rename"),
    QStringLiteral(
        "rename [--ext] [--full-path] [--no-separator] [--dry-run] --names FILE PATH..."),
    RunRename);

} // namespace

} // namespace kvl::cli
