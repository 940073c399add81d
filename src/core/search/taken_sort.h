#pragma once

namespace kvl {

class TKvlFileList;

// Orders the lines by the date their photos were taken (read on the worker
// threads and kept on the entries), equal dates by name; the lines whose
// files have no date taken (folders, other files, photos without one) follow,
// by name. Names compare as the name column sorts them (natural: digit runs
// by their value). One update of the list; each entry keeps its line, edit
// and status.
void SortByTaken(TKvlFileList& list, bool natural = false);

} // namespace kvl
