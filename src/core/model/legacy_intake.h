#pragma once

#include "core/model/intake.h"
#include "core/platform/legacy_names.h"

#include <QList>

namespace kvl {

class TKvlFile;

// The items of a folder for a repair of legacy names: its entries, those
// whose names decode cleanly in the encoding by their bytes, and with
// recursive the items of its subfolders as well. The inside of a folder
// whose own name is repaired is not entered: its items are listed by their
// new path once it is repaired, and counted in *waiting. Names that decode
// in neither are counted in *skipped, folders that cannot be read named in
// *unreadable.
TIntakeItems LegacyFolderItems(const QString& folder, TLegacyEncoding encoding, bool recursive,
                               bool loadHidden, int* skipped = nullptr, int* waiting = nullptr,
                               QStringList* unreadable = nullptr);

// Gives each added entry whose line holds the bytes of a legacy name that
// name decoded as its line: the line then asks for the name in UTF-8.
// Returns how many lines it changed.
int ShowRepairedNames(const QList<TKvlFile*>& added, TLegacyEncoding encoding);

// The message for folders whose items wait for the repair of their names.
QString MsgWaitingItems(int count);

} // namespace kvl
