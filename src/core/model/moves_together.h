#pragma once

#include <QStringList>
#include <functional>
#include <vector>

namespace kvl {

class TKvlFile;
struct TRenameJournal;

// On a file system reached over a network every rename waits a round trip
// to the server. The system makes the renames within one folder one at a
// time (each holds the folder's lock), but renames within different folders
// go at the same time, so moves that stay in their own folders can be in
// flight together, one folder's after another's, many folders at once.
// Such moves do not depend on one another across folders: a move within a
// folder frees and takes names of that folder only, and needs no folder made.

// Whether the moves (entries[k] to targets[k], their new full paths, in
// plan order) may go together: plain files renamed within their folders,
// each entry Changing by a refresh and check of a moment ago, in more than
// one folder, and every folder on a network file system.
bool MovesGoTogether(const std::vector<TKvlFile*>& entries, const QStringList& targets);

// Makes the moves of MovesGoTogether: each folder's moves one after another
// in plan order, on threads of their own, many folders at once; a moved
// entry becomes Renamed. Each move is tried at once, relative to its opened
// folder: the move itself tests that the item is there and the target free.
// Before each move mayStart is asked (on the moving thread, so it must be
// safe to call from several at once) whether it may start. Once it says no,
// or a move fails, no further move starts and those in flight end; the
// moves not made leave their entries Changing, and a failed one has changed
// nothing (the caller makes them in the ordinary way, which tells why a move
// fails). made(k) is called on the calling thread, in plan order, for each
// move of the leading run of moves made, as soon as it is known; *lead is
// the length of that run (moves after it may have been made as well). The
// folders the moves changed go to the journal. False, with the failure in
// the journal, when a folder was moved away by another program meanwhile.
bool MoveTogether(const std::vector<TKvlFile*>& entries, const QStringList& targets,
                  TRenameJournal* journal, const std::function<bool()>& mayStart,
                  const std::function<void(int k)>& made, int* lead);

} // namespace kvl
