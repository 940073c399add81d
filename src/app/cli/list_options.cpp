/*
 * Gives the subcommands their common options and carries a command line through to a loaded list.
 * A subcommand adds its options, ParseArguments checks them, LoadList merges them with the saved
 * settings and takes the paths in, and PushNames lays an edited text over the lines. LoadNamedList
 * runs these steps in that order for the subcommands that take a names file. The remaining
 * functions report on standard error or print the statuses, and turn the outcome into an exit
 * code. The settings are shared by the whole process through MainConfig().
 */
#include "list_options.h"

#include "standard_input.h"

#include "core/logs/log_folder_trust.h"
#include "core/logs/recovery.h"
#include "core/model/intake.h"
#include "core/model/legacy_intake.h"
#include "core/model/sorting.h"
#include "core/platform/collation.h"
#include "core/platform/memory_use.h"
#include "core/platform/parallel.h"
#include "core/platform/program_folder.h"
#include "core/search/taken_sort.h"
#include "core/settings/ini_file.h"
#include "core/settings/main_config.h"
#include "core/text/c_escape.h"
#include "core/text/text_file.h"

#include <QCoreApplication>
#include <QFile>
#include <cstdio>

namespace kvl::cli {

// ReadListOptions asks for these options by the same names, so a subcommand that calls it has to
// call this first.
void AddListOptions(QCommandLineParser& parser) {
    parser.addOption(
        {QStringLiteral("ext"), QCoreApplication::translate("Cli", "行に拡張子を表示する")});
    parser.addOption({QStringLiteral("full-path"),
                      QCoreApplication::translate("Cli", "すべての行をフルパスで表示する")});
    parser.addOption(
        {QStringLiteral("no-separator"),
         QCoreApplication::translate("Cli", "行の区切り文字をフォルダの区切りとして扱わない")});
    AddNullOption(parser);
    parser.addOption({QStringLiteral("natural"),
                      QCoreApplication::translate(
                          "Cli", "数字の並びを数の大きさで並べる (scan2 を scan10 の前に)")});
    parser.addOption({QStringLiteral("legacy-encoding"),
                      QCoreApplication::translate(
                          "Cli", "UTF-8 でない名前をこのエンコーディング (cp932 か euc-jp) "
                                 "で読み、UTF-8 の名前に修復する行として取り込む"),
                      QStringLiteral("ENCODING")});
}

namespace {

const QString kSortOption = QStringLiteral("sort");
// ParseArguments accepts exactly these keys and LoadList acts on them. A key added here without a
// branch there would be accepted and leave the order as it was.
const QStringList kSortKeys{QStringLiteral("taken"), QStringLiteral("name"),
                            QStringLiteral("mtime"), QStringLiteral("size")};

} // namespace

void AddSortOption(QCommandLineParser& parser) {
    parser.addOption(
        {kSortOption,
         QCoreApplication::translate("Cli", "行の並び: taken (撮影日時順、撮影日時のないファイルは"
                                            "後ろに名前順)、name (名前順)、mtime (更新日時順)、"
                                            "size (サイズ順)"),
         QStringLiteral("KEY")});
}

// Kept apart from AddListOptions because these two matter only where new names are checked.
void AddChainsOption(QCommandLineParser& parser) {
    parser.addOption(
        {QStringLiteral("chains"),
         QCoreApplication::translate(
             "Cli", "入れ替えや連番のずらし (ほかの行が今持っている名前への変更) を一度に実行する "
                    "(設定 ResolveChains)")});
    parser.addOption({QStringLiteral("normalized-duplicates"),
                      QCoreApplication::translate(
                          "Cli", "Unicode 正規化 (NFC) で同じになる名前を同じ名前とみなす "
                                 "(設定 NormalizedDuplicates)")});
}

void AddDryRunOption(QCommandLineParser& parser, const QString& description) {
    parser.addOption({{QStringLiteral("n"), QStringLiteral("dry-run")}, description});
}

// The option must have been added with AddDryRunOption, as Qt warns when asked about one the
// parser does not know.
bool DryRun(const QCommandLineParser& parser) {
    return parser.isSet(QStringLiteral("dry-run"));
}

TListOptions ReadListOptions(const QCommandLineParser& parser) {
    TListOptions o;
    // Only the subcommands that check names know --chains; the names found
    // on the command line tell without asking about an unknown option.
    o.Chains = parser.optionNames().contains(QStringLiteral("chains"));
    o.NormalizedDuplicates = parser.optionNames().contains(QStringLiteral("normalized-duplicates"));
    o.ShowExt = parser.isSet(QStringLiteral("ext"));
    o.FullPath = parser.isSet(QStringLiteral("full-path"));
    o.NoSeparator = parser.isSet(QStringLiteral("no-separator"));
    o.Natural = parser.isSet(QStringLiteral("natural"));
    // Without --sort the field keeps its default, no branch in LoadList matches, and the intake
    // order stays.
    if (parser.optionNames().contains(kSortOption))
        o.Sort = parser.value(kSortOption);
    // ParseArguments has already refused a name that cannot be parsed, so the fallback to None is
    // not reached after it.
    if (parser.isSet(QStringLiteral("legacy-encoding")))
        o.Legacy = ParseLegacyEncoding(parser.value(QStringLiteral("legacy-encoding")))
                       .value_or(TLegacyEncoding::None);
    return o;
}

// Adds the help and quiet options, parses, and checks the values the subcommands share. It returns
// false for help as well as for errors, so callers ask whether help is set to choose the exit
// status. It adds options to the parser, so it is called once for each.
bool ParseArguments(QCommandLineParser& parser, const QString& name, const QStringList& args,
                    TCliIo& io) {
    // Qt's own help option would add --help-all, for the options of a
    // graphical program.
    parser.addOption({{QStringLiteral("h"), QStringLiteral("help")},
                      QCoreApplication::translate("Cli", "このヘルプを表示する")});
    parser.addOption(
        {{QStringLiteral("q"), QStringLiteral("quiet")},
         QCoreApplication::translate("Cli", "進行状況と注意書きを表示しない (エラーは表示する)")});
    const QString program = QStringLiteral("kavolin-cli ") + name;
    // The parser skips the first string as the program's name, so one is put in front of the
    // subcommand's arguments.
    if (!parser.parse(QStringList(program) + args)) {
        io.err << parser.errorText() << Qt::endl;
        return false;
    }
    // Help is answered before the values are checked, so it is shown even next to a wrong --sort
    // key.
    if (parser.isSet(QStringLiteral("help"))) {
        // The usage line names the program as it was started; it names the
        // subcommand too.
        QString help = parser.helpText();
        const QString started = QCoreApplication::arguments().value(0);
        const qsizetype at = help.indexOf(started);
        // Replaced only within the first line, where the usage stands: started as ./kavolin-cli,
        // the list command shows "kavolin-cli list" there. The same text further down is left
        // alone.
        if (!started.isEmpty() && at >= 0 && at < help.indexOf(u'\n'))
            help.replace(at, started.size(), program);
        io.out << help;
        return false;
    }
    io.Quiet = parser.isSet(QStringLiteral("quiet"));
    // Asked only where the subcommand has the option and it was given. With several --sort options
    // the parser returns the last value, which is both the one checked here and the one used.
    if (parser.optionNames().contains(kSortOption) &&
        !kSortKeys.contains(parser.value(kSortOption))) {
        io.err << QCoreApplication::translate(
                      "Cli", "--sort には taken, name, mtime, size のいずれかを指定してください")
               << Qt::endl;
        return false;
    }
    if (parser.optionNames().contains(QStringLiteral("legacy-encoding")) &&
        !ParseLegacyEncoding(parser.value(QStringLiteral("legacy-encoding")))) {
        io.err << QCoreApplication::translate(
                      "Cli", "--legacy-encoding には cp932 か euc-jp を指定してください")
               << Qt::endl;
        return false;
    }
    // An empty argument names no item; taken as a path it would stand for
    // the working folder.
    if (parser.positionalArguments().contains(QString())) {
        io.err << QCoreApplication::translate("Cli", "空の引数は指定できません") << Qt::endl;
        return false;
    }
    return AllPathsPlaced(parser.positionalArguments(), io);
}

// Fills the list: settings first, then the items read from disk, sorted and added, and last the
// order asked for by --sort. With ahead, the folder listings are handed to the caller for the
// later push, and the entries are added without the check that push will make.
void LoadList(TKvlFileList& list, const TListOptions& options, const QStringList& paths, TCliIo& io,
              std::unique_ptr<TFolderListings>* ahead) {
    TIniFile ini(IniFilePath());
    MainConfig().LoadFromIni(ini);
    // Changes the shared settings, so later readers of NaturalSort in this process see the option
    // too.
    if (options.Natural)
        MainConfig().NaturalSort = true;
    // The option can only switch the separator off: with UseEn off in the settings the result is
    // off either way.
    list.SetUseEn(!options.NoSeparator && MainConfig().UseEn);
    // Here and on the next line the option or the setting is enough; neither option can switch a
    // setting off.
    list.SetResolveChains(options.Chains || MainConfig().ResolveChains);
    list.SetNormalizedDuplicates(options.NormalizedDuplicates || MainConfig().NormalizedDuplicates);
    list.SetShowExt(options.ShowExt);
    // Relative paths are taken from the working folder, so that logs name
    // the items wherever a rollback runs from.
    int skipped = 0;
    QStringList unreadable;
    TIntakeOptions intake;
    intake.LoadHidden = MainConfig().LoadHidden;
    intake.Legacy = options.Legacy;
    // The first collator made in a process reads the collation data: that is
    // done on another thread while the items are read.
    TTaskGroup collation;
    // The flag is copied into the task, so the other thread does not read the shared settings, and
    // the collator made is of the kind the sort will use.
    collation.Start(
        [natural = MainConfig().NaturalSort] { (void)NameCollator(natural).sortKey(QString()); });
    TIntakeItems items = ExpandIntake(paths, &skipped, list.Style(), &unreadable, intake);
    // Built while the items are still here; AddIntake takes them away below.
    if (ahead)
        *ahead = std::make_unique<TFolderListings>(items);
    // The sort needs the collation data, so the task has to be finished first.
    collation.Wait();
    // Skipped names and unreadable folders are reported even with -q, but do not end the command:
    // the rest is loaded.
    if (skipped > 0)
        io.err << MsgSkippedNames(skipped) << Qt::endl;
    for (const QString& folder : unreadable)
        io.err << MsgUnreadableFolder(folder) << Qt::endl;
    // Sorting makes and frees a key for each item, and adding makes the
    // entries, on several threads.
    const TLargeHeapSteps steps;
    // Sorts the items before they become entries; a --sort key then reorders the finished list.
    SortIntake(items, MainConfig().NaturalSort);
    // With a refresh before the moves to follow, that refresh checks the
    // entries, once, with the names pushed.
    const QList<TKvlFile*> added = AddIntake(list, std::move(items), options.FullPath, !ahead);
    if (options.Legacy != TLegacyEncoding::None)
        ShowRepairedNames(added, options.Legacy);
    const bool natural = MainConfig().NaturalSort;
    // Photos sort by their date taken without regard to SortMixDir, which the other keys pass on.
    if (options.Sort == QLatin1String("taken"))
        SortByTaken(list, natural);
    else if (options.Sort == QLatin1String("name"))
        SortBy(list, skName, sdAscending, MainConfig().SortMixDir, natural);
    else if (options.Sort == QLatin1String("mtime"))
        SortBy(list, skWriteTime, sdAscending, MainConfig().SortMixDir, natural);
    else if (options.Sort == QLatin1String("size"))
        SortBy(list, skSize, sdAscending, MainConfig().SortMixDir, natural);
}

void AddNamesOptions(QCommandLineParser& parser) {
    AddListOptions(parser);
    AddChainsOption(parser);
    parser.addOption({QStringLiteral("names"),
                      QCoreApplication::translate(
                          "Cli", "新しい名前のファイル (- は標準入力)。n 行目が n 番目の行の名前に"
                                 "なるので、--sort なしの kavolin-cli list の順に書く"),
                      QStringLiteral("FILE")});
    AddPathArgument(parser);
}

// Returns no value when the list is loaded and the names are pushed, otherwise the exit status to
// end with. The cheap checks come first: arguments, then the names file, then the paths, so a
// mistake in the names is reported before the items are read.
std::optional<int> LoadNamedList(QCommandLineParser& parser, const QString& name,
                                 const QStringList& args, TKvlFileList& list, TCliIo& io,
                                 bool* refreshedForMoves) {
    if (!ParseArguments(parser, name, args, io))
        return parser.isSet(QStringLiteral("help")) ? kExitOk : kExitRefused;
    if (!parser.isSet(QStringLiteral("names"))) {
        io.err << QCoreApplication::translate("Cli", "--names を指定してください") << Qt::endl;
        return kExitRefused;
    }
    const QString namesFile = parser.value(QStringLiteral("names"));
    // Standard input can be read to its end once, so names and paths cannot both come from it.
    if (namesFile == QLatin1String("-") && PathsFromStandardInput(parser)) {
        io.err << QCoreApplication::translate(
                      "Cli", "--names - と PATH の - は同時に指定できません (標準入力は一つです)")
               << Qt::endl;
        return kExitRefused;
    }
    QString names;
    if (!ReadNames(namesFile, names, io))
        return kExitRefused;
    const std::optional<QStringList> paths = PathArguments(parser, io);
    if (!paths)
        return kExitRefused;
    // A dry run makes no moves, so the names are pushed the usual way. The caller's flag is then
    // not written, and has to be set to false beforehand.
    if (refreshedForMoves && DryRun(parser))
        refreshedForMoves = nullptr;
    // Lives until the push is over, which reads the listings through a plain pointer. It stays
    // null when no refresh for moves is wanted.
    std::unique_ptr<TFolderListings> ahead;
    LoadList(list, ReadListOptions(parser), *paths, io, refreshedForMoves ? &ahead : nullptr);
    if (!PushNames(list, names, io, refreshedForMoves, ahead.get()))
        return kExitRefused;
    return std::nullopt;
}

// An empty answer means there is no objection. Otherwise the reason is printed, and CommitList
// refuses on false before it renames anything.
bool LogFolderTrusted(TCliIo& io) {
    const QString distrust = LogFolderDistrust();
    if (!distrust.isEmpty())
        io.err << distrust << Qt::endl;
    return distrust.isEmpty();
}

void PrintLogFolderNotes(const QStringList& skipped, TCliIo& io) {
    // A copy, because CountLeftJournals gets its address to add notes to the caller's. The
    // messages are printed after that call for the same reason.
    QStringList notes = skipped;
    QStringList unreadable;
    const int left = CountLeftJournals(&unreadable, &notes);
    for (const QString& message : notes)
        io.err << EscapeC(message) << Qt::endl;
    // Only this count goes through PrintNote and is silenced by -q; the messages around it are
    // printed regardless.
    if (left)
        PrintNote(io, MsgLeftJournals(left));
    for (const QString& reason : unreadable)
        io.err << MsgUnreadableJournal(EscapeC(reason)) << Qt::endl;
}

// The three texts are filled in by one arg() call. In a chain of calls, a file name containing %2
// would itself be taken for a place to fill.
void PrintRenameFailure(const TRenameJournal& forward, TCliIo& io) {
    io.err << QCoreApplication::translate("Cli", "リネームに失敗しました: %1 -> %2: %3")
                  .arg(EscapeC(forward.FailedSource), EscapeC(forward.FailedTarget),
                       EscapeC(forward.Reason))
           << Qt::endl;
}

// Reports the second failure, the one on the way back; CommitList prints it after the failure that
// started the move back.
void PrintMoveBackFailure(const TRenameJournal& back, TCliIo& io) {
    io.err << QCoreApplication::translate(
                  "Cli",
                  "元に戻せませんでした (Renamed の項目は新しい名前のままです): %1 -> %2: %3")
                  .arg(EscapeC(back.FailedSource), EscapeC(back.FailedTarget), EscapeC(back.Reason))
           << Qt::endl;
}

// Reads the names as one text, from standard input when the file is "-". The text is assigned only
// on success, so the caller's string is untouched after a failure.
bool ReadNames(const QString& file, QString& text, TCliIo& io) {
    QFile f;
    // The comma operator sets the file name first and then yields the result of open(), so both
    // branches give one flag to test.
    bool opened = file == QLatin1String("-") ? f.open(stdin, QIODevice::ReadOnly)
                                             : (f.setFileName(file), f.open(QIODevice::ReadOnly));
    if (!opened) {
        io.err << QCoreApplication::translate("Cli", "%1 を読み込めません: %2")
                      .arg(file, f.errorString())
               << Qt::endl;
        return false;
    }
    QByteArray bytes;
    if (!ReadBounded(f, file, bytes, true, io))
        return false;
    // UTF-8, or code page 932 only when it decodes cleanly: a name is never
    // made up of replacement characters.
    const std::optional<QString> decoded = DecodeTextStrictly(bytes);
    if (!decoded) {
        io.err << QCoreApplication::translate(
                      "Cli", "%1 は UTF-8 でも CP932 でも正しく読めないため使えません")
                      .arg(file)
               << Qt::endl;
        return false;
    }
    text = *decoded;
    return true;
}

// Returns false only when the number of lines does not match the list. Lines with a problem status
// do not fail the push; callers find them through HasProblems or StatusExitCode. Without
// refreshedForMoves it is a plain push followed by the count check.
bool PushNames(TKvlFileList& list, const QString& text, TCliIo& io, bool* refreshedForMoves,
               const TFolderListings* ahead) {
    // A push checks only the lines it changes; the refresh checks them all.
    // Both agree when the lines as taken in have no problem and the refresh
    // finds none. Otherwise the lines are set back as taken in and pushed as
    // usual, for the statuses a push gives.
    bool refreshed = false;
    if (refreshedForMoves && !HasProblems(list)) {
        list.SetTextStrBeforeMoves(text, ahead);
        refreshed = !list.LineCountMismatch() && !HasProblems(list);
        // With a wrong line count the same text would fail again, so it is not pushed a second
        // time.
        if (!refreshed && !list.LineCountMismatch()) {
            list.ResetEdits();
            list.SetTextStr(text);
        }
    } else {
        list.SetTextStr(text);
    }
    // True tells the caller that the entries were just checked against the disk, so a commit may
    // start from those readings.
    if (refreshedForMoves)
        *refreshedForMoves = refreshed;
    if (list.LineCountMismatch()) {
        io.err << MsgLineCountMismatch() << Qt::endl;
        return false;
    }
    return true;
}

// One line for each entry in list order: status, old path and new path separated by tabs.
// Unchanged entries are printed too, so the lines match the list by position.
void PrintStatusLines(const TKvlFileList& list, TCliIo& io) {
    for (int i = 0; i < list.Count(); ++i) {
        TKvlFile* e = list.GetEntry(i);
        // A path that keeps the bytes of a legacy name is printed as the
        // logs record it.
        io.out << StatusNames[e->Status] << '\t' << RecordFormOf(e->GetFullPath()) << '\t'
               << RecordFormOf(e->GetNewFullPath()) << '\n';
    }
    io.out.flush();
}

// A single entry with a problem is enough for the failing status; a list without changes counts as
// a success.
int StatusExitCode(const TKvlFileList& list) {
    return HasProblems(list) ? kExitProblems : kExitOk;
}

} // namespace kvl::cli
