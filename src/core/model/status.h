#pragma once

#include "core/platform/file_sys.h"

#include <QColor>
#include <QList>
#include <QString>
#include <optional>

namespace kvl {

class TKvlFile;
class TKvlFileList;

// The status of an entry: whether its line is a valid rename and, if not, why.
enum TKvlStatus : quint8 {
    stNone = 0,
    stChanging = 1,
    stRenamed = 2,
    stDouble = 3,
    stExists = 4,
    stError = 5,
    stNotExists = 6,
};
constexpr int kStatusCount = 7;

// "None", "Changing", ... (also the names of the highlighter's attributes).
extern const char* const StatusNames[kStatusCount];
QString StatusMessage(int status);
QColor StatusColor(int status);
QColor StatusMarkColor(int status);

// Messages of the validation and commit flow.
QString MsgLineCountMismatch();
QString MsgErrorsLeft();
QString MsgFilesChanged();
QString MsgParentChild();
QString MsgNoFiles();
QString MsgCompleted();

// Recomputes the entry's status (called by the file list only). taken, when
// given, is TakenByReading's answer for the entry's line of a moment ago,
// used instead of asking the disk again.
void Check(TKvlFile* entry, std::optional<bool> taken = std::nullopt);
// The path whose item Check would ask the disk about for the entry with the
// given line text (its new full path), or nothing when Check would not ask (a
// Renamed or missing entry, an invalid line, a new path equal to the current
// one, an entry off the disk). Only reads, so it may run on several threads
// at once while the list stands still.
std::optional<QString> NewPathToAsk(const TKvlFile* entry, const QString& line);
// Check's answer from a reading of that path: whether it holds an item of
// the entry's kind.
bool TakenByReading(const TKvlFile* entry, const std::optional<TSearchRec>& reading);
bool IsInvalidText(const TKvlFile* entry, bool allowSeparator);
// The same test for a given text of the entry's line.
bool IsInvalidLine(const TKvlFile* entry, const QString& text, bool allowSeparator);
// Line of another entry with the same new full path, or -1.
int FindDuplicate(const TKvlFile* entry);

// Over the given lines (all when empty).
bool HasProblems(const TKvlFileList& list, const QList<int>& lines = {});
bool HasChanges(const TKvlFileList& list, const QList<int>& lines = {});
bool AllChanging(const QList<TKvlFile*>& entries, bool seed, bool allowNone);
bool HasParentChildConflict(const QList<TKvlFile*>& entries);

} // namespace kvl
