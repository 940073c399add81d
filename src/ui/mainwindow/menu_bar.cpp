#include "ui/mainwindow/menu_bar.h"

namespace kvl {

TMenuBar::TMenuBar(QWidget* parent) : QMenuBar(parent) {
    // Drawn inside the window even where the desktop has a global menu bar.
    setNativeMenuBar(false);
}

void TMenuBar::SetMenu(QMenu* menu) {
    if (menu == m_menu)
        return;
    clear();
    m_menu = menu;
    if (menu)
        addActions(menu->actions());
}

} // namespace kvl
