/*
 * Turns the PATH arguments of a subcommand into one list, reading more paths from standard input
 * where "-" stands. PathArguments drives it: ReadBounded collects the raw bytes, which are split,
 * decoded and checked by AllPathsPlaced before they are spliced in. One bad path refuses the whole
 * input, so a caller gets a complete list or none.
 */
#include "standard_input.h"

#include "core/model/intake.h"
#include "core/platform/intake_path.h"
#include "core/text/outside_names.h"
#include "core/text/text_file.h"

#include <QCoreApplication>

namespace kvl::cli {

namespace {

const QString kStandardInput = QStringLiteral("-");

} // namespace

// Grows the buffer by 1 MiB a round, reads into the new tail and trims it to what arrived. The
// size is tested each round, so an endless input is held to at most one chunk above the limit.
// After a refusal bytes still holds what was read, so callers must go by the result.
bool ReadBounded(QFile& file, const QString& name, QByteArray& bytes, bool stopAtNul, TCliIo& io) {
    constexpr qint64 kChunk = 1 << 20;
    bytes.clear();
    for (;;) {
        const qsizetype had = bytes.size();
        bytes.resize(had + kChunk);
        const qint64 got = file.read(bytes.data() + had, kChunk);
        // A pipe may give 300 bytes where 1 MiB was asked for; the unread tail must go, or it
        // would count as input. A failed read gives -1, which is taken as 0 here and reported
        // below.
        bytes.resize(had + std::max<qint64>(got, 0));
        if (got < 0) {
            io.err << QCoreApplication::translate("Cli", "%1 を読み込めません: %2")
                          .arg(name, file.errorString())
                   << Qt::endl;
            return false;
        }
        // Starts at had because earlier rounds have already searched the bytes before it.
        if (stopAtNul && bytes.indexOf('\0', had) >= 0) {
            io.err << QCoreApplication::translate("Cli", "%1 はテキストファイルではありません")
                          .arg(name)
                   << Qt::endl;
            return false;
        }
        if (bytes.size() > kMaxRecordFileSize) {
            io.err << QCoreApplication::translate("Cli",
                                                  "%1 は %2 MiB を超えるため使えません "
                                                  "(そのログはログの読み込みの上限を超えます)")
                          .arg(name)
                          .arg(kMaxRecordFileSize / (1024 * 1024))
                   << Qt::endl;
            return false;
        }
        // Only a read of nothing is the end; a short read goes round again.
        if (got == 0)
            return true;
    }
}

void AddNullOption(QCommandLineParser& parser) {
    parser.addOption(
        {{QStringLiteral("0"), QStringLiteral("null")},
         QCoreApplication::translate(
             "Cli", "PATH の - で標準入力から読むパスを NUL で区切る (find -print0)")});
}

void AddPathArgument(QCommandLineParser& parser) {
    parser.addPositionalArgument(
        QStringLiteral("PATH"),
        QCoreApplication::translate("Cli", "ファイルまたはフォルダ (- は標準入力から読むパス)"));
}

bool PathsFromStandardInput(const QCommandLineParser& parser) {
    return parser.positionalArguments().contains(kStandardInput);
}

// From "-", "/a" and "b" only "b" is left to check. The working folder is asked for only when a
// relative path remains, so absolute paths work without one.
bool AllPathsPlaced(const QStringList& paths, TCliIo& io) {
    QStringList relative = paths;
    relative.removeIf([](const QString& path) {
        return path == kStandardInput || IsAbsolutePath(path, NativeStyle());
    });
    if (relative.isEmpty() || !WorkingFolder().isEmpty())
        return true;
    for (const QString& path : relative)
        io.err << MsgUnplacedPaths({path}) << Qt::endl;
    return false;
}

// Paths given as arguments are returned unchecked; AllPathsPlaced is applied here only to those
// read from standard input.
std::optional<QStringList> PathArguments(const QCommandLineParser& parser, TCliIo& io) {
    QStringList paths = parser.positionalArguments();
    const qsizetype at = paths.indexOf(kStandardInput);
    if (at < 0)
        return paths;
    if (paths.count(kStandardInput) > 1) {
        io.err << QCoreApplication::translate("Cli", "PATH の - は一度だけ指定できます")
               << Qt::endl;
        return std::nullopt;
    }
    QFile in;
    QByteArray bytes;
    if (!in.open(stdin, QIODevice::ReadOnly)) {
        io.err << QCoreApplication::translate("Cli", "%1 を読み込めません: %2")
                      .arg(kStandardInput, in.errorString())
               << Qt::endl;
        return std::nullopt;
    }
    // NUL bytes are let through, since with --null they are the separators.
    if (!ReadBounded(in, kStandardInput, bytes, false, io))
        return std::nullopt;
    const char separator = parser.isSet(QStringLiteral("null")) ? '\0' : '\n';
    QList<QByteArray> pieces = bytes.split(separator);
    bytes = QByteArray();
    // "a\n\nb\n" splits into "a", "", "b" and "": the last line break and blank lines would
    // otherwise become empty paths.
    pieces.removeAll(QByteArray());
    TOutsideNames read = DecodeOutsideNames(pieces);
    // With a legacy encoding, a path whose components are UTF-8 or decode
    // cleanly in it is taken by its bytes.
    const std::optional<TLegacyEncoding> legacy =
        parser.optionNames().contains(QStringLiteral("legacy-encoding"))
            ? ParseLegacyEncoding(parser.value(QStringLiteral("legacy-encoding")))
            : std::nullopt;
    // Refused is only a count and does not tell which pieces failed, so all of them are decoded
    // again from the start, which also keeps their order.
    if (legacy && read.Refused > 0) {
        read = TOutsideNames();
        for (const QByteArray& piece : pieces) {
            if (std::optional<QString> name = LegacyPathText(piece, *legacy))
                read.Names.append(std::move(*name));
            else
                ++read.Refused;
        }
    }
    if (read.Refused > 0) {
        io.err << MsgUndecodableNames(read.Refused) << Qt::endl;
        return std::nullopt;
    }
    if (!AllPathsPlaced(read.Names, io))
        return std::nullopt;
    // The paths read take the place of "-": the arguments a - b with x and y on standard input
    // give a x y b. Empty input just removes the "-".
    return paths.mid(0, at) + read.Names + paths.mid(at + 1);
}

} // namespace kvl::cli
