#pragma once

#include <QList>
#include <QString>
#include <functional>

class QAction;
class QHeaderView;
class QTreeWidget;

namespace kvl {

class TIniFile;

// The column layout of a header under the keys name + "_ColsOrder" (for each
// display position from the left, the section's index at creation) and
// name + "_ColsWidth" (the widths in display order), both comma-separated.
//
// Loading: an order that is no permutation of the sections (a count that
// differs, a piece that is no number, repeated, negative or too large) is
// ignored and the designed order stays; then each width that is a number of
// 1 to 8192 pixels goes to the section at its position, for the positions
// both the value and the header have; any other piece leaves that section
// as it is.
// setWidth and widthOf, when given, stand for resizing a section and for
// reading its width (a header whose sections take widths of their own).
void LoadHeaderLayout(const TIniFile& ini, const QString& section, QHeaderView* header,
                      const QString& name,
                      const std::function<void(int logical, int width)>& setWidth = {});
void SaveHeaderLayout(TIniFile& ini, const QString& section, const QHeaderView* header,
                      const QString& name, const std::function<int(int logical)>& widthOf = {});

// The same for a report list, named by its objectName.
void LoadListViewLayout(const TIniFile& ini, const QString& section, QTreeWidget* view);
void SaveListViewLayout(TIniFile& ini, const QString& section, const QTreeWidget* view);

// The checked state of every checkable action, in list order, under the
// action's name. Loading sets each state (the current one when none is
// stored) and then runs the action's handler once, so that what the action
// switches follows the state.
void LoadActionStates(const TIniFile& ini, const QString& section, const QList<QAction*>& actions);
void SaveActionStates(TIniFile& ini, const QString& section, const QList<QAction*>& actions);

} // namespace kvl
