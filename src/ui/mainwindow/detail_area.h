#pragma once

#include <QPixmap>
#include <QWidget>

namespace kvl {

// A picture area beside the text: shows the bitmap its owner draws the
// detail columns on, so that repainting the window computes nothing.
class TDetailArea : public QWidget {
    Q_OBJECT

public:
    explicit TDetailArea(QWidget* parent = nullptr);

    // A bitmap of the area's size, cleared with the colour.
    QPixmap NewBitmap(const QColor& fill) const;
    void SetBitmap(const QPixmap& bitmap);
    const QPixmap& Bitmap() const { return m_bitmap; }

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    QPixmap m_bitmap;
};

} // namespace kvl
