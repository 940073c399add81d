/*
 * Finds the longest left entry before writing, so "-h" beside "--version" is padded to nine
 * characters.
 */
#include "help_rows.h"

#include <algorithm>

namespace kvl {

void PrintHelpRows(QTextStream& to, const QString& title, const THelpRows& rows) {
    qsizetype width = 0;
    for (const auto& row : rows)
        width = std::max(width, row.first.size());
    to << '\n' << title << '\n';
    for (const auto& [left, right] : rows)
        to << "  " << left.leftJustified(width) << "  " << right << '\n';
}

} // namespace kvl
