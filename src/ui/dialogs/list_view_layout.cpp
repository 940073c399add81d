/*
 * Stores a tree view's column order and widths as comma-separated numbers, under keys built from
 * its object name, which must therefore stay the same between saving and loading. Both lists run
 * by visual position, so loading restores the order first and then places the widths.
 */
#include "ui/dialogs/list_view_layout.h"

#include "core/settings/ini_file.h"

#include <QHeaderView>
#include <QStringList>
#include <QTreeWidget>

namespace kvl {

namespace {

// Drops one empty last piece, so "1,0," gives two pieces and an empty value gives none.
QStringList Pieces(const QString& value) {
    QStringList pieces = value.split(QLatin1Char(','));
    if (!pieces.isEmpty() && pieces.last().isEmpty())
        pieces.removeLast();
    return pieces;
}

} // namespace

void LoadListViewLayout(const TIniFile& ini, const QString& section, QTreeWidget* view) {
    QHeaderView* header = view->header();
    const QString name = view->objectName();
    const QStringList order =
        Pieces(ini.ReadString(section, name + QLatin1String("_ColsOrder"), QString()));
    if (order.size() == header->count()) {
        QList<int> logical;
        QList<bool> seen(header->count(), false);
        for (const QString& piece : order) {
            bool ok = false;
            const int index = piece.trimmed().toInt(&ok);
            // The order applies whole or not at all: "2,2,0" stops at the second 2, the list stays
            // short and no column moves.
            if (!ok || index < 0 || index >= header->count() || seen[index])
                break;
            seen[index] = true;
            logical.append(index);
        }
        if (logical.size() == header->count()) {
            // Each move shifts other columns, so the visual index is looked up anew; positions
            // left of pos are already final.
            for (int pos = 0; pos < logical.size(); ++pos)
                header->moveSection(header->visualIndex(logical[pos]), pos);
        }
    }
    const QStringList widths =
        Pieces(ini.ReadString(section, name + QLatin1String("_ColsWidth"), QString()));
    for (int pos = 0; pos < qMin(int(widths.size()), header->count()); ++pos) {
        bool ok = false;
        const int width = widths[pos].trimmed().toInt(&ok);
        // A bad width skips just its own column, unlike a bad order entry.
        if (ok && width >= 0)
            header->resizeSection(header->logicalIndex(pos), width);
    }
}

void SaveListViewLayout(TIniFile& ini, const QString& section, const QTreeWidget* view) {
    const QHeaderView* header = view->header();
    QStringList order, widths;
    for (int pos = 0; pos < header->count(); ++pos) {
        // With order "2,0,1" and widths "80,50,60", logical column 2 is shown first and is 80
        // wide.
        const int logical = header->logicalIndex(pos);
        order.append(QString::number(logical));
        widths.append(QString::number(header->sectionSize(logical)));
    }
    const QString name = view->objectName();
    ini.WriteString(section, name + QLatin1String("_ColsOrder"), order.join(QLatin1Char(',')));
    ini.WriteString(section, name + QLatin1String("_ColsWidth"), widths.join(QLatin1Char(',')));
}

} // namespace kvl
