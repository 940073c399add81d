#pragma once

class QWidget;

namespace kvl {

// At start: when journals of batches that did not end are left in the log
// folder (the program was killed, the machine lost power), asks once what to
// do with the moves they record: keep them and log them, move them back, or
// decide at a later start. Then reports what was done. A log folder that
// another user may write in is not read: the warning says why.
void AskAboutLeftJournals(QWidget* parent);

} // namespace kvl
