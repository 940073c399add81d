/*
 * Loads log files for the rollback and picks which of them it offers. ListLogs gathers candidates
 * from the log folders, drops what is not a regular file of the user's own, sorts the rest by the
 * parts of their names and loads only the newest. Loading happens in SetFullPath, which the
 * constructor runs, so an item has either its text or a Refusal as soon as it exists. ListLogs
 * turns each Refusal into a message and leaves that item out.
 */
#include "core/logs/log_item.h"

#include "core/logs/log_files.h"
#include "core/logs/log_folder_trust.h"
#include "core/model/file_helpers.h"
#include "core/platform/collation.h"
#include "core/text/text_file.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <algorithm>
#include <numeric>
#include <sys/stat.h>

namespace kvl {

TLogItem::TLogItem(const QString& path) {
    // The qualified name calls this class's own version, which is also the one a virtual call
    // would reach while the constructor runs.
    TLogItem::SetFullPath(path);
}

void TLogItem::SetFullPath(const QString& path) {
    TMFile::SetFullPath(path);
    // Both are cleared first because an item can be given another path later; nothing of the
    // former file may remain.
    LogText.clear();
    Refusal.clear();
    TReadRefusal refusal = TReadRefusal::None;
    const std::optional<QByteArray> bytes = ReadRecordFile(path, &refusal);
    const std::optional<QString> text = bytes ? DecodeTextStrictly(*bytes) : std::nullopt;
    if (text) {
        LogText = SplitLines(*text).join(QLatin1String("\r\n"));
        return;
    }
    // Reached with no text. A refusal still at None means that the bytes were read and only the
    // decoding failed.
    switch (refusal) {
    case TReadRefusal::NotRegular:
        Refusal = QCoreApplication::translate(
                      "Log", "ログ %1 は通常のファイルではないため読み込みません。")
                      .arg(path);
        break;
    case TReadRefusal::TooLarge:
        Refusal =
            QCoreApplication::translate("Log", "ログ %1 は %2 MiB を超えるため読み込みません。")
                .arg(path)
                .arg(kMaxRecordFileSize / (1024 * 1024));
        break;
    case TReadRefusal::None:
        Refusal = QCoreApplication::translate(
                      "Log", "ログ %1 は UTF-8 でも CP932 でも読めないため読み込みません。")
                      .arg(path);
        break;
    default:
        Refusal = QCoreApplication::translate("Log", "ログ %1 を読み込めません。").arg(path);
        break;
    }
}

QStringList TLogItem::Lines() const {
    return SplitLines(LogText);
}

qsizetype TLogItem::MoveCount() const {
    const QStringList lines = Lines();
    // The same test as SplitLogLine makes, so the count agrees with the lines a merge uses.
    return std::count_if(lines.begin(), lines.end(),
                         [](const QString& line) { return line.contains(u'\t'); });
}

namespace {

// Where a log's name puts it among the logs: its name without the number
// of a later log of the same second ("~2") and the rollback mark ("R").
struct TLogOrder {
    QString Base;
    bool Rollback = false;
    qint64 Number = 1;
};

// "x~10R.log" gives Base "x", Rollback true and Number 10; "x.log" gives "x", false and 1. The
// base is matched lazily, so that the number and the mark are not swallowed by it.
TLogOrder OrderOf(const QString& name) {
    static const QRegularExpression pattern(QStringLiteral("^(.*?)(?:~(\\d{1,9}))?(R?)\\.log$"),
                                            QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = pattern.match(name);
    // A name outside the pattern sorts by its whole text, as a plain log with number 1.
    if (!m.hasMatch())
        return {name};
    TLogOrder order{m.captured(1), !m.captured(3).isEmpty(), 1};
    if (!m.captured(2).isEmpty())
        order.Number = m.captured(2).toLongLong();
    return order;
}

} // namespace

TLogItemList ListLogs(QStringList* skipped) {
    TSearchClsList found;
    for (const QString& folder : LogFolders())
        FindFiles(JoinPath(folder, QStringLiteral("*.log"), NativeStyle()), 63, found, false);
    const QCollator collator = NameCollator();
    // These point into found, which owns the entries and so must outlive them.
    std::vector<const TSearchCls*> files;
    for (const auto& f : found) {
        // A link, a FIFO or a device named like a log is none.
        struct stat st;
        if (lstat(EncodePath(f->GetFullPath()).constData(), &st) == 0 && S_ISREG(st.st_mode)) {
            if (OwnRecordFile(f->GetFullPath(), skipped))
                files.push_back(f.get());
        } else if (skipped && !f->IsDirectory())
            skipped->append(QCoreApplication::translate(
                                "Log", "ログ %1 は通常のファイルではないため読み込みません。")
                                .arg(f->GetFullPath()));
    }
    // By time, then the plain logs of a second before its rollback logs,
    // each kind by the number a later log of the same second gets.
    std::vector<TLogOrder> keys;
    // Keys are made once per file, and indexes are sorted instead of files, so that keys[i] keeps
    // belonging to files[i] during the sort.
    keys.reserve(files.size());
    for (const TSearchCls* f : files)
        keys.push_back(OrderOf(f->GetName()));
    std::vector<std::size_t> order(files.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        const TLogOrder& x = keys[a];
        const TLogOrder& y = keys[b];
        if (const int c = collator.compare(x.Base, y.Base))
            return c < 0;
        // They differ here, so x goes first exactly when y is the rollback log.
        if (x.Rollback != y.Rollback)
            return y.Rollback;
        // Compared as numbers: 2 comes before 10, which a comparison of the text would reverse.
        return x.Number < y.Number;
    });
    std::vector<const TSearchCls*> sorted;
    sorted.reserve(files.size());
    for (std::size_t i : order)
        sorted.push_back(files[i]);
    files.swap(sorted);
    TLogItemList logs;
    // With 12 files first is 3, and the loop takes indexes 11 down to 3. The test before the
    // subtraction keeps the unsigned difference from wrapping when there are fewer files.
    const std::size_t first = files.size() > kOfferedLogs ? files.size() - kOfferedLogs : 0;
    for (std::size_t i = files.size(); i > first; --i) {
        auto log = std::make_unique<TLogItem>(files[i - 1]->GetFullPath());
        // A refused log still uses up its place: no older one moves up, so the list can be shorter
        // than kOfferedLogs.
        if (!log->Refusal.isEmpty()) {
            if (skipped)
                skipped->append(log->Refusal);
            continue;
        }
        logs.push_back(std::move(log));
    }
    return logs;
}

} // namespace kvl
