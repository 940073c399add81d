#include "core/model/hashed_string_list.h"

#include "core/platform/parallel.h"

#include <algorithm>
#include <numeric>

namespace kvl {

void TKvlStringHash::Clear() {
    m_table.clear();
    m_cursorKey.clear();
    m_cursorChain = nullptr;
    m_cursorValue = -1;
}

void TKvlStringHash::Add(const QString& key, int value) {
    m_cursorChain = nullptr;
    TChain& chain = m_table[key];
    if (chain.Top < 0) {
        chain.Top = value;
    } else if (chain.Top < value) {
        chain.Lower.append(chain.Top);
        chain.Top = value;
    } else {
        QList<int>& lower = chain.Lower;
        lower.insert(std::lower_bound(lower.begin(), lower.end(), value) - lower.begin(), value);
    }
}

void TKvlStringHash::Remove(const QString& key, int value) {
    auto it = m_table.find(key);
    if (it == m_table.end())
        return;
    m_cursorChain = nullptr;
    TChain& chain = *it;
    if (chain.Top != value) {
        chain.Lower.removeOne(value);
    } else if (chain.Lower.isEmpty()) {
        m_table.erase(it);
    } else {
        chain.Top = chain.Lower.takeLast();
    }
}

int TKvlStringHash::ValueOf(const QString& key) {
    m_cursorKey = key;
    auto it = m_table.constFind(key);
    m_cursorChain = it == m_table.cend() ? nullptr : &*it;
    m_cursorValue = m_cursorChain ? m_cursorChain->Top : -1;
    return m_cursorValue;
}

int TKvlStringHash::FindNext() {
    if (m_cursorValue < 0)
        return -1;
    if (!m_cursorChain) {
        auto it = m_table.constFind(m_cursorKey);
        if (it == m_table.cend()) {
            m_cursorValue = -1;
            return -1;
        }
        m_cursorChain = &*it;
    }
    const TChain& chain = *m_cursorChain;
    if (chain.Top < m_cursorValue) {
        m_cursorValue = chain.Top;
        return m_cursorValue;
    }
    auto pos = std::lower_bound(chain.Lower.cbegin(), chain.Lower.cend(), m_cursorValue);
    m_cursorValue = pos == chain.Lower.cbegin() ? -1 : *(pos - 1);
    return m_cursorValue;
}

int TKvlStringHash::ValueOfOther(const QString& key, int except) const {
    const auto it = m_table.constFind(key);
    if (it == m_table.cend())
        return -1;
    if (it->Top != except)
        return it->Top;
    return it->Lower.isEmpty() ? -1 : it->Lower.last();
}

void TKvlStringHash::Renumber(const QList<int>& map) {
    m_cursorChain = nullptr;
    m_cursorValue = -1;
    for (TChain& chain : m_table) {
        chain.Top = map[chain.Top];
        if (chain.Lower.isEmpty())
            continue;
        for (int& v : chain.Lower)
            v = map[v];
        chain.Lower.append(chain.Top);
        std::sort(chain.Lower.begin(), chain.Lower.end());
        chain.Top = chain.Lower.takeLast();
    }
}

void TKvlHashedStringList::SetCaseSensitive(bool on) {
    if (m_caseSensitive == on)
        return;
    m_caseSensitive = on;
    Changed();
}

QString TKvlHashedStringList::Key(const QString& s) const {
    return m_caseSensitive ? s : s.toUpper();
}

void TKvlHashedStringList::Changed() {
    m_valuesValid = false;
    m_namesValid = false;
    m_renumber.clear();
}

void TKvlHashedStringList::SettleValues() const {
    if (m_renumber.isEmpty())
        return;
    m_values.Renumber(m_renumber);
    m_renumber.clear();
}

void TKvlHashedStringList::Add(const QString& s) {
    m_items.append(s);
    // Appending keeps the value table valid: the new line has the highest index.
    if (m_valuesValid) {
        SettleValues();
        m_values.Add(Key(s), int(m_items.size() - 1));
    }
    m_namesValid = false;
}

void TKvlHashedStringList::Insert(qsizetype i, const QString& s) {
    if (i == m_items.size()) {
        Add(s);
        return;
    }
    m_items.insert(i, s);
    Changed();
}

void TKvlHashedStringList::InsertMany(qsizetype i, const QStringList& items) {
    if (items.isEmpty())
        return;
    if (i == m_items.size()) {
        for (const QString& s : items)
            Add(s);
        return;
    }
    QStringList merged;
    merged.reserve(m_items.size() + items.size());
    merged.append(m_items.mid(0, i));
    merged.append(items);
    merged.append(m_items.mid(i));
    m_items = std::move(merged);
    Changed();
}

void TKvlHashedStringList::ExpectPuts(qsizetype count) {
    if (m_valuesValid && m_putsSinceBuild + count > PutsInPlace()) {
        m_valuesValid = false;
        m_renumber.clear();
    }
}

void TKvlHashedStringList::Put(qsizetype i, const QString& s) {
    if (m_items[i] == s)
        return;
    // Many replacements in a row (a commit rebinding every entry) cost less
    // as one rebuild at the next lookup than as updates of the table.
    if (m_valuesValid && ++m_putsSinceBuild > PutsInPlace()) {
        m_valuesValid = false;
        m_renumber.clear();
    }
    if (m_valuesValid) {
        SettleValues();
        m_values.Remove(Key(m_items[i]), int(i));
        m_values.Add(Key(s), int(i));
    }
    m_items[i] = s;
    m_namesValid = false;
}

void TKvlHashedStringList::PutMany(const QList<int>& at, const QStringList& texts) {
    const int n = int(at.size());
    std::vector<int> changedIn(size_t(StretchCount(n, kParallelWorkFrom, 8)), 0);
    RunInStretches(n, kParallelWorkFrom, 8, [&](int begin, int end, int part) {
        int changed = 0;
        for (int k = begin; k < end; ++k)
            changed += std::as_const(m_items)[at[k]] != texts[k] ? 1 : 0;
        changedIn[size_t(part)] = changed;
    });
    ExpectPuts(std::accumulate(changedIn.begin(), changedIn.end(), 0));
    if (m_valuesValid) {
        // Few change: the value table is updated in place.
        for (int k = 0; k < n; ++k)
            Put(at[k], texts[k]);
        return;
    }
    // The table is rebuilt at its next use; only the texts are stored.
    QString* items = m_items.data();
    RunInStretches(n, kParallelWorkFrom, 8, [&](int begin, int end, int) {
        for (int k = begin; k < end; ++k) {
            if (items[at[k]] != texts[k])
                items[at[k]] = texts[k];
        }
    });
    m_namesValid = false;
}

void TKvlHashedStringList::Delete(qsizetype i) {
    m_items.removeAt(i);
    Changed();
}

void TKvlHashedStringList::Exchange(qsizetype i, qsizetype j) {
    if (i == j)
        return;
    if (m_valuesValid) {
        SettleValues();
        m_values.Remove(Key(m_items[i]), int(i));
        m_values.Remove(Key(m_items[j]), int(j));
        m_values.Add(Key(m_items[i]), int(j));
        m_values.Add(Key(m_items[j]), int(i));
    }
    m_items.swapItemsAt(i, j);
    m_namesValid = false;
}

void TKvlHashedStringList::Clear() {
    m_items.clear();
    Changed();
}

void TKvlHashedStringList::Permute(const QList<int>& order) {
    Q_ASSERT(order.size() == m_items.size());
    QStringList next;
    next.reserve(order.size());
    // The old items are read scattered: the ones a few steps ahead are
    // fetched meanwhile.
    constexpr qsizetype kAhead = 16;
    for (qsizetype k = 0; k < order.size(); ++k) {
        if (k + kAhead < order.size())
            __builtin_prefetch(&m_items[order[k + kAhead]]);
        next.append(std::move(m_items[order[k]]));
    }
    m_items = std::move(next);
    m_namesValid = false;
    if (!m_valuesValid)
        return;
    // Old line order[k] is now line k. The table's values follow at the next
    // use of the table, after any further reorderings.
    QList<int> map(order.size());
    for (qsizetype k = 0; k < order.size(); ++k)
        map[order[k]] = int(k);
    if (m_renumber.isEmpty()) {
        m_renumber = std::move(map);
    } else {
        for (int& v : m_renumber)
            v = map[v];
    }
}

void TKvlHashedStringList::EnsureValues() const {
    if (m_valuesValid) {
        SettleValues();
        return;
    }
    m_values.Clear();
    m_values.Reserve(m_items.size());
    m_putsSinceBuild = 0;
    for (qsizetype i = 0; i < m_items.size(); ++i)
        m_values.Add(Key(m_items[i]), int(i));
    m_valuesValid = true;
}

int TKvlHashedStringList::IndexOf(const QString& s) const {
    EnsureValues();
    return m_values.ValueOf(Key(s));
}

int TKvlHashedStringList::IndexOfName(const QString& name) const {
    if (!m_namesValid) {
        m_names.Clear();
        for (qsizetype i = 0; i < m_items.size(); ++i) {
            qsizetype eq = m_items[i].indexOf(u'=');
            if (eq >= 0)
                m_names.Add(Key(m_items[i].left(eq)), int(i));
        }
        m_namesValid = true;
    }
    return m_names.ValueOf(Key(name));
}

int TKvlHashedStringList::IndexOfOther(const QString& s, int except) const {
    Q_ASSERT(m_valuesValid && m_renumber.isEmpty());
    return m_values.ValueOfOther(Key(s), except);
}

int TKvlHashedStringList::FindNext() const {
    // After a reordering the search is over, as after any other change.
    return m_valuesValid && m_renumber.isEmpty() ? m_values.FindNext() : -1;
}

} // namespace kvl
