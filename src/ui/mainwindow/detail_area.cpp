/*
 * Paints a stored pixmap over the window colour, so a repaint only copies, and storing a new
 * pixmap schedules that repaint.
 */
#include "ui/mainwindow/detail_area.h"

#include <QPainter>

namespace kvl {

TDetailArea::TDetailArea(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
}

QPixmap TDetailArea::NewBitmap(const QColor& fill) const {
    const qreal ratio = devicePixelRatioF();
    // Sized in device pixels: 200x100 at ratio 1.5 gives 300x150. The 1x1 minimum avoids a null
    // pixmap, which cannot be painted on.
    QPixmap bitmap(size().expandedTo(QSize(1, 1)) * ratio);
    bitmap.setDevicePixelRatio(ratio);
    bitmap.fill(fill);
    return bitmap;
}

void TDetailArea::SetBitmap(const QPixmap& bitmap) {
    m_bitmap = bitmap;
    update();
}

void TDetailArea::paintEvent(QPaintEvent* e) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Window));
    painter.drawPixmap(0, 0, m_bitmap);
}

} // namespace kvl
