/*
 * Joins the text area with a gutter widget that shares its top line and line height. Presses in
 * the gutter become whole-line selections, and a left press also arms a drag that starts once the
 * pointer has moved far enough. What a drag, a double-click or a cell's drawing means is left to
 * the receivers of the signals. The gutter has no scroll position of its own, so it is repainted
 * on each vertical scroll or content change.
 */
#include "ui/textarea/kvl_syn_edit.h"

#include "ui/textarea/gutter.h"
#include "ui/textarea/line_highlighter.h"
#include "ui/textarea/theme_colors.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>

namespace kvl {

TKvlSynEdit::TKvlSynEdit(QWidget* parent) : TMSynEdit(parent), m_gutter(new TKvlGutter(this)) {
    connect(this, &QsciScintillaBase::SCN_UPDATEUI, this, [this](int updated) {
        if (updated & (SC_UPDATE_V_SCROLL | SC_UPDATE_CONTENT))
            m_gutter->update();
    });
    // This override cannot be reached while the base class is being constructed, so the gutter
    // gets its first place here.
    GutterGeometryChanged();
}

void TKvlSynEdit::GutterGeometryChanged() {
    m_gutter->setGeometry(GutterGeometry());
}

void TKvlSynEdit::ApplyPaletteColors() {
    setCaretLineBackgroundColor(CaretLineColor(QApplication::palette()));
    // Without a lexer, or with one of another type, the cast gives null and only the caret line
    // changes.
    if (auto* highlighter = qobject_cast<TMSynLineHighliter*>(lexer()))
        highlighter->ApplyPalette();
}

void TKvlSynEdit::changeEvent(QEvent* e) {
    TMSynEdit::changeEvent(e);
    if (e->type() == QEvent::PaletteChange)
        ApplyPaletteColors();
}

void TKvlSynEdit::dragEnterEvent(QDragEnterEvent* e) {
    if (e->mimeData()->hasUrls())
        e->ignore();
    else
        TMSynEdit::dragEnterEvent(e);
}

TBufferCoord TKvlSynEdit::ClampedPosAt(int x, int y) const {
    // The character whose cell holds the point, not the nearest gap between
    // characters: a click on the right half of a character stays on it.
    const long pos = SendScintilla(SCI_CHARPOSITIONFROMPOINT, x, y);
    int line, index;
    lineIndexFromPosition(int(pos), &line, &index);
    // On a line of 5 characters, index 5 (past the last) gives min(6, 5) = 5; on an empty line
    // min(1, 0) gives 0.
    return TBufferCoord{std::min(index + 1, LineChars(line)), line + 1};
}

int TKvlSynEdit::GutterLineAt(int y) const {
    const int line = TopLine() - 1 + std::max(0, y) / LineHeight();
    return std::min(line, lines() - 1);
}

void TKvlSynEdit::SelectWholeLine(int line) {
    const long start = SendScintilla(SCI_POSITIONFROMLINE, line);
    const long end = SendScintilla(SCI_GETLINEENDPOSITION, line);
    SendScintilla(SCI_SETSEL, start, end);
}

void TKvlSynEdit::GutterMousePress(QMouseEvent* e) {
    setFocus(Qt::MouseFocusReason);
    const int line = GutterLineAt(int(e->position().y()));
    const long selStart = SendScintilla(SCI_GETSELECTIONSTART);
    const long selEnd = SendScintilla(SCI_GETSELECTIONEND);
    const int firstLine = int(SendScintilla(SCI_LINEFROMPOSITION, selStart));
    const int lastLine = int(SendScintilla(SCI_LINEFROMPOSITION, selEnd));
    if (line >= firstLine && line <= lastLine) {
        // Keeps a selection so that it can be dragged.
        if (selStart == selEnd)
            SelectWholeLine(line);
    } else if (e->modifiers() & Qt::ShiftModifier) {
        if (line < firstLine)
            SendScintilla(SCI_SETSEL, selEnd, SendScintilla(SCI_POSITIONFROMLINE, line));
        else
            SendScintilla(SCI_SETSEL, selStart, SendScintilla(SCI_GETLINEENDPOSITION, line));
    } else {
        SelectWholeLine(line);
    }
    if (e->button() == Qt::LeftButton) {
        m_dragPending = true;
        m_pressPos = e->position().toPoint();
    }
}

void TKvlSynEdit::GutterMouseMove(QMouseEvent* e) {
    if (!m_dragPending || !(e->buttons() & Qt::LeftButton))
        return;
    const QPoint delta = e->position().toPoint() - m_pressPos;
    const int distance = QApplication::startDragDistance();
    if (std::abs(delta.x()) >= distance || std::abs(delta.y()) >= distance) {
        // Cleared before the signal, so that further moves do not start a second drag.
        m_dragPending = false;
        DoGutterPrepareDrag();
    }
}

void TKvlSynEdit::GutterMouseRelease(QMouseEvent*) {
    m_dragPending = false;
}

void TKvlSynEdit::GutterMouseDoubleClick(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton)
        DoGutterDblClick();
}

void TKvlSynEdit::DoGutterPrepareDrag() {
    emit OnGutterPrepareDrag();
}

void TKvlSynEdit::DoGutterDblClick() {
    emit OnGutterDblClick();
}

void TKvlSynEdit::PaintGutter(QPainter& painter, const QRect& area) {
    painter.fillRect(area, palette().color(QPalette::Window));
    const int height = LineHeight();
    const int top = TopLine() - 1;
    // Counts a row that shows only in part at the bottom; the loop also stops after the last line
    // of the text.
    const int rows = LinesInWindow() + 1;
    for (int row = 0; row <= rows && top + row < lines(); ++row) {
        const QRect cell(0, row * height, GutterWidth(), height);
        if (cell.intersects(area))
            emit OnGutterPaint(&painter, top + row, cell);
    }
}

void TKvlSynEdit::RepaintGutterLines(int first, int last) {
    const int top = TopLine() - 1;
    first = std::max(first, top);
    last = std::min(last, top + LinesInWindow() + 1);
    if (first > last)
        return;
    const int height = LineHeight();
    m_gutter->update(QRect(0, (first - top) * height, GutterWidth(), (last - first + 1) * height));
}

void TKvlSynEdit::RepaintGutter() {
    m_gutter->update();
}

} // namespace kvl
