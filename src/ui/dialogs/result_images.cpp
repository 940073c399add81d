/*
 * Draws the result icons in code on small opaque canvases, so no image files are needed; as
 * pixmaps are used, the GUI application object must exist before the call.
 */
#include "ui/dialogs/result_images.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace kvl {

namespace {

QPixmap Canvas() {
    QPixmap pixmap(16, 16);
    // A new pixmap starts with undefined contents, so it is filled before anything is painted on
    // it.
    pixmap.fill(Qt::white);
    return pixmap;
}

QIcon Arrow(const QColor& colour) {
    QPixmap pixmap = Canvas();
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    // The shaft runs from x 2 to 8 between y 6 and 10, and the head widens to y 2 and 14 before
    // its tip at (14, 8).
    path.moveTo(2, 6);
    path.lineTo(8, 6);
    path.lineTo(8, 2);
    path.lineTo(14, 8);
    path.lineTo(8, 14);
    path.lineTo(8, 10);
    path.lineTo(2, 10);
    path.closeSubpath();
    p.fillPath(path, colour);
    return QIcon(pixmap);
}

QIcon Check() {
    QPixmap pixmap = Canvas();
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0, 160, 0), 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPolyline(QPolygonF({QPointF(3, 8), QPointF(6.5, 12), QPointF(13, 4)}));
    return QIcon(pixmap);
}

QIcon Cross() {
    QPixmap pixmap = Canvas();
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(220, 0, 0), 2.5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(4, 4), QPointF(12, 12));
    p.drawLine(QPointF(12, 4), QPointF(4, 12));
    return QIcon(pixmap);
}

} // namespace

QList<QIcon> ResultImages() {
    // The positions agree with the values of TRowImage, so a new image belongs at the end.
    return {Arrow(QColor(128, 128, 128)), Arrow(QColor(0, 160, 0)), Check(), Cross()};
}

} // namespace kvl
