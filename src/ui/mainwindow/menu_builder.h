#pragma once

#include <QChar>
#include <QList>
#include <QString>

class QAction;
class QMenu;
class QObject;

namespace kvl {

// Menus built from the categories of an action list (the property "category"
// of each action).

// Walks a path of captions (pieces joined by the separator) down from the
// menu: each piece is the first item of that caption. A missing piece is
// created as a submenu when create is set, else the walk ends with nullptr.
// An item found without a submenu (a placeholder action) becomes a submenu
// of the same caption at its place.
QMenu* FindOrCreateMenuPath(const QString& path, QMenu* parent, QChar separator = QLatin1Char('/'),
                            bool create = true);

// Puts every action whose category contains the category text (a wildcard
// search) into the menu, in list order; with head set, into the submenu that
// the category names below the menu. Returns the menu that received them.
QMenu* BuildCategoryMenu(QMenu* parent, const QList<QAction*>& actions, const QString& category,
                         bool head);

// A new popup menu with the actions of the category.
QMenu* CreateCategoryPopup(const QList<QAction*>& actions, const QString& category, bool head,
                           QObject* owner);

// Sets the enabled state of every action whose category, the separator and
// its name, joined, contain the pattern (a wildcard search).
void EnableActionsByPath(const QList<QAction*>& actions, const QString& pattern, bool enabled,
                         QChar separator = QLatin1Char('/'));

} // namespace kvl
