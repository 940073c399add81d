#pragma once

#include "core/model/file_entry.h"
#include "core/model/hashed_string_list.h"

#include <QObject>
#include <QStringList>
#include <memory>
#include <vector>

namespace kvl {

// The model behind the text area: line i carries the entry of the i-th item.
// From a line's text and the entry's RootPath the list derives the item's new
// full path; from the new path and the disk, its status. Changes are made
// inside nestable update brackets; status checks and notifications wait for
// the end of the outermost one.
//
// Notifications are Qt signals: a receiver living on another thread (the
// window, while a worker renames) gets them queued, never called from the
// worker.
class TKvlFileList : public QObject {
    Q_OBJECT

public:
    explicit TKvlFileList(PathStyle style = NativeStyle(), QObject* parent = nullptr);
    ~TKvlFileList() override;

    PathStyle Style() const { return m_style; }
    int Count() const { return int(m_lines.size()); }
    const QString& Strings(int i) const { return m_lines[i]; }
    const QStringList& Lines() const { return m_lines; }
    // The lines joined by LF, no line break after the last.
    QString GetTextStr() const;
    TKvlFile* GetEntry(int i) const { return m_entries[i].get(); }
    QList<TKvlFile*> Entries() const;
    int IndexOfPath(const QString& path) const;
    // The lines whose entries have the status, in line order.
    QList<int> LinesWithStatus(quint8 status) const;
    // Line i's entry's full path, as the list's table holds it (shared).
    QString FullPathOf(int i) const;
    // The new full paths the texts of the given lines ask for (built in
    // parallel when there are many, shared with the list's table when it
    // holds them).
    QStringList NewFullPathsOf(const QList<int>& lines) const;

    // Adds an entry per new path of the text (one path per line); returns the
    // index of the first added line, or -1 when nothing was added.
    int Add(const QString& text);
    void Insert(int index, const QString& text);
    // Insert of items read a moment ago: each entry takes its item's reading
    // as its refresh, so that nothing is read again.
    void InsertRead(int index, const std::vector<TPathReading>& items);
    // Inserts a line with its entry (the list takes ownership).
    void InsertItem(int index, const QString& text, TKvlFile* entry);
    // Replaces the text of line i as an edit (re-checks, duplicate partners).
    void Put(int i, const QString& text);
    // Replaces the text of line i with no effect but the change notification.
    void PutRaw(int i, const QString& text);
    // Applies a whole edited text; a wrong line count sets LineCountMismatch.
    void SetTextStr(const QString& text);
    void Clear();
    // Takes line i out without destroying its entry; returns the entry.
    TKvlFile* Delete(int i);
    // Removes line i and destroys its entry.
    void DeleteEntry(int i);
    void Exchange(int i, int j);
    void Move(int from, int to);
    // Puts the lines in a new order at once: new line k is old line order[k].
    void ApplyOrder(const QList<int>& order);

    void BeginUpdate();
    void EndUpdate();
    int UpdateCount() const { return m_updateCount; }

    void RequestRepaint(int index);
    void ResetEdits();
    void RefreshAll();
    // RefreshAll where known[i], when given and not null, is a reading of
    // line i's item made a moment ago, installed instead of reading again.
    void RefreshAll(const std::vector<const TSearchRec*>& known);
    // RefreshAll for moves about to be made, after which the moved items are
    // read again at their new paths. The statuses it leaves are those of
    // RefreshAll; but an entry whose line asks for another path keeps its
    // last reading when a listing of its folder shows its item still there
    // as the same kind and the same item (device and inode numbers), so
    // that the reading names the item about to be moved.
    void RefreshBeforeMoves();
    void SetShowExt(bool show);
    bool ShowExt() const { return m_showExt; }
    bool LineCountMismatch() const { return m_lineCountMismatch; }
    // Whether the text holds edits not committed: a line count that does not
    // match, or a line that differs from its entry's unedited text (whatever
    // its status).
    bool HasUnappliedEdits() const;
    bool RepaintPending() const { return m_repaintPending; }
    void SetRepaintPending() { m_repaintPending = true; }

    // Whether a line may hold the path separator (the UseEn setting).
    bool UseEn() const { return m_useEn; }
    void SetUseEn(bool on);

    const TKvlHashedStringList& NewPaths() const { return m_newPaths; }
    const TKvlHashedStringList& CurrentPaths() const { return m_currentPaths; }
    // Replaces line i of CurrentPaths (an entry's rebinding after a rename).
    void PutCurrentPath(int i, const QString& path) { m_currentPaths.Put(i, path); }
    // Rebinds the entries of the given lines, after their renames, to their
    // new full paths (targets, in the same order) as TKvlFile::SetFullPath
    // does, with the levels their lines show, and makes them None; they are
    // checked when the change ends. What touches only each entry is done in
    // parallel when there are many.
    void RebindRenamed(const QList<int>& lines, const QStringList& targets);
    // Rebinds the entries whose items were moved elsewhere (a rollback, from
    // path to path) to where they are now, each showing as many folder levels
    // as before (the full path when it did); their lines show the new names,
    // unedited. Paths the list does not hold are passed over.
    void RebindMoved(const QList<std::pair<QString, QString>>& moves);

    // Marks an entry not valid; outside an update it is checked at once.
    void Invalidate(TKvlFile* entry);

signals:
    void OnChange();
    void OnRepaintRequest(kvl::TKvlFileList* sender, int index);

protected:
    // Runs when a change completes: deferred checks, then the notification.
    void Changed();

private:
    // Readings of new paths made ahead of a check: line i's path is
    // Paths[Slot[i]] when Slot[i] >= 0.
    struct TPreRead {
        std::vector<int> Slot;
        QStringList Paths;
        std::vector<TItemKind> Kinds;
    };
    // RefreshAll and RefreshBeforeMoves (keepListed).
    void Refresh(const std::vector<const TSearchRec*>& known, bool keepListed);
    // Checks the entries that wait; a reading of preRead is used for a line
    // whose check asks about exactly the path it was made for.
    void CheckPending(const TPreRead* preRead = nullptr);
    // Stores the lines that differ (trailing blanks dropped) from line first on.
    void ApplyLines(int first, const QList<QStringView>& lines);
    // After TakeReading of every entry inside an update: drops the icons
    // left (iconsLeft[i] for line i) and has every entry checked at the end
    // of the update.
    void InvalidateTaken(const std::vector<char>& iconsLeft);

    PathStyle m_style;
    QStringList m_lines;
    std::vector<std::unique_ptr<TKvlFile>> m_entries;
    TKvlHashedStringList m_newPaths;
    TKvlHashedStringList m_currentPaths;
    // The last text applied whole and the change count it left; the count goes
    // up with every change of a line.
    QString m_lastText;
    quint64 m_stamp = 0;
    quint64 m_lastTextStamp = ~quint64(0);
    // Entries marked not valid inside an update, checked when it ends.
    std::vector<TKvlFile*> m_pending;
    int m_updateCount = 0;
    bool m_showExt = false;
    bool m_lineCountMismatch = false;
    bool m_repaintPending = false;
    bool m_useEn = true;

    friend class TKvlFile;
};

// Begin/end of an update for the lifetime of a scope.
class TUpdateScope {
public:
    explicit TUpdateScope(TKvlFileList& list) : m_list(list) { m_list.BeginUpdate(); }
    ~TUpdateScope() { m_list.EndUpdate(); }
    TUpdateScope(const TUpdateScope&) = delete;
    TUpdateScope& operator=(const TUpdateScope&) = delete;

private:
    TKvlFileList& m_list;
};

} // namespace kvl
