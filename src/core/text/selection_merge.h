#pragma once

#include <QString>
#include <QStringList>

namespace kvl {

// A selection in lines of text. Lines are 0-based indexes; columns are
// 1-based and count characters (code points): column c stands before the
// c-th character of its line. Start and end may come in either order.
struct TTextSelection {
    enum class TMode { Normal, Column, Line };

    int StartLine = 0;
    qsizetype StartColumn = 1;
    int EndLine = 0;
    qsizetype EndColumn = 1;
    TMode Mode = TMode::Normal;
};

// The selected text, its lines separated by CR LF.
QString SelectedText(const QStringList& lines, const TTextSelection& selection);

// The whole text with the selection replaced by the given text (lines
// separated by CR LF), one given line per selected line: missing lines count
// as empty, extra ones are ignored. Lines are joined by CR LF; blanks and line
// breaks at the end of the result are removed.
QString MergeSelectionText(const QStringList& lines, const TTextSelection& selection,
                           const QString& text);

} // namespace kvl
