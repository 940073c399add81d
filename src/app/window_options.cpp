/*
 * Decides, before any window exists, whether the command line asks only for help or the version.
 * AnswerInfoOption takes off the language option, looks at the first argument left and either
 * prints and returns 0 or returns nothing, and the caller goes on to start the window.
 */
#include "window_options.h"

#include "help_rows.h"

#include "core/settings/ui_language.h"

#include <QCoreApplication>
#include <QTextStream>

namespace kvl {

namespace {

void PrintHelp(QTextStream& out) {
    const QString language =
        QStringLiteral("--lang ") + QCoreApplication::translate("WindowOptions", "言語");
    out << QCoreApplication::translate("WindowOptions", "使い方: kavolin [--lang 言語] [PATH...]")
        << '\n'
        << '\n'
        << QCoreApplication::translate(
               "WindowOptions",
               "ファイルとフォルダをテキストエリアに一行ずつ並べ、行をテキストとして編集して"
               "名前を一括変更します。単独のフォルダはその中身を表します。")
        << '\n';
    const THelpRows rows = {
        {language, QCoreApplication::translate(
                       "WindowOptions", "表示の言語 (en で英語、既定は日本語)。最初に置きます。")},
        {QStringLiteral("-h, --help"),
         QCoreApplication::translate("WindowOptions", "このヘルプを表示する")},
        {QStringLiteral("--version"), QCoreApplication::translate("WindowOptions", "版を表示する")},
    };
    PrintHelpRows(out, QCoreApplication::translate("WindowOptions", "オプション:"), rows);
    out << '\n'
        << QCoreApplication::translate(
               "WindowOptions", "コマンドラインで名前を変更するには kavolin-cli を使います。")
        << '\n';
}

} // namespace

std::optional<int> AnswerInfoOption(int& argc, char** argv, const QStringList& arguments) {
    // The empty string stands in for the program's name, which TakeLanguageOption expects first.
    QStringList rest = QStringList{QString()} + arguments;
    QString language;
    // A --lang without its value is left to the caller, which reports it. A size below 2 means
    // that only the placeholder remains.
    if (!TakeLanguageOption(rest, language) || rest.size() < 2)
        return std::nullopt;
    // Only the first argument counts: "a.txt --help" opens the window.
    const QString option = rest[1];
    const bool help = option == QLatin1String("--help") || option == QLatin1String("-h");
    if (!help && option != QLatin1String("--version"))
        return std::nullopt;
    // Made only once an answer is certain, because Qt allows one application object at a time and
    // the caller makes a QApplication otherwise.
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    if (!help) {
        out << "kavolin " << KVL_VERSION << '\n';
        return 0;
    }
    language = UiLanguage(language);
    if (!InstallTranslations(language))
        QTextStream(stderr) << MsgNoTranslation(language) << '\n';
    PrintHelp(out);
    return 0;
}

} // namespace kvl
