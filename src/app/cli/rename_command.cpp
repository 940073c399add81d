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
    AddListOptions(parser);
    parser.addOption({QStringLiteral("names"),
                      QCoreApplication::translate("Cli", "新しい名前のファイル (- は標準入力)"),
                      QStringLiteral("FILE")});
    parser.addOption(
        {QStringLiteral("dry-run"),
         QCoreApplication::translate("Cli", "リネームせずに各行の状態だけを表示する")});
    parser.addPositionalArgument(QStringLiteral("PATH"),
                                 QCoreApplication::translate("Cli", "ファイルまたはフォルダ"));
    if (!ParseArguments(parser, QStringLiteral("rename"), args, io))
        return parser.isSet(QStringLiteral("help")) ? kExitOk : kExitRefused;
    if (!parser.isSet(QStringLiteral("names"))) {
        io.err << QCoreApplication::translate("Cli", "--names を指定してください") << Qt::endl;
        return kExitRefused;
    }
    QString names;
    if (!ReadNames(parser.value(QStringLiteral("names")), names, io))
        return kExitRefused;
    TKvlFileList list;
    LoadList(list, ReadListOptions(parser), parser.positionalArguments(), io);
    if (!PushNames(list, names, io))
        return kExitRefused;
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
