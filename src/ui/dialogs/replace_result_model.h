#pragma once

#include "core/search/replace_preview.h"

#include <QAbstractTableModel>
#include <vector>

namespace kvl {

// The rows of a find/replace preview: the line number ("%3d" of the 1-based
// line), the line before and after, and a check box in the first column. A
// row of a line left as it is shows its reason after the line and can never
// be checked.
// The rows live in the model, so a list of 100,000 rows costs no widget per
// row and is filled at once.
class TReplaceResultModel : public QAbstractTableModel {
    Q_OBJECT

public:
    enum TColumn { colLine = 0, colOld, colNew, colCount };

    explicit TReplaceResultModel(QObject* parent = nullptr);

    // The rows of the items, every change checked.
    void SetItems(QList<TFindItem> items);
    // Adds rows of items after the others, every change checked.
    void AppendItems(const QList<TFindItem>& items);
    void Clear() { SetItems({}); }
    const TFindItem& Item(int row) const { return m_items[row]; }
    int Count() const { return int(m_items.size()); }

    bool Checked(int row) const { return m_checked[size_t(row)]; }
    int CheckedCount() const { return m_checkedCount; }
    // The rows of changes, which can be checked and applied.
    int ChangeCount() const { return m_changeCount; }
    bool IsChange(int row) const { return m_items[row].Reason.isEmpty(); }
    // The checked rows, in row order.
    QList<int> CheckedRows() const;
    // Checks or clears every row without reporting CheckChanged.
    void SetAllChecked(bool on);
    // Removes the rows (in any order).
    void RemoveRows(const QList<int>& rows);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

signals:
    // The user checked or cleared a row.
    void CheckChanged();

private:
    // Adds the check and the counts of one new row.
    void CountIn(const TFindItem& item);

    QList<TFindItem> m_items;
    std::vector<bool> m_checked;
    int m_checkedCount = 0;
    int m_changeCount = 0;
};

} // namespace kvl
