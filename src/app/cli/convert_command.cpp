// kavolin-cli convert: the window's conversion commands over every line.
#include "commit_list.h"
#include "list_options.h"
#include "standard_input.h"

#include "core/text/case_conversion.h"
#include "core/text/kana_conversion.h"
#include "core/text/normalization.h"
#include "core/text/width_conversion.h"

#include <QCoreApplication>

namespace kvl::cli {

namespace {

// One conversion: the long option without its dashes, the untranslated help text and a function
// from a line to its new text.
struct TConversion {
    const char* option;
    const char* description;
    QString (*convert)(const QString&);
};

// The descriptions are only marked for translation here and translated in RunConvert, because this
// table is built before a translation can be installed. A new row becomes an option by itself, but
// the usage text of the registrar below has to be extended by hand.
const TConversion kConversions[] = {
    {"upper", QT_TRANSLATE_NOOP("Cli", "大文字にする"), ToUpperText},
    {"lower", QT_TRANSLATE_NOOP("Cli", "小文字にする"), ToLowerText},
    {"proper", QT_TRANSLATE_NOOP("Cli", "先頭のみ大文字にする"), ToProperLine},
    {"full-width", QT_TRANSLATE_NOOP("Cli", "全角にする"), ToFullWidth},
    {"half-width", QT_TRANSLATE_NOOP("Cli", "半角にする"), ToHalfWidth},
    {"half-width-ascii",
     QT_TRANSLATE_NOOP("Cli", "全角の英数字・記号・スペースだけを半角にする (／と＼はそのまま)"),
     ToHalfWidthAscii},
    {"full-width-kana", QT_TRANSLATE_NOOP("Cli", "半角カタカナだけを全角にする"), ToFullWidthKana},
    {"hiragana", QT_TRANSLATE_NOOP("Cli", "ひらがなにする"), ToHiragana},
    {"katakana", QT_TRANSLATE_NOOP("Cli", "カタカナにする"), ToKatakana},
    {"nfc", QT_TRANSLATE_NOOP("Cli", "合成済みの文字にする (NFC。CJK 互換漢字はそのまま)"), ToNfc},
    {"nfd", QT_TRANSLATE_NOOP("Cli", "基底文字と結合文字に分解する (NFD。CJK 互換漢字はそのまま)"),
     ToNfd},
};

// Converts the lines as text and pushes the result back as an edit, so the checks and the commit
// are those of names typed by hand. Changed lines are printed first, then either the commit's
// output or the status of every line.
int RunConvert(const QStringList& args, TCliIo& io) {
    QCommandLineParser parser;
    parser.setApplicationDescription(QCoreApplication::translate(
        "Cli", "パスを取り込み、各行を変換します (変換は指定した順に適用します)。"));
    AddListOptions(parser);
    AddSortOption(parser);
    AddChainsOption(parser);
    for (const TConversion& c : kConversions)
        parser.addOption(
            {QString::fromLatin1(c.option), QCoreApplication::translate("Cli", c.description)});
    const QString commit = QStringLiteral("commit");
    parser.addOption(
        {commit, QCoreApplication::translate("Cli", "変換した名前でリネームを実行する")});
    AddDryRunOption(parser,
                    QCoreApplication::translate(
                        "Cli", "--commit があってもリネームせずに各行の状態だけを表示する"));
    AddPathArgument(parser);
    // False means help as well as bad arguments; the help option tells the two exit statuses
    // apart.
    if (!ParseArguments(parser, QStringLiteral("convert"), args, io))
        return parser.isSet(QStringLiteral("help")) ? kExitOk : kExitRefused;
    // The conversions in the order they were given (one may be given twice).
    QList<QString (*)(const QString&)> steps;
    // optionNames() keeps the order and the repeats of the command line. Names that are no
    // conversion, such as commit, match no row and add no step.
    for (const QString& name : parser.optionNames()) {
        for (const TConversion& c : kConversions) {
            if (name == QLatin1String(c.option))
                steps.append(c.convert);
        }
    }
    if (steps.isEmpty()) {
        io.err << QCoreApplication::translate("Cli", "変換を一つ以上指定してください") << Qt::endl;
        return kExitRefused;
    }

    const std::optional<QStringList> paths = PathArguments(parser, io);
    if (!paths)
        return kExitRefused;
    TKvlFileList list;
    LoadList(list, ReadListOptions(parser), *paths, io);
    QStringList lines = list.Lines();
    for (int i = 0; i < lines.size(); ++i) {
        QString converted = lines[i];
        // Each step works on the result of the one before: with --lower --upper the line aBc
        // becomes abc and then ABC, while the other order ends in abc.
        for (auto step : steps)
            converted = step(converted);
        if (converted == lines[i])
            continue;
        // Printed as the line number counted from 1, the old text and the new text; unchanged
        // lines are left out but still count.
        io.out << i + 1 << '\t' << lines[i] << '\t' << converted << '\n';
        lines[i] = converted;
    }
    // Flushed before the push, which may report an error on the other stream.
    io.out.flush();
    if (!PushNames(list, lines.join(u'\n'), io))
        return kExitRefused;
    // A dry run wins over --commit and falls through to the status lines.
    if (parser.isSet(commit) && !DryRun(parser)) {
        TCommitResult result;
        return CommitList(list, io, result);
    }
    PrintStatusLines(list, io);
    return StatusExitCode(list);
}

const TCliRegistrar convertCommand(
    QStringLiteral("convert"),
    QStringLiteral("convert [--ext] [--full-path] [--no-separator] [--sort KEY] [--upper] "
                   "[--lower] [--proper] [--full-width] [--half-width] [--half-width-ascii] "
                   "[--full-width-kana] [--hiragana] [--katakana] [--nfc] [--nfd] [--commit] "
                   "[--dry-run] [--chains] [--normalized-duplicates] PATH..."),
    RunConvert);

} // namespace

} // namespace kvl::cli
