#pragma once

#include <QString>

namespace kvl {

class TKvlFileList;

// The name of the folder that holds every listed item (their nearest shared
// folder), "/" for the root; empty for an empty list.
QString SharedFolderName(const TKvlFileList& list);

// The main window's title: the shared folder and the number of lines that
// rename their item, before the program's name ("写真 — 3 件の変更 — Kavolin");
// the program's name alone for an empty list.
QString MainWindowTitle(const QString& folder, int changes);

} // namespace kvl
