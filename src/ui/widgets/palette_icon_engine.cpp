/*
 * Draws a glyph as a silhouette in one palette colour. Painting converts the rectangle to device
 * pixels and asks scaledPixmap, which pixmap also uses at scale 1; that takes the result from the
 * application-wide pixmap cache or tints a new one. The palette is read on each request and the
 * resulting colour is part of the cache key, so a palette change can't bring back a glyph in the
 * old colour.
 */
#include "ui/widgets/palette_icon_engine.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPalette>
#include <QPixmapCache>

namespace kvl {

QColor TPaletteIconEngine::GlyphColor(const QPalette& palette, QIcon::Mode mode) {
    const QColor text = palette.color(QPalette::Active, QPalette::WindowText);
    switch (mode) {
    case QIcon::Selected:
        return palette.color(QPalette::Active, QPalette::HighlightedText);
    case QIcon::Disabled: {
        const QColor disabled = palette.color(QPalette::Disabled, QPalette::WindowText);
        // Black text on a white window gives (0 + 1) / 2 = 0.5 in each channel, a middle grey.
        if (disabled != text)
            return disabled;
        const QColor window = palette.color(QPalette::Active, QPalette::Window);
        return QColor::fromRgbF((text.redF() + window.redF()) / 2,
                                (text.greenF() + window.greenF()) / 2,
                                (text.blueF() + window.blueF()) / 2);
    }
    case QIcon::Normal:
    case QIcon::Active:
        break;
    }
    return text;
}

QPixmap TPaletteIconEngine::pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) {
    return scaledPixmap(size, mode, state, 1.0);
}

QPixmap TPaletteIconEngine::scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state,
                                         qreal scale) {
    const QColor color = GlyphColor(QGuiApplication::palette(), mode);
    // The mode is left out because it acts only through the colour, so modes with equal colours
    // share an entry. The scale is needed because the stored pixmap carries its pixel ratio.
    const QString key = QStringLiteral("kvl-glyph-%1-%2x%3@%4-%5-%6")
                            .arg(m_glyph.cacheKey())
                            .arg(size.width())
                            .arg(size.height())
                            .arg(scale)
                            .arg(int(state))
                            .arg(color.rgba());
    QPixmap pixmap;
    if (QPixmapCache::find(key, &pixmap))
        return pixmap;
    // The size is in device pixels already.
    pixmap = m_glyph.pixmap(size, QIcon::Normal, state);
    if (pixmap.isNull())
        return pixmap;
    // The glyph's shape in the one colour: its coverage is kept, its own
    // colour replaced.
    QPainter painter(&pixmap);
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    // SourceIn weights the fill by the alpha already there: a half-covered edge pixel gets the
    // colour at half strength, an empty one stays empty.
    painter.fillRect(QRect(QPoint(), pixmap.size()), color);
    painter.end();
    pixmap.setDevicePixelRatio(scale);
    QPixmapCache::insert(key, pixmap);
    return pixmap;
}

void TPaletteIconEngine::paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
                               QIcon::State state) {
    const qreal scale = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    // A 16x16 rectangle at ratio 2 asks for 32x32 pixels, which draw as 16x16 again.
    const QPixmap glyph = scaledPixmap(rect.size() * scale, mode, state, scale);
    const QSizeF drawn = glyph.deviceIndependentSize();
    // The glyph may come back smaller than asked, so it is centred: 12 wide in 16 starts 2 in.
    const QPointF corner(rect.x() + (rect.width() - drawn.width()) / 2,
                         rect.y() + (rect.height() - drawn.height()) / 2);
    painter->drawPixmap(corner, glyph);
}

QSize TPaletteIconEngine::actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) {
    // The mode changes only the colour, so sizes are those of the normal glyph.
    return m_glyph.actualSize(size, QIcon::Normal, state);
}

QList<QSize> TPaletteIconEngine::availableSizes(QIcon::Mode mode, QIcon::State state) {
    return m_glyph.availableSizes(QIcon::Normal, state);
}

} // namespace kvl
