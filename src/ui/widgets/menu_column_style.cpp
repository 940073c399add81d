#include "ui/widgets/menu_column_style.h"

#include <QApplication>
#include <QMenu>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleOption>

namespace kvl {

namespace {

// The application's style, except that an item's size leaves out the second
// column: the menu adds that column's width once for all its items. Drawing
// is the base style's, which places the second column by the width reserved.
class TMenuColumnStyle : public QProxyStyle {
public:
    TMenuColumnStyle() : QProxyStyle(QApplication::style()->name()) {}

    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget) const override {
        const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
        if (type != CT_MenuItem || !item || item->reservedShortcutWidth == 0)
            return QProxyStyle::sizeFromContents(type, option, size, widget);
        QStyleOptionMenuItem own(*item);
        own.reservedShortcutWidth = 0;
        return QProxyStyle::sizeFromContents(type, &own, size, widget);
    }
};

} // namespace

void UseMenuColumnStyle(QMenu* menu) {
    // One style for all menus, made with the application's style of the
    // time and ended with the application.
    static QPointer<TMenuColumnStyle> style;
    if (!style) {
        style = new TMenuColumnStyle;
        style->setParent(qApp);
    }
    menu->setStyle(style);
}

} // namespace kvl
