#include "core/model/hashed_string_list.h"

#include <algorithm>

namespace kvl {

void TKvlStringHash::Clear() {
    m_table.clear();
    m_cursorKey.clear();
    m_cursorValue = -1;
}

void TKvlStringHash::Add(const QString& key, int value) {
    QList<int>& values = m_table[key];
    if (values.isEmpty() || values.last() < value)
        values.append(value);
    else
        values.insert(std::lower_bound(values.begin(), values.end(), value) - values.begin(),
                      value);
}

void TKvlStringHash::Remove(const QString& key, int value) {
    auto it = m_table.find(key);
    if (it == m_table.end())
        return;
    it->removeOne(value);
    if (it->isEmpty())
        m_table.erase(it);
}

int TKvlStringHash::ValueOf(const QString& key) {
    m_cursorKey = key;
    auto it = m_table.constFind(key);
    m_cursorValue = it == m_table.cend() ? -1 : it->last();
    return m_cursorValue;
}

int TKvlStringHash::FindNext() {
    if (m_cursorValue < 0)
        return -1;
    auto it = m_table.constFind(m_cursorKey);
    if (it == m_table.cend()) {
        m_cursorValue = -1;
        return -1;
    }
    auto pos = std::lower_bound(it->cbegin(), it->cend(), m_cursorValue);
    m_cursorValue = pos == it->cbegin() ? -1 : *(pos - 1);
    return m_cursorValue;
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
}

void TKvlHashedStringList::Add(const QString& s) {
    m_items.append(s);
    // Appending keeps the value table valid: the new line has the highest index.
    if (m_valuesValid)
        m_values.Add(Key(s), int(m_items.size() - 1));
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

void TKvlHashedStringList::Put(qsizetype i, const QString& s) {
    if (m_valuesValid) {
        m_values.Remove(Key(m_items[i]), int(i));
        m_values.Add(Key(s), int(i));
    }
    m_items[i] = s;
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
    QStringList next;
    next.reserve(order.size());
    for (int k : order)
        next.append(m_items[k]);
    m_items = std::move(next);
    Changed();
}

void TKvlHashedStringList::EnsureValues() const {
    if (m_valuesValid)
        return;
    m_values.Clear();
    m_values.Reserve(m_items.size());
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

int TKvlHashedStringList::FindNext() const {
    return m_valuesValid ? m_values.FindNext() : -1;
}

} // namespace kvl
