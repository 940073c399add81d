/*
 * Holds the preview's items and a parallel vector of check marks, and serves both to a view as a
 * three-column table. Two running counts, of rows that can be checked and of rows that are, change
 * together with the marks, so reading them needs no walk over the rows. SetItems and RemoveRows
 * reset the model and AppendItems inserts at the end. A check made in the view arrives through
 * setData, the one place that emits CheckChanged.
 */
#include "ui/dialogs/replace_result_model.h"

#include <QGuiApplication>
#include <QPalette>
#include <algorithm>

namespace kvl {

TReplaceResultModel::TReplaceResultModel(QObject* parent) : QAbstractTableModel(parent) {}

void TReplaceResultModel::SetItems(QList<TFindItem> items) {
    beginResetModel();
    m_items = std::move(items);
    m_checked.clear();
    m_changeCount = 0;
    m_checkedCount = 0;
    // CountIn appends to m_checked and adds to the counts, so they had to be emptied first.
    for (const TFindItem& item : m_items)
        CountIn(item);
    endResetModel();
}

void TReplaceResultModel::AppendItems(const QList<TFindItem>& items) {
    if (items.isEmpty())
        return;
    // The range is inclusive: 3 items added to 5 rows give 5 to 7. An empty list would give an end
    // before its start, hence the return above.
    beginInsertRows(QModelIndex(), Count(), Count() + int(items.size()) - 1);
    for (const TFindItem& item : items) {
        m_items << item;
        CountIn(item);
    }
    endInsertRows();
}

void TReplaceResultModel::CountIn(const TFindItem& item) {
    // A row left out for a missing value starts unchecked and changes nothing.
    const bool changes = item.Reason.isEmpty();
    m_checked.push_back(changes);
    m_changeCount += changes ? 1 : 0;
    m_checkedCount += changes ? 1 : 0;
}

QList<int> TReplaceResultModel::CheckedRows() const {
    QList<int> rows;
    rows.reserve(m_checkedCount);
    for (int row = 0; row < Count(); ++row) {
        if (m_checked[size_t(row)])
            rows << row;
    }
    return rows;
}

void TReplaceResultModel::SetAllChecked(bool on) {
    if (m_items.isEmpty())
        return;
    // Rows with a reason stay unchecked even when on is true, which is why the count below can be
    // set to m_changeCount without counting.
    for (int row = 0; row < Count(); ++row)
        m_checked[size_t(row)] = on && IsChange(row);
    m_checkedCount = on ? m_changeCount : 0;
    emit dataChanged(index(0, colLine), index(Count() - 1, colLine), {Qt::CheckStateRole});
}

void TReplaceResultModel::RemoveRows(const QList<int>& rows) {
    if (rows.isEmpty())
        return;
    // One flag per row makes the order of rows irrelevant and needs a single pass. The indexes are
    // not checked and must lie within the list.
    std::vector<bool> removed(m_checked.size(), false);
    for (int row : rows)
        removed[size_t(row)] = true;
    // One reset covers rows scattered over the list, at the price of the view's selection.
    beginResetModel();
    QList<TFindItem> items;
    std::vector<bool> checked;
    items.reserve(m_items.size() - rows.size());
    checked.reserve(size_t(items.capacity()));
    m_checkedCount = 0;
    m_changeCount = 0;
    for (int row = 0; row < Count(); ++row) {
        if (removed[size_t(row)])
            continue;
        // Must be read before the item is moved out on the next line, as it looks at the item's
        // Reason.
        m_changeCount += IsChange(row) ? 1 : 0;
        items << std::move(m_items[row]);
        checked.push_back(m_checked[size_t(row)]);
        m_checkedCount += m_checked[size_t(row)] ? 1 : 0;
    }
    m_items = std::move(items);
    m_checked = std::move(checked);
    endResetModel();
}

int TReplaceResultModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : Count();
}

int TReplaceResultModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : colCount;
}

QVariant TReplaceResultModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= Count())
        return QVariant();
    const TFindItem& item = m_items[index.row()];
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole) {
        switch (index.column()) {
        case colLine:
            // Line counts from 0 and the text is padded to three places: 6 shows as "  7", 1233 as
            // "1234". The number gets no tooltip.
            return role == Qt::DisplayRole ? QString::asprintf("%3d", item.Line + 1) : QVariant();
        case colOld:
            return item.OldText;
        case colNew:
            return item.Reason.isEmpty() ? item.NewText : item.Reason;
        default:
            return QVariant();
        }
    }
    if (role == Qt::CheckStateRole && index.column() == colLine)
        return m_checked[size_t(index.row())] ? Qt::Checked : Qt::Unchecked;
    if (role == Qt::ForegroundRole && index.column() == colNew && !item.Reason.isEmpty())
        return QGuiApplication::palette().brush(QPalette::Disabled, QPalette::Text);
    return QVariant();
}

bool TReplaceResultModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (role != Qt::CheckStateRole || !index.isValid() || index.column() != colLine ||
        !IsChange(index.row()))
        return false;
    const bool on = value.toInt() == Qt::Checked;
    const size_t row = size_t(index.row());
    // An unchanged state is accepted without signals; past this point the mark really flips, so
    // the count moves by exactly one.
    if (m_checked[row] == on)
        return true;
    m_checked[row] = on;
    m_checkedCount += on ? 1 : -1;
    emit dataChanged(index, index, {Qt::CheckStateRole});
    emit CheckChanged();
    return true;
}

Qt::ItemFlags TReplaceResultModel::flags(const QModelIndex& index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
    // The same condition as in setData, so a check box that can be clicked is also one whose
    // change is accepted.
    if (index.column() == colLine && IsChange(index.row()))
        flags |= Qt::ItemIsUserCheckable;
    return flags;
}

QVariant TReplaceResultModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QVariant();
    switch (section) {
    case colLine:
        return tr("行");
    case colOld:
        return tr("置換前");
    case colNew:
        return tr("置換後");
    default:
        return QVariant();
    }
}

} // namespace kvl
