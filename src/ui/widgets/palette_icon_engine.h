#pragma once

#include <QIcon>
#include <QIconEngine>

namespace kvl {

// An icon drawn from a one-colour glyph (a theme's symbolic icon) in the
// colours of the application's palette at the time it is painted: the window
// text colour when enabled, the disabled text colour when disabled (or the
// text colour halfway to the window colour where the palette gives no other)
// and the highlighted text colour when selected. A glyph drawn in the
// theme's own grey would look disabled on a light palette and vanish on a
// dark one.
class TPaletteIconEngine : public QIconEngine {
public:
    explicit TPaletteIconEngine(const QIcon& glyph) : m_glyph(glyph) {}

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state,
                         qreal scale) override;
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override;
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override;
    QString iconName() override { return m_glyph.name(); }
    QString key() const override { return QStringLiteral("TPaletteIconEngine"); }
    QIconEngine* clone() const override { return new TPaletteIconEngine(m_glyph); }

    // The colour the glyph is drawn in for a mode under the palette.
    static QColor GlyphColor(const QPalette& palette, QIcon::Mode mode);

private:
    QIcon m_glyph;
};

} // namespace kvl
