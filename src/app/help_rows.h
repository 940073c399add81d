#pragma once

#include <QList>
#include <QString>
#include <QTextStream>
#include <utility>

namespace kvl {

using THelpRows = QList<std::pair<QString, QString>>;

// A titled block of a help text: after a blank line the title, then two
// columns, the first padded to its widest entry.
void PrintHelpRows(QTextStream& to, const QString& title, const THelpRows& rows);

} // namespace kvl
