#pragma once

#include <QString>

namespace kvl {

class TKvlFile;
class TKvlFileList;

// How many numbers a line tries before numbering gives up on it.
constexpr int kEscapeDoubleAttempts = 10000;

// Numbers the line of an entry with the format (" (*)": "*" is the number)
// until the entry is Changing: a line that already ends in a numbered suffix
// counts on from its number ('photo (2)' becomes 'photo (3)' or higher),
// another line starts at 1. On a file's line that shows an extension the
// number goes before the extension ('photo (2).JPG' becomes 'photo (3).JPG').
// Gives up, and returns false, after
// kEscapeDoubleAttempts numbers; the line then keeps its last number.
bool EscapeDoubleLine(TKvlFile* entry, const QString& format);

// Numbers, in one update, every entry that is Double or Exists when its turn
// comes; every member of a duplicate group gets a number. Returns how many
// entries could not be numbered into a valid name.
int EscapeDoubles(TKvlFileList& list, const QString& format);

} // namespace kvl
