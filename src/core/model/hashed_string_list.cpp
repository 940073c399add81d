/*
 * Finds the lines of a list by their path while storing only hashes and line numbers.
 * TKvlHashedStringList keeps one hash per line in m_hashes, and TKvlStringHash, an open-addressing
 * table, maps each key to the lines that have it. Equal hashes are settled by asking the owner for
 * its paths, so the owner's lines and the table have to change in step. Small changes are made in
 * the table at once, reorderings are gathered in m_renumber, and other changes mark the table
 * invalid until the next lookup rebuilds it from the hashes.
 */
#include "core/model/hashed_string_list.h"

#include "core/platform/parallel.h"

#include <QHashFunctions>
#include <algorithm>
#include <bit>
#include <numeric>

namespace kvl {

quint32 TKvlStringHash::HashOf(const QString& key) {
    // The fixed seed makes hashes computed apart, such as those handed to InsertHashes,
    // comparable. The upper half is folded in, as only 32 bits are kept.
    const size_t h = qHash(key, 0);
    return quint32(h ^ (h >> 32));
}

void TKvlStringHash::Clear() {
    m_slots.clear();
    m_lower.clear();
    m_keys = 0;
    m_filled = 0;
    m_cursorKey.clear();
    m_cursorValue = -1;
    m_cursorSlot = -1;
}

void TKvlStringHash::Reserve(qsizetype keys) {
    // Removed slots count as filled, since probing has to pass them. With 16 slots, 5 keys and 3
    // removed ones, a sixth key gives 2 * 9 > 16: the table is rebuilt at 16 slots again, without
    // the removed ones.
    if (2 * std::max(keys, m_filled + 1) <= qsizetype(m_slots.size()))
        return;
    // At most half the slots are filled, so that probing stays short; the
    // removed keys go.
    const qsizetype size = qsizetype(std::bit_ceil(quint64(std::max<qsizetype>(16, 2 * keys))));
    std::vector<TSlot> old(static_cast<size_t>(size));
    old.swap(m_slots);
    m_filled = 0;
    for (const TSlot& slot : old) {
        if (slot.Top < 0)
            continue;
        // The size is a power of two, so the mask wraps the probe: in 16 slots hash 31 starts at
        // slot 15 and goes on at 0.
        for (qsizetype s = qsizetype(slot.Hash) & Mask();; s = (s + 1) & Mask()) {
            if (m_slots[size_t(s)].Top == kEmpty) {
                m_slots[size_t(s)] = slot;
                ++m_filled;
                break;
            }
        }
    }
    // The slots have moved; FindNext looks the cursor's key up again.
    m_cursorSlot = -1;
}

qsizetype TKvlStringHash::Find(const QString& key, quint32 hash) const {
    if (m_slots.empty())
        return -1;
    // Ends because Reserve leaves at least half of the slots empty. A removed slot must not end
    // it, as the key may lie beyond.
    for (qsizetype s = qsizetype(hash) & Mask();; s = (s + 1) & Mask()) {
        const TSlot& slot = m_slots[size_t(s)];
        if (slot.Top == kEmpty)
            return -1;
        if (slot.Top >= 0 && slot.Hash == hash && m_isKey(slot.Top, key))
            return s;
    }
}

void TKvlStringHash::Insert(quint32 hash, int value, qsizetype at) {
    m_cursorSlot = -1;
    if (at >= 0) {
        TSlot& slot = m_slots[size_t(at)];
        if (slot.Lower < 0) {
            slot.Lower = int(m_lower.size());
            m_lower.emplace_back();
        }
        QList<int>& lower = m_lower[size_t(slot.Lower)];
        // Top stays the highest value and the list below it ascending; ValueOf, FindNext and the
        // binary searches rely on both.
        if (slot.Top < value) {
            lower.append(slot.Top);
            slot.Top = value;
        } else {
            lower.insert(std::lower_bound(lower.begin(), lower.end(), value) - lower.begin(),
                         value);
        }
        return;
    }
    Reserve(m_keys + 1);
    for (qsizetype s = qsizetype(hash) & Mask();; s = (s + 1) & Mask()) {
        TSlot& slot = m_slots[size_t(s)];
        // The first free or removed slot will do, since the caller has already found that the key
        // is not stored. A removed slot is in m_filled already.
        if (slot.Top >= 0)
            continue;
        if (slot.Top == kEmpty)
            ++m_filled;
        slot = TSlot{hash, value, -1};
        ++m_keys;
        return;
    }
}

void TKvlStringHash::Build(const std::vector<quint32>& hashes) {
    Clear();
    const int n = int(hashes.size());
    Reserve(n);
    for (int v = 0; v < n; ++v) {
        const quint32 hash = hashes[size_t(v)];
        // Equal hashes are rare: the key is only made for them.
        qsizetype found = -1;
        for (qsizetype s = qsizetype(hash) & Mask();; s = (s + 1) & Mask()) {
            const TSlot& slot = m_slots[size_t(s)];
            if (slot.Top == kEmpty)
                break;
            // A freshly cleared table has no removed slots, so Top is a real value here.
            if (slot.Hash == hash && m_isKey(slot.Top, m_keyOf(v))) {
                found = s;
                break;
            }
        }
        // Values come in ascending order, so a repeated key's new value becomes Top and the old
        // one is appended below it.
        Insert(hash, v, found);
    }
}

void TKvlStringHash::Add(const QString& key, int value) {
    Add(key, HashOf(key), value);
}

void TKvlStringHash::Add(const QString& key, quint32 hash, int value) {
    Insert(hash, value, Find(key, hash));
}

void TKvlStringHash::Remove(const QString& key, int value) {
    const qsizetype at = Find(key, HashOf(key));
    if (at < 0)
        return;
    RemoveAt(at, value);
}

// Asks the owner for no key, so it works even when the owner no longer gives the old path of the
// value.
void TKvlStringHash::Remove(quint32 hash, int value) {
    if (m_slots.empty())
        return;
    for (qsizetype s = qsizetype(hash) & Mask();; s = (s + 1) & Mask()) {
        const TSlot& slot = m_slots[size_t(s)];
        if (slot.Top == kEmpty)
            return;
        if (slot.Top < 0 || slot.Hash != hash)
            continue;
        // Different keys can share a hash, so the slot is recognised by holding the value.
        if (slot.Top == value || (slot.Lower >= 0 && m_lower[size_t(slot.Lower)].contains(value))) {
            RemoveAt(s, value);
            return;
        }
    }
}

void TKvlStringHash::RemoveAt(qsizetype at, int value) {
    m_cursorSlot = -1;
    TSlot& slot = m_slots[size_t(at)];
    QList<int>* lower = slot.Lower >= 0 ? &m_lower[size_t(slot.Lower)] : nullptr;
    if (slot.Top != value) {
        if (lower)
            lower->removeOne(value);
    } else if (!lower || lower->isEmpty()) {
        // Marked as removed rather than empty, or searches would stop here and miss keys that were
        // placed further on.
        slot.Top = kRemoved;
        slot.Lower = -1;
        --m_keys;
    } else {
        // The highest of the lower values moves up, which keeps Top the maximum.
        slot.Top = lower->takeLast();
    }
}

int TKvlStringHash::ValueOf(const QString& key) {
    m_cursorKey = key;
    m_cursorSlot = Find(key, HashOf(key));
    m_cursorValue = m_cursorSlot < 0 ? -1 : m_slots[size_t(m_cursorSlot)].Top;
    return m_cursorValue;
}

// Steps down from the last value returned. With 2, 5 and 9 under the key, ValueOf gives 9, then
// this gives 5, 2 and -1, and stays at -1 until the next ValueOf.
int TKvlStringHash::FindNext() {
    if (m_cursorValue < 0)
        return -1;
    // The table changed since the last step. The cursor's value still tells where to go on, only
    // the slot has to be found again.
    if (m_cursorSlot < 0) {
        m_cursorSlot = Find(m_cursorKey, HashOf(m_cursorKey));
        if (m_cursorSlot < 0) {
            m_cursorValue = -1;
            return -1;
        }
    }
    const TSlot& slot = m_slots[size_t(m_cursorSlot)];
    // Happens when the value last returned was removed and a lower one took its place as Top.
    if (slot.Top < m_cursorValue) {
        m_cursorValue = slot.Top;
        return m_cursorValue;
    }
    if (slot.Lower < 0) {
        m_cursorValue = -1;
        return -1;
    }
    const QList<int>& lower = m_lower[size_t(slot.Lower)];
    // Looks for the first value not below the cursor; the one before it is the next lower, whether
    // or not the cursor's own value is still stored.
    auto pos = std::lower_bound(lower.cbegin(), lower.cend(), m_cursorValue);
    m_cursorValue = pos == lower.cbegin() ? -1 : *(pos - 1);
    return m_cursorValue;
}

int TKvlStringHash::ValueOfOther(const QString& key, int except) const {
    const qsizetype at = Find(key, HashOf(key));
    if (at < 0)
        return -1;
    const TSlot& slot = m_slots[size_t(at)];
    if (slot.Top != except)
        return slot.Top;
    if (slot.Lower < 0 || m_lower[size_t(slot.Lower)].isEmpty())
        return -1;
    return m_lower[size_t(slot.Lower)].last();
}

int TKvlStringHash::OtherValueBeside(quint32 hash, int value) const {
    if (m_slots.empty())
        return -1;
    for (qsizetype s = qsizetype(hash) & Mask();; s = (s + 1) & Mask()) {
        const TSlot& slot = m_slots[size_t(s)];
        if (slot.Top == kEmpty)
            return -1;
        if (slot.Top < 0 || slot.Hash != hash)
            continue;
        const QList<int>* lower = slot.Lower >= 0 ? &m_lower[size_t(slot.Lower)] : nullptr;
        if (slot.Top == value)
            return lower && !lower->isEmpty() ? lower->last() : -1;
        // Only the slot that holds the value belongs to its key; another slot of the same hash is
        // passed over. As the value is not Top here, Top is the highest other one.
        if (lower && std::binary_search(lower->cbegin(), lower->cend(), value))
            return slot.Top;
    }
}

void TKvlStringHash::Renumber(const QList<int>& map) {
    m_cursorSlot = -1;
    m_cursorValue = -1;
    for (TSlot& slot : m_slots) {
        if (slot.Top < 0)
            continue;
        slot.Top = map[slot.Top];
        if (slot.Lower < 0 || m_lower[size_t(slot.Lower)].isEmpty())
            continue;
        QList<int>& lower = m_lower[size_t(slot.Lower)];
        for (int& v : lower)
            v = map[v];
        // Renumbering can change which value is highest, so all are sorted together. Top 5 over 1
        // and 3, with 1 -> 4, 3 -> 0 and 5 -> 2, becomes Top 4 over 0 and 2.
        lower.append(slot.Top);
        std::sort(lower.begin(), lower.end());
        slot.Top = lower.takeLast();
    }
}

TKvlHashedStringList::TKvlHashedStringList(bool caseSensitive, TPathOf pathOf, TIsPath isPath)
    : m_caseSensitive(caseSensitive), m_pathOf(std::move(pathOf)), m_isPath(std::move(isPath)),
      m_values([this](int v) { return Key(m_pathOf(v)); },
               [this](int v, const QString& key) { return IsKey(v, key); }) {}

bool TKvlHashedStringList::IsKey(int line, const QString& key) const {
    // In a list that ignores case the key is already in upper case, so only the line's path is
    // converted.
    return m_caseSensitive ? m_isPath(line, key) : m_pathOf(line).toUpper() == key;
}

void TKvlHashedStringList::Changed() {
    m_valuesValid = false;
    // A rebuild takes the lines in their current order, so a pending renumbering would be wrong
    // for it.
    m_renumber.clear();
}

// Has to run before the table is searched or changed: until then it holds old line numbers, and
// the owner would be asked about the wrong lines.
void TKvlHashedStringList::SettleValues() const {
    if (m_renumber.isEmpty())
        return;
    m_values.Renumber(m_renumber);
    m_renumber.clear();
}

void TKvlHashedStringList::Insert(qsizetype i, const QString& path) {
    const quint32 hash = HashOfPath(path);
    m_hashes.insert(m_hashes.begin() + i, hash);
    // Appending keeps the value table valid: the new line has the highest index.
    if (m_valuesValid && i == Count() - 1) {
        SettleValues();
        m_values.Add(Key(path), hash, int(i));
    } else {
        // A line put in before others shifts their numbers, which the table holds as values.
        Changed();
    }
}

void TKvlHashedStringList::InsertMany(qsizetype i, const QStringList& paths) {
    if (paths.isEmpty())
        return;
    const int n = int(paths.size());
    std::vector<quint32> hashes(static_cast<size_t>(n));
    RunInStretches(n, kParallelWorkFrom, 8, [&](int begin, int end, int) {
        for (int k = begin; k < end; ++k)
            hashes[size_t(k)] = HashOfPath(paths[k]);
    });
    InsertHashes(i, std::move(hashes));
}

// The owner must already hold the new lines, as an append to a valid table asks for their paths.
void TKvlHashedStringList::InsertHashes(qsizetype i, std::vector<quint32> hashes) {
    const int n = int(hashes.size());
    if (n == 0)
        return;
    const bool append = i == Count();
    if (m_hashes.empty())
        m_hashes = std::move(hashes);
    else
        m_hashes.insert(m_hashes.begin() + i, hashes.begin(), hashes.end());
    // Count already includes the new lines. Adding 40 to 100 gives a limit of 140 / 4 + 16 = 51
    // and updates the table; adding 60 gives 56 and leaves it to a rebuild.
    if (append && m_valuesValid && n <= Count() / 4 + 16) {
        SettleValues();
        for (int k = 0; k < n; ++k)
            m_values.Add(Key(m_pathOf(int(i + k))), m_hashes[size_t(i + k)], int(i + k));
        return;
    }
    Changed();
}

void TKvlHashedStringList::Put(qsizetype i, const QString& path) {
    const quint32 hash = HashOfPath(path);
    // Many replacements in a row cost less as one rebuild at the next lookup
    // than as updates of the table.
    if (m_valuesValid && ++m_putsSinceBuild > Count() / 4 + 16)
        Changed();
    if (m_valuesValid) {
        SettleValues();
        m_values.Remove(m_hashes[size_t(i)], int(i));
        m_values.Add(Key(path), hash, int(i));
    }
    // Comes last, because the removal above finds the old value by the old hash.
    m_hashes[size_t(i)] = hash;
}

void TKvlHashedStringList::PutMany(const QList<int>& at, const QStringList& paths) {
    const int n = int(at.size());
    std::vector<quint32> hashes(static_cast<size_t>(n));
    RunInStretches(n, kParallelWorkFrom, 8, [&](int begin, int end, int) {
        for (int k = begin; k < end; ++k)
            hashes[size_t(k)] = HashOfPath(paths[k]);
    });
    // Counts the whole batch together with earlier single replacements against the limit used by
    // Put.
    if (m_valuesValid && m_putsSinceBuild + n > Count() / 4 + 16)
        Changed();
    if (m_valuesValid) {
        // Few change: the table is updated in place, every old value taken
        // out before a new one goes in, so that the keys met on the way are
        // those of lines not replaced.
        SettleValues();
        m_putsSinceBuild += n;
        for (int k = 0; k < n; ++k)
            m_values.Remove(m_hashes[size_t(at[k])], at[k]);
        for (int k = 0; k < n; ++k)
            m_values.Add(Key(paths[k]), hashes[size_t(k)], at[k]);
    }
    // The old hashes were needed for the removals, so they are only replaced now. An invalid table
    // needs nothing but this.
    for (int k = 0; k < n; ++k)
        m_hashes[size_t(at[k])] = hashes[size_t(k)];
}

void TKvlHashedStringList::Delete(qsizetype i) {
    m_hashes.erase(m_hashes.begin() + i);
    Changed();
}

void TKvlHashedStringList::Exchange(qsizetype i, qsizetype j) {
    if (i == j)
        return;
    if (m_valuesValid) {
        SettleValues();
        // The owner has exchanged the lines already, so the old values are found by their old
        // hashes, before the swap. Both go out before one goes in, or a search could meet a line
        // whose path no longer fits its slot.
        m_values.Remove(m_hashes[size_t(i)], int(i));
        m_values.Remove(m_hashes[size_t(j)], int(j));
        std::swap(m_hashes[size_t(i)], m_hashes[size_t(j)]);
        m_values.Add(Key(m_pathOf(int(i))), m_hashes[size_t(i)], int(i));
        m_values.Add(Key(m_pathOf(int(j))), m_hashes[size_t(j)], int(j));
    } else {
        std::swap(m_hashes[size_t(i)], m_hashes[size_t(j)]);
    }
}

void TKvlHashedStringList::Clear() {
    m_hashes.clear();
    m_hashes.shrink_to_fit();
    m_values.Clear();
    Changed();
}

// The order must name each old line exactly once, or the inverse map below would have gaps.
void TKvlHashedStringList::Permute(const QList<int>& order) {
    Q_ASSERT(order.size() == Count());
    std::vector<quint32> next(m_hashes.size());
    for (qsizetype k = 0; k < order.size(); ++k)
        next[size_t(k)] = m_hashes[size_t(order[k])];
    m_hashes = std::move(next);
    if (!m_valuesValid)
        return;
    // The table needs the way from old to new line, the inverse of order: {2, 0, 1} gives the map
    // {1, 2, 0}.
    QList<int> map(order.size());
    for (qsizetype k = 0; k < order.size(); ++k)
        map[order[k]] = int(k);
    if (m_renumber.isEmpty()) {
        m_renumber = std::move(map);
    } else {
        // Chains the new map onto the pending one, so that several reorderings cost one pass over
        // the table. The same order applied twice turns {1, 2, 0} into {2, 0, 1}.
        for (int& v : m_renumber)
            v = map[v];
    }
}

// Changes the mutable members although it is const, so it has to be done before several threads
// start to ask.
void TKvlHashedStringList::EnsureValues() const {
    if (m_valuesValid) {
        SettleValues();
        return;
    }
    m_values.Build(m_hashes);
    m_putsSinceBuild = 0;
    m_valuesValid = true;
}

int TKvlHashedStringList::IndexOf(const QString& s) const {
    EnsureValues();
    return m_values.ValueOf(Key(s));
}

int TKvlHashedStringList::IndexOfOther(const QString& s, int except) const {
    // Does not prepare the table itself, so that threads can share it; PrepareLookups must have
    // run since the last change.
    Q_ASSERT(m_valuesValid && m_renumber.isEmpty());
    return m_caseSensitive ? m_values.ValueOfOther(s, except)
                           : m_values.ValueOfOther(s.toUpper(), except);
}

int TKvlHashedStringList::IndexOfOtherLine(int line) const {
    Q_ASSERT(m_valuesValid && m_renumber.isEmpty());
    return m_values.OtherValueBeside(m_hashes[size_t(line)], line);
}

int TKvlHashedStringList::FindNext() const {
    // A search under way ends with -1 once the table is invalid or a reordering is pending, as the
    // cursor's line number means nothing then.
    return m_valuesValid && m_renumber.isEmpty() ? m_values.FindNext() : -1;
}

} // namespace kvl
