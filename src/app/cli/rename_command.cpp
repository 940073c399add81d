// kavolin-cli rename: the commit without a window.
#include "list_options.h"

#include "core/logs/commit_transaction.h"
#include "core/settings/main_config.h"

#include <QCoreApplication>
#include <QDir>

namespace kvl::cli {

namespace {

// The renames are done but their log could not be written.
constexpr int kExitLogNotWritten = 4;

void PrintFailure(const TRenameJournal& j, TCliIo& io) {
    io.err << QCoreApplication::translate("Cli", "リネームに失敗しました: %1 -> %2: %3")
                  .arg(j.FailedSource, j.FailedTarget, j.Reason)
           << Qt::endl;
}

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
    // The log must name the items wherever a rollback runs from: paths are
    // taken relative to the working folder here, once.
    QStringList paths;
    for (const QString& p : parser.positionalArguments())
        paths << (p.startsWith(u'/') ? p : QDir::currentPath() + u'/' + p);
    TKvlFileList list;
    LoadList(list, ReadListOptions(parser), paths, io);
    if (!PushNames(list, names, io))
        return kExitRefused;
    if (parser.isSet(QStringLiteral("dry-run")) || HasProblems(list)) {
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
        PrintFailure(r.Forward, io);
        if (r.Outcome == TCommitOutcome::MoveBackFailed) {
            io.err << QCoreApplication::translate(
                          "Cli", "元に戻せませんでした (Renamed の項目は新しい名前のままです): "
                                 "%1 -> %2: %3")
                          .arg(r.Back.FailedSource, r.Back.FailedTarget, r.Back.Reason)
                   << Qt::endl;
        }
        return kExitRolledBack;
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

const TCliRegistrar renameCommand(
    QStringLiteral("rename"),
    QStringLiteral(
        "rename [--ext] [--full-path] [--no-separator] [--dry-run] --names FILE PATH..."),
    RunRename);

} // namespace

} // namespace kvl::cli
