#include "core/model/intake.h"

#include "core/model/file_helpers.h"
#include "core/model/file_list.h"
#include "core/platform/collation.h"
#include "core/platform/intake_path.h"
#include "core/text/text_file.h"

#include <QCollator>
#include <QCoreApplication>
#include <QDir>
#include <algorithm>

namespace kvl {

QString ExpandDropPaths(const QString& text, int* skipped, PathStyle style, QStringList* unreadable,
                        const TIntakeOptions& options) {
    QStringList kept;
    int given = 0;
    const QString base = QDir::currentPath();
    for (const QString& raw : SplitLines(text)) {
        if (raw.isEmpty())
            continue;
        const QString line = MakeIntakePath(raw, base, style);
        ++given;
        if (!IsRepresentableName(EncodePath(line))) {
            if (skipped)
                ++*skipped;
            continue;
        }
        if (FileOrDirExists(line))
            kept.append(line);
    }
    // Only a folder given alone stands for its contents; beside a path that
    // has gone it is taken as itself.
    if (options.ExpandSingleFolder && given == 1 && kept.size() == 1 &&
        DirectoryExists(kept.first())) {
        TSearchClsList found;
        QString folder = ExcludeTrailingSeparator(kept.first(), style);
        if (!FindFiles(JoinPath(folder, QStringLiteral("*"), style), 63, found, false, style,
                       skipped) &&
            unreadable)
            unreadable->append(kept.first());
        kept.clear();
        for (const auto& rec : found) {
            if (options.LoadHidden || !rec->GetName().startsWith(u'.'))
                kept.append(rec->GetFullPath());
        }
    }
    return kept.join(QStringLiteral("\r\n"));
}

QString MsgSkippedNames(int count) {
    return QCoreApplication::translate(
               "Intake", "名前に表示できない文字を含む %1 個の項目は追加しませんでした。")
        .arg(count);
}

QString MsgUnreadableFolder(const QString& folder) {
    return QCoreApplication::translate("Intake", "フォルダ %1 の内容を読み込めません。")
        .arg(folder);
}

QStringList SortIntakeLines(const QString& text, bool natural) {
    QStringList lines = SplitLines(text);
    lines.removeAll(QString());
    QCollator collator = NameCollator(natural);
    std::vector<std::pair<QCollatorSortKey, int>> keys;
    keys.reserve(lines.size());
    for (int i = 0; i < lines.size(); ++i)
        keys.emplace_back(collator.sortKey(lines[i]), i);
    std::stable_sort(keys.begin(), keys.end(),
                     [](const auto& a, const auto& b) { return a.first.compare(b.first) < 0; });
    QStringList sorted;
    sorted.reserve(lines.size());
    for (const auto& k : keys)
        sorted.append(lines[k.second]);
    return sorted;
}

QList<TKvlFile*> AddIntakeLines(TKvlFileList& list, const QStringList& lines, bool fullPath) {
    TUpdateScope update(list);
    int before = list.Count();
    // Only what is new is added; the new entries are those whose line the
    // list did not hold before.
    int first = list.Add(lines.join(u'\n'));
    QList<TKvlFile*> added;
    if (first < 0)
        return added;
    for (int i = first; i < first + (list.Count() - before); ++i)
        added.append(list.GetEntry(i));
    for (TKvlFile* e : added) {
        int level = fullPath ? PathDepth(e->GetFullPath(), list.Style()) : 0;
        if (level != e->Level)
            e->SetLevel(level);
    }
    return added;
}

} // namespace kvl
