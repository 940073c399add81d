#pragma once

#include "core/model/file_record.h"
#include "core/model/metadata_slot.h"
#include "core/model/out_of_line.h"
#include "core/model/status.h"
#include "core/platform/item_identity.h"

#include <memory>

class QIcon;

namespace kvl {

class TKvlFileList;

// The icons an entry has shown, made by the code that draws them. Freed
// through the virtual destructor: code that never shows an icon does not
// need the GUI library.
struct TEntryIcons {
    virtual ~TEntryIcons() = default;
};

// The entry of one line of a file list: the record plus what binds it to the
// line (the part of the path the line does not show, the folder levels shown,
// the status).
class TKvlFile : public TMDataObj {
public:
    TKvlFile(const QString& path, TKvlFileList* owner);
    // An entry from a reading of its item made a moment ago (Attr 0: not
    // found; its Name is the item's name) in the folder: the reading stands
    // for the first refresh.
    TKvlFile(const TSearchRec& rec, const QString& folder, TKvlFileList* owner);

    void SetSearchRec(const TSearchRec& rec) override;
    // Rebinds the entry to a new current path after a rename: the list's
    // current-path index, Path and Name, and the line (to the new display text).
    void SetFullPath(const QString& path) override;

    int GetIndex() const;
    QString GetLineText() const;
    void SetLineText(const QString& text);
    // What the line shows while unedited.
    QString GetDisplayText() const;
    // Whether a line text is GetDisplayText.
    bool IsDisplayText(QStringView line) const;
    // The full path the line asks for.
    QString GetNewFullPath() const;
    // The new full path a given line text would give this entry.
    QString NewFullPathFor(const QString& lineText) const;
    // The same, but likely itself (shared, not built again) when the path is
    // the text of likely.
    QString NewFullPathFor(const QString& lineText, const QString& likely) const;
    // Whether path is NewFullPathFor(lineText), compared without making it.
    bool IsNewFullPathFor(const QString& lineText, QStringView path) const;
    // Whether NewFullPathFor(lineText) is the current full path, told
    // without making either.
    bool AsksCurrentPath(QStringView lineText) const;
    // Shows n folder levels above the item's folder.
    void SetLevel(int n);
    // SetLevel of an entry whose reading is a moment old (one just taken in):
    // the reading stands for the refresh.
    void SetLevelAsRead(int n);
    // The RootPath that shows n folder levels above the item's folder (empty:
    // the line shows the full path).
    QString RootPathForLevel(int n) const;
    // Re-reads the item from the disk.
    void Refresh();
    // Refresh with a reading of the item's full path that the caller made a
    // moment ago (nothing: not found).
    void RefreshFrom(std::optional<TSearchRec> rec);
    // RefreshFrom without telling the list and without dropping the icons,
    // so that the list can install many readings on several threads (one
    // entry per thread at a time); returns whether icons are left to drop.
    bool TakeReading(std::optional<TSearchRec> rec);
    void DropIcons();

    QIcon GetSmallIcon();
    QIcon GetSelectedIcon();

    QString RootPath;
    TKvlFileList* Owner = nullptr;
    int Level = 0;
    quint8 Status = stNone;
    // With chains resolved: the status the line has were its target free,
    // when the target is taken (0 otherwise); the list settles Status from
    // it and from the entry that holds the target.
    quint8 ChainBase = 0;
    bool Exists = false;
    bool StatusValid = false;
    // The order in which the entry's move was made in a batch whose moves
    // wait for one another (0: none, or the batch kept line order).
    quint32 MoveOrder = 0;

private:
    // Where the entry stood at the last lookup or was last put by its list;
    // confirmed before use, so the path index is consulted only after lines
    // have moved. Beside MoveOrder, so that the two share one word.
    mutable int m_indexHint = -1;

public:
    // The item the entry's move is about: read when the move was planned
    // (or when a rollback proposed it), checked before the item is moved and
    // before it is moved back. Unknown until then; kept out of line, as most
    // entries are never moved.
    TOutOfLine<TItemIdentity> Planned;
    // The photo or audio metadata last read from the item, for the metadata
    // variables; it serves while the same file keeps its size and
    // modification time.
    TMetadataSlot Metadata;

private:
    // SetLevel but for the refresh.
    void ShowLevel(int n);
    // The extension a line hides (GetExtension while the list hides
    // extensions, else none; never one that keeps legacy bytes), as part of
    // the name.
    QStringView HiddenExtension() const;

    // The icons made so far, kept only once one is not empty.
    std::unique_ptr<TEntryIcons> m_icons;

    friend class TKvlFileList;
};

} // namespace kvl
