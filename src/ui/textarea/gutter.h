#pragma once

#include <QWidget>

namespace kvl {

class TKvlSynEdit;

// The strip left of the text lines: one cell per line, aligned with the
// text, painted and handled by its text area.
class TKvlGutter : public QWidget {
    Q_OBJECT

public:
    explicit TKvlGutter(TKvlSynEdit* edit);

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;

private:
    TKvlSynEdit* m_edit;
};

} // namespace kvl
