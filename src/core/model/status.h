#pragma once

#include "core/platform/file_sys.h"
#include "core/platform/item_reader.h"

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

// What Check finds out about an entry from the entry and its line alone,
// without the disk and the other lines. Gathering it only reads, so it may
// run on several threads at once while the list stands still; checking the
// other entries does not change it.
struct TCheckFacts {
    enum TKind : quint8 {
        Missing, // the item was not found: NotExists
        Invalid, // the line is no acceptable text: Error
        Valid,   // the new path is known; the disk and the other lines decide
    };
    TKind Kind = Missing;
    // The new full path (Valid only); left unmade (null) when the line keeps
    // the item's current path, which AtCurrent then tells.
    QString Next;
    bool AtCurrent = false;
    bool AsksDisk = false; // Check asks the disk whether Next is taken
    bool Edited = false;   // the line differs from the unedited display text
    // The line of another entry asking for Next (-1: none), when it has been
    // looked up already.
    std::optional<int> Duplicate;
    // With look-alike names compared, another item of the target's folder
    // holds the new name in another normalisation form.
    bool TakenInOtherForm = false;
};
// likelyNext is the new path the line most likely asks for (the list's
// table), shared when it is the one.
TCheckFacts GatherCheckFacts(const TKvlFile* entry, const QString& line,
                             const QString& likelyNext = QString());

// Recomputes the entry's status (called by the file list only). taken, when
// given, is TargetTaken's answer for the entry's line of a moment ago, used
// instead of asking the disk again.
void Check(TKvlFile* entry, std::optional<bool> taken = std::nullopt);
// Check with the facts of the entry's current line gathered a moment ago.
void CheckWithFacts(TKvlFile* entry, const TCheckFacts& facts, std::optional<bool> taken);
// Check's answer from what stands at the facts' new path: whether anything
// does. A name holds one item of any kind, so a file cannot take a folder's
// name, nor a folder a file's, nor either the name of a link.
bool TargetTaken(TItemKind kind);
// Whether what stands at a path (or a reading of it) is an item of the
// entry's kind: the entry's item after its rename, or still before it.
bool TakenByKind(const TKvlFile* entry, TItemKind kind);
bool TakenByReading(const TKvlFile* entry, const std::optional<TSearchRec>& reading);
bool IsInvalidText(const TKvlFile* entry, bool allowSeparator);
// The same test for a given text of the entry's line.
bool IsInvalidLine(const TKvlFile* entry, const QString& text, bool allowSeparator);

// Why a line is not acceptable.
enum class TLineFault : quint8 {
    None,
    Empty,     // the line holds no name
    Forbidden, // the general reason: a character or separator where it may
               // not stand
    DotName,   // a component of the new path is "." or ".." (the folder itself
               // or its parent, found through links)
};
TLineFault LineFault(const TKvlFile* entry, const QString& text, bool allowSeparator);
// The message for the entry's status; for an Error line, its own reason.
QString StatusMessageOf(const TKvlFile* entry);
// Line of another entry with the same new full path, or -1.
int FindDuplicate(const TKvlFile* entry);

// Over the given lines (all when empty).
bool HasProblems(const TKvlFileList& list, const QList<int>& lines = {});
bool HasChanges(const TKvlFileList& list, const QList<int>& lines = {});
bool AllChanging(const QList<TKvlFile*>& entries, bool seed, bool allowNone);
bool HasParentChildConflict(const QList<TKvlFile*>& entries);

} // namespace kvl
