#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <algorithm>
#include <utility>

namespace kvl {

// Text functions shared by the editing commands and the bracket analyzer.
//
// Positions are 1-based and count characters, where a character is a Unicode
// code point: a surrogate pair is one character. A search never reports a
// match that begins or ends inside a surrogate pair. 0 means "not found".

// A list of integers (positions, counts): indexed read, append, assignment.
using TIntegerList = QList<int>;

// The text from the first occurrence of startMarker (exclusive; an empty
// marker means position 1) up to the first occurrence of endMarker after that
// (exclusive; an empty marker means the end of the text). A marker that is
// given but not found gives an empty result.
QString TextBetween(const QString& text, const QString& startMarker, const QString& endMarker);

// Position of the first occurrence of sub at or after position start, 0 when
// there is none, when sub is empty or start lies beyond the text. A start
// below 1 counts as 1. Exact comparison.
int PosFrom(const QString& sub, const QString& text, int start);
// The same, ignoring letter case.
int PosFromIgnoreCase(const QString& sub, const QString& text, int start);
// Position of the last occurrence of sub, 0 when there is none. Exact.
int LastPos(const QString& sub, const QString& text);

// Positions of the separator, searched left to right without overlap: after a
// hit at p the search goes on at p + the separator's length. An empty
// separator is never found.
TIntegerList PositionsOf(const QString& text, const QString& separator);
// Number of non-overlapping occurrences of sub in the text from position start on.
int CountOccurrences(const QString& sub, const QString& text, int start);

// The pieces between the separators, in order; the last piece is added only
// when it is not empty. ('a,b,' gives a, b; ',a' gives "", a; "" gives nothing.)
// An empty separator gives the whole text as the only piece.
QStringList SplitText(const QString& text, const QString& separator);
// Piece number index (from 0) of SplitText; an empty text when index is out of range.
QString PieceOf(const QString& text, int index, const QString& separator);
int PieceCount(const QString& text, const QString& separator);

// The text without suffix when it ends with it (exact), else unchanged.
QString RemoveSuffix(const QString& text, const QString& suffix);

// The texts joined by separator, except that no separator is written while the
// result built so far is empty: ("", a) gives "a"; (a, "", b) gives "a,,b".
QString JoinTexts(const QStringList& texts, const QString& separator);

// Splits text at the separators and keeps them: at each step the earliest
// occurrence of any separator (compared ignoring case; on a tie the one listed
// first) ends the piece before it. The piece is appended when not empty (or
// always with keepEmpty), then the separator as spelled in the list. The rest
// after the last separator follows under the same rule. Empty separators are
// ignored. Tokenize("a*b?", {"*", "?"}, false) gives a, *, b, ?.
QStringList Tokenize(const QString& text, const QStringList& separators, bool keepEmpty);

// Ordinal comparison in code point order (the order of the UTF-8 bytes):
// negative, zero or positive.
int CompareOrdinal(QStringView a, QStringView b);

// Stable sort of count entries from index first of a list of (text, attached
// object) pairs by CompareOrdinal of the texts; each object moves with its
// text, equal texts keep their order. The range is clipped to the list.
template <typename T>
void SortStringList(QList<std::pair<QString, T>>& list, qsizetype first, qsizetype count) {
    first = std::clamp<qsizetype>(first, 0, list.size());
    count = std::clamp<qsizetype>(count, 0, list.size() - first);
    std::stable_sort(list.begin() + first, list.begin() + first + count,
                     [](const std::pair<QString, T>& a, const std::pair<QString, T>& b) {
                         return CompareOrdinal(a.first, b.first) < 0;
                     });
}

} // namespace kvl
