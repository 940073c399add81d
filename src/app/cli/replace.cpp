/*
 * Runs a search and replace over the names of the given paths and, when asked, renames by the
 * result. The paths become a list, whose lines go with the request and the variable context into
 * MakeReplacePreview. The preview is checked before use: a conversion error, an illegal expression
 * or an inserted line break ends the run before any name is pushed. Accepted replacements are laid
 * over a copy of the lines and pushed back as one text, so line positions must stay the same from
 * Lines() to PushNames. The run then commits or only prints the statuses.
 */
#include "replace.h"

#include "commit_list.h"
#include "list_options.h"
#include "standard_input.h"

#include "core/search/replace_preview.h"
#include "core/search/vbs_reg_exp.h"
#include "core/settings/main_config.h"

#include <QCoreApplication>
#include <algorithm>

namespace kvl::cli {

int RunReplace(const QStringList& args, TCliIo& io) {
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QCoreApplication::translate("Cli", "パスを取り込み、検索・置換の結果を各行に反映します。"));
    AddListOptions(parser);
    AddSortOption(parser);
    AddChainsOption(parser);
    const QString find = QStringLiteral("find"), replace = QStringLiteral("replace"),
                  regex = QStringLiteral("regex"), matchCase = QStringLiteral("case"),
                  timeFormat = QStringLiteral("time-format"), clip = QStringLiteral("clip"),
                  commit = QStringLiteral("commit");
    parser.addOption({find,
                      QCoreApplication::translate(
                          "Cli", "検索文字列 (ワイルドカード、または --regex で正規表現)"),
                      QStringLiteral("TEXT")});
    parser.addOption(
        {replace,
         QCoreApplication::translate(
             "Cli", "置換文字列 (<1:upper> <ext:lower> <1:0000> などの修飾子も使えます)"),
         QStringLiteral("TEXT")});
    parser.addOption({regex, QCoreApplication::translate("Cli", "検索文字列を正規表現として扱う")});
    parser.addOption({matchCase, QCoreApplication::translate("Cli", "大文字・小文字を区別する")});
    parser.addOption({timeFormat,
                      QCoreApplication::translate("Cli", "日時の書式 (既定は設定の DefTimeFormat)"),
                      QStringLiteral("FMT")});
    parser.addOption({clip, QCoreApplication::translate("Cli", "<clip> に入れるテキスト"),
                      QStringLiteral("TEXT")});
    parser.addOption(
        {commit, QCoreApplication::translate("Cli", "置換した名前でリネームを実行する")});
    AddDryRunOption(parser,
                    QCoreApplication::translate(
                        "Cli", "--commit があってもリネームせずに各行の状態だけを表示する"));
    AddPathArgument(parser);
    if (!ParseArguments(parser, QStringLiteral("replace"), args, io))
        return parser.isSet(QStringLiteral("help")) ? kExitOk : kExitRefused;
    // The two options are tested differently on purpose: an empty search text is refused, while
    // --replace only has to be present. An empty replacement is thus accepted and deletes what was
    // matched.
    if (parser.value(find).isEmpty() || !parser.isSet(replace)) {
        io.err << QCoreApplication::translate("Cli", "--find と --replace を指定してください")
               << Qt::endl;
        return kExitRefused;
    }

    // An empty optional means the path arguments could not be used, and the run is refused before
    // a list is loaded.
    const std::optional<QStringList> paths = PathArguments(parser, io);
    if (!paths)
        return kExitRefused;
    const TListOptions options = ReadListOptions(parser);
    TKvlFileList list;
    LoadList(list, options, *paths, io);

    TReplaceRequest request;
    request.Search = parser.value(find);
    request.Replacement = parser.value(replace);
    request.UseRegExp = parser.isSet(regex);
    request.CaseSensitive = parser.isSet(matchCase);
    // The option answers the date-format question; nothing is asked on a terminal.
    TVariableContext context;
    // Presence decides, not content: an explicitly empty --time-format still overrides the
    // configured format.
    context.DefTimeFormat =
        parser.isSet(timeFormat) ? parser.value(timeFormat) : MainConfig().DefTimeFormat;
    // The clipboard of a run is the text of --clip.
    TFixedClipboard clipboard(parser.value(clip));
    // The context holds only the address, so the clipboard object has to live until the preview
    // has been made.
    context.Clipboard = &clipboard;

    // This snapshot is both the input of the preview and the base of the new names, so the line
    // indexes in the preview fit both.
    const QStringList lines = list.Lines();
    TReplacePreview preview;
    try {
        preview = MakeReplacePreview(lines, request, list, context);
    } catch (const EConvertError& e) {
        io.err << e.Message() << Qt::endl;
        return kExitRefused;
    }
    // The window goes on without the replacement; a script must not rename
    // by a search that did not run.
    if (preview.IllegalRegExp) {
        io.err << EIllegalRegExpError().Message() << Qt::endl;
        return kExitRefused;
    }
    // The names are joined with line breaks below, so a break inside one name would count as an
    // extra line and shift the names after it.
    if (preview.LineBreakInserted) {
        io.err << MsgLineBreakInserted() << Qt::endl;
        return kExitRefused;
    }

    // The lines a missing metadata value left out, by line and file; the
    // others are renamed, and the run ends with status 1.
    for (const TMissingValue& missing : preview.LeftOut) {
        io.err << QCoreApplication::translate(
                      "Cli", "%1 行目 (%2): %3 の値がないため、この行は変更しません")
                      .arg(missing.Line + 1)
                      .arg(list.GetEntry(missing.Line)->GetFullPath(), missing.Variable)
               << '\n';
    }
    io.err.flush();
    // Held back until the end, so that lines left out raise the final status without stopping the
    // others.
    const int leftOut = preview.LeftOut.isEmpty() ? kExitOk : kExitProblems;

    // Starting from the full copy keeps unmatched lines at their old names. With lines a, b, c and
    // one item for index 1 giving x, the pushed text is a, x, c, still three lines.
    QStringList changed = lines;
    for (const TFindItem& item : preview.Items) {
        io.out << item.Line + 1 << '\t' << item.OldText << '\t' << item.NewText << '\n';
        changed[item.Line] = item.NewText;
    }
    io.out.flush();
    const QString names = changed.join(u'\n');
    if (!PushNames(list, names, io))
        return kExitRefused;
    // Renaming needs --commit, and --dry-run overrides it.
    if (parser.isSet(commit) && !DryRun(parser)) {
        TCommitResult result;
        // The higher status wins, so a clean commit with one line left out still ends with
        // kExitProblems.
        return std::max(CommitList(list, io, result), leftOut);
    }
    PrintStatusLines(list, io);
    return std::max(StatusExitCode(list), leftOut);
}

namespace {

const TCliRegistrar replaceCommand(
    QStringLiteral("replace"),
    QStringLiteral(
        "replace [--ext] [--full-path] [--no-separator] [--sort KEY] --find TEXT --replace TEXT "
        "[--regex] [--case] [--time-format FMT] [--clip TEXT] [--commit] [--dry-run] "
        "[--chains] [--normalized-duplicates] PATH..."),
    RunReplace);

} // namespace

} // namespace kvl::cli
