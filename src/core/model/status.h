#pragma once

#include <QColor>
#include <QList>
#include <QString>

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

// Recomputes the entry's status (called by the file list only).
void Check(TKvlFile* entry);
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
