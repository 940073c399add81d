/*
 * Captures the editor's caret and selection as line and column bounds, then reads or replaces the
 * selected text through them. The constructor decides between a rectangular and a running
 * selection, and the other methods branch on that. The rectangular branches work line by line from
 * the stored bounds, while the running ones ask the editor for its current selection again. An
 * object therefore has to be used before the text or the selection changes.
 */
#include "ui/mainwindow/editor_selection.h"

#include "core/text/code_points.h"
#include "ui/textarea/syn_edit.h"

#include <QRegularExpression>

namespace kvl {

namespace {

// The characters of a line from column left up to column right (or its end).
QString CharsMid(const TCodePoints& line, int left, int right = -1) {
    const int size = int(line.size());
    // Columns can lie past the line's end in a rectangular selection, so both bounds are clamped,
    // and an empty string results when nothing lies between them.
    left = std::min(left, size);
    if (right < 0 || right > size)
        right = size;
    return right > left ? FromCodePoints(TCodePointsView(line).substr(left, right - left))
                        : QString();
}

} // namespace

QStringList SplitEditorLines(const QString& text) {
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    return text.split(lineBreak);
}

TEditorSelection::TEditorSelection(TMSynEdit* edit) : m_edit(edit) {
    edit->getCursorPosition(&CaretLine, &CaretCol);
    m_column = edit->SelectionMode() == TSelectionMode::Column &&
               edit->SendScintilla(QsciScintillaBase::SCI_SELECTIONISRECTANGLE);
    if (m_column) {
        auto column = [edit](long pos, long virtualSpace, int& line) {
            int index;
            edit->lineIndexFromPosition(int(pos), &line, &index);
            // Virtual space counts the columns beyond the line's end: two past a line of 3
            // characters gives column 5.
            return index + int(virtualSpace);
        };
        int anchorLine, caretLine;
        const int anchorCol = column(
            edit->SendScintilla(QsciScintillaBase::SCI_GETRECTANGULARSELECTIONANCHOR),
            edit->SendScintilla(QsciScintillaBase::SCI_GETRECTANGULARSELECTIONANCHORVIRTUALSPACE),
            anchorLine);
        const int caretCol = column(
            edit->SendScintilla(QsciScintillaBase::SCI_GETRECTANGULARSELECTIONCARET),
            edit->SendScintilla(QsciScintillaBase::SCI_GETRECTANGULARSELECTIONCARETVIRTUALSPACE),
            caretLine);
        // The anchor may lie below or to the right of the caret, so lines and columns are ordered
        // independently.
        FirstLine = std::min(anchorLine, caretLine);
        LastLine = std::max(anchorLine, caretLine);
        LeftCol = std::min(anchorCol, caretCol);
        RightCol = std::max(anchorCol, caretCol);
    } else {
        edit->lineIndexFromPosition(
            int(edit->SendScintilla(QsciScintillaBase::SCI_GETSELECTIONSTART)), &FirstLine,
            &LeftCol);
        edit->lineIndexFromPosition(
            int(edit->SendScintilla(QsciScintillaBase::SCI_GETSELECTIONEND)), &LastLine, &RightCol);
    }
}

bool TEditorSelection::IsEmpty() const {
    // A rectangle of zero width holds no text, however many lines it spans.
    if (m_column)
        return LeftCol == RightCol;
    return FirstLine == LastLine && LeftCol == RightCol;
}

QString TEditorSelection::Text() const {
    if (!m_column) {
        QString text = m_edit->selectedText();
        return text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    }
    QStringList pieces;
    // A line too short to reach the rectangle adds an empty piece, which keeps one piece per
    // selected line.
    for (int line = FirstLine; line <= LastLine; ++line)
        pieces << CharsMid(ToCodePoints(m_edit->text(line).remove(QLatin1Char('\n'))), LeftCol,
                           RightCol);
    return pieces.join(QLatin1Char('\n'));
}

void TEditorSelection::Replace(const QString& text) const {
    long start, end;
    QString replacement;
    int caretLine, caretCol;
    if (m_column) {
        QStringList given = SplitEditorLines(text);
        QStringList lines;
        for (int k = 0; k <= LastLine - FirstLine; ++k) {
            const TCodePoints line =
                ToCodePoints(m_edit->text(FirstLine + k).remove(QLatin1Char('\n')));
            // With columns 1 to 3, "abcd" and the given "X" become "aXd". value(k) is empty when
            // fewer lines were given, so those lines just lose their selected part; surplus lines
            // are dropped.
            lines << CharsMid(line, 0, LeftCol) + given.value(k) + CharsMid(line, RightCol);
        }
        start = m_edit->positionFromLineIndex(FirstLine, 0);
        // The end position excludes the last line's break, which therefore survives the
        // replacement.
        end = m_edit->SendScintilla(QsciScintillaBase::SCI_GETLINEENDPOSITION, LastLine);
        replacement = lines.join(QLatin1Char('\n'));
        caretLine = LastLine;
        // Computed while the old line is still there. Short lines are not padded, so with LeftCol
        // 5 on a line of 3 characters the text lands at column 3.
        caretCol = std::min(LeftCol, m_edit->LineChars(LastLine)) +
                   int(CharCount(given.value(LastLine - FirstLine)));
    } else {
        start = m_edit->SendScintilla(QsciScintillaBase::SCI_GETSELECTIONSTART);
        end = m_edit->SendScintilla(QsciScintillaBase::SCI_GETSELECTIONEND);
        replacement = SplitEditorLines(text).join(QLatin1Char('\n'));
        const QStringList given = SplitEditorLines(text);
        caretLine = FirstLine + int(given.size()) - 1;
        // Replacing from column 4 with "ab" puts the caret at column 6; with two lines, "ab" and
        // "cd", it goes to column 2 of the next line.
        caretCol = int(CharCount(given.last())) + (given.size() == 1 ? LeftCol : 0);
    }
    m_edit->beginUndoAction();
    m_edit->SendScintilla(QsciScintillaBase::SCI_SETTARGETRANGE, start, end);
    const QByteArray bytes = replacement.toUtf8();
    m_edit->SendScintilla(QsciScintillaBase::SCI_REPLACETARGET, bytes.size(), bytes.constData());
    m_edit->endUndoAction();
    m_edit->setCursorPosition(caretLine, caretCol);
}

} // namespace kvl
