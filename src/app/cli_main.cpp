// kavolin-cli: the renaming engine without a window, for scripts.
#include "cli/cli_command.h"
#include "help_rows.h"

#include "core/platform/memory_use.h"
#include "core/settings/ui_language.h"
#include "core/text/outside_names.h"

#include <QCoreApplication>
#include <QTextStream>

using namespace kvl::cli;
using kvl::PrintHelpRows;
using kvl::THelpRows;

namespace {

// The stream is a parameter because the manual goes to standard output, while a wrong call gets
// the same usage on standard error.
void PrintSynopses(QTextStream& to) {
    to << QCoreApplication::translate("Cli",
                                      "使い方: kavolin-cli [--lang 言語] サブコマンド [オプション]")
       << '\n';
    for (const TCliCommand& c : CliCommands())
        to << "  kavolin-cli " << c.Summary << '\n';
}

// The whole manual: what the program is, every subcommand with its own help,
// the exit statuses and the environment.
void PrintHelp(TCliIo& io) {
    PrintSynopses(io.out);
    io.out << '\n'
           << QCoreApplication::translate(
                  "Cli", "Kavolin のリネームエンジンをウィンドウなしで使います。設定 (kavolin.ini) "
                         "とログはウィンドウと共有します。")
           << '\n';
    PrintHelpRows(
        io.out, QCoreApplication::translate("Cli", "共通のオプション:"),
        {{QStringLiteral("--lang ") + QCoreApplication::translate("Cli", "言語"),
          QCoreApplication::translate(
              "Cli", "表示の言語 (en で英語、既定は日本語)。サブコマンドの前に置きます。")},
         {QStringLiteral("-h, --help"), QCoreApplication::translate("Cli", "このヘルプを表示する")},
         {QStringLiteral("--version"), QCoreApplication::translate("Cli", "版を表示する")}});
    // Each subcommand prints its own options, so the manual needs no second copy of them. The
    // status Run returns is of no interest here.
    for (const TCliCommand& c : CliCommands()) {
        io.out << "\n== kavolin-cli " << c.Name << '\n';
        // The heading must be out before the subcommand runs, so that it precedes the help by
        // whatever way that reaches standard output.
        io.out.flush();
        c.Run({QStringLiteral("--help")}, io);
    }
    // The numbers are written out as text and do not follow the kExit constants by themselves; a
    // change to those has to be repeated here.
    PrintHelpRows(
        io.out, QCoreApplication::translate("Cli", "終了コード:"),
        {{QStringLiteral("0"), QCoreApplication::translate("Cli", "完了した")},
         {QStringLiteral("1"),
          QCoreApplication::translate(
              "Cli",
              "問題のある状態 (Double, Exists, Error, NotExists) の行がある、"
              "ファイルの状態が変わっていた (何も変更していない)、"
              "または標準出力に書き込めなかった (リネームしたあとは、その終了コードのまま)")},
         {QStringLiteral("2"),
          QCoreApplication::translate(
              "Cli", "入力を受け付けなかった (引数の誤り、行数の不一致、読めない名前のファイル、"
                     "ないログ、ほかのユーザーが書き込めるログフォルダ)。何も変更していない")},
         {QStringLiteral("3"),
          QCoreApplication::translate("Cli", "リネームに失敗し、それまでのリネームを元に戻した")},
         {QStringLiteral("4"),
          QCoreApplication::translate("Cli", "リネームしたが、ログを書き込めなかった")},
         {QStringLiteral("5"),
          QCoreApplication::translate(
              "Cli", "ジャーナルを書き込めなかったため、リネームを始めなかった")}});
    PrintHelpRows(
        io.out, QCoreApplication::translate("Cli", "環境変数:"),
        {{QStringLiteral("KAVOLIN_HOME"),
          QCoreApplication::translate(
              "Cli", "設定とログのフォルダ。ないときは、プログラムのフォルダに portable "
                     "というファイルがあればそのフォルダ、なければ設定は "
                     "$XDG_CONFIG_HOME/kavolin (既定は ~/.config/kavolin)、ログとジャーナルは "
                     "$XDG_STATE_HOME/kavolin/log (既定は ~/.local/state/kavolin/log)")},
         {QStringLiteral("KAVOLIN_LANG"),
          QCoreApplication::translate("Cli", "表示の言語 (--lang がないとき)")}});
    io.out << '\n'
           << QCoreApplication::translate("Cli", "ログフォルダ:") << '\n'
           << QCoreApplication::translate(
                  "Cli",
                  "  ログとジャーナルのフォルダ (設定 LogPath、既定は設定のフォルダの log、"
                  "インストールしたプログラムでは ~/.local/state/kavolin/log) は、"
                  "自分か root のもので、ほかのユーザーが書き込めないものだけを使います。"
                  "グループが書き込めてよいのは、そのグループが自分の主グループのときだけです。"
                  "そうでないフォルダでは、フォルダとそのモードを示して終了コード 2 で終わり、"
                  "何も変更しません。ほかのユーザーのログとジャーナルは、そう示して無視します。\n"
                  "  アクセス権のないファイルシステム (FAT、exFAT、NTFS など、所有者とモードを"
                  "マウントが決めるもの) では、ポータブル版のプログラムのフォルダ (portable "
                  "というファイルのあるフォルダ) の中のログフォルダだけを使えます。")
           << '\n';
    // Scripts may match on these names, so they must stay out of the translations; rollback prints
    // them straight from StatusNames.
    io.out << '\n'
           << QCoreApplication::translate(
                  "Cli", "各行の状態名 (None, Changing, Renamed, Double, Exists, Error, NotExists) "
                         "は表示の言語によらず同じです。")
           << '\n';
}

} // namespace

// Runs in a fixed order: decode the arguments, settle the language, then give the rest to the
// subcommand named first. Paths that finish a command or print help or the version return through
// FinishOutput; refusals made here write only to standard error and return kExitRefused directly.
int main(int argc, char** argv) {
    kvl::ReturnLargeBlocksWhenFreed();
    // The arguments as the bytes given: a path that is not valid UTF-8 is
    // refused, never replaced by another name.
    const kvl::TOutsideNames arguments = kvl::DecodeArguments(argc, argv);
    // Qt may take options of its own out of argc and argv here, so the arguments were decoded
    // before this.
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("kavolin-cli"));
    QCoreApplication::setApplicationVersion(QStringLiteral(KVL_VERSION));
    QTextStream out(stdout);
    QTextStream err(stderr);
    TCliIo io{out, err};
    // No translation is installed yet, so this message appears in the source language whatever
    // --lang says.
    if (arguments.Refused > 0) {
        err << kvl::MsgUndecodableNames(arguments.Refused) << '\n';
        return kExitRefused;
    }

    // The program's name first, as the language option expects.
    QStringList args = QStringList{app.arguments().value(0)} + arguments.Names;
    QString language;
    const bool languageGiven = kvl::TakeLanguageOption(args, language);
    language = kvl::UiLanguage(language);
    // A missing translation is no reason to stop: the warning is printed and the texts stay in the
    // source language.
    if (!kvl::InstallTranslations(language))
        err << kvl::MsgNoTranslation(language) << Qt::endl;
    // Tested only after the translations are installed, so that the message can follow the
    // language UiLanguage chose.
    if (!languageGiven) {
        err << kvl::MsgLanguageMissing() << Qt::endl;
        return kExitRefused;
    }

    args.removeFirst();
    // takeFirst() must not be called on an empty list. The empty name then stands for "no
    // subcommand" and falls through to the usage below.
    const QString name = args.isEmpty() ? QString() : args.takeFirst();
    // For "rollback --log 2 --all", name is "rollback" and args holds "--log", "2" and "--all". A
    // --help after a subcommand therefore reaches that subcommand, and only a leading one prints
    // the whole manual.
    for (const TCliCommand& c : CliCommands()) {
        if (c.Name == name)
            return FinishOutput(io, c.Run(args, io));
    }
    if (name == QLatin1String("--help") || name == QLatin1String("-h")) {
        PrintHelp(io);
        return FinishOutput(io, kExitOk);
    }
    if (name == QLatin1String("--version")) {
        out << "kavolin-cli " << QCoreApplication::applicationVersion() << '\n';
        return FinishOutput(io, kExitOk);
    }
    // Without a subcommand only the usage, on standard error, as for a wrong
    // one.
    if (!name.isEmpty())
        err << QCoreApplication::translate("Cli", "不明なサブコマンドです: %1").arg(name) << '\n';
    // A missing subcommand and an unknown one both end here with kExitRefused, so a script that
    // passes an empty name does not see success.
    PrintSynopses(err);
    err << QCoreApplication::translate("Cli", "詳しくは kavolin-cli --help を見てください。")
        << '\n';
    return kExitRefused;
}
