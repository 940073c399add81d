// kavolin-cli list and check: the lines of the paths taken in, and the
// statuses an edited text of names gives them.
#include "list_options.h"
#include "standard_input.h"

#include <QCoreApplication>

namespace kvl::cli {

namespace {

// Prints the lines in the order the list holds them. RunCheck matches its names to lines by
// position, so this order is what a names file is written against.
int RunList(const QStringList& args, TCliIo& io) {
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QCoreApplication::translate("Cli", "パスを取り込み、一行ずつ表示します。"));
    AddListOptions(parser);
    AddSortOption(parser);
    AddPathArgument(parser);
    if (!ParseArguments(parser, QStringLiteral("list"), args, io))
        return parser.isSet(QStringLiteral("help")) ? kExitOk : kExitRefused;
    const std::optional<QStringList> paths = PathArguments(parser, io);
    if (!paths)
        return kExitRefused;
    TKvlFileList list;
    LoadList(list, ReadListOptions(parser), *paths, io);
    for (const QString& line : list.Lines())
        io.out << line << '\n';
    return kExitOk;
}

// Applies the names and reports what would come of them without committing: the exit status is
// kExitProblems as soon as an entry has a problem.
int RunCheck(const QStringList& args, TCliIo& io) {
    QCommandLineParser parser;
    parser.setApplicationDescription(QCoreApplication::translate(
        "Cli", "パスを取り込み、名前のファイルの内容を反映して各行の状態を表示します。"));
    // The options have to be added before LoadNamedList, which parses the arguments itself.
    AddNamesOptions(parser);
    TKvlFileList list;
    // A value is the exit status to end with, for help as well as for an error; no value means the
    // list is ready.
    if (auto code = LoadNamedList(parser, QStringLiteral("check"), args, list, io))
        return *code;
    PrintStatusLines(list, io);
    return StatusExitCode(list);
}

// Constructing these objects is what makes the subcommands known; nothing else refers to them.
const TCliRegistrar
    listCommand(QStringLiteral("list"),
                QStringLiteral("list [--ext] [--full-path] [--no-separator] [--sort KEY] PATH..."),
                RunList);
const TCliRegistrar
    checkCommand(QStringLiteral("check"),
                 QStringLiteral("check [--ext] [--full-path] [--no-separator] [--chains] "
                                "[--normalized-duplicates] --names FILE PATH..."),
                 RunCheck);

} // namespace

} // namespace kvl::cli
