#include "ui/mainwindow/menu_builder.h"

#include "core/search/wild_card.h"
#include "ui/widgets/menu_column_style.h"

#include <QAction>
#include <QMenu>

namespace kvl {

namespace {

QAction* FindItem(QMenu* parent, const QString& caption) {
    for (QAction* item : parent->actions()) {
        if (item->text() == caption)
            return item;
    }
    return nullptr;
}

} // namespace

QMenu* FindOrCreateMenuPath(const QString& path, QMenu* parent, QChar separator, bool create) {
    QMenu* current = parent;
    for (const QString& piece : path.split(separator)) {
        QAction* item = FindItem(current, piece);
        if (item && item->menu()) {
            current = item->menu();
            continue;
        }
        if (!item && !create)
            return nullptr;
        auto* submenu = new QMenu(piece, current);
        UseMenuColumnStyle(submenu);
        if (item) {
            // A placeholder: the submenu takes its place.
            current->insertMenu(item, submenu);
            current->removeAction(item);
        } else {
            current->addMenu(submenu);
        }
        current = submenu;
    }
    return current;
}

QMenu* BuildCategoryMenu(QMenu* parent, const QList<QAction*>& actions, const QString& category,
                         bool head) {
    if (head)
        parent = FindOrCreateMenuPath(category, parent);
    // Taken before the loop: an action already in the menu is skipped, since adding it again would
    // move it to the end.
    const QList<QAction*> present = parent->actions();
    for (QAction* action : actions) {
        if (present.contains(action))
            continue;
        if (WildcardContains(category, action->property("category").toString()))
            parent->addAction(action);
    }
    return parent;
}

QMenu* CreateCategoryPopup(const QList<QAction*>& actions, const QString& category, bool head,
                           QObject* owner) {
    auto* popup = new QMenu;
    UseMenuColumnStyle(popup);
    QObject::connect(owner, &QObject::destroyed, popup, &QObject::deleteLater);
    BuildCategoryMenu(popup, actions, category, head);
    return popup;
}

void EnableActionsByPath(const QList<QAction*>& actions, const QString& pattern, bool enabled,
                         QChar separator) {
    for (QAction* action : actions) {
        const QString path =
            action->property("category").toString() + separator + action->objectName();
        if (WildcardContains(pattern, path))
            action->setEnabled(enabled);
    }
}

} // namespace kvl
