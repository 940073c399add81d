#pragma once

#include <QString>
#include <QStringList>

namespace kvl {

class TMSynEdit;

// The selection of the text area as the commands read and replace it. Lines
// are 0-based, columns 0-based character indexes (code points). A column
// selection is a rectangle from LeftCol to RightCol over FirstLine..LastLine;
// a normal selection runs from (FirstLine, LeftCol) to (LastLine, RightCol).
class TEditorSelection {
public:
    explicit TEditorSelection(TMSynEdit* edit);

    bool IsColumn() const { return m_column; }
    bool IsEmpty() const;
    // The selected text; the lines of a column selection joined by LF.
    QString Text() const;

    // Replaces the selection in one undo step: a column selection takes one
    // line of the text per selected line (missing lines are empty, extra ones
    // ignored); a normal selection, or the caret without one, takes the text
    // as it is. The caret ends after the text put into the last line.
    void Replace(const QString& text) const;

    int FirstLine = 0;
    int LastLine = 0;
    int LeftCol = 0;
    int RightCol = 0;
    int CaretLine = 0;
    int CaretCol = 0;

private:
    TMSynEdit* m_edit;
    bool m_column = false;
};

// Splits a text at CR LF, CR or LF.
QStringList SplitEditorLines(const QString& text);

} // namespace kvl
