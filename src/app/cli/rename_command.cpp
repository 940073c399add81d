// kavolin-cli rename: the commit without a window.
#include "commit_list.h"
#include "list_options.h"

#include <QCoreApplication>

namespace kvl::cli {

namespace {

// Changes names only on the path that reaches CommitList; help, a refused input and --dry-run all
// return earlier.
int RunRename(const QStringList& args, TCliIo& io) {
    QCommandLineParser parser;
    parser.setApplicationDescription(QCoreApplication::translate(
        "Cli", "パスを取り込み、名前のファイルの内容でリネームしてログを書きます。\n"
               "リネームの前に予定をジャーナルに書きます。中断されたときは "
               "kavolin-cli recover で処理します。\n"
               "上書きしないリネームも hard link も使えないファイルシステム (FUSE 経由の FAT など) "
               "では、ファイルのリネーム先の名前を先に排他的に作成して予約し、リネームの直前に"
               "予約がそのままであることを確かめます。その確認とリネームの間に別のプログラムが"
               "予約を置き換える競合は残ります。フォルダはリネームの直前にリネーム先がないことを"
               "確かめるだけです。"));
    AddNamesOptions(parser);
    AddDryRunOption(parser,
                    QCoreApplication::translate("Cli", "リネームせずに各行の状態だけを表示する"));
    TKvlFileList list;
    bool refreshed = false;
    // The test asks whether the optional holds a value, not whether the value is nonzero. A held
    // status of 0, as after help, therefore also ends the run here.
    if (auto code = LoadNamedList(parser, QStringLiteral("rename"), args, list, io, &refreshed))
        return *code;
    // LoadNamedList has already pushed the new names, so the statuses printed here describe the
    // planned renames.
    if (DryRun(parser)) {
        PrintStatusLines(list, io);
        return StatusExitCode(list);
    }
    // The list and the result are left for the end of the process to free.
    TCommitResult result;
    // ExitNow must not return, because no return statement follows it. The refreshed flag tells
    // CommitList whether the list was already refreshed for the moves.
    ExitNow(io, CommitList(list, io, result, refreshed));
}

const TCliRegistrar renameCommand(
    QStringLiteral("rename"),
    QStringLiteral("rename [--ext] [--full-path] [--no-separator] "
                   "[--chains] [--normalized-duplicates] [--dry-run] --names FILE PATH..."),
    RunRename);

} // namespace

} // namespace kvl::cli
