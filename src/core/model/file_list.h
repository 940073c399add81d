#pragma once

#include "core/model/file_entry.h"
#include "core/model/hashed_string_list.h"
#include "core/platform/folder_case.h"

#include <QObject>
#include <QStringList>
#include <memory>
#include <optional>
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
class TFolderListings;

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
    // Line i's entry's full path.
    QString FullPathOf(int i) const;
    // Whether path is line i's entry's full path (compared without making it).
    bool IsCurrentPath(int i, const QString& path) const;
    // The new full path line i asks for.
    QString NewPathOf(int i) const;
    // The new full paths the texts of the given lines ask for (built in
    // parallel when there are many, shared with the list's table when it
    // holds them).
    QStringList NewFullPathsOf(const QList<int>& lines) const;

    // Adds an entry per new path of the text (one path per line); returns the
    // index of the first added line, or -1 when nothing was added.
    int Add(const QString& text);
    void Insert(int index, const QString& text);
    // Insert of items read a moment ago: each entry takes its item's reading
    // as its refresh, so that nothing is read again. With check off the new
    // entries are left unchecked (None) for a refresh before the moves
    // (SetTextStrBeforeMoves) that checks every entry.
    void InsertRead(int index, const std::vector<TPathReading>& items, bool check = true);
    // Inserts a line with its entry (the list takes ownership).
    void InsertItem(int index, const QString& text, TKvlFile* entry);
    // Replaces the text of line i as an edit (re-checks, duplicate partners).
    void Put(int i, const QString& text);
    // Replaces the text of line i with no effect but the change notification.
    void PutRaw(int i, const QString& text);
    // Applies a whole edited text; a wrong line count sets LineCountMismatch.
    void SetTextStr(const QString& text);
    // Applies an edit of the text that left every line as the list holds it
    // but lines first.. : text holds those lines, each ended by a line break,
    // and lineCount is the number of lines of the whole text. Statuses and
    // LineCountMismatch end as SetTextStr of the whole text leaves them.
    void SetTextLines(int first, QStringView text, int lineCount);
    // Goes up with every change of the lines.
    quint64 ChangeStamp() const { return m_stamp; }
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
    // SetTextStr and RefreshBeforeMoves as one change: the lines are checked
    // once, on the readings made for the moves, instead of once as they are
    // applied and again at the refresh. The refresh takes the listings of
    // folders from ahead where it would list them.
    void SetTextStrBeforeMoves(const QString& text, const TFolderListings* ahead = nullptr);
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

    // Whether a target that is the current path of another entry counts as
    // free while that entry is itself Changing (the ResolveChains setting):
    // a swap or a shift along a series is then Changing, not Exists.
    bool ResolveChains() const { return m_resolveChains; }
    void SetResolveChains(bool on);

    // Whether names beyond ASCII that are equal after NFC count as one name
    // in every folder (the NormalizedDuplicates setting): a line asking for
    // a look-alike of another line's new name is Double, of an item's name
    // Exists. A change of the normalisation alone stays a rename.
    bool NormalizedDuplicates() const { return m_folderCases.NormalisesAll(); }
    void SetNormalizedDuplicates(bool on);

    // The case rule: names in a folder that ignores letter case (or
    // Unicode normalisation) are compared as that folder compares them.
    // Each folder is asked once while the lines stand unchanged.
    //
    // Whether the folder of path compares names other than exactly. near,
    // an entry that may stand in that folder, lends its name to the question
    // (which then mostly needs no reading of the folder).
    bool FoldsNames(const QString& path, const TKvlFile* near = nullptr) const;
    // FoldsNames of the path of name in folder, asked without making it.
    bool FoldsNamesIn(QStringView folder, QStringView name, const TKvlFile* near) const;
    // The last line other than except (and alsoExcept) whose new path is
    // path as its folder compares names, found only where the folder folds
    // names; -1 when none.
    int FoldedDuplicate(int except, const QString& path, int alsoExcept = -1,
                        const TKvlFile* near = nullptr) const;
    // FoldedDuplicate(except, path) where no line but except asks for path
    // exactly, which is then not looked up again.
    int FoldedDuplicateBeyondExact(int except, const QString& path) const;
    // The same among the current paths.
    int FoldedHolder(int except, const QString& path) const;
    // The line of an entry other than line except whose current full path
    // is path (exactly, or as its folder compares names); -1 when none.
    int HolderLine(int except, const QString& path) const;

    // Called by Check for every entry it checks: with chains resolved, the
    // entries whose status may follow from it are settled when the check
    // ends.
    void NoteChecked(TKvlFile* entry);
    // Whether the entries whose statuses checks and the settling of chains
    // set are kept for TakeStatusChanges (off: none are kept).
    void SetKeepStatusChanges(bool on);
    // The entries (some more than once) whose statuses checks and settling
    // have set since the last call. Valid while ChangeStamp stays: entries
    // may have gone with a change of the lines.
    std::vector<TKvlFile*> TakeStatusChanges();
    // Settles the statuses that follow from the entries checked since the
    // last settling: an entry whose target another entry holds is Changing
    // when the chain of holders ends at a Changing entry with a free target,
    // or closes on itself (a swap, a rotation); otherwise Exists.
    void SettleChains();

    // The temporary name an entry's item stands at while the cycle it
    // belongs to is broken (empty: none).
    QString TemporaryPathOf(const TKvlFile* entry) const;
    void SetTemporaryPath(const TKvlFile* entry, const QString& path);
    bool HasTemporaryPaths() const { return !m_temporary.isEmpty(); }
    // The next number of the order in which a chained batch makes its moves.
    quint32 NextMoveOrder() { return ++m_moveOrder; }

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
    // RefreshAll and RefreshBeforeMoves (keepListed). checkHere: the check
    // of every entry is made here, with what the refresh reads, rather than
    // left to the end of an update.
    void Refresh(const std::vector<const TSearchRec*>& known, bool keepListed, bool checkHere,
                 const TFolderListings* ahead = nullptr);
    // Checks the entries that wait; a reading of preRead is used for a line
    // whose check asks about exactly the path it was made for.
    void CheckPending(const TPreRead* preRead = nullptr);
    // Stores the lines that differ (trailing blanks dropped) from line first on.
    void ApplyLines(int first, const QList<QStringView>& lines);
    // After TakeReading of every entry inside an update: drops the icons
    // left (iconsLeft[i] for line i) and has every entry checked at the end
    // of the update.
    void InvalidateTaken(const std::vector<char>& iconsLeft);

    // The case rule's answers and folded tables hold while m_stamp stays.
    void BeginCaseRound() const;
    // Learns how the folders of the new paths in facts compare names, many
    // at once (see TFolderCaseCache::Learn), for the check that follows.
    void LearnFolderCases(const std::vector<std::optional<TCheckFacts>>& facts) const;
    void EnsureFoldedTables() const;
    // The last line other than except and alsoExcept whose path (in exact,
    // folded in table) is path as its folder compares names. exactKnown:
    // no line but except has path itself in exact.
    template <class TIndex>
    int FoldedLine(const QHash<QString, QList<int>>& table, const TIndex& exact, int except,
                   int alsoExcept, const QString& path, bool exactKnown = false) const;
    // Chain settling over every line, or from the entries checked.
    void SettleAllChains();
    void SettleFrom(TKvlFile* entry, QHash<int, char>& state);
    // Whether line i's entry is Changing once its chain is followed; sets
    // the statuses of the held entries walked. state: 1 Changing, 2 not,
    // 3 being walked.
    template <class TState> bool ResolveChain(int i, TState& state);
    // The line whose new path is line i's current path (-1: none).
    int PredecessorLine(int i) const;

    PathStyle m_style;
    QStringList m_lines;
    std::vector<std::unique_ptr<TKvlFile>> m_entries;
    // The new full paths, made from the lines and their entries on demand.
    TKvlHashedStringList m_newPaths;
    // The current full paths, made from the entries on demand.
    TKvlHashedStringList m_currentPaths;
    // The last text applied whole and the change count it left; the count goes
    // up with every change of a line.
    QString m_lastText;
    quint64 m_stamp = 0;
    quint64 m_lastTextStamp = ~quint64(0);
    // Entries marked not valid inside an update, checked when it ends.
    std::vector<TKvlFile*> m_pending;
    // The new paths of lines edited together (by line; the others empty),
    // made as they were stored, for their checks when the update ends.
    QStringList m_madeNewPaths;
    int m_updateCount = 0;
    bool m_showExt = false;
    bool m_lineCountMismatch = false;
    bool m_repaintPending = false;
    bool m_useEn = true;
    bool m_resolveChains = false;
    // Some entry has been found holding a target since the last settling of
    // every line found none.
    bool m_chainsSeen = false;
    std::vector<TKvlFile*> m_chainDirty;
    bool m_keepStatusChanges = false;
    std::vector<TKvlFile*> m_statusChanges;
    mutable TFolderCaseCache m_folderCases;
    mutable quint64 m_caseStamp = ~quint64(0);
    mutable bool m_foldedBuilt = false;
    // Folded keys of the new and the current paths in folders that fold
    // names, with their lines in ascending order; a path that is its own key
    // is left to the exact tables.
    mutable QHash<QString, QList<int>> m_foldedNew;
    mutable QHash<QString, QList<int>> m_foldedCurrent;
    QHash<const TKvlFile*, QString> m_temporary;
    quint32 m_moveOrder = 0;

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
