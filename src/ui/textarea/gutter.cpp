/*
 * Hands the paint and mouse events of the strip on to the TKvlSynEdit, which holds the selection
 * and drag state. The text area is also the parent widget, so Qt deletes the strip along with it.
 */
#include "ui/textarea/gutter.h"

#include "ui/textarea/kvl_syn_edit.h"

#include <QPaintEvent>
#include <QPainter>

namespace kvl {

TKvlGutter::TKvlGutter(TKvlSynEdit* edit) : QWidget(edit), m_edit(edit) {
    setObjectName(QStringLiteral("Gutter"));
    setAutoFillBackground(false);
    // Hints over the icons are asked of the main window.
    setMouseTracking(true);
}

void TKvlGutter::paintEvent(QPaintEvent* e) {
    QPainter painter(this);
    m_edit->PaintGutter(painter, e->rect());
}

void TKvlGutter::mousePressEvent(QMouseEvent* e) {
    m_edit->GutterMousePress(e);
}

// With mouse tracking on, moves arrive without a pressed button too, so the text area has to check
// the buttons itself.
void TKvlGutter::mouseMoveEvent(QMouseEvent* e) {
    m_edit->GutterMouseMove(e);
}

void TKvlGutter::mouseReleaseEvent(QMouseEvent* e) {
    m_edit->GutterMouseRelease(e);
}

void TKvlGutter::mouseDoubleClickEvent(QMouseEvent* e) {
    m_edit->GutterMouseDoubleClick(e);
}

} // namespace kvl
