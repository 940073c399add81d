#pragma once

namespace kvl {

class TKvlFileList;

// Sort keys of the detail header's columns (column identifier + 1).
enum TSortKey {
    skName = 1,     // the current name
    skFullPath = 2, // the current full path
    skEditedName = 3,
    skSize = 4,
    skWriteTime = 5,
    skTypeName = 6,
};
enum TSortDirection { sdAscending = 1, sdDescending = 2 };

// Reorders the lines by a key, inside one update of the list. Texts are
// compared by code point (ASCII letters lowered for names, paths and types),
// equal texts keep their relative order; folders go in front of the files
// unless mixDir is set. Descending is the exact reverse of ascending (folders
// last, equal texts swapped). Any other direction computes the order and
// moves nothing. Each entry keeps its line, edit and status.
//
// natural: runs of digits (ASCII or full-width) in names, paths, lines and
// types compare by their value, as a person reads them (scan2 before
// scan10). Runs of equal value (scan10, scan010) compare by what follows
// them; when all else is equal, fewer leading zeros come first.
void SortBy(TKvlFileList& list, int key, int direction, bool mixDir, bool natural = false);

// Orders the lines by their text as the user reads them: the locale's
// collation, letter case ignored (the sort after a commit); natural: with
// the collation's numeric mode, digit runs by their value.
void SortByLineText(TKvlFileList& list, bool natural = false);

} // namespace kvl
