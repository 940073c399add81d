// The file list's case rule per folder and the settling of chains: what a
// line's status owes to the other lines beyond a plain duplicate.
#include "core/model/file_list.h"

namespace kvl {

void TKvlFileList::SetResolveChains(bool on) {
    if (on == m_resolveChains)
        return;
    // Every Invalidate below only queues its entry while this scope is open. The checks run when
    // it closes, after the flag and all entries are marked, so no entry is checked against
    // neighbours still waiting for theirs.
    TUpdateScope update(*this);
    m_resolveChains = on;
    for (const auto& e : m_entries)
        Invalidate(e.get());
}

void TKvlFileList::SetNormalizedDuplicates(bool on) {
    if (on == NormalizedDuplicates())
        return;
    TUpdateScope update(*this);
    m_folderCases.SetNormalisesAll(on);
    // The setting changes no line, so m_stamp stays put. Without this reset BeginCaseRound would
    // return early and keep folded tables whose keys were made under the former rule.
    m_caseStamp = ~quint64(0);
    for (const auto& e : m_entries)
        Invalidate(e.get());
}

// Drops the folder answers and folded tables on the first question after the lines changed. The
// tables are rebuilt only when a lookup needs them, in EnsureFoldedTables.
void TKvlFileList::BeginCaseRound() const {
    if (m_caseStamp == m_stamp)
        return;
    m_folderCases.Clear();
    m_foldedBuilt = false;
    m_foldedNew.clear();
    m_foldedCurrent.clear();
    m_caseStamp = m_stamp;
}

bool TKvlFileList::FoldsNames(const QString& path, const TKvlFile* near) const {
    const qsizetype slash = path.lastIndexOf(u'/');
    if (slash < 0)
        return false;
    // "/dir/a" splits into "/dir" and "a". For "/a" the slash is at 0 and left(0) would give an
    // empty folder, hence the explicit root.
    return FoldsNamesIn(slash == 0 ? QStringView(u"/") : QStringView(path).left(slash),
                        QStringView(path).sliced(slash + 1), near);
}

bool TKvlFileList::FoldsNamesIn(QStringView folder, QStringView name, const TKvlFile* near) const {
    if (m_style != NativeStyle())
        return false;
    BeginCaseRound();
    const bool beyondAscii = !IsAsciiName(name);
    // Normalisation leaves ASCII names as they are, so the setting settles the answer only for
    // names beyond ASCII; the others still depend on the folder.
    if (beyondAscii && m_folderCases.NormalisesAll())
        return true;
    const QStringView known = near && near->Exists && near->Path == folder
                                  ? QStringView(near->SearchRec.Name)
                                  : QStringView();
    return m_folderCases.Of(folder, known, beyondAscii).Folds();
}

void TKvlFileList::EnsureFoldedTables() const {
    if (m_foldedBuilt)
        return;
    m_foldedBuilt = true;
    for (int i = 0; i < Count(); ++i) {
        const QString next = m_folderCases.FoldedKey(NewPathOf(i));
        // A path equal to its own key stays out of the table, so FoldedLine has to consult the
        // exact table as well. Going through the lines upwards keeps each list ascending, which
        // its backward scan relies on.
        if (!next.isEmpty() && !GetEntry(i)->IsNewFullPathFor(m_lines[i], next))
            m_foldedNew[next].append(i);
        const TKvlFile* e = GetEntry(i);
        const QString current = m_folderCases.FoldedKeyIn(e->Path, e->SearchRec.Name);
        if (!current.isEmpty() && !IsCurrentPath(i, current))
            m_foldedCurrent[current].append(i);
    }
}

template <class TIndex>
int TKvlFileList::FoldedLine(const QHash<QString, QList<int>>& table, const TIndex& exact,
                             int except, int alsoExcept, const QString& path,
                             bool exactKnown) const {
    if (m_style != NativeStyle())
        return -1;
    BeginCaseRound();
    const QString key = m_folderCases.FoldedKey(path);
    if (key.isEmpty())
        return -1;
    EnsureFoldedTables();
    int line = -1;
    const auto it = table.constFind(key);
    if (it != table.cend()) {
        for (qsizetype k = it->size() - 1; k >= 0; --k) {
            if (it->at(k) != except && it->at(k) != alsoExcept) {
                line = it->at(k);
                break;
            }
        }
    }
    // The lines whose path is its own key: known already when the key is
    // the path itself.
    if (exactKnown && key == path)
        return line;
    // Counts on IndexOf and FindNext giving the highest line first. With line at 5 and exact hits
    // 8 and 3, 8 is returned; if 8 is excluded, 3 ends the loop and 5 stands.
    for (int i = exact.IndexOf(key); i > line; i = exact.FindNext()) {
        if (i != except && i != alsoExcept)
            return i;
    }
    return line;
}

int TKvlFileList::FoldedDuplicate(int except, const QString& path, int alsoExcept,
                                  const TKvlFile* near) const {
    // The tables are made on the first lookup, and only then.
    return FoldsNames(path, near) ? FoldedLine(m_foldedNew, m_newPaths, except, alsoExcept, path)
                                  : -1;
}

int TKvlFileList::FoldedDuplicateBeyondExact(int except, const QString& path) const {
    return FoldsNames(path) ? FoldedLine(m_foldedNew, m_newPaths, except, -1, path, true) : -1;
}

int TKvlFileList::FoldedHolder(int except, const QString& path) const {
    return FoldsNames(path) ? FoldedLine(m_foldedCurrent, m_currentPaths, except, -1, path) : -1;
}

int TKvlFileList::HolderLine(int except, const QString& path) const {
    const int exact = m_currentPaths.IndexOf(path);
    if (exact >= 0 && exact != except)
        return exact;
    return FoldedHolder(except, path);
}

// The reverse step of HolderLine: it looks up line i's current path among the new paths. Line i
// itself is passed over, since a line that keeps its name asks for its own path.
int TKvlFileList::PredecessorLine(int i) const {
    const QString current = FullPathOf(i);
    int p = m_newPaths.IndexOf(current);
    while (p >= 0 && p == i)
        p = m_newPaths.FindNext();
    return p >= 0 ? p : FoldedDuplicate(i, current, -1, GetEntry(i));
}

void TKvlFileList::NoteChecked(TKvlFile* entry) {
    if (m_keepStatusChanges)
        m_statusChanges.push_back(entry);
    if (!m_resolveChains)
        return;
    m_chainDirty.push_back(entry);
    // While this flag is false, SettleChains drops the noted entries without walking anything.
    if (entry->ChainBase != 0)
        m_chainsSeen = true;
}

namespace {

// Whether an entry links a chain: its target is held and, were it free, the
// entry would be Changing.
bool IsLink(const TKvlFile* e) {
    return e->ChainBase == stChanging && e->Status != stRenamed;
}

} // namespace

template <class TState> bool TKvlFileList::ResolveChain(int i, TState& state) {
    std::vector<int> walked;
    bool changing = false;
    for (int j = i;;) {
        const char s = state[j];
        if (s == 1 || s == 2) {
            changing = s == 1;
            break;
        }
        if (s == 3) {
            // Back at a held entry of this walk: a cycle, every member of
            // which waits for the next one only.
            changing = true;
            break;
        }
        const TKvlFile* e = GetEntry(j);
        if (!IsLink(e)) {
            // The end of the chain gives its path up only if it is Changing itself with a target
            // nobody holds.
            changing = e->ChainBase == 0 && e->Status == stChanging;
            state[j] = changing ? 1 : 2;
            break;
        }
        state[j] = 3;
        walked.push_back(j);
        const int holder = HolderLine(j, NewPathOf(j));
        // No other line holds the target, so no move in the list can free it: changing stays false
        // and the walked entries become Exists.
        if (holder < 0)
            break;
        j = holder;
    }
    for (int k : walked) {
        // Replaces every 3 this walk set, so a 3 met during a walk always belongs to that same
        // walk.
        state[k] = changing ? 1 : 2;
        GetEntry(k)->Status = changing ? stChanging : stExists;
        if (m_keepStatusChanges)
            m_statusChanges.push_back(GetEntry(k));
    }
    return changing;
}

void TKvlFileList::SettleAllChains() {
    const int n = Count();
    std::vector<char> state(size_t(n), 0);
    bool seen = false;
    for (int i = 0; i < n; ++i) {
        const TKvlFile* e = GetEntry(i);
        if (e->ChainBase == 0 || e->Status == stRenamed)
            continue;
        seen = true;
        // A state other than 0 means an earlier walk already passed through this line, so each
        // link is walked once.
        if (IsLink(e) && state[size_t(i)] == 0)
            ResolveChain(i, state);
    }
    m_chainsSeen = seen;
}

void TKvlFileList::SettleFrom(TKvlFile* entry, QHash<int, char>& state) {
    const int d = entry->GetIndex();
    if (d < 0)
        return;
    bool changing = ResolveChain(d, state);
    // The entries waiting for this one, back along the chain, as long as
    // their status changes.
    for (int j = d;;) {
        // Coming back to d means a closed cycle, whose members ResolveChain has already settled.
        const int p = PredecessorLine(j);
        if (p < 0 || p == d)
            break;
        TKvlFile* e = GetEntry(p);
        if (!IsLink(e))
            break;
        const quint8 status = changing ? stChanging : stExists;
        state[p] = changing ? 1 : 2;
        // Lines further back took their status from this one, so an unchanged status ends the
        // spread.
        if (e->Status == status)
            break;
        e->Status = status;
        if (m_keepStatusChanges)
            m_statusChanges.push_back(e);
        j = p;
    }
}

void TKvlFileList::SetKeepStatusChanges(bool on) {
    m_keepStatusChanges = on;
    m_statusChanges.clear();
}

std::vector<TKvlFile*> TKvlFileList::TakeStatusChanges() {
    std::vector<TKvlFile*> changes;
    changes.swap(m_statusChanges);
    return changes;
}

void TKvlFileList::SettleChains() {
    if (m_chainDirty.empty())
        return;
    std::vector<TKvlFile*> dirty;
    // Emptied before the tests below, so entries noted while there is nothing to settle do not
    // pile up.
    dirty.swap(m_chainDirty);
    if (!m_resolveChains || !m_chainsSeen)
        return;
    // With 80 lines, more than 10 noted entries lead to one pass over all; below 8 lines a single
    // one does.
    if (dirty.size() > size_t(Count()) / 8) {
        SettleAllChains();
        return;
    }
    QHash<int, char> state;
    for (TKvlFile* e : dirty)
        SettleFrom(e, state);
}

QString TKvlFileList::TemporaryPathOf(const TKvlFile* entry) const {
    return m_temporary.value(entry);
}

void TKvlFileList::SetTemporaryPath(const TKvlFile* entry, const QString& path) {
    // Storing no empty paths keeps HasTemporaryPaths true only while some entry has a temporary
    // name.
    if (path.isEmpty())
        m_temporary.remove(entry);
    else
        m_temporary.insert(entry, path);
}

} // namespace kvl
