#pragma once

#include <QString>
#include <QStringList>

namespace kvl {

class TKvlFileList;

// A selection of the text area. Characters and lines are 1-based; line L
// holds the entry with index L - 1 while L is at most the entry count, and
// lines beyond the last entry are skipped by every operation here.
struct TSelectionEnds {
    int BeginChar = 1;
    int BeginLine = 1;
    int EndChar = 1;
    int EndLine = 1;
    bool operator==(const TSelectionEnds&) const = default;
};

// Shows one folder more (delta 1) or one less (delta -1) on every selected
// line, in one update: a line that shows its whole path gains nothing, a line
// that shows the name alone loses nothing. The ends of the selection on a
// changed line move by the change of its length, never below column 1.
TSelectionEnds ShiftLevels(TKvlFileList& list, const TSelectionEnds& selection, int delta);

// Shows every entry with its whole path (on) or its name alone, in one
// update; the selection's ends move with the length of their lines.
TSelectionEnds ShowFullPaths(TKvlFileList& list, bool on, const TSelectionEnds& selection);

// Returns the lines firstLine..lastLine to their unedited texts.
void ClearEdits(TKvlFileList& list, int firstLine, int lastLine);
// Removes the entries of the lines firstLine..lastLine.
void RemoveLines(TKvlFileList& list, int firstLine, int lastLine);
// Removes every entry whose item exists neither as file nor as folder.
void RemoveMissingEntries(TKvlFileList& list);

// Moves the block of lines one line up or down by moving the neighbouring
// entry to its other side. False, and nothing moved, when the block reaches
// past the last entry or already stands at the edge it would move over.
bool MoveLines(TKvlFileList& list, int firstLine, int lastLine, bool up);

// Replaces each selected entry by the folder that holds it, in one update.
// An entry directly in a root stays; a folder already listed is not added
// twice. A new folder entry shows one folder less than the entry it replaced.
// Returns the number of entries that stand before the added folders.
int CollapseIntoParents(TKvlFileList& list, int firstLine, int lastLine);

// What the insert commands put into each selected line.
enum class TInsertPiece {
    NowTime,
    CreationTime,
    WriteTime,
    AccessTime,
    FileName,
    FolderName,
    Extension
};

// One piece per line firstLine..lastLine that has an entry, in line order.
// Dates are formatted with the date-time pattern; the current time is taken
// anew for each line.
QStringList InsertionPieces(const TKvlFileList& list, int firstLine, int lastLine,
                            TInsertPiece kind, const QString& format = QString());

} // namespace kvl
