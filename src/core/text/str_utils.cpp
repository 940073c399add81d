#include "core/text/str_utils.h"

namespace kvl {

namespace {

// True when index i of the text lies between the two halves of a surrogate pair.
bool SplitsPair(const QString& text, qsizetype i) {
    return i > 0 && i < text.size() && text[i - 1].isHighSurrogate() && text[i].isLowSurrogate();
}

// Number of code points in text[from, to).
int CodePoints(const QString& text, qsizetype from, qsizetype to) {
    int n = 0;
    for (qsizetype i = from; i < to; ++i) {
        if (!SplitsPair(text, i))
            ++n;
    }
    return n;
}

int PosOfIndex(const QString& text, qsizetype index) {
    return CodePoints(text, 0, index) + 1;
}

// UTF-16 index of the character at 1-based position pos; text.size() for the
// position just past the end, -1 beyond that.
qsizetype IndexOfPos(const QString& text, int pos) {
    qsizetype i = 0;
    for (int p = 1; p < pos; ++p) {
        if (i >= text.size())
            return -1;
        i += (text[i].isHighSurrogate() && SplitsPair(text, i + 1)) ? 2 : 1;
    }
    return i;
}

// First occurrence of sub at or after index from that neither begins nor ends
// inside a surrogate pair, or -1.
qsizetype FindFrom(const QString& text, const QString& sub, qsizetype from,
                   Qt::CaseSensitivity cs) {
    if (sub.isEmpty())
        return -1;
    qsizetype i = text.indexOf(sub, from, cs);
    while (i >= 0 && (SplitsPair(text, i) || SplitsPair(text, i + sub.size())))
        i = text.indexOf(sub, i + 1, cs);
    return i;
}

int PosFromImpl(const QString& sub, const QString& text, int start, Qt::CaseSensitivity cs) {
    qsizetype from = IndexOfPos(text, std::max(start, 1));
    if (from < 0)
        return 0;
    qsizetype i = FindFrom(text, sub, from, cs);
    return i < 0 ? 0 : PosOfIndex(text, i);
}

// UTF-16 indexes of the non-overlapping occurrences of separator from index from.
QList<qsizetype> HitIndexes(const QString& text, const QString& separator, qsizetype from) {
    QList<qsizetype> hits;
    for (qsizetype i = FindFrom(text, separator, from, Qt::CaseSensitive); i >= 0;
         i = FindFrom(text, separator, i + separator.size(), Qt::CaseSensitive))
        hits.append(i);
    return hits;
}

// Maps a UTF-16 code unit so that comparing mapped units orders texts by code
// point: units of surrogates move above U+E000..U+FFFF.
char16_t CodePointOrderUnit(char16_t u) {
    if (u >= 0xD800)
        return u >= 0xE000 ? char16_t(u - 0x800) : char16_t(u + 0x2000);
    return u;
}

} // namespace

QString TextBetween(const QString& text, const QString& startMarker, const QString& endMarker) {
    qsizetype begin = 0;
    if (!startMarker.isEmpty()) {
        qsizetype i = FindFrom(text, startMarker, 0, Qt::CaseSensitive);
        if (i < 0)
            return QString();
        begin = i + startMarker.size();
    }
    if (endMarker.isEmpty())
        return text.mid(begin);
    qsizetype end = FindFrom(text, endMarker, begin, Qt::CaseSensitive);
    return end < 0 ? QString() : text.mid(begin, end - begin);
}

int PosFrom(const QString& sub, const QString& text, int start) {
    return PosFromImpl(sub, text, start, Qt::CaseSensitive);
}

int PosFromIgnoreCase(const QString& sub, const QString& text, int start) {
    return PosFromImpl(sub, text, start, Qt::CaseInsensitive);
}

int LastPos(const QString& sub, const QString& text) {
    if (sub.isEmpty())
        return 0;
    qsizetype i = text.lastIndexOf(sub);
    while (i >= 0 && (SplitsPair(text, i) || SplitsPair(text, i + sub.size())))
        i = i == 0 ? -1 : text.lastIndexOf(sub, i - 1);
    return i < 0 ? 0 : PosOfIndex(text, i);
}

TIntegerList PositionsOf(const QString& text, const QString& separator) {
    TIntegerList positions;
    qsizetype last = 0;
    int pos = 1;
    for (qsizetype i : HitIndexes(text, separator, 0)) {
        pos += CodePoints(text, last, i);
        last = i;
        positions.append(pos);
    }
    return positions;
}

int CountOccurrences(const QString& sub, const QString& text, int start) {
    qsizetype from = IndexOfPos(text, std::max(start, 1));
    if (from < 0 || sub.isEmpty())
        return 0;
    return int(HitIndexes(text, sub, from).size());
}

QStringList SplitText(const QString& text, const QString& separator) {
    QStringList pieces;
    qsizetype begin = 0;
    if (!separator.isEmpty()) {
        for (qsizetype i : HitIndexes(text, separator, 0)) {
            pieces.append(text.mid(begin, i - begin));
            begin = i + separator.size();
        }
    }
    if (begin < text.size())
        pieces.append(text.mid(begin));
    return pieces;
}

QString PieceOf(const QString& text, int index, const QString& separator) {
    return SplitText(text, separator).value(index);
}

int PieceCount(const QString& text, const QString& separator) {
    return int(SplitText(text, separator).size());
}

QString RemoveSuffix(const QString& text, const QString& suffix) {
    qsizetype cut = text.size() - suffix.size();
    if (suffix.isEmpty() || !text.endsWith(suffix) || SplitsPair(text, cut))
        return text;
    return text.left(cut);
}

QString JoinTexts(const QStringList& texts, const QString& separator) {
    QString result;
    for (const QString& t : texts) {
        if (!result.isEmpty())
            result += separator;
        result += t;
    }
    return result;
}

QStringList Tokenize(const QString& text, const QStringList& separators, bool keepEmpty) {
    QStringList tokens;
    auto appendPiece = [&](qsizetype from, qsizetype to) {
        if (to > from || keepEmpty)
            tokens.append(text.mid(from, to - from));
    };
    // Next occurrence of each separator at or after the current index (-1 once
    // it no longer occurs). Only entries left behind by the current index are
    // searched again, so every separator scans the text once.
    QList<qsizetype> next(separators.size());
    for (qsizetype k = 0; k < separators.size(); ++k)
        next[k] = FindFrom(text, separators[k], 0, Qt::CaseInsensitive);
    qsizetype cur = 0;
    while (true) {
        qsizetype best = -1;
        for (qsizetype k = 0; k < separators.size(); ++k) {
            if (next[k] >= 0 && (best < 0 || next[k] < next[best]))
                best = k;
        }
        if (best < 0)
            break;
        appendPiece(cur, next[best]);
        tokens.append(separators[best]);
        cur = next[best] + separators[best].size();
        for (qsizetype k = 0; k < separators.size(); ++k) {
            if (next[k] >= 0 && next[k] < cur)
                next[k] = FindFrom(text, separators[k], cur, Qt::CaseInsensitive);
        }
    }
    appendPiece(cur, text.size());
    return tokens;
}

int CompareOrdinal(QStringView a, QStringView b) {
    qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        char16_t x = CodePointOrderUnit(a[i].unicode());
        char16_t y = CodePointOrderUnit(b[i].unicode());
        if (x != y)
            return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

} // namespace kvl
