#include "list_options.h"

#include "core/logs/recovery.h"
#include "core/model/intake.h"
#include "core/platform/program_folder.h"
#include "core/settings/ini_file.h"
#include "core/settings/main_config.h"
#include "core/text/c_escape.h"
#include "core/text/text_file.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <cstdio>

namespace kvl::cli {

void AddListOptions(QCommandLineParser& parser) {
    parser.addOption(
        {QStringLiteral("ext"), QCoreApplication::translate("Cli", "行に拡張子を表示する")});
    parser.addOption({QStringLiteral("full-path"),
                      QCoreApplication::translate("Cli", "すべての行をフルパスで表示する")});
    parser.addOption(
        {QStringLiteral("no-separator"),
         QCoreApplication::translate("Cli", "行の区切り文字をフォルダの区切りとして扱わない")});
}

TListOptions ReadListOptions(const QCommandLineParser& parser) {
    TListOptions o;
    o.ShowExt = parser.isSet(QStringLiteral("ext"));
    o.FullPath = parser.isSet(QStringLiteral("full-path"));
    o.NoSeparator = parser.isSet(QStringLiteral("no-separator"));
    return o;
}

bool ParseArguments(QCommandLineParser& parser, const QString& name, const QStringList& args,
                    TCliIo& io) {
    parser.addHelpOption();
    QStringList all = args;
    all.prepend(QStringLiteral("kavolin-cli ") + name);
    if (!parser.parse(all)) {
        io.err << parser.errorText() << Qt::endl;
        return false;
    }
    if (parser.isSet(QStringLiteral("help"))) {
        io.out << parser.helpText();
        return false;
    }
    return true;
}

void LoadList(TKvlFileList& list, const TListOptions& options, const QStringList& paths,
              TCliIo& io) {
    TIniFile ini(IniFilePath());
    MainConfig().LoadFromIni(ini);
    list.SetUseEn(!options.NoSeparator && MainConfig().UseEn);
    list.SetShowExt(options.ShowExt);
    // Logs must name the items wherever a rollback runs from: a relative path
    // is taken from the working folder (and not otherwise rewritten).
    QStringList absolute;
    for (const QString& p : paths)
        absolute << (IsAbsolutePath(p, list.Style())
                         ? p
                         : JoinPath(QDir::currentPath(), p, list.Style()));
    int skipped = 0;
    QStringList unreadable;
    QString text = ExpandDropPaths(absolute.join(u'\n'), &skipped, list.Style(), &unreadable);
    if (skipped > 0)
        io.err << MsgSkippedNames(skipped) << Qt::endl;
    for (const QString& folder : unreadable)
        io.err << MsgUnreadableFolder(folder) << Qt::endl;
    AddIntakeLines(list, SortIntakeLines(text), options.FullPath);
}

void AddNamesOptions(QCommandLineParser& parser) {
    AddListOptions(parser);
    parser.addOption({QStringLiteral("names"),
                      QCoreApplication::translate("Cli", "新しい名前のファイル (- は標準入力)"),
                      QStringLiteral("FILE")});
    parser.addPositionalArgument(QStringLiteral("PATH"),
                                 QCoreApplication::translate("Cli", "ファイルまたはフォルダ"));
}

std::optional<int> LoadNamedList(QCommandLineParser& parser, const QString& name,
                                 const QStringList& args, TKvlFileList& list, TCliIo& io) {
    if (!ParseArguments(parser, name, args, io))
        return parser.isSet(QStringLiteral("help")) ? kExitOk : kExitRefused;
    if (!parser.isSet(QStringLiteral("names"))) {
        io.err << QCoreApplication::translate("Cli", "--names を指定してください") << Qt::endl;
        return kExitRefused;
    }
    QString names;
    if (!ReadNames(parser.value(QStringLiteral("names")), names, io))
        return kExitRefused;
    LoadList(list, ReadListOptions(parser), parser.positionalArguments(), io);
    if (!PushNames(list, names, io))
        return kExitRefused;
    return std::nullopt;
}

void PrintLogFolderNotes(const QStringList& skipped, TCliIo& io) {
    for (const QString& message : skipped)
        io.err << EscapeC(message) << Qt::endl;
    if (const int left = CountLeftJournals())
        io.err << MsgLeftJournals(left) << Qt::endl;
}

void PrintRenameFailure(const TRenameJournal& forward, TCliIo& io) {
    io.err << QCoreApplication::translate("Cli", "リネームに失敗しました: %1 -> %2: %3")
                  .arg(EscapeC(forward.FailedSource), EscapeC(forward.FailedTarget),
                       EscapeC(forward.Reason))
           << Qt::endl;
}

void PrintMoveBackFailure(const TRenameJournal& back, TCliIo& io) {
    io.err << QCoreApplication::translate(
                  "Cli",
                  "元に戻せませんでした (Renamed の項目は新しい名前のままです): %1 -> %2: %3")
                  .arg(EscapeC(back.FailedSource), EscapeC(back.FailedTarget), EscapeC(back.Reason))
           << Qt::endl;
}

bool ReadNames(const QString& file, QString& text, TCliIo& io) {
    QFile f;
    bool opened = file == QLatin1String("-") ? f.open(stdin, QIODevice::ReadOnly)
                                             : (f.setFileName(file), f.open(QIODevice::ReadOnly));
    if (!opened) {
        io.err << QCoreApplication::translate("Cli", "%1 を読み込めません: %2")
                      .arg(file, f.errorString())
               << Qt::endl;
        return false;
    }
    QByteArray bytes = f.readAll();
    if (bytes.contains('\0')) {
        io.err
            << QCoreApplication::translate("Cli", "%1 はテキストファイルではありません").arg(file)
            << Qt::endl;
        return false;
    }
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

bool PushNames(TKvlFileList& list, const QString& text, TCliIo& io) {
    list.SetTextStr(text);
    if (list.LineCountMismatch()) {
        io.err << MsgLineCountMismatch() << Qt::endl;
        return false;
    }
    return true;
}

void PrintStatusLines(const TKvlFileList& list, TCliIo& io) {
    for (int i = 0; i < list.Count(); ++i) {
        TKvlFile* e = list.GetEntry(i);
        io.out << StatusNames[e->Status] << '\t' << e->GetFullPath() << '\t' << e->GetNewFullPath()
               << '\n';
    }
    io.out.flush();
}

int StatusExitCode(const TKvlFileList& list) {
    return HasProblems(list) ? kExitProblems : kExitOk;
}

} // namespace kvl::cli
