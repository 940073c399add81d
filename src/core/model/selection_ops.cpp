/*
 * Carries out editing commands on a range of lines: changing how much of each path is shown,
 * dropping edits, removing, moving or collapsing entries, and gathering text to insert. Line
 * numbers are 1-based and become indexes by subtracting 1 at the calls into the list. Functions
 * that change the list hold a TUpdateScope while they do so, and loops that delete run from the
 * last line upwards, so that the lines still to visit keep their numbers. ShiftLevels and
 * ShowFullPaths hand back a corrected copy of the selection and leave the one passed in unchanged.
 */
#include "core/model/selection_ops.h"

#include "core/model/file_list.h"
#include "core/platform/path_rules.h"
#include "core/text/code_points.h"
#include "core/text/date_format.h"

#include <algorithm>

namespace kvl {

namespace {

// The last selected line that has an entry.
int LastEntryLine(const TKvlFileList& list, int lastLine) {
    return std::min(lastLine, list.Count());
}

int LineLength(const TKvlFileList& list, int line) {
    return int(CharCount(list.Strings(line - 1)));
}

// Moves the selection's ends that stand on the line by the change of its length.
void AdjustEnds(TSelectionEnds& selection, int line, int change) {
    // The two tests are independent, because in a one-line selection both ends stand on the same
    // line and both move. When "b.txt" grows to "a/b.txt" the change is 2, so column 3 becomes 5;
    // a shrink that would reach 0 or less stops at 1.
    if (line == selection.EndLine)
        selection.EndChar = std::max(1, selection.EndChar + change);
    if (line == selection.BeginLine)
        selection.BeginChar = std::max(1, selection.BeginChar + change);
}

bool ShowsWholePath(const TKvlFileList& list, const TKvlFile* entry) {
    QString text = entry->GetLineText();
    // With extensions hidden the line text lacks them, and the comparison would fail even for a
    // line at its full depth.
    if (!list.ShowExt())
        text += entry->GetExtension();
    return text == entry->GetNewFullPath();
}

} // namespace

TSelectionEnds ShiftLevels(TKvlFileList& list, const TSelectionEnds& selection, int delta) {
    TSelectionEnds result = selection;
    TUpdateScope update(list);
    for (int line = LastEntryLine(list, selection.EndLine); line >= selection.BeginLine; --line) {
        TKvlFile* entry = list.GetEntry(line - 1);
        if (delta < 0 && entry->Level <= 0)
            continue;
        if (delta > 0 && ShowsWholePath(list, entry))
            continue;
        const int before = LineLength(list, line);
        entry->SetLevel(entry->Level + delta);
        AdjustEnds(result, line, LineLength(list, line) - before);
    }
    return result;
}

TSelectionEnds ShowFullPaths(TKvlFileList& list, bool on, const TSelectionEnds& selection) {
    TSelectionEnds result = selection;
    TUpdateScope update(list);
    for (int i = 0; i < list.Count(); ++i) {
        TKvlFile* entry = list.GetEntry(i);
        const int before = LineLength(list, i + 1);
        entry->SetLevel(on ? PathDepth(entry->GetFullPath(), list.Style()) : 0);
        AdjustEnds(result, i + 1, LineLength(list, i + 1) - before);
    }
    return result;
}

void ClearEdits(TKvlFileList& list, int firstLine, int lastLine) {
    TUpdateScope update(list);
    for (int line = LastEntryLine(list, lastLine); line >= firstLine; --line) {
        TKvlFile* entry = list.GetEntry(line - 1);
        entry->SetLineText(entry->GetDisplayText());
    }
}

void RemoveLines(TKvlFileList& list, int firstLine, int lastLine) {
    TUpdateScope update(list);
    for (int line = LastEntryLine(list, lastLine); line >= firstLine; --line)
        list.DeleteEntry(line - 1);
}

void RemoveMissingEntries(TKvlFileList& list) {
    TUpdateScope update(list);
    for (int i = list.Count() - 1; i >= 0; --i) {
        if (!list.GetEntry(i)->EntryExists())
            list.DeleteEntry(i);
    }
}

bool MoveLines(TKvlFileList& list, int firstLine, int lastLine, bool up) {
    if (lastLine > list.Count() || firstLine < 1)
        return false;
    if (up ? firstLine == 1 : lastLine == list.Count())
        return false;
    // Opened only after the checks, so that a refused move starts no update.
    TUpdateScope update(list);
    if (up)
        list.Move(firstLine - 2, lastLine - 1);
    else
        list.Move(lastLine, firstLine - 1);
    return true;
}

int CollapseIntoParents(TKvlFileList& list, int firstLine, int lastLine) {
    int remaining = list.Count();
    TUpdateScope update(list);
    for (int line = LastEntryLine(list, lastLine); line >= firstLine; --line) {
        TKvlFile* entry = list.GetEntry(line - 1);
        const QString parent = FolderPart(entry->GetFullPath(), list.Style());
        if (IsRootPath(parent, list.Style()))
            continue;
        const int level = entry->Level;
        const int added = list.Add(parent);
        // Only an index of 0 or more names an entry to adjust. Level 3 gives the folder level 2;
        // for levels 0 and 1 it keeps the level it was added with.
        if (added >= 0 && level > 1)
            list.GetEntry(added)->SetLevel(level - 1);
        list.DeleteEntry(line - 1);
        --remaining;
    }
    return remaining;
}

QStringList InsertionPieces(const TKvlFileList& list, int firstLine, int lastLine,
                            TInsertPiece kind, const QString& format) {
    QStringList pieces;
    for (int line = std::max(1, firstLine); line <= LastEntryLine(list, lastLine); ++line) {
        const TKvlFile* entry = list.GetEntry(line - 1);
        switch (kind) {
        case TInsertPiece::NowTime:
            pieces << FormatDateTime(format, QDateTime::currentDateTime());
            break;
        case TInsertPiece::CreationTime:
            pieces << FormatDateTime(format, entry->GetCreationTime());
            break;
        case TInsertPiece::WriteTime:
            pieces << FormatDateTime(format, entry->GetLastWriteTime());
            break;
        case TInsertPiece::AccessTime:
            pieces << FormatDateTime(format, entry->GetLastAccessTime());
            break;
        case TInsertPiece::FileName:
            pieces << entry->GetBaseName();
            break;
        case TInsertPiece::FolderName:
            pieces << ParentFolderName(entry->GetFullPath(), list.Style());
            break;
        case TInsertPiece::Extension:
            // Drops the leading dot, ".txt" giving "txt"; an empty extension still adds an empty
            // piece, which keeps one piece per line.
            pieces << entry->GetExtension().mid(1);
            break;
        }
    }
    return pieces;
}

} // namespace kvl
