#pragma once

#include "core/text/selection_merge.h"

#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>
#include <Qsci/qsciscintilla.h>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <utility>

namespace kvl {

// The editing commands that are reported before and after they run; the
// first five get the column-selection rules, the others run as the editor
// does them. Everything else is Other.
enum class TEditCommand {
    Char,
    ImeStr,
    DeleteChar,
    DeleteLastChar,
    Paste,
    DeleteWord,
    DeleteLastWord,
    DeleteBOL,
    DeleteEOL,
    DeleteLine,
    Other
};

// How a selection is shaped: a stream of text, a rectangle of columns, or
// whole lines; the same shapes as a selection in lines of text.
using TSelectionMode = TTextSelection::TMode;

// The general-purpose editor: QScintilla with the editing of every line of a
// column selection at once, the merging of a replacement text into the
// selection and the geometry of the gutter strip left of the text.
//
// Lines and columns of this interface are 0-based (QScintilla's line and
// character index) unless a function says otherwise. A column counts
// characters (Unicode code points): a full-width character or a surrogate
// pair is one column.
class TMSynEdit : public QsciScintilla {
    Q_OBJECT

public:
    explicit TMSynEdit(QWidget* parent = nullptr);

    // Runs one editing command with the column-selection rules: typing and
    // input-method text go into every line of a column selection; Delete,
    // Backspace and paste act on every line of a zero-width one. text is the
    // typed or committed text (the clipboard's for Paste).
    void ExecuteCommand(TEditCommand command, const QString& text = QString());

    // The whole text with the selection replaced by the lines of text.
    QString MergeSelectionText(const QString& text) const;
    // The current selection in the terms of lines of text (1-based columns;
    // a column selection with its columns in virtual space).
    TTextSelection TextSelection() const;

    // Replaces whole lines (0-based, each text without a line break) as one
    // edit and one undo step, which brings the selection back with the
    // lines; nothing when a line lies outside the text.
    void ReplaceLines(const QList<std::pair<int, QString>>& lines);

    // The gutter cell of a 1-based line: left 0, top (line - top line) x line
    // height, the gutter's width, one line high.
    QRect GutterLineRect(int line) const;

    int GutterWidth() const { return m_gutterWidth; }
    void SetGutterWidth(int width);

    // 1-based number of the first line shown, as the detail areas count rows.
    int TopLine() const;
    int LineHeight() const;
    // Lines that fit in the window completely.
    int LinesInWindow() const;

    // The shape of the current selection.
    TSelectionMode SelectionMode() const;
    // The shape that Shift with the caret keys and dragging with the mouse
    // select in; the current selection keeps its ends and takes the shape.
    void SetSelectionMode(TSelectionMode mode);
    // A column selection from (anchorLine, anchorCol) to (caretLine, caretCol);
    // columns past a line's end lie in virtual space.
    void SetColumnSelection(int anchorLine, int anchorCol, int caretLine, int caretCol);
    // Number of characters of a line, without its line break.
    int LineChars(int line) const;

    // Replaces the whole text as the program does when it rewrites the text
    // from the file list: no change notification, and the undo history starts
    // anew.
    void SetTextDirect(const QString& text);
    // SetTextDirect of the lines joined by line breaks (LF).
    void SetLinesDirect(const QStringList& lines);
    // Replaces the whole text as one edit: reported by OnChange, undone in one
    // step; the caret stays on its line and column as far as the new text has
    // them.
    void ReplaceAllText(const QString& text);

    // The lines that edits may have changed since ForgetChangedLines: every
    // line but the first Head and the last Tail of the text. Nothing has
    // changed while both are kUnchanged.
    struct TChangedLines {
        static constexpr int kUnchanged = std::numeric_limits<int>::max();
        int Head = kUnchanged;
        int Tail = kUnchanged;
    };
    TChangedLines ChangedLines() const { return m_changedLines; }
    void ForgetChangedLines() { m_changedLines = TChangedLines(); }
    void MarkAllLinesChanged() { m_changedLines = TChangedLines{0, 0}; }

    void paste() override;
    // One undo or redo step is one edit, reported once.
    void undo() override;
    void redo() override;

signals:
    // An edit of the text by the user or a command (not SetTextDirect). Edits
    // made by one key, one command or one drop are reported once.
    void OnChange();
    // Before and after an editing command runs.
    void OnProcessCommand(kvl::TEditCommand command);
    void OnCommandProcessed(kvl::TEditCommand command);
    // The text area has taken a new size; the lines in the window are
    // counted for it.
    void OnResized();
    // A mouse button was pressed in the text (pos in viewport coordinates),
    // reported after the editor has handled the press; doubleClick marks the
    // second press of a double-click.
    void OnMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, bool doubleClick,
                     const QPoint& pos);

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void inputMethodEvent(QInputMethodEvent* e) override;
    void dropEvent(QDropEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

    // Runs an action that may change the text and reports the change once.
    template <typename F> void Edit(F&& action) {
        ++m_editDepth;
        action();
        if (--m_editDepth > 0)
            return;
        if (m_quietChange) {
            m_quietChange = false;
            emit textChanged();
        }
        if (m_changed) {
            m_changed = false;
            emit OnChange();
        }
    }
    // Where the gutter strip lies in the widget's coordinates.
    QRect GutterGeometry() const;
    virtual void GutterGeometryChanged() {}

private:
    struct TColumnRange {
        int firstLine, lastLine, leftCol, rightCol;
        int caretLine, caretCol, anchorLine, anchorCol;
    };
    bool MultiLineColumnSelection(TColumnRange& range) const;
    int ColumnOf(long position, long virtualSpace) const;
    void InsertAtColumn(int line, int col, const QString& text);
    void DeleteColumns(int line, int from, int to);
    void ColumnCommand(TEditCommand command, const QString& text, const TColumnRange& range);
    void RunPlatformCommand(TEditCommand command, const QString& text);
    // In column mode, Shift with a caret key (Ctrl too) extends a rectangle;
    // returns whether the key was such a one and has been handled.
    bool ExtendColumnSelection(QKeyEvent* e);
    // In column mode, turns a selection over several lines made as a stream
    // into the rectangle between its ends.
    void MakeSelectionRectangular();
    // The command of the editor's own key assignment that a key runs, among
    // the reported delete commands; Other for any other key.
    TEditCommand BoundDeleteCommand(const QKeyEvent* e);
    void TextModified();
    // Runs replace, which replaces the whole text, as SetTextDirect does.
    void ReplaceDirect(const std::function<void()>& replace);
    // Widens the changed lines by an insertion at position, or a deletion of
    // deleted bytes from there, about to be made.
    void BeforeModification(int position, int deleted);
    // The selection as the editor holds it, to be set again after an undo.
    struct TSavedSelection {
        bool Rectangle = false;
        long Anchor = 0, AnchorSpace = 0, Caret = 0, CaretSpace = 0;
        long TopLine = 0;
    };
    TSavedSelection SavedSelection() const;
    void UndoneAction(int modificationType, int token);
    // Sets the selection that the undone step recorded, once the editor has
    // placed the caret after the undo.
    void RestoreUndoneSelection();

    // Whether a mouse drag selects a rectangle: with Alt held, and every
    // drag while the selection mode is Column.
    bool DragsRectangle(const QMouseEvent* e) const;
    // A mouse event with the modifiers that make the editor select a
    // rectangle.
    QMouseEvent ColumnMouseEvent(const QMouseEvent* e) const;

    TSelectionMode m_selectionMode = TSelectionMode::Normal;
    int m_gutterWidth = 16;
    int m_editDepth = 0;
    bool m_changed = false;
    // A change was made without QScintilla's report of it after the change.
    bool m_quietChange = false;
    bool m_direct = false;
    // The key or input-method event being processed, for the editor's own
    // handling of the command.
    QKeyEvent* m_keyEvent = nullptr;
    QInputMethodEvent* m_imeEvent = nullptr;
    // The column selection a composition of the input method started in: the
    // composition shows on the caret line only, its result goes into every
    // line.
    std::optional<TColumnRange> m_imeRange;
    // The selections recorded in the undo history, by their token.
    std::map<int, TSavedSelection> m_undoSelections;
    std::optional<TSavedSelection> m_undoneSelection;
    TChangedLines m_changedLines;
};

} // namespace kvl
