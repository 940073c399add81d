#pragma once

#include "ui/textarea/syn_edit.h"

#include <QPoint>

namespace kvl {

class TKvlGutter;

// A text position with a 1-based column (Char) and a 1-based line.
struct TBufferCoord {
    int Char = 0;
    int Line = 0;
};

// The program's text area: the gutter beside the lines selects them, opens
// them on a double-click and starts dragging them out.
class TKvlSynEdit : public TMSynEdit {
    Q_OBJECT

public:
    explicit TKvlSynEdit(QWidget* parent = nullptr);

    // The text position under a point of the text (viewport coordinates); a
    // column past the end of its line becomes the column of the line's last
    // character (0 for an empty line).
    TBufferCoord ClampedPosAt(int x, int y) const;
    // 0-based line under a y of the gutter, clamped to the last line.
    int GutterLineAt(int y) const;

    TKvlGutter* Gutter() const { return m_gutter; }
    // Repaints the gutter cells of the 0-based lines first..last that are on
    // screen.
    void RepaintGutterLines(int first, int last);
    void RepaintGutter();
    // The caret line's background and the highlighter's colours from the
    // application's palette, readable in a dark theme too.
    void ApplyPaletteColors();

signals:
    // The user has started to drag in the gutter.
    void OnGutterPrepareDrag();
    // The user double-clicked in the gutter.
    void OnGutterDblClick();
    // Paints the cell of a 0-based line of the gutter (already cleared).
    void OnGutterPaint(QPainter* painter, int line, const QRect& cell);

protected:
    virtual void DoGutterPrepareDrag();
    virtual void DoGutterDblClick();
    void GutterGeometryChanged() override;
    // A list of files is taken in by the window, never pasted as text: the
    // drag goes on to the window.
    void dragEnterEvent(QDragEnterEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    friend class TKvlGutter;
    void GutterMousePress(QMouseEvent* e);
    void GutterMouseMove(QMouseEvent* e);
    void GutterMouseRelease(QMouseEvent* e);
    void GutterMouseDoubleClick(QMouseEvent* e);
    void PaintGutter(QPainter& painter, const QRect& area);
    void SelectWholeLine(int line);

    TKvlGutter* m_gutter;
    bool m_dragPending = false;
    QPoint m_pressPos;
};

} // namespace kvl
