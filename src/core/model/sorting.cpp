#include "core/model/sorting.h"

#include "core/model/file_list.h"
#include "core/platform/collation.h"

#include <QCollatorSortKey>
#include <algorithm>
#include <vector>

namespace kvl {

namespace {

QString LowerAscii(QString s) {
    for (QChar& c : s) {
        if (c >= u'A' && c <= u'Z')
            c = QChar(c.unicode() + 0x20);
    }
    return s;
}

// "%12d": right-aligned in 12 characters; a longer number is not cut.
QString SizeText(qint64 size) {
    return QString::number(size).rightJustified(12, u' ');
}

// Milliseconds since the epoch, shifted to be positive and zero-padded: the
// character order is the time order, also across a change of the clock to or
// from summer time.
QString TimeText(qint64 msecs) {
    return QString::number(quint64(msecs) + (quint64(1) << 62)).rightJustified(20, u'0');
}

QString SortText(TKvlFile* e, int key, const QString& line) {
    switch (key) {
    case skName:
        return LowerAscii(e->GetName());
    case skFullPath:
        return LowerAscii(e->GetFullPath());
    case skEditedName:
        return LowerAscii(line);
    case skSize:
        return SizeText(e->GetSize());
    case skWriteTime:
        return TimeText(e->SearchRec.LastWriteTime);
    case skTypeName:
        return LowerAscii(e->GetTypeName());
    default:
        return QString();
    }
}

// UTF-16 units ordered as the code points they stand for: a surrogate
// (U+D800..U+DFFF) belongs after every unit from U+E000 up.
inline char16_t CodePointRank(char16_t u) {
    if (u >= 0xE000)
        return char16_t(u - 0x800);
    if (u >= 0xD800)
        return char16_t(u + 0x2000);
    return u;
}

bool CodePointLess(const QString& a, const QString& b) {
    const qsizetype n = std::min(a.size(), b.size());
    const char16_t* pa = reinterpret_cast<const char16_t*>(a.constData());
    const char16_t* pb = reinterpret_cast<const char16_t*>(b.constData());
    for (qsizetype i = 0; i < n; ++i) {
        if (pa[i] != pb[i])
            return CodePointRank(pa[i]) < CodePointRank(pb[i]);
    }
    return a.size() < b.size();
}

// One entry's place in the sort: its text, or, where the text order is the
// order of a number (sizes below 10^12 padded to 12 characters, the padded
// times), the number itself. Kept side by side so that a comparison touches
// no other memory than the texts.
struct TSortItem {
    const QString* text;
    qint64 number;
    int index;
};

bool NumericKey(const TKvlFileList& list, int key) {
    if (key == skWriteTime)
        return true;
    if (key != skSize)
        return false;
    for (int i = 0; i < list.Count(); ++i) {
        if (list.GetEntry(i)->GetSize() >= 1000000000000LL || list.GetEntry(i)->GetSize() < 0)
            return false;
    }
    return true;
}

} // namespace

void SortBy(TKvlFileList& list, int key, int direction, bool mixDir) {
    TUpdateScope update(list);
    const int n = list.Count();
    const bool numeric = NumericKey(list, key);
    std::vector<QString> texts;
    if (!numeric) {
        texts.reserve(n);
        for (int i = 0; i < n; ++i)
            texts.push_back(SortText(list.GetEntry(i), key, list.Strings(i)));
    }
    std::vector<TSortItem> items;
    items.reserve(n);
    for (int i = 0; i < n; ++i) {
        const TKvlFile* e = list.GetEntry(i);
        const qint64 number = key == skSize ? e->GetSize() : e->SearchRec.LastWriteTime;
        items.push_back({numeric ? nullptr : &texts[i], numeric ? number : 0, i});
    }
    auto filesBegin = items.begin();
    if (!mixDir) {
        filesBegin = std::stable_partition(items.begin(), items.end(), [&](const TSortItem& it) {
            return list.GetEntry(it.index)->IsDirectory();
        });
    }
    auto less = [numeric](const TSortItem& a, const TSortItem& b) {
        return numeric ? a.number < b.number : CodePointLess(*a.text, *b.text);
    };
    std::stable_sort(items.begin(), filesBegin, less);
    std::stable_sort(filesBegin, items.end(), less);
    if (direction == sdDescending)
        std::reverse(items.begin(), items.end());
    else if (direction != sdAscending)
        return;
    QList<int> order;
    order.reserve(n);
    for (const TSortItem& it : items)
        order.append(it.index);
    list.ApplyOrder(order);
}

void SortByLineText(TKvlFileList& list) {
    TUpdateScope update(list);
    const QCollator collator = NameCollator();
    const int n = list.Count();
    std::vector<QCollatorSortKey> keys;
    keys.reserve(n);
    for (int i = 0; i < n; ++i)
        keys.push_back(collator.sortKey(list.Strings(i)));
    QList<int> order(n);
    for (int i = 0; i < n; ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return keys[a].compare(keys[b]) < 0; });
    list.ApplyOrder(order);
}

} // namespace kvl
