/*
 * Serves preview items as a three-column table and keeps a check mark for each row beside them.
 * The items, the marks and the count of checked rows change together: replacing or removing rows
 * does so inside a model reset, and ticking a box reports just the changed cell. The count is kept
 * up to date, so reading it needs no pass over the rows.
 */
#include "ui/dialogs/replace_result_model.h"

#include <algorithm>

namespace kvl {

TReplaceResultModel::TReplaceResultModel(QObject* parent) : QAbstractTableModel(parent) {}

void TReplaceResultModel::SetItems(QList<TFindItem> items) {
    beginResetModel();
    m_items = std::move(items);
    m_checked.assign(size_t(m_items.size()), true);
    m_checkedCount = int(m_items.size());
    endResetModel();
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
    // An empty model has no first and last index to report as changed.
    if (m_items.isEmpty())
        return;
    std::fill(m_checked.begin(), m_checked.end(), on);
    m_checkedCount = on ? Count() : 0;
    emit dataChanged(index(0, colLine), index(Count() - 1, colLine), {Qt::CheckStateRole});
}

void TReplaceResultModel::RemoveRows(const QList<int>& rows) {
    if (rows.isEmpty())
        return;
    // Marking the rows first allows them in any order and needs one pass over the items: removing
    // {3, 1} from five rows keeps 0, 2 and 4.
    std::vector<bool> removed(m_checked.size(), false);
    for (int row : rows)
        removed[size_t(row)] = true;
    // A reset replaces many separate removals; attached views drop their selection and current row
    // with it.
    beginResetModel();
    QList<TFindItem> items;
    std::vector<bool> checked;
    items.reserve(m_items.size() - rows.size());
    checked.reserve(size_t(items.capacity()));
    m_checkedCount = 0;
    // Moving an item out leaves the size of m_items alone, so Count() holds the old number through
    // the loop.
    for (int row = 0; row < Count(); ++row) {
        if (removed[size_t(row)])
            continue;
        items << std::move(m_items[row]);
        checked.push_back(m_checked[size_t(row)]);
        m_checkedCount += m_checked[size_t(row)] ? 1 : 0;
    }
    m_items = std::move(items);
    m_checked = std::move(checked);
    endResetModel();
}

int TReplaceResultModel::rowCount(const QModelIndex& parent) const {
    // Table cells have no children; only the invalid root index has rows.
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
            return role == Qt::DisplayRole ? QString::asprintf("%3d", item.Line + 1) : QVariant();
        case colOld:
            return item.OldText;
        case colNew:
            return item.NewText;
        default:
            return QVariant();
        }
    }
    if (role == Qt::CheckStateRole && index.column() == colLine)
        return m_checked[size_t(index.row())] ? Qt::Checked : Qt::Unchecked;
    return QVariant();
}

bool TReplaceResultModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (role != Qt::CheckStateRole || !index.isValid() || index.column() != colLine)
        return false;
    // Any state other than Qt::Checked, a partial one included, counts as cleared.
    const bool on = value.toInt() == Qt::Checked;
    const size_t row = size_t(index.row());
    // An unchanged mark is accepted without signals. It also guards the count below, which may
    // step by one only when the mark really flips.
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
    // Only the first column takes a check box, matching the column that data() and setData()
    // accept for the check role.
    if (index.column() == colLine)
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
