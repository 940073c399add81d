/*
 * Extends QScintilla's editor with commands that act on each line of a rectangular selection, with
 * a record of which lines changed, and with an undo that brings a selection back. Keys, committed
 * input method text and pastes meet in ExecuteCommand, which either edits the rectangle line by
 * line or hands the event or an equivalent message to the base editor. Changes come in through
 * SCN_MODIFIED: within an edit they set m_changed, outside one they raise OnChange, and during a
 * direct replacement they do neither. Scintilla positions are UTF-8 byte offsets while columns
 * count characters, so the code converts between the two.
 */
#include "ui/textarea/syn_edit.h"

#include "core/text/code_points.h"
#include "ui/textarea/editor_accessibility.h"
#include "ui/textarea/line_highlighter.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QRegularExpression>
#include <Qsci/qscicommandset.h>
#include <algorithm>
#include <utility>

namespace kvl {

namespace {

// The change reports asked of the editor while nothing needs more: before
// each insertion and deletion, and the marks of the undo history.
constexpr int kBeforeChangeEvents = QsciScintillaBase::SC_MOD_BEFOREINSERT |
                                    QsciScintillaBase::SC_MOD_BEFOREDELETE |
                                    QsciScintillaBase::SC_MOD_CONTAINER;

const QString kCrLf = QStringLiteral("\r\n");

// The pair has to come first in the pattern: "a\r\nb" then gives two lines, not three. A break at
// the end gives a last empty line, as the editor counts it.
QStringList SplitLines(const QString& text) {
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    return text.split(lineBreak);
}

// The commands that edit every line of a multi-line column selection.
bool IsColumnCommand(TEditCommand command) {
    switch (command) {
    case TEditCommand::Char:
    case TEditCommand::ImeStr:
    case TEditCommand::DeleteChar:
    case TEditCommand::DeleteLastChar:
    case TEditCommand::Paste:
        return true;
    default:
        return false;
    }
}

} // namespace

TMSynEdit::TMSynEdit(QWidget* parent) : QsciScintilla(parent) {
    InstallEditorAccessibility();
    setUtf8(true);
    // New line breaks are a single LF, on which the line highlighter's search for line ends and
    // MergeSelectionText rely.
    setEolMode(EolUnix);
    for (int margin = 0; margin < 5; ++margin)
        setMarginWidth(margin, 0);
    // A column selection is a rectangle of columns; it may reach past the end
    // of short lines.
    SendScintilla(SCI_SETVIRTUALSPACEOPTIONS, SCVS_RECTANGULARSELECTION);
    SendScintilla(SCI_SETRECTANGULARSELECTIONMODIFIER, SCMOD_ALT);
    setViewportMargins(m_gutterWidth, 0, 0, 0);
    // The horizontal scroll bar shows only when a line is wider than the view.
    SendScintilla(SCI_SETSCROLLWIDTH, 1);
    SendScintilla(SCI_SETSCROLLWIDTHTRACKING, 1);
    // The editor tells of a change before it is made; QScintilla's report
    // after it costs a count of the characters up to the change (for the
    // accessibility interface), which grows with the text. That report is
    // asked for only where it is needed: where an assistive technology
    // listens, and for a change made outside an edit, which is reported the
    // moment it is made.
    SendScintilla(SCI_SETMODEVENTMASK, kBeforeChangeEvents);
    connect(this, &QsciScintillaBase::SCN_MODIFIED, this,
            [this](int position, int type, const char*, int length, int, int, int, int, int token,
                   int) {
                // Before an insertion only the line at its position is affected, so its length is
                // passed as 0; a deletion passes the length it is about to remove.
                if (type & (SC_MOD_BEFOREINSERT | SC_MOD_BEFOREDELETE))
                    BeforeModification(position, type & SC_MOD_BEFOREDELETE ? length : 0);
                // BeforeModification opened the event mask for this one change; it is narrowed
                // again before anyone is told.
                if (type & (SC_MOD_INSERTTEXT | SC_MOD_DELETETEXT)) {
                    SendScintilla(SCI_SETMODEVENTMASK, kBeforeChangeEvents);
                    TextModified();
                }
                UndoneAction(type, token);
            });
}

void TMSynEdit::BeforeModification(int position, int deleted) {
    // An insertion changes the line of its position, a deletion the lines
    // from its start to its end; the lines after those stay as they are, at
    // the end of the text.
    const int first = int(SendScintilla(SCI_LINEFROMPOSITION, position));
    const int last = int(SendScintilla(SCI_LINEFROMPOSITION, position + deleted));
    const int count = int(SendScintilla(SCI_GETLINECOUNT));
    m_changedLines.Head = std::min(m_changedLines.Head, first);
    m_changedLines.Tail = std::min(m_changedLines.Tail, std::max(0, count - 1 - last));
    // Opening the mask makes the editor report this change after it is made too, which leads to
    // TextModified. Within an edit no such report will come, so the change is noted at once in the
    // other branch. A direct replacement takes neither.
    if (QAccessible::isActive() || (m_editDepth == 0 && !m_direct)) {
        SendScintilla(SCI_SETMODEVENTMASK, SC_MODEVENTMASKALL);
    } else if (!m_direct) {
        m_changed = true;
        m_quietChange = true;
    }
}

void TMSynEdit::TextModified() {
    if (m_direct)
        return;
    if (m_editDepth > 0)
        m_changed = true;
    else
        emit OnChange();
}

void TMSynEdit::SetGutterWidth(int width) {
    m_gutterWidth = width;
    setViewportMargins(width, 0, 0, 0);
    GutterGeometryChanged();
}

QRect TMSynEdit::GutterGeometry() const {
    const QRect view = viewport()->geometry();
    // The viewport margin has already moved the viewport to the right, so stepping back by the
    // same width lands the gutter in the space left free.
    return QRect(view.left() - m_gutterWidth, view.top(), m_gutterWidth, view.height());
}

void TMSynEdit::resizeEvent(QResizeEvent* e) {
    QsciScintilla::resizeEvent(e);
    GutterGeometryChanged();
    emit OnResized();
}

void TMSynEdit::paintEvent(QPaintEvent* e) {
    // Colours follow the entries' states, which change without an edit of the
    // line itself (a duplicate partner, a refresh): the lines on screen are
    // styled from the current state before each paint.
    if (auto* highlighter = qobject_cast<TMSynLineHighliter*>(lexer())) {
        const int first = TopLine() - 1;
        highlighter->RestyleLines(first, first + LinesInWindow() + 1);
    }
    QsciScintilla::paintEvent(e);
}

int TMSynEdit::TopLine() const {
    return int(SendScintilla(SCI_GETFIRSTVISIBLELINE)) + 1;
}

int TMSynEdit::LineHeight() const {
    // Never 0, because callers divide by it to turn a y into a line.
    return std::max(1, int(SendScintilla(SCI_TEXTHEIGHT, 0)));
}

int TMSynEdit::LinesInWindow() const {
    return int(SendScintilla(SCI_LINESONSCREEN));
}

QRect TMSynEdit::GutterLineRect(int line) const {
    const int h = LineHeight();
    return QRect(0, (line - TopLine()) * h, m_gutterWidth, h);
}

int TMSynEdit::LineChars(int line) const {
    const long start = SendScintilla(SCI_POSITIONFROMLINE, line);
    const long end = SendScintilla(SCI_GETLINEENDPOSITION, line);
    // Characters, not bytes, and without the line break: a line holding only "é" gives 1.
    return int(SendScintilla(SCI_COUNTCHARACTERS, start, end));
}

TSelectionMode TMSynEdit::SelectionMode() const {
    // A Line mode that was set holds whatever the editor reports. A Column mode that was set does
    // not: Column is returned only while the editor's selection is a rectangle, a thin one without
    // width included.
    if (m_selectionMode == TSelectionMode::Line)
        return TSelectionMode::Line;
    switch (SendScintilla(SCI_GETSELECTIONMODE)) {
    case SC_SEL_RECTANGLE:
    case SC_SEL_THIN:
        return TSelectionMode::Column;
    case SC_SEL_LINES:
        return TSelectionMode::Line;
    default:
        return TSelectionMode::Normal;
    }
}

void TMSynEdit::SetSelectionMode(TSelectionMode mode) {
    m_selectionMode = mode;
    // Both ends are read before the shape changes, so the current selection keeps them in the new
    // mode.
    const long anchor = SendScintilla(SCI_GETANCHOR);
    const long caret = SendScintilla(SCI_GETCURRENTPOS);
    if (mode == TSelectionMode::Column) {
        SendScintilla(SCI_SETRECTANGULARSELECTIONANCHOR, anchor);
        SendScintilla(SCI_SETRECTANGULARSELECTIONCARET, caret);
    } else {
        SendScintilla(SCI_SETSEL, anchor, caret);
    }
}

bool TMSynEdit::DragsRectangle(const QMouseEvent* e) const {
    return m_selectionMode == TSelectionMode::Column || (e->modifiers() & Qt::AltModifier);
}

QMouseEvent TMSynEdit::ColumnMouseEvent(const QMouseEvent* e) const {
    // The editor's Qt layer starts a rectangle on a press with Ctrl and Alt
    // held together (Alt alone is left to window managers there).
    return QMouseEvent(e->type(), e->position(), e->scenePosition(), e->globalPosition(),
                       e->button(), e->buttons(),
                       e->modifiers() | Qt::ControlModifier | Qt::AltModifier);
}

void TMSynEdit::mousePressEvent(QMouseEvent* e) {
    if (!DragsRectangle(e) || e->button() != Qt::LeftButton) {
        QsciScintilla::mousePressEvent(e);
    } else {
        // Only the editor sees the added modifiers; OnMouseDown below reports those the user
        // really held.
        QMouseEvent column = ColumnMouseEvent(e);
        QsciScintilla::mousePressEvent(&column);
    }
    emit OnMouseDown(e->button(), e->modifiers(), false, e->position().toPoint());
}

void TMSynEdit::mouseDoubleClickEvent(QMouseEvent* e) {
    QsciScintilla::mouseDoubleClickEvent(e);
    emit OnMouseDown(e->button(), e->modifiers(), true, e->position().toPoint());
}

void TMSynEdit::mouseMoveEvent(QMouseEvent* e) {
    if (!DragsRectangle(e)) {
        QsciScintilla::mouseMoveEvent(e);
        return;
    }
    // The moves carry the same added modifiers as the press that started the rectangle.
    QMouseEvent column = ColumnMouseEvent(e);
    QsciScintilla::mouseMoveEvent(&column);
}

void TMSynEdit::SetColumnSelection(int anchorLine, int anchorCol, int caretLine, int caretCol) {
    auto place = [this](int line, int col, long& pos, long& virtualSpace) {
        const int chars = LineChars(line);
        // A column past the line's end is split in two: column 7 on a line of 3 characters becomes
        // the position after the third character plus 4 columns of virtual space. ColumnOf does
        // the reverse, 3 + 4 = 7.
        pos = positionFromLineIndex(line, std::min(col, chars));
        virtualSpace = std::max(0, col - chars);
    };
    long anchor, anchorSpace, caret, caretSpace;
    place(anchorLine, anchorCol, anchor, anchorSpace);
    place(caretLine, caretCol, caret, caretSpace);
    // Each position is set before its virtual space, since setting a position resets the space
    // that belongs to it.
    SendScintilla(SCI_SETRECTANGULARSELECTIONANCHOR, anchor);
    SendScintilla(SCI_SETRECTANGULARSELECTIONANCHORVIRTUALSPACE, anchorSpace);
    SendScintilla(SCI_SETRECTANGULARSELECTIONCARET, caret);
    SendScintilla(SCI_SETRECTANGULARSELECTIONCARETVIRTUALSPACE, caretSpace);
}

int TMSynEdit::ColumnOf(long position, long virtualSpace) const {
    int line, index;
    lineIndexFromPosition(int(position), &line, &index);
    return index + int(virtualSpace);
}

bool TMSynEdit::MultiLineColumnSelection(TColumnRange& r) const {
    // False also for a rectangle within a single line, which the editor's own commands handle. The
    // range is filled in completely only when the result is true.
    if (!SendScintilla(SCI_SELECTIONISRECTANGLE))
        return false;
    const long anchor = SendScintilla(SCI_GETRECTANGULARSELECTIONANCHOR);
    const long caret = SendScintilla(SCI_GETRECTANGULARSELECTIONCARET);
    r.anchorLine = int(SendScintilla(SCI_LINEFROMPOSITION, anchor));
    r.caretLine = int(SendScintilla(SCI_LINEFROMPOSITION, caret));
    if (r.anchorLine == r.caretLine)
        return false;
    // Anchor and caret are kept beside the sorted bounds, so that the selection can be set again
    // in the direction in which it was made.
    r.anchorCol = ColumnOf(anchor, SendScintilla(SCI_GETRECTANGULARSELECTIONANCHORVIRTUALSPACE));
    r.caretCol = ColumnOf(caret, SendScintilla(SCI_GETRECTANGULARSELECTIONCARETVIRTUALSPACE));
    r.firstLine = std::min(r.anchorLine, r.caretLine);
    r.lastLine = std::max(r.anchorLine, r.caretLine);
    r.leftCol = std::min(r.anchorCol, r.caretCol);
    r.rightCol = std::max(r.anchorCol, r.caretCol);
    return true;
}

void TMSynEdit::InsertAtColumn(int line, int col, const QString& text) {
    // A line shorter than the column gets the text at its end, without padding: column 7 on a line
    // of 3 characters inserts at 3.
    const long pos = positionFromLineIndex(line, std::min(col, LineChars(line)));
    SendScintilla(SCI_INSERTTEXT, pos, text.toUtf8().constData());
}

void TMSynEdit::DeleteColumns(int line, int from, int to) {
    // Cutting at the line's length keeps the line break out of reach: columns 2 to 6 of a line of
    // 4 characters delete only 2 to 4, and a line that ends before the first column is left alone.
    to = std::min(to, LineChars(line));
    if (from >= to)
        return;
    const long start = positionFromLineIndex(line, from);
    const long end = positionFromLineIndex(line, to);
    SendScintilla(SCI_DELETERANGE, start, end - start);
}

void TMSynEdit::ColumnCommand(TEditCommand command, const QString& text, const TColumnRange& r) {
    const int length = int(CharCount(text));
    int newCol = r.caretCol;
    // One undo step covers all lines. The columns come from r throughout and not from the live
    // selection, which the edits below move.
    beginUndoAction();
    switch (command) {
    case TEditCommand::Char:
    case TEditCommand::ImeStr:
        if (m_imeEvent) {
            // Takes the composition shown on the caret line away first.
            QInputMethodEvent clear;
            QsciScintilla::inputMethodEvent(&clear);
            // r may date from the start of the composition, so the rectangle is set again from it
            // before the lines are edited.
            SetColumnSelection(r.anchorLine, r.anchorCol, r.caretLine, r.caretCol);
        }
        for (int line = r.firstLine; line <= r.lastLine; ++line)
            InsertAtColumn(line, r.leftCol, text);
        // Typed text goes in at the left column and the selected columns stay selected: with
        // columns 2 to 5 and one character typed, the selection becomes 3 to 6.
        SetColumnSelection(r.anchorLine, r.anchorCol + length, r.caretLine, r.caretCol + length);
        endUndoAction();
        return;
    case TEditCommand::DeleteChar:
    case TEditCommand::DeleteLastChar:
        if (r.leftCol != r.rightCol) {
            for (int line = r.firstLine; line <= r.lastLine; ++line)
                DeleteColumns(line, r.leftCol, r.rightCol);
            // With a width, Delete and Backspace do the same: the columns go and the caret ends at
            // the left one.
            newCol = r.leftCol;
        } else if (command == TEditCommand::DeleteChar) {
            // A line without a character at the column stays as it is; no
            // line is joined with the next.
            for (int line = r.firstLine; line <= r.lastLine; ++line)
                DeleteColumns(line, r.leftCol, r.leftCol + 1);
            newCol = r.leftCol;
        } else if (r.leftCol > 0) {
            // Backspace without a width takes the character before the column. At column 0 this
            // branch is not reached, so nothing is deleted and no line is joined with the one
            // above.
            for (int line = r.firstLine; line <= r.lastLine; ++line)
                DeleteColumns(line, r.leftCol - 1, r.leftCol);
            newCol = r.leftCol - 1;
        }
        break;
    case TEditCommand::Paste:
        for (int line = r.firstLine; line <= r.lastLine; ++line) {
            // Each line gets the whole clipboard text in place of its selected columns: pasting
            // "ab" over columns 2 to 5 leaves the caret column at 4.
            DeleteColumns(line, r.leftCol, r.rightCol);
            InsertAtColumn(line, r.leftCol, text);
        }
        newCol = r.leftCol + length;
        break;
    default:
        break;
    }
    // Both ends get the same column, which leaves a rectangle without width over the same lines;
    // the next key then acts on all of them again.
    SetColumnSelection(r.anchorLine, newCol, r.caretLine, newCol);
    endUndoAction();
}

bool TMSynEdit::ExtendColumnSelection(QKeyEvent* e) {
    const Qt::KeyboardModifiers mods = e->modifiers() & ~Qt::KeypadModifier;
    // On false the caller passes the key to the editor unchanged.
    if (m_selectionMode != TSelectionMode::Column || !(mods & Qt::ShiftModifier) ||
        (mods & (Qt::AltModifier | Qt::MetaModifier)))
        return false;
    static const std::pair<int, int> kRectExtends[] = {
        {Qt::Key_Left, SCI_CHARLEFTRECTEXTEND}, {Qt::Key_Right, SCI_CHARRIGHTRECTEXTEND},
        {Qt::Key_Up, SCI_LINEUPRECTEXTEND},     {Qt::Key_Down, SCI_LINEDOWNRECTEXTEND},
        {Qt::Key_Home, SCI_VCHOMERECTEXTEND},   {Qt::Key_End, SCI_LINEENDRECTEXTEND},
        {Qt::Key_PageUp, SCI_PAGEUPRECTEXTEND}, {Qt::Key_PageDown, SCI_PAGEDOWNRECTEXTEND},
    };
    const auto* extend = std::find_if(std::begin(kRectExtends), std::end(kRectExtends),
                                      [e](const auto& k) { return k.first == e->key(); });
    if (extend == std::end(kRectExtends))
        return false;
    if (mods == Qt::ShiftModifier) {
        SendScintilla(extend->second);
        return true;
    }
    // Shift with Ctrl (to the start or end of the text, by words): the editor
    // extends a stream from where the rectangle started; the rectangle then
    // takes its new caret.
    const bool rect = SendScintilla(SCI_SELECTIONISRECTANGLE);
    const long anchor = SendScintilla(rect ? SCI_GETRECTANGULARSELECTIONANCHOR : SCI_GETANCHOR);
    const long anchorSpace =
        rect ? SendScintilla(SCI_GETRECTANGULARSELECTIONANCHORVIRTUALSPACE) : 0;
    // The anchor had to be read before this call, because the key may replace the rectangle with
    // an ordinary selection.
    QsciScintilla::keyPressEvent(e);
    const long caret = SendScintilla(SCI_GETCURRENTPOS);
    SendScintilla(SCI_SETRECTANGULARSELECTIONANCHOR, anchor);
    SendScintilla(SCI_SETRECTANGULARSELECTIONANCHORVIRTUALSPACE, anchorSpace);
    SendScintilla(SCI_SETRECTANGULARSELECTIONCARET, caret);
    return true;
}

void TMSynEdit::MakeSelectionRectangular() {
    if (m_selectionMode != TSelectionMode::Column || SendScintilla(SCI_SELECTIONISRECTANGLE))
        return;
    const long anchor = SendScintilla(SCI_GETANCHOR);
    const long caret = SendScintilla(SCI_GETCURRENTPOS);
    // Within one line there is nothing to turn into a rectangle, as MultiLineColumnSelection would
    // refuse it anyway.
    if (SendScintilla(SCI_LINEFROMPOSITION, anchor) == SendScintilla(SCI_LINEFROMPOSITION, caret))
        return;
    SendScintilla(SCI_SETRECTANGULARSELECTIONANCHOR, anchor);
    SendScintilla(SCI_SETRECTANGULARSELECTIONCARET, caret);
}

void TMSynEdit::RunPlatformCommand(TEditCommand command, const QString& text) {
    // A key goes to the editor as the event itself and not by its command, so keys that are
    // TEditCommand::Other, such as the arrows, work too. The switch below serves commands that
    // came without an event.
    if (m_keyEvent) {
        if (!ExtendColumnSelection(m_keyEvent))
            QsciScintilla::keyPressEvent(m_keyEvent);
        // The key may have been the editor's undo.
        RestoreUndoneSelection();
        return;
    }
    if (m_imeEvent) {
        QsciScintilla::inputMethodEvent(m_imeEvent);
        return;
    }
    switch (command) {
    case TEditCommand::Char:
    case TEditCommand::ImeStr:
        SendScintilla(SCI_REPLACESEL, text.toUtf8().constData());
        break;
    case TEditCommand::DeleteChar:
        SendScintilla(SCI_CLEAR);
        break;
    case TEditCommand::DeleteLastChar:
        SendScintilla(SCI_DELETEBACK);
        break;
    case TEditCommand::Paste:
        // The class name is needed: a plain paste() would call this class's override, which leads
        // back here without end.
        QsciScintilla::paste();
        break;
    case TEditCommand::DeleteWord:
        SendScintilla(SCI_DELWORDRIGHT);
        break;
    case TEditCommand::DeleteLastWord:
        SendScintilla(SCI_DELWORDLEFT);
        break;
    case TEditCommand::DeleteBOL:
        SendScintilla(SCI_DELLINELEFT);
        break;
    case TEditCommand::DeleteEOL:
        SendScintilla(SCI_DELLINERIGHT);
        break;
    case TEditCommand::DeleteLine:
        SendScintilla(SCI_LINEDELETE);
        break;
    default:
        break;
    }
}

void TMSynEdit::ExecuteCommand(TEditCommand command, const QString& text) {
    Edit([&] {
        // Raised before the selection is examined, so a receiver that changes the selection
        // decides what the command acts on. OnCommandProcessed follows within the same edit.
        emit OnProcessCommand(command);
        TColumnRange range;
        // A clipboard text of several lines is pasted as the editor does it.
        const bool pasteOneLine =
            command != TEditCommand::Paste ||
            (!text.contains(QLatin1Char('\n')) && !text.contains(QLatin1Char('\r')));
        // In column mode a selection over several lines is a rectangle, also
        // one made otherwise (select all, whole lines): typing or deleting
        // never joins lines there.
        if (IsColumnCommand(command) && pasteOneLine)
            MakeSelectionRectangular();
        // The range remembered when the composition began comes first, as the composition may have
        // changed the selection since.
        if (command == TEditCommand::ImeStr && m_imeRange) {
            ColumnCommand(command, text, *m_imeRange);
        } else if (IsColumnCommand(command) && pasteOneLine && MultiLineColumnSelection(range)) {
            ColumnCommand(command, text, range);
        } else {
            RunPlatformCommand(command, text);
        }
        emit OnCommandProcessed(command);
    });
}

void TMSynEdit::paste() {
    ExecuteCommand(TEditCommand::Paste, QApplication::clipboard()->text());
}

// Finds which deletion a key is bound to, so that the command signals name it; the key itself
// still runs through the editor. A key bound to none of them gives Other.
TEditCommand TMSynEdit::BoundDeleteCommand(const QKeyEvent* e) {
    static const std::pair<QsciCommand::Command, TEditCommand> kDeletes[] = {
        {QsciCommand::DeleteWordRight, TEditCommand::DeleteWord},
        {QsciCommand::DeleteWordRightEnd, TEditCommand::DeleteWord},
        {QsciCommand::DeleteWordLeft, TEditCommand::DeleteLastWord},
        {QsciCommand::DeleteLineLeft, TEditCommand::DeleteBOL},
        {QsciCommand::DeleteLineRight, TEditCommand::DeleteEOL},
        {QsciCommand::LineDelete, TEditCommand::DeleteLine},
    };
    // The editor's key codes are a Qt key with its modifiers added.
    const int key = e->key() | (e->modifiers() & ~Qt::KeypadModifier).toInt();
    QsciCommandSet* commands = standardCommands();
    for (const auto& [id, command] : kDeletes) {
        const QsciCommand* bound = commands->find(id);
        // A binding that is not set has the key 0, which must not match.
        if (bound && key != 0 && (bound->key() == key || bound->alternateKey() == key))
            return command;
    }
    return TEditCommand::Other;
}

void TMSynEdit::keyPressEvent(QKeyEvent* e) {
    TEditCommand command = TEditCommand::Other;
    QString text;
    const Qt::KeyboardModifiers mods = e->modifiers() & ~Qt::KeypadModifier;
    if (e->key() == Qt::Key_Delete && mods == Qt::NoModifier) {
        command = TEditCommand::DeleteChar;
    } else if (e->key() == Qt::Key_Backspace && (mods & ~Qt::ShiftModifier) == Qt::NoModifier) {
        // Shift with Backspace counts as plain Backspace, while Shift with Delete does not count
        // as Delete and falls through to the cases below.
        command = TEditCommand::DeleteLastChar;
    } else if ((mods & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) == 0 &&
               !e->text().isEmpty() && e->text().at(0).isPrint()) {
        command = TEditCommand::Char;
        text = e->text();
    } else {
        // Printable text is handled above; keys held with Ctrl, Alt or Meta and those without
        // text, such as the arrows, come here.
        command = BoundDeleteCommand(e);
    }
    // Set only for the duration of the command: the event belongs to the caller, and
    // RunPlatformCommand would otherwise send it again for a later command.
    m_keyEvent = e;
    ExecuteCommand(command, text);
    m_keyEvent = nullptr;
}

void TMSynEdit::inputMethodEvent(QInputMethodEvent* e) {
    // Without committed text the composition is still running or was given up. Its first preedit
    // text stores the rectangle, later ones leave the stored range alone, and an empty one forgets
    // it.
    if (e->commitString().isEmpty()) {
        TColumnRange range;
        if (e->preeditString().isEmpty())
            m_imeRange.reset();
        else if (!m_imeRange && MultiLineColumnSelection(range))
            m_imeRange = range;
        Edit([&] { QsciScintilla::inputMethodEvent(e); });
        return;
    }
    // ExecuteCommand reads both the event and the stored rectangle, so they are cleared only after
    // it returns.
    m_imeEvent = e;
    ExecuteCommand(TEditCommand::ImeStr, e->commitString());
    m_imeEvent = nullptr;
    m_imeRange.reset();
}

void TMSynEdit::dropEvent(QDropEvent* e) {
    Edit([&] { QsciScintilla::dropEvent(e); });
}

void TMSynEdit::SetTextDirect(const QString& text) {
    ReplaceDirect([&] { setText(text); });
}

void TMSynEdit::SetLinesDirect(const QStringList& lines) {
    ReplaceDirect([&] {
        SendScintilla(SCI_CLEARALL);
        // The text goes in in pieces, so that neither the whole text nor its
        // UTF-8 bytes are ever held beside the editor's own copy.
        constexpr qsizetype kPiece = 1 << 20;
        QByteArray piece;
        for (qsizetype i = 0; i < lines.size(); ++i) {
            // Breaks go only between lines: three lines get two, and no empty line is added at the
            // end. An empty list leaves the text empty.
            if (i > 0)
                piece += '\n';
            piece += lines[i].toUtf8();
            // Tested after a whole line has been added, so a piece can exceed the limit by part of
            // a line; the last line sends whatever is left.
            if (piece.size() >= kPiece || i + 1 == lines.size()) {
                SendScintilla(SCI_APPENDTEXT, piece.size(), piece.constData());
                piece.clear();
            }
        }
    });
}

void TMSynEdit::ReplaceDirect(const std::function<void()>& replace) {
    // While this is set the change raises no OnChange and does not count as part of an edit.
    m_direct = true;
    // The undo history starts anew: neither the text replaced nor the new
    // one is copied into it first.
    SendScintilla(SCI_SETUNDOCOLLECTION, false);
    replace();
    SendScintilla(SCI_EMPTYUNDOBUFFER);
    SendScintilla(SCI_SETUNDOCOLLECTION, true);
    // The stored selections belong to marks in the history just emptied. Clearing them also lets
    // the tokens start at 1 again.
    m_undoSelections.clear();
    m_direct = false;
}

// Replaces the text as an edit that can be undone, unlike the direct methods above, and keeps
// caret and scroll position as far as the new text allows.
void TMSynEdit::ReplaceAllText(const QString& text) {
    int line, index;
    getCursorPosition(&line, &index);
    const long top = SendScintilla(SCI_GETFIRSTVISIBLELINE);
    Edit([&] {
        const QByteArray bytes = text.toUtf8();
        SendScintilla(SCI_TARGETWHOLEDOCUMENT);
        SendScintilla(SCI_REPLACETARGET, bytes.size(), bytes.constData());
    });
    line = std::min(line, lines() - 1);
    setCursorPosition(line, std::min(index, LineChars(line)));
    // Comes last, because placing the caret may scroll the view.
    SendScintilla(SCI_SETFIRSTVISIBLELINE, top);
}

// The positions are byte offsets, valid only for the text as it is now. They fit again once an
// undo has brought that text back.
TMSynEdit::TSavedSelection TMSynEdit::SavedSelection() const {
    TSavedSelection saved;
    saved.TopLine = SendScintilla(SCI_GETFIRSTVISIBLELINE);
    saved.Rectangle = SendScintilla(SCI_SELECTIONISRECTANGLE);
    if (saved.Rectangle) {
        saved.Anchor = SendScintilla(SCI_GETRECTANGULARSELECTIONANCHOR);
        saved.AnchorSpace = SendScintilla(SCI_GETRECTANGULARSELECTIONANCHORVIRTUALSPACE);
        saved.Caret = SendScintilla(SCI_GETRECTANGULARSELECTIONCARET);
        saved.CaretSpace = SendScintilla(SCI_GETRECTANGULARSELECTIONCARETVIRTUALSPACE);
    } else {
        saved.Anchor = SendScintilla(SCI_GETANCHOR);
        saved.Caret = SendScintilla(SCI_GETCURRENTPOS);
    }
    return saved;
}

void TMSynEdit::UndoneAction(int modificationType, int token) {
    // Only undoing a mark put in by ReplaceLines counts; redoing it does not.
    if (!(modificationType & SC_MOD_CONTAINER) || !(modificationType & SC_PERFORMED_UNDO))
        return;
    const auto saved = m_undoSelections.find(token);
    // Only noted here, since the editor is still in the middle of its undo. RestoreUndoneSelection
    // applies it once the undo is done.
    if (saved != m_undoSelections.end())
        m_undoneSelection = saved->second;
}

void TMSynEdit::RestoreUndoneSelection() {
    if (!m_undoneSelection)
        return;
    const TSavedSelection saved = *m_undoneSelection;
    // Forgotten before it is applied, so one undo restores a selection once.
    m_undoneSelection.reset();
    if (saved.Rectangle) {
        SendScintilla(SCI_SETRECTANGULARSELECTIONANCHOR, saved.Anchor);
        SendScintilla(SCI_SETRECTANGULARSELECTIONANCHORVIRTUALSPACE, saved.AnchorSpace);
        SendScintilla(SCI_SETRECTANGULARSELECTIONCARET, saved.Caret);
        SendScintilla(SCI_SETRECTANGULARSELECTIONCARETVIRTUALSPACE, saved.CaretSpace);
    } else {
        SendScintilla(SCI_SETSEL, saved.Anchor, saved.Caret);
    }
    SendScintilla(SCI_SETFIRSTVISIBLELINE, saved.TopLine);
    // After the old top line is back, this moves the view only if the caret would be out of sight.
    SendScintilla(SCI_SCROLLCARET);
}

void TMSynEdit::undo() {
    Edit([&] { QsciScintilla::undo(); });
    // The undo key does not come through this method; RunPlatformCommand makes the same call for
    // it.
    RestoreUndoneSelection();
}

void TMSynEdit::redo() {
    Edit([&] { QsciScintilla::redo(); });
}

TTextSelection TMSynEdit::TextSelection() const {
    TTextSelection selection;
    selection.Mode = SelectionMode();
    int l1, c1, l2, c2;
    // A rectangle is described from anchor to caret, so its start may lie below or to the right of
    // its end, and its columns may reach past the line's text. In the other branch the start never
    // comes after the end.
    if (selection.Mode == TSelectionMode::Column && SendScintilla(SCI_SELECTIONISRECTANGLE)) {
        const long anchor = SendScintilla(SCI_GETRECTANGULARSELECTIONANCHOR);
        const long caret = SendScintilla(SCI_GETRECTANGULARSELECTIONCARET);
        l1 = int(SendScintilla(SCI_LINEFROMPOSITION, anchor));
        l2 = int(SendScintilla(SCI_LINEFROMPOSITION, caret));
        c1 = ColumnOf(anchor, SendScintilla(SCI_GETRECTANGULARSELECTIONANCHORVIRTUALSPACE));
        c2 = ColumnOf(caret, SendScintilla(SCI_GETRECTANGULARSELECTIONCARETVIRTUALSPACE));
    } else {
        lineIndexFromPosition(int(SendScintilla(SCI_GETSELECTIONSTART)), &l1, &c1);
        lineIndexFromPosition(int(SendScintilla(SCI_GETSELECTIONEND)), &l2, &c2);
    }
    selection.StartLine = l1;
    // Columns count from 1 in the result while lines count from 0.
    selection.StartColumn = c1 + 1;
    selection.EndLine = l2;
    selection.EndColumn = c2 + 1;
    return selection;
}

// The call is qualified with kvl:: because this method hides the free function of the same name.
QString TMSynEdit::MergeSelectionText(const QString& text) const {
    // The lines are merged with CR LF between them; the text area's own lines
    // end in LF, and the given text may use any line break.
    QString merged = kvl::MergeSelectionText(SplitLines(this->text()), TextSelection(),
                                             SplitLines(text).join(kCrLf));
    return merged.replace(kCrLf, QStringLiteral("\n"));
}

// Each pair is a 0-based line and its new text. The pairs may come in any order, and for a line
// given twice the later text wins.
void TMSynEdit::ReplaceLines(const QList<std::pair<int, QString>>& lines) {
    // One replacement from the first line to the last: the editor reports
    // every single change with the character offset of its position, which
    // it counts from the start of the text, so a change per line would take
    // time in the square of the line count.
    int first = this->lines(), last = -1;
    for (const auto& [line, text] : lines) {
        first = std::min(first, line);
        last = std::max(last, line);
    }
    // An empty list leaves last at -1. One line outside the text cancels the whole call, so it is
    // never carried out in part.
    if (lines.isEmpty() || first < 0 || last >= this->lines())
        return;
    const long start = SendScintilla(SCI_POSITIONFROMLINE, first);
    // The end excludes the last line's break, which therefore stays in the text.
    const long end = SendScintilla(SCI_GETLINEENDPOSITION, last);
    QStringList range = SplitLines(text(int(start), int(end)));
    for (const auto& [line, text] : lines)
        range[line - first] = text;
    const QByteArray bytes = range.join(QLatin1Char('\n')).toUtf8();
    Edit([&] {
        beginUndoAction();
        // Entries are only ever cleared all together, so the size plus 1 is a token not yet in
        // use.
        const int token = int(m_undoSelections.size()) + 1;
        m_undoSelections[token] = SavedSelection();
        // The mark goes into the same undo step as the replacement, so that undoing the step
        // reports the token to UndoneAction and the selection saved above can return.
        SendScintilla(SCI_ADDUNDOACTION, static_cast<unsigned long>(token), 0L);
        SendScintilla(SCI_SETTARGETRANGE, start, end);
        SendScintilla(SCI_REPLACETARGET, bytes.size(), bytes.constData());
        endUndoAction();
    });
}

} // namespace kvl
