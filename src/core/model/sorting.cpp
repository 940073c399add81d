#include "core/model/sorting.h"

#include "core/model/file_list.h"
#include "core/platform/collation.h"
#include "core/platform/parallel.h"

#include <QCollatorSortKey>
#include <QVarLengthArray>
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
    quint32 offset; // where the text starts in its stretch's unit buffer
    quint32 length;
    int index;
    quint8 part; // the stretch that gathered it
    bool file;
};

constexpr int kHeadUnits = 8;
// The largest count unit of a natural-order key (below the surrogates).
constexpr qsizetype kMaxRunUnit = 0xD7FF;
constexpr int kAhead = 32;
// From this many lines on, the entries are read and the items sorted on
// several threads: the entries then lie beyond the processor's caches, and
// reading them is bound by the memory's latency, which threads overlap.
constexpr int kParallelFrom = 32768;
constexpr int kMaxParts = 4;

// The sort texts of one stretch as code-point ranks, one after another.
class TSortTexts {
public:
    // The value of an ASCII or full-width digit, or -1.
    static int DigitValue(QChar c) {
        const char16_t u = c.unicode();
        if (u >= u'0' && u <= u'9')
            return u - u'0';
        if (u >= 0xFF10 && u <= 0xFF19)
            return u - 0xFF10;
        return -1;
    }

    void Reserve(int n) { m_units.reserve(size_t(n) * 16); }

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

    // Appends the natural-order form of a text: as Append, but every run of
    // digits (ASCII or full-width) becomes "0", its number of significant
    // digits and those digits, so that runs compare by their value and
    // against other characters as a digit would. Runs of equal value compare
    // equal; their leading zeros, counted at the end, decide after everything
    // else (scan10 before scan010). Returns the offset; *length the units.
    quint32 AppendNatural(QStringView text, quint32* length) {
        const size_t offset = m_units.size();
        // A text of n units has at most n runs of one digit, each taking
        // four units here.
        m_units.resize(offset + size_t(text.size()) * 4);
        char16_t* out = m_units.data() + offset;
        QVarLengthArray<char16_t, 16> zeros;
        const qsizetype n = text.size();
        for (qsizetype i = 0; i < n;) {
            if (DigitValue(text[i]) < 0) {
                char16_t u = text[i++].unicode();
                if (u >= u'A' && u <= u'Z')
                    u = char16_t(u + 0x20);
                *out++ = CodePointRank(u);
                continue;
            }
            qsizetype end = i + 1;
            while (end < n && DigitValue(text[end]) >= 0)
                ++end;
            qsizetype first = i;
            while (first + 1 < end && DigitValue(text[first]) == 0)
                ++first;
            *out++ = u'0';
            *out++ = char16_t(std::min<qsizetype>(end - first, kMaxRunUnit));
            for (qsizetype k = first; k < end; ++k)
                *out++ = char16_t(u'0' + DigitValue(text[k]));
            zeros.append(char16_t(std::min<qsizetype>(first - i + 1, kMaxRunUnit)));
            i = end;
        }
        out = std::copy(zeros.begin(), zeros.end(), out);
        *length = quint32(out - (m_units.data() + offset));
        m_units.resize(offset + *length);
        return quint32(offset);
    }

    const char16_t* Data() const { return m_units.data(); }

private:
    std::vector<char16_t> m_units;
};

// What the gathering of one sort collects.
struct TSortGather {
    std::vector<TSortItem> items;
    std::vector<qint64> numbers;        // sizes or times, by line
    std::vector<TSortTexts> texts;      // one buffer per stretch
    std::vector<const char16_t*> bases; // their data, once complete
    std::vector<quint8> fitsNumber;     // per stretch: every size fits the text

    const char16_t* Text(const TSortItem& it) const { return bases[it.part] + it.offset; }
};

// Reads what the sort needs of the lines begin .. end - 1.
void GatherStretch(TKvlFileList& list, int key, bool mixDir, bool natural, int begin, int end,
                   int part, TSortGather& g) {
    TSortTexts& texts = g.texts[size_t(part)];
    const bool byNumber = key == skSize || key == skWriteTime;
    if (!byNumber)
        texts.Reserve(end - begin);
    bool fits = true;
    for (int i = begin; i < end; ++i) {
        // Once lines have moved, entries and their names lie anywhere in
        // memory: the next ones are fetched while this one is read.
        if (i + kAhead < end)
            __builtin_prefetch(list.GetEntry(i + kAhead));
        if (key == skName && i + kAhead / 2 < end)
            __builtin_prefetch(list.GetEntry(i + kAhead / 2)->SearchRec.Name.constData());
        TKvlFile* e = list.GetEntry(i);
        TSortItem& it = g.items[size_t(i)];
        it.index = i;
        it.part = quint8(part);
        it.file = !mixDir && !e->IsDirectory();
        if (key == skSize) {
            const qint64 size = e->GetSize();
            g.numbers[size_t(i)] = size;
            fits = fits && size >= 0 && size < 1000000000000LL;
        } else if (key == skWriteTime) {
            g.numbers[size_t(i)] = e->SearchRec.LastWriteTime;
        } else {
            QString text;
            const QString& view =
                key == skName ? e->SearchRec.Name : (text = SortText(e, key, list.Strings(i)));
            if (natural) {
                it.offset = texts.AppendNatural(view, &it.length);
            } else {
                it.offset = texts.Append(view);
                it.length = quint32(view.size());
            }
        }
    }
    g.fitsNumber[size_t(part)] = fits;
}

// Length of the prefix the texts of items begin .. end - 1 share with the
// first item's text.
quint32 PrefixWithFirst(const TSortGather& g, int begin, int end) {
    const char16_t* first = g.Text(g.items[0]);
    quint32 lcp = g.items[0].length;
    for (int i = begin; i < end; ++i) {
        const TSortItem& it = g.items[size_t(i)];
        const char16_t* p = g.Text(it);
        const quint32 n = std::min(lcp, it.length);
        quint32 k = 0;
        while (k < n && p[k] == first[k])
            ++k;
        lcp = k;
    }
    return lcp;
}

// Packs the units from `from` on into the head, zero past the end: a strict
// order of heads is the order of the texts.
void FillHead(TSortItem& it, const char16_t* p, quint32 from) {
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

void SortBy(TKvlFileList& list, int key, int direction, bool mixDir, bool natural) {
    TUpdateScope update(list);
    const int n = list.Count();
    const int parts = StretchCount(n, kParallelFrom, kMaxParts);
    const bool byNumber = key == skSize || key == skWriteTime;
    TSortGather g;
    g.items.assign(size_t(n), TSortItem{});
    g.numbers.resize(byNumber ? size_t(n) : 0);
    g.texts.resize(size_t(parts));
    g.fitsNumber.assign(size_t(parts), 1);
    RunInStretches(n, kParallelFrom, kMaxParts, [&](int begin, int end, int part) {
        GatherStretch(list, key, mixDir, natural, begin, end, part, g);
    });
    // Sizes from 10^12 up do not fit the padded text: sizes then sort as
    // texts, all in the first buffer.
    const bool numeric = byNumber && std::all_of(g.fitsNumber.begin(), g.fitsNumber.end(),
                                                 [](quint8 fits) { return fits != 0; });
    if (numeric) {
        for (int i = 0; i < n; ++i)
            g.items[size_t(i)].head[0] = quint64(g.numbers[size_t(i)]) ^ (quint64(1) << 63);
    } else if (byNumber) {
        g.texts.assign(1, TSortTexts());
        g.texts[0].Reserve(n);
        for (int i = 0; i < n; ++i) {
            const QString text = SizeText(g.numbers[size_t(i)]);
            TSortItem& it = g.items[size_t(i)];
            it.part = 0;
            it.offset = g.texts[0].Append(text);
            it.length = quint32(text.size());
        }
    }
    for (const TSortTexts& texts : g.texts)
        g.bases.push_back(texts.Data());
    quint32 restFrom = 0;
    if (!numeric && n > 0) {
        std::vector<quint32> prefixes(static_cast<size_t>(parts));
        RunInStretches(n, kParallelFrom, kMaxParts, [&](int begin, int end, int part) {
            prefixes[size_t(part)] = PrefixWithFirst(g, begin, end);
        });
        const quint32 lcp = *std::min_element(prefixes.begin(), prefixes.end());
        RunInStretches(n, kParallelFrom, kMaxParts, [&](int begin, int end, int) {
            for (int i = begin; i < end; ++i)
                FillHead(g.items[size_t(i)], g.Text(g.items[size_t(i)]), lcp);
        });
        restFrom = lcp + kHeadUnits;
    }
    auto less = [&g, restFrom](const TSortItem& a, const TSortItem& b) {
        if (a.file != b.file)
            return b.file;
        if (a.head[0] != b.head[0])
            return a.head[0] < b.head[0];
        if (a.head[1] != b.head[1])
            return a.head[1] < b.head[1];
        if (a.length > restFrom && b.length > restFrom) {
            const char16_t* pa = g.Text(a);
            const char16_t* pb = g.Text(b);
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
    SortInStretches(g.items, less, kParallelFrom, kMaxParts);
    if (direction == sdDescending)
        std::reverse(g.items.begin(), g.items.end());
    else if (direction != sdAscending)
        return;
    QList<int> order;
    order.reserve(n);
    for (const TSortItem& it : g.items)
        order.append(it.index);
    list.ApplyOrder(order);
}

void SortByLineText(TKvlFileList& list, bool natural) {
    TUpdateScope update(list);
    const QCollator collator = NameCollator(natural);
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
