/*
 * Turns tab-separated item lines into a popup menu whose chosen text goes into a bound control.
 * The menu is built once, by the owner's call or by the first click, and each menu and submenu is
 * refitted just before it shows. Fitting and insertion both work from the raw line, kept as the
 * action's data and in the click handler, so a caption can be escaped or shortened without
 * changing what is inserted.
 */
#include "ui/widgets/input_support_button.h"

#include "ui/widgets/menu_column_style.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTextEdit>

namespace kvl {

namespace {

// "&" would become an accelerator; the text to insert is kept apart from the
// caption so that no accelerator can ever alter it.
QString Caption(QString text) {
    return text.replace(QLatin1Char('&'), QLatin1String("&&"));
}

} // namespace

TInputSupportButton::TInputSupportButton(QWidget* parent) : QToolButton(parent) {
    setToolButtonStyle(Qt::ToolButtonTextOnly);
    connect(this, &QToolButton::clicked, this, &TInputSupportButton::ShowMenu);
}

void TInputSupportButton::Loaded() {
    if (m_menu)
        return;
    m_menu = new QMenu(this);
    // The menu being filled: a ">" line moves it down into a new submenu, a "<" line back up.
    QMenu* menu = m_menu;
    // Each menu fits the screen the button is on when it opens.
    auto fitted = [this](QMenu* opened) {
        UseMenuColumnStyle(opened);
        connect(opened, &QMenu::aboutToShow, this,
                [this, opened] { FitItemsToWidth(opened, screen()->availableGeometry().width()); });
    };
    fitted(m_menu);
    for (const QString& line : m_items) {
        if (line == QLatin1String("-")) {
            menu->addSeparator();
            continue;
        }
        // A line with a tab is an item whatever it starts with, so ">" followed by a tab and a
        // description still inserts ">".
        const bool bare = !line.contains(QLatin1Char('\t'));
        if (bare && line.startsWith(QLatin1Char('>'))) {
            menu = menu->addMenu(Caption(line.sliced(1)));
            fitted(menu);
            continue;
        }
        // At the top level there is no submenu to close, so a stray "<" becomes an ordinary item,
        // which inserts nothing for want of a tab.
        if (bare && line == QLatin1String("<") && menu != m_menu) {
            // addMenu made the submenu a child of the menu it was called on, so the parent is the
            // level above.
            menu = qobject_cast<QMenu*>(menu->parentWidget());
            continue;
        }
        QAction* item = menu->addAction(Caption(line));
        item->setData(line);
        connect(item, &QAction::triggered, this, [this, line] { InsertItem(line); });
    }
}

void TInputSupportButton::ShowMenu() {
    // Covers an owner that has not called Loaded; once the menu exists this returns at once.
    Loaded();
    m_menu->popup(mapToGlobal(rect().bottomLeft()));
}

void TInputSupportButton::InsertItem(const QString& line) {
    const qsizetype tab = line.indexOf(QLatin1Char('\t'));
    // The pointer is null when no control was set and also after the control has been destroyed.
    if (!m_control || tab < 0)
        return;
    const QString text = line.left(tab);
    if (auto* edit = qobject_cast<QLineEdit*>(m_control)) {
        edit->insert(text);
    } else if (auto* combo = qobject_cast<QComboBox*>(m_control)) {
        // A combo box that is not editable has no line edit and is left alone.
        if (combo->lineEdit())
            combo->lineEdit()->insert(text);
    } else if (auto* memo = qobject_cast<QPlainTextEdit*>(m_control)) {
        memo->insertPlainText(text);
    } else if (auto* rich = qobject_cast<QTextEdit*>(m_control)) {
        rich->insertPlainText(text);
    }
}

void FitItemsToWidth(QMenu* menu, int width) {
    QList<QAction*> items;
    for (QAction* item : menu->actions()) {
        // Restoring the whole lines before measuring lets a menu shortened earlier grow again.
        // Separators and submenu entries carry no data and are passed over.
        if (item->data().toString().contains(QLatin1Char('\t'))) {
            item->setText(Caption(item->data().toString()));
            item->setToolTip(QString());
            items << item;
        }
    }
    const int excess = menu->sizeHint().width() - width;
    if (excess <= 0 || items.isEmpty())
        return;
    const QFontMetrics metrics(menu->font());
    int widest = 0;
    for (const QAction* item : std::as_const(items))
        widest = std::max(widest, metrics.horizontalAdvance(
                                      item->data().toString().section(QLatin1Char('\t'), 1)));
    // With a menu 500 wide, a limit of 400 and a widest description of 180, the room is 180 - 100
    // = 80, and a description of 60 stays whole. At 0 the menu can still be too wide, since the
    // first column is never cut.
    const int room = std::max(widest - excess, 0);
    for (QAction* item : std::as_const(items)) {
        const QString line = item->data().toString();
        const qsizetype tab = line.indexOf(QLatin1Char('\t'));
        const QString description = line.sliced(tab + 1);
        const QString shown = metrics.elidedText(description, Qt::ElideRight, room);
        item->setText(Caption(line.left(tab + 1) + shown));
        if (shown != description)
            item->setToolTip(description);
    }
    // QMenu shows no tooltips of its actions unless this is on.
    menu->setToolTipsVisible(true);
}

QStringList TimeFormatItems() {
    static const struct {
        const char* token;
        const char* description;
    } tokens[] = {
        {"yy", QT_TRANSLATE_NOOP("TimeFormatItems", "年(２桁で出力)")},
        {"yyyy", QT_TRANSLATE_NOOP("TimeFormatItems", "年(４桁で出力)")},
        {"m", QT_TRANSLATE_NOOP("TimeFormatItems", "月")},
        {"mm", QT_TRANSLATE_NOOP("TimeFormatItems", "月(２桁で出力)")},
        {"d", QT_TRANSLATE_NOOP("TimeFormatItems", "日付")},
        {"dd", QT_TRANSLATE_NOOP("TimeFormatItems", "日付(２桁で出力)")},
        {"h", QT_TRANSLATE_NOOP("TimeFormatItems", "時")},
        {"hh", QT_TRANSLATE_NOOP("TimeFormatItems", "時(２桁で出力)")},
        {"n", QT_TRANSLATE_NOOP("TimeFormatItems", "分")},
        {"nn", QT_TRANSLATE_NOOP("TimeFormatItems", "分(２桁で出力)")},
        {"s", QT_TRANSLATE_NOOP("TimeFormatItems", "秒")},
        {"ss", QT_TRANSLATE_NOOP("TimeFormatItems", "秒(２桁で出力)")},
    };
    // Translated on each call, so the descriptions follow the translators installed at that time.
    QStringList items;
    for (const auto& t : tokens)
        items << QString::fromLatin1(t.token) + QLatin1Char('\t') +
                     QCoreApplication::translate("TimeFormatItems", t.description);
    return items;
}

} // namespace kvl
