#include "core/model/intake.h"

#include "core/model/file_list.h"
#include "core/platform/collation.h"
#include "core/platform/intake_path.h"
#include "core/platform/parallel.h"
#include "core/text/text_file.h"

#include <QCollator>
#include <QCollatorSortKey>
#include <QCoreApplication>
#include <algorithm>
#include <numeric>
#include <optional>

namespace kvl {

namespace {

// A path that holds a control character cannot be shown on one line (the
// test of IsRepresentableName, for a path that is text already).
bool HoldsControlCharacter(QStringView path) {
    return std::any_of(path.begin(), path.end(),
                       [](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7F; });
}

} // namespace

TIntakeItems FolderItems(const QString& folder, PathStyle style, int* skipped,
                         QStringList* unreadable, const TIntakeOptions& options) {
    QList<TSearchRec> found;
    TIntakeItems items;
    if (style != NativeStyle() ||
        !ListFolder(folder, QStringLiteral("*"), found, skipped, options.Legacy)) {
        if (unreadable)
            unreadable->append(folder);
        return items;
    }
    if (!options.LoadHidden)
        found.removeIf([](const TSearchRec& rec) { return rec.Name.startsWith(u'.'); });
    const QString parent = ExcludeTrailingSeparator(folder, style);
    items.resize(size_t(found.size()));
    RunInStretches(int(found.size()), kParallelWorkFrom, 8, [&](int begin, int end, int) {
        for (int k = begin; k < end; ++k) {
            items[size_t(k)].Path = JoinPath(parent, found[k].Name, style);
            items[size_t(k)].Rec = std::move(found[k]);
        }
    });
    return items;
}

TIntakeItems ExpandIntake(const QStringList& paths, int* skipped, PathStyle style,
                          QStringList* unreadable, const TIntakeOptions& options,
                          QStringList* unplaced) {
    // Without a working folder, relative paths come out empty.
    const QString base = options.FromWorkingFolder ? WorkingFolder() : QString();
    // Each path made absolute and cleaned (on several threads when there
    // are many), or left empty when it is passed over.
    const int n = int(paths.size());
    QStringList cleaned(n);
    QString* out = cleaned.data();
    std::vector<char> refused(size_t(n), 0);
    RunInStretches(n, kParallelWorkFrom, 8, [&](int begin, int end, int) {
        for (int k = begin; k < end; ++k) {
            if (paths[k].isEmpty())
                continue;
            QString line = MakeIntakePath(paths[k], base, style);
            if (HoldsControlCharacter(line))
                refused[size_t(k)] = 1;
            else
                out[k] = std::move(line);
        }
    });
    int given = 0;
    QStringList candidates;
    candidates.reserve(n);
    for (int k = 0; k < n; ++k) {
        if (paths[k].isEmpty())
            continue;
        ++given;
        if (refused[size_t(k)]) {
            if (skipped)
                ++*skipped;
            continue;
        }
        if (out[k].isEmpty()) {
            if (unplaced)
                unplaced->append(paths[k]);
            continue;
        }
        candidates.append(std::move(out[k]));
    }
    // Only paths that name an item stay; their readings are kept for the
    // entries.
    TIntakeItems items = ReadPaths(candidates);
    std::erase_if(items, [](const TPathReading& item) { return item.Rec.Attr == 0; });
    // Only a folder given alone stands for its contents; beside a path that
    // has gone it is taken as itself.
    if (options.ExpandSingleFolder && given == 1 && items.size() == 1 &&
        (items.front().Rec.Attr & kAttrDirectory))
        return FolderItems(items.front().Path, style, skipped, unreadable, options);
    return items;
}

QString ExpandDropPaths(const QString& text, int* skipped, PathStyle style, QStringList* unreadable,
                        const TIntakeOptions& options) {
    QStringList kept;
    for (const TPathReading& item :
         ExpandIntake(SplitLines(text), skipped, style, unreadable, options))
        kept.append(item.Path);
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

QString MsgUnplacedPaths(const QStringList& paths) {
    if (paths.size() == 1)
        return QCoreApplication::translate(
                   "Intake", "作業フォルダのパスを取得できないため、相対パス %1 は取り込めません。")
            .arg(paths.first());
    return QCoreApplication::translate(
               "Intake",
               "作業フォルダのパスを取得できないため、相対パス %1 など %2 個は取り込めません。")
        .arg(paths.first())
        .arg(paths.size());
}

namespace {

// The length of the leading part that all n texts share, up to and with its
// last "/" (0 when there is none): the folder of a folder's items.
template <class TextOf> qsizetype SharedFolderLength(int n, TextOf text) {
    if (n < 2)
        return 0;
    const QString first = text(0);
    qsizetype shared = first.lastIndexOf(u'/') + 1;
    for (int k = 1; k < n && shared > 0; ++k) {
        const QString other = text(k);
        if (QStringView(other).left(shared) == QStringView(first).left(shared))
            continue;
        qsizetype same = 0;
        while (same < shared && same < other.size() && first[same] == other[same])
            ++same;
        shared = same == 0 ? 0 : first.lastIndexOf(u'/', same - 1) + 1;
    }
    return shared;
}

// The order of n texts (text(k) the k-th) in ascending case-insensitive
// locale order, equal texts in their order: the collator's sort keys are
// made on several threads when there are many (a collator each), and sorted
// there too. A leading folder that all texts share gives each key the same
// weights in front of those of the rest, at every level of comparison, so
// the keys are made of the rest alone: the names, for a folder's items.
template <class TextOf> std::vector<int> IntakeOrder(int n, bool natural, TextOf text) {
    const qsizetype shared = SharedFolderLength(n, text);
    std::vector<std::optional<QCollatorSortKey>> keys(static_cast<size_t>(n));
    RunInStretches(n, kParallelWorkFrom, 8, [&](int begin, int end, int) {
        const QCollator collator = NameCollator(natural);
        for (int k = begin; k < end; ++k) {
            const QString whole = text(k);
            keys[size_t(k)].emplace(collator.sortKey(
                QString::fromRawData(whole.constData() + shared, whole.size() - shared)));
        }
    });
    std::vector<int> order(static_cast<size_t>(n));
    std::iota(order.begin(), order.end(), 0);
    SortInStretches(
        order,
        [&keys](int a, int b) {
            const int c = keys[size_t(a)]->compare(*keys[size_t(b)]);
            return c < 0 || (c == 0 && a < b);
        },
        kParallelWorkFrom, 8);
    // Each key holds two blocks: many are freed faster on several threads.
    RunInStretches(n, kParallelWorkFrom, 8, [&keys](int begin, int end, int) {
        for (int k = begin; k < end; ++k)
            keys[size_t(k)].reset();
    });
    return order;
}

} // namespace

void SortIntake(TIntakeItems& items, bool natural) {
    const std::vector<int> order =
        IntakeOrder(int(items.size()), natural, [&items](int k) { return items[size_t(k)].Path; });
    // Put in order in place, one cycle of the order after another, so that
    // no second array of the items is made.
    std::vector<char> placed(items.size(), 0);
    for (size_t start = 0; start < items.size(); ++start) {
        if (placed[start])
            continue;
        TPathReading first = std::move(items[start]);
        size_t at = start;
        for (size_t from = size_t(order[at]); from != start; from = size_t(order[at])) {
            items[at] = std::move(items[from]);
            placed[at] = 1;
            at = from;
        }
        items[at] = std::move(first);
        placed[at] = 1;
    }
}

QStringList SortIntakeLines(const QString& text, bool natural) {
    QStringList lines = SplitLines(text);
    lines.removeAll(QString());
    const std::vector<int> order =
        IntakeOrder(int(lines.size()), natural, [&lines](int k) { return lines[k]; });
    QStringList sorted;
    sorted.reserve(lines.size());
    for (int k : order)
        sorted.append(lines[k]);
    return sorted;
}

namespace {

// The entries added from line before on show their full paths when fullPath
// is set, else their names alone; their readings stand for the refresh.
QList<TKvlFile*> ShowAdded(TKvlFileList& list, int before, bool fullPath) {
    QList<TKvlFile*> added;
    added.reserve(list.Count() - before);
    for (int i = before; i < list.Count(); ++i)
        added.append(list.GetEntry(i));
    for (TKvlFile* e : added) {
        const int level = fullPath ? PathDepth(e->GetFullPath(), list.Style()) : 0;
        if (level != e->Level)
            e->SetLevelAsRead(level);
    }
    return added;
}

} // namespace

// Only what is new is added; the new entries are those whose lines the list
// did not hold before.
QList<TKvlFile*> AddIntake(TKvlFileList& list, TIntakeItems items, bool fullPath, bool check) {
    TUpdateScope update(list);
    const int before = list.Count();
    list.InsertRead(before, items, check);
    items = TIntakeItems();
    return ShowAdded(list, before, fullPath);
}

QList<TKvlFile*> AddIntakeLines(TKvlFileList& list, const QStringList& lines, bool fullPath) {
    TUpdateScope update(list);
    const int before = list.Count();
    list.Insert(before, lines.join(u'\n'));
    return ShowAdded(list, before, fullPath);
}

} // namespace kvl
