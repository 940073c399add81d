#pragma once

class QString;
class QTreeWidget;

namespace kvl {

class TIniFile;

// The column layout of a report list under the keys of its object name
// followed by "_ColsOrder" (for each display position, the column's index
// at creation) and "_ColsWidth" (the widths in display order), both
// comma-separated. An order that is not a permutation of the columns is
// ignored; widths apply to the positions both the value and the list have.
void LoadListViewLayout(const TIniFile& ini, const QString& section, QTreeWidget* view);
void SaveListViewLayout(TIniFile& ini, const QString& section, const QTreeWidget* view);

} // namespace kvl
