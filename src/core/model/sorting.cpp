#include "core/model/sorting.h"

#include "core/model/file_list.h"
#include "core/platform/collation.h"

#include <QCollatorSortKey>
#include <algorithm>
#include <vector>

namespace kvl {

namespace {

// "%12d": right-aligned in 12 characters; a longer number is not cut.
QString SizeText(qint64 size) {
    return QString::number(size).rightJustified(12, u' ');
}

// The text a path, line or type key sorts by (its ASCII letters are lowered
// as it is gathered).
QString SortText(TKvlFile* e, int key, const QString& line) {
    switch (key) {
    case skFullPath:
        return e->GetFullPath();
    case skEditedName:
        return line;
    case skTypeName:
        return e->GetTypeName();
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

// One entry's place in the sort, all in one array so that a comparison
// touches no entry and no string: folders before files (unless mixed), then
// the number or the first units of the text after the prefix all texts
// share, then the rest of the text, then the line it came from, which keeps
// equal keys in their order.
struct TSortItem {
    quint64 head[2];
    quint32 offset; // where the text starts in the unit buffer
    quint32 length;
    int index;
    bool file;
};

constexpr int kHeadUnits = 8;
constexpr int kAhead = 32;

// The sort texts as code-point ranks, one after another.
class TSortTexts {
public:
    explicit TSortTexts(int n) { m_units.reserve(size_t(n) * 16); }

    // Appends a text with its ASCII letters lowered; returns its offset.
    quint32 Append(QStringView text) {
        const size_t offset = m_units.size();
        m_units.resize(offset + size_t(text.size()));
        char16_t* out = m_units.data() + offset;
        for (QChar c : text) {
            char16_t u = c.unicode();
            if (u >= u'A' && u <= u'Z')
                u = char16_t(u + 0x20);
            *out++ = CodePointRank(u);
        }
        return quint32(offset);
    }

    const char16_t* Data() const { return m_units.data(); }

private:
    std::vector<char16_t> m_units;
};

// Length of the prefix every text shares.
quint32 CommonPrefix(const std::vector<TSortItem>& items, const char16_t* units) {
    if (items.empty())
        return 0;
    const char16_t* first = units + items[0].offset;
    quint32 lcp = items[0].length;
    for (const TSortItem& it : items) {
        const char16_t* p = units + it.offset;
        quint32 n = std::min(lcp, it.length);
        quint32 k = 0;
        while (k < n && p[k] == first[k])
            ++k;
        lcp = k;
    }
    return lcp;
}

// Packs the units from `from` on into the head, zero past the end: a strict
// order of heads is the order of the texts.
void FillHead(TSortItem& it, const char16_t* units, quint32 from) {
    const char16_t* p = units + it.offset;
    for (int h = 0; h < 2; ++h) {
        quint64 v = 0;
        for (int k = 0; k < kHeadUnits / 2; ++k) {
            const quint32 pos = from + quint32(h * kHeadUnits / 2 + k);
            v = (v << 16) | (pos < it.length ? p[pos] : 0);
        }
        it.head[h] = v;
    }
}

} // namespace

void SortBy(TKvlFileList& list, int key, int direction, bool mixDir) {
    TUpdateScope update(list);
    const int n = list.Count();
    std::vector<TSortItem> items(size_t(n), TSortItem{});
    const bool byNumber = key == skSize || key == skWriteTime;
    std::vector<qint64> numbers(byNumber ? size_t(n) : 0);
    // Sizes from 10^12 up do not fit the padded text: sizes then sort as texts.
    bool numeric = byNumber;
    TSortTexts texts(byNumber ? 0 : n);
    // One pass over the entries gathers everything the sort needs of them.
    for (int i = 0; i < n; ++i) {
        // Once lines have moved, entries and their names lie anywhere in
        // memory: the next ones are fetched while this one is read.
        if (i + kAhead < n)
            __builtin_prefetch(list.GetEntry(i + kAhead));
        if (key == skName && i + kAhead / 2 < n)
            __builtin_prefetch(list.GetEntry(i + kAhead / 2)->SearchRec.Name.constData());
        TKvlFile* e = list.GetEntry(i);
        TSortItem& it = items[size_t(i)];
        it.index = i;
        it.file = !mixDir && !e->IsDirectory();
        if (key == skSize) {
            numbers[i] = e->GetSize();
            numeric = numeric && numbers[i] >= 0 && numbers[i] < 1000000000000LL;
        } else if (key == skWriteTime) {
            numbers[i] = e->SearchRec.LastWriteTime;
        } else {
            QString text;
            const QString& view =
                key == skName ? e->SearchRec.Name : (text = SortText(e, key, list.Strings(i)));
            it.offset = texts.Append(view);
            it.length = quint32(view.size());
        }
    }
    if (numeric) {
        for (int i = 0; i < n; ++i)
            items[size_t(i)].head[0] = quint64(numbers[i]) ^ (quint64(1) << 63);
    } else if (byNumber) {
        texts = TSortTexts(n);
        for (int i = 0; i < n; ++i) {
            const QString text = SizeText(numbers[i]);
            items[size_t(i)].offset = texts.Append(text);
            items[size_t(i)].length = quint32(text.size());
        }
    }
    const char16_t* units = texts.Data();
    const quint32 lcp = numeric ? 0 : CommonPrefix(items, units);
    if (!numeric) {
        for (TSortItem& it : items)
            FillHead(it, units, lcp);
    }
    const quint32 restFrom = lcp + kHeadUnits;
    auto less = [units, restFrom](const TSortItem& a, const TSortItem& b) {
        if (a.file != b.file)
            return b.file;
        if (a.head[0] != b.head[0])
            return a.head[0] < b.head[0];
        if (a.head[1] != b.head[1])
            return a.head[1] < b.head[1];
        if (a.length > restFrom && b.length > restFrom) {
            const char16_t* pa = units + a.offset;
            const char16_t* pb = units + b.offset;
            const quint32 end = std::min(a.length, b.length);
            for (quint32 k = restFrom; k < end; ++k) {
                if (pa[k] != pb[k])
                    return pa[k] < pb[k];
            }
        }
        // Equal up to the shorter one's end (zero units count as padding in
        // the head): the shorter text first.
        if (a.length != b.length)
            return a.length < b.length;
        return a.index < b.index;
    };
    std::sort(items.begin(), items.end(), less);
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
