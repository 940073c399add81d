// kavolin-cli info: the metadata variables each file has, with their values.
#include "list_options.h"
#include "standard_input.h"

#include "core/metadata/file_metadata.h"
#include "core/search/metadata_variables.h"
#include "core/settings/main_config.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>

namespace kvl::cli {

namespace {

// Prints one block or one JSON object for each file taken in. Folders are passed over without a
// trace, while a file without metadata still gets its path line or an object with empty variables.
int RunInfo(const QStringList& args, TCliIo& io) {
    QCommandLineParser parser;
    parser.setApplicationDescription(QCoreApplication::translate(
        "Cli", "パスを取り込み、各ファイルの写真・音声のメタデータの変数と値を表示します "
               "(ファイルごとにパスの行、変数名 TAB 値の行、空行)。"));
    const QString json = QStringLiteral("json"), timeFormat = QStringLiteral("time-format");
    parser.addOption({json, QCoreApplication::translate(
                                "Cli", "ファイルごとに JSON のオブジェクトを 1 行で表示する")});
    parser.addOption(
        {timeFormat,
         QCoreApplication::translate("Cli", "<taken> の日時の書式 (既定は設定の DefTimeFormat)"),
         QStringLiteral("FMT")});
    AddNullOption(parser);
    AddPathArgument(parser);
    if (!ParseArguments(parser, QStringLiteral("info"), args, io))
        return parser.isSet(QStringLiteral("help")) ? kExitOk : kExitRefused;
    const std::optional<QStringList> paths = PathArguments(parser, io);
    if (!paths)
        return kExitRefused;
    TKvlFileList list;
    // This command offers no list options, so the defaults are passed instead of asking the parser
    // about options it does not know.
    LoadList(list, TListOptions{}, *paths, io);
    // Read after LoadList, which loads the settings from the ini file; before it, DefTimeFormat
    // would not yet hold the user's value.
    const QString format =
        parser.isSet(timeFormat) ? parser.value(timeFormat) : MainConfig().DefTimeFormat;

    // Fills in the metadata of the whole list ahead of the loop, which then only looks at each
    // entry's Metadata and takes null as none.
    ReadAllMetadata(list);
    bool first = true;
    for (int i = 0; i < list.Count(); ++i) {
        const TKvlFile* entry = list.GetEntry(i);
        if (entry->IsDirectory())
            continue;
        const QString path = entry->GetFullPath();
        const auto listing = entry->Metadata
                                 ? MetadataListing(*entry->Metadata, format, list.Style())
                                 : QList<std::pair<QString, QString>>();
        if (parser.isSet(json)) {
            QJsonObject variables;
            for (const auto& [name, value] : listing)
                variables.insert(name, value);
            const QJsonObject object{{QStringLiteral("path"), path},
                                     {QStringLiteral("variables"), variables}};
            // The compact form has no line breaks of its own, so one line is one file.
            io.out << QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact))
                   << '\n';
            continue;
        }
        if (!first)
            io.out << '\n';
        // Cleared only once a file is printed: folders at the head of the list therefore cause no
        // blank line, and none follows the last block.
        first = false;
        io.out << path << '\n';
        for (const auto& [name, value] : listing)
            io.out << name << '\t' << value << '\n';
    }
    return kExitOk;
}

const TCliRegistrar
    infoCommand(QStringLiteral("info"),
                QStringLiteral("info [--json] [--time-format FMT] [--null] PATH..."), RunInfo);

} // namespace

} // namespace kvl::cli
