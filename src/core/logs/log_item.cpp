#include "core/logs/log_item.h"

#include "core/logs/log_files.h"
#include "core/logs/log_folder_trust.h"
#include "core/model/file_helpers.h"
#include "core/platform/collation.h"
#include "core/text/text_file.h"

#include <QCoreApplication>
#include <algorithm>
#include <sys/stat.h>

namespace kvl {

TLogItem::TLogItem(const QString& path) {
    TLogItem::SetFullPath(path);
}

void TLogItem::SetFullPath(const QString& path) {
    TMFile::SetFullPath(path);
    LogText.clear();
    Refusal.clear();
    TReadRefusal refusal = TReadRefusal::None;
    const std::optional<QByteArray> bytes = ReadRecordFile(path, &refusal);
    const std::optional<QString> text = bytes ? DecodeTextStrictly(*bytes) : std::nullopt;
    if (text) {
        LogText = SplitLines(*text).join(QLatin1String("\r\n"));
        return;
    }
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

TLogItemList ListLogs(QStringList* skipped) {
    TSearchClsList found;
    for (const QString& folder : LogFolders())
        FindFiles(JoinPath(folder, QStringLiteral("*.log"), NativeStyle()), 63, found, false);
    const QCollator collator = NameCollator();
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
    std::stable_sort(files.begin(), files.end(), [&](const TSearchCls* a, const TSearchCls* b) {
        return collator.compare(a->GetName(), b->GetName()) < 0;
    });
    TLogItemList logs;
    const std::size_t first = files.size() > kOfferedLogs ? files.size() - kOfferedLogs : 0;
    for (std::size_t i = files.size(); i > first; --i) {
        auto log = std::make_unique<TLogItem>(files[i - 1]->GetFullPath());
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
