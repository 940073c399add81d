#pragma once

#include <QMenuBar>
#include <QPointer>

namespace kvl {

// The menu bar that shows the top-level items of a main menu; it sits in a
// band of the cool bar.
class TMenuBar : public QMenuBar {
    Q_OBJECT

public:
    explicit TMenuBar(QWidget* parent = nullptr);

    QMenu* Menu() const { return m_menu; }
    // Shows one entry per top-level item of the menu, in its order.
    void SetMenu(QMenu* menu);

private:
    QPointer<QMenu> m_menu;
};

} // namespace kvl
