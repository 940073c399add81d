#pragma once

#include <QIcon>
#include <QWidget>

namespace kvl {

// Panel 0 of the status bar: a text, drawn as a path with the item's icon and
// the middle elided when it is one, else plain; a message may bring the icon
// of its kind. A text of one character or none draws nothing.
class TStatusPanel : public QWidget {
    Q_OBJECT

public:
    explicit TStatusPanel(QWidget* parent = nullptr);

    QString Text() const { return m_text; }
    void SetText(const QString& text, const QIcon& icon = QIcon());
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    QString m_text;
    QIcon m_icon;
};

} // namespace kvl
