/*
 * Reads a selection out of a list of lines and writes replacement text back over it. Both public
 * functions first normalize the selection with Ordered, then go through its lines one at a time,
 * cutting each by code points according to the mode. Reading and replacing use the same column
 * limits, so the text that one returns is the text that the other replaces.
 */
#include "core/text/selection_merge.h"

#include "core/text/code_points.h"

#include <algorithm>
#include <utility>

namespace kvl {

namespace {

const QString kLineBreak = QStringLiteral("\r\n");

// Start before end; for a column selection the smaller column first.
TTextSelection Ordered(TTextSelection s) {
    // Lines and columns swap together here, since each column belongs to its line.
    if (s.EndLine < s.StartLine || (s.EndLine == s.StartLine && s.EndColumn < s.StartColumn)) {
        std::swap(s.StartLine, s.EndLine);
        std::swap(s.StartColumn, s.EndColumn);
    }
    if (s.Mode == TTextSelection::TMode::Column && s.EndColumn < s.StartColumn)
        std::swap(s.StartColumn, s.EndColumn);
    // Columns subtracts 1 and converts to an unsigned size, so a column below 1 would wrap to a
    // huge index.
    s.StartColumn = std::max<qsizetype>(s.StartColumn, 1);
    s.EndColumn = std::max<qsizetype>(s.EndColumn, 1);
    return s;
}

// A line outside the list reads as empty, so a selection may reach past the last line.
QString LineAt(const QStringList& lines, int i) {
    return i >= 0 && i < lines.size() ? lines[i] : QString();
}

// Characters [from, to) of a line (1-based columns), clipped to the line.
QString Columns(const QString& line, qsizetype from, qsizetype to) {
    const TCodePoints cp = ToCodePoints(line);
    const size_t begin = std::min(size_t(from - 1), cp.size());
    // Using begin as the lower bound gives an empty result when the line ends before the range or
    // to is less than from. Columns 2 to 4 of "abcde" give "bc".
    const size_t end = std::clamp(size_t(to - 1), begin, cp.size());
    return FromCodePoints(TCodePointsView(cp).substr(begin, end - begin));
}

QString Before(const QString& line, qsizetype column) {
    return Columns(line, 1, column);
}

QString From(const QString& line, qsizetype column) {
    return Columns(line, column, CharCount(line) + 1);
}

} // namespace

QString SelectedText(const QStringList& lines, const TTextSelection& selection) {
    const TTextSelection s = Ordered(selection);
    QStringList out;
    for (int l = s.StartLine; l <= s.EndLine; ++l) {
        const QString line = LineAt(lines, l);
        switch (s.Mode) {
        case TTextSelection::TMode::Line:
            out << line;
            break;
        case TTextSelection::TMode::Column:
            out << Columns(line, s.StartColumn, s.EndColumn);
            break;
        case TTextSelection::TMode::Normal:
            // The first line starts at the start column and the last stops at the end column; on a
            // single line both limits apply. CharCount + 1 is the column just past the last
            // character.
            out << Columns(line, l == s.StartLine ? s.StartColumn : 1,
                           l == s.EndLine ? s.EndColumn : CharCount(line) + 1);
            break;
        }
    }
    return out.join(kLineBreak);
}

QString MergeSelectionText(const QStringList& lines, const TTextSelection& selection,
                           const QString& text) {
    const TTextSelection s = Ordered(selection);
    QStringList given = text.split(kLineBreak);
    const int span = s.EndLine - s.StartLine + 1;
    // Padding makes given[k] valid for every selected line.
    while (given.size() < span)
        given << QString();

    QStringList result = lines.mid(0, s.StartLine);
    for (int k = 0; k < span; ++k) {
        const int l = s.StartLine + k;
        const QString line = LineAt(lines, l);
        switch (s.Mode) {
        case TTextSelection::TMode::Line:
            result << given[k];
            break;
        case TTextSelection::TMode::Column:
            // With columns 2 to 4, "abcdef" and "X" give "aXdef". A line shorter than the start
            // column is not padded: the given text follows its last character.
            result << Before(line, s.StartColumn) + given[k] + From(line, s.EndColumn);
            break;
        case TTextSelection::TMode::Normal:
            // Only a one-line selection keeps both head and tail on the same line. Over several
            // lines the first keeps its head and the last its tail: "abc", "def" selected from
            // column 2 to column 3 and replaced by "X", "Y" give "aX", "Yf".
            if (span == 1)
                result << Before(line, s.StartColumn) + given[k] + From(line, s.EndColumn);
            else if (k == 0)
                result << Before(line, s.StartColumn) + given[0];
            else if (k == span - 1)
                result << given[k] + From(line, s.EndColumn);
            else
                result << given[k];
            break;
        }
    }
    if (s.EndLine + 1 < lines.size())
        result << lines.mid(s.EndLine + 1);
    return TrimRightBlanks(result.join(kLineBreak));
}

} // namespace kvl
