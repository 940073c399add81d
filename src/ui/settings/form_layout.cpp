/*
 * Stores and restores the column order and widths of headers and the checked states of actions. A
 * header goes through two comma-separated lists, both in display order; the list view functions
 * pass their view's header and objectName to the header functions. Loading applies the order
 * before the widths, since a width belongs to whichever section stands at its position by then.
 * Damaged pieces are skipped or void the order, without an error to the caller.
 */
#include "ui/settings/form_layout.h"

#include "core/settings/ini_file.h"

#include <QAction>
#include <QHeaderView>
#include <QStringList>
#include <QTreeWidget>

namespace kvl {

namespace {

// Wider than any screen: a stored width above it is damage.
constexpr int kMaxSectionWidth = 8192;

// One trailing comma is allowed, so "2,0,1," gives three pieces. An empty value splits into one
// empty piece, which is dropped, leaving no pieces.
QStringList Pieces(const QString& value) {
    QStringList pieces = value.split(QLatin1Char(','));
    if (!pieces.isEmpty() && pieces.last().isEmpty())
        pieces.removeLast();
    return pieces;
}

// The stored order as section indexes, or empty when it is no permutation of
// the count sections.
QList<int> Permutation(const QStringList& pieces, int count) {
    // With the count equal and no index repeated, each section is bound to occur once.
    if (pieces.size() != count)
        return {};
    QList<int> order;
    QList<bool> seen(count, false);
    for (const QString& piece : pieces) {
        bool ok = false;
        const int index = piece.trimmed().toInt(&ok);
        if (!ok || index < 0 || index >= count || seen[index])
            return {};
        seen[index] = true;
        order.append(index);
    }
    return order;
}

} // namespace

void LoadHeaderLayout(const TIniFile& ini, const QString& section, QHeaderView* header,
                      const QString& name, const std::function<void(int, int)>& setWidth) {
    const QList<int> order =
        Permutation(Pieces(ini.ReadString(section, name + QLatin1String("_ColsOrder"), QString())),
                    header->count());
    // Filling positions from the left moves a section only leftwards or not at all, so those
    // already placed stay put. For the order 2,0,1 the sections 0,1,2 become 2,0,1 with the first
    // move, and the other two moves change nothing.
    for (int pos = 0; pos < order.size(); ++pos)
        header->moveSection(header->visualIndex(order[pos]), pos);
    const QStringList widths =
        Pieces(ini.ReadString(section, name + QLatin1String("_ColsWidth"), QString()));
    for (int pos = 0; pos < qMin(int(widths.size()), header->count()); ++pos) {
        bool ok = false;
        const int width = widths[pos].trimmed().toInt(&ok);
        // A bad width costs only its own column; the later ones still match their positions.
        if (!ok || width <= 0 || width > kMaxSectionWidth)
            continue;
        if (setWidth)
            setWidth(header->logicalIndex(pos), width);
        else
            header->resizeSection(header->logicalIndex(pos), width);
    }
}

void SaveHeaderLayout(TIniFile& ini, const QString& section, const QHeaderView* header,
                      const QString& name, const std::function<int(int)>& widthOf) {
    QStringList order, widths;
    for (int pos = 0; pos < header->count(); ++pos) {
        const int logical = header->logicalIndex(pos);
        order.append(QString::number(logical));
        // The logical index goes to widthOf, as it goes to setWidth on loading, so both callbacks
        // name a section the same way wherever it is displayed.
        widths.append(QString::number(widthOf ? widthOf(logical) : header->sectionSize(logical)));
    }
    ini.WriteString(section, name + QLatin1String("_ColsOrder"), order.join(QLatin1Char(',')));
    ini.WriteString(section, name + QLatin1String("_ColsWidth"), widths.join(QLatin1Char(',')));
}

void LoadListViewLayout(const TIniFile& ini, const QString& section, QTreeWidget* view) {
    LoadHeaderLayout(ini, section, view->header(), view->objectName());
}

void SaveListViewLayout(TIniFile& ini, const QString& section, const QTreeWidget* view) {
    SaveHeaderLayout(ini, section, view->header(), view->objectName());
}

void LoadActionStates(const TIniFile& ini, const QString& section, const QList<QAction*>& actions) {
    for (QAction* action : actions) {
        if (!action->isCheckable())
            continue;
        action->setChecked(ini.ReadBool(section, action->objectName(), action->isChecked()));
        // The handler, also for an action that is disabled now.
        emit action->triggered(action->isChecked());
    }
}

void SaveActionStates(TIniFile& ini, const QString& section, const QList<QAction*>& actions) {
    for (const QAction* action : actions) {
        if (action->isCheckable())
            ini.WriteBool(section, action->objectName(), action->isChecked());
    }
}

} // namespace kvl
