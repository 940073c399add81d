#include "core/logs/log_item.h"

#include "core/logs/log_files.h"
#include "core/model/file_helpers.h"
#include "core/platform/collation.h"
#include "core/text/text_file.h"

#include <QFile>
#include <algorithm>

namespace kvl {

TLogItem::TLogItem(const QString& path) {
    TLogItem::SetFullPath(path);
}

void TLogItem::SetFullPath(const QString& path) {
    TMFile::SetFullPath(path);
    QFile f(path);
    LogText = f.open(QIODevice::ReadOnly)
                  ? SplitLines(DecodeText(f.readAll())).join(QLatin1String("\r\n"))
                  : QString();
}

QStringList TLogItem::Lines() const {
    return SplitLines(LogText);
}

TLogItemList ListLogs() {
    TSearchClsList found;
    FindFiles(JoinPath(LogFolder(), QStringLiteral("*.log"), NativeStyle()), 63, found, false);
    const QCollator collator = NameCollator();
    std::vector<const TSearchCls*> files;
    for (const auto& f : found) {
        if (!f->IsDirectory())
            files.push_back(f.get());
    }
    std::stable_sort(files.begin(), files.end(), [&](const TSearchCls* a, const TSearchCls* b) {
        return collator.compare(a->GetName(), b->GetName()) < 0;
    });
    TLogItemList logs;
    const std::size_t first = files.size() > kOfferedLogs ? files.size() - kOfferedLogs : 0;
    for (std::size_t i = files.size(); i > first; --i)
        logs.push_back(std::make_unique<TLogItem>(files[i - 1]->GetFullPath()));
    return logs;
}

} // namespace kvl
