#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace kvl {

// A hash table from strings to integers with a search cursor: IndexOf finds
// the highest value among equal keys, FindNext the next lower one. The table
// keeps no texts: it holds each key's hash and values, and asks its owner
// for the key a stored value has (keyOf).
class TKvlStringHash {
public:
    using TKeyOf = std::function<QString(int value)>;
    // Whether the key of value is key: asked on every probe that meets the
    // key's hash, so it should not make the key.
    using TIsKey = std::function<bool(int value, const QString& key)>;
    TKvlStringHash(TKeyOf keyOf, TIsKey isKey)
        : m_keyOf(std::move(keyOf)), m_isKey(std::move(isKey)) {}

    static quint32 HashOf(const QString& key);

    void Clear();
    // Fills the empty table with the values 0 .. count - 1 in ascending order,
    // the hash of value v's key being hashes[v].
    void Build(const std::vector<quint32>& hashes);
    void Add(const QString& key, int value);
    // Add of a key whose hash is known.
    void Add(const QString& key, quint32 hash, int value);
    void Remove(const QString& key, int value);
    // Remove of a value whose key's hash is known, without the key: the
    // slot is the one of that hash that holds the value.
    void Remove(quint32 hash, int value);
    // Highest value stored under the key, or -1; sets the cursor.
    int ValueOf(const QString& key);
    // The next lower value under the last key searched, or -1.
    int FindNext();
    // The highest value under the key other than except, or -1; leaves the
    // cursor alone, so that several threads may ask at once.
    int ValueOfOther(const QString& key, int except) const;
    // The highest value other than value stored under value's own key, whose
    // hash is given, or -1: found without the key. Thread-safe as
    // ValueOfOther.
    int OtherValueBeside(quint32 hash, int value) const;
    // Replaces every value v by map[v] (the lines were renumbered).
    void Renumber(const QList<int>& map);

private:
    // One key: its hash, its highest value (kEmpty: a free slot, kRemoved:
    // a key removed, which probing passes over) and, when it has more,
    // the lower ones in ascending order in m_lower[Lower].
    struct TSlot {
        quint32 Hash = 0;
        qint32 Top = kEmpty;
        qint32 Lower = -1;
    };
    static constexpr qint32 kEmpty = -1;
    static constexpr qint32 kRemoved = -2;

    // Takes the value out of the slot at.
    void RemoveAt(qsizetype at, int value);
    // The slot holding the key, or -1.
    qsizetype Find(const QString& key, quint32 hash) const;
    // Adds a value under a hash whose key is stored nowhere yet, or under
    // the key when slot (its Find) is not -1.
    void Insert(quint32 hash, int value, qsizetype slot);
    // Makes room for keys keys (a rebuild of the slots when they would fill
    // more than half of them).
    void Reserve(qsizetype keys);
    qsizetype Mask() const { return qsizetype(m_slots.size()) - 1; }

    TKeyOf m_keyOf;
    TIsKey m_isKey;
    std::vector<TSlot> m_slots;
    std::vector<QList<int>> m_lower;
    qsizetype m_keys = 0;   // slots holding a key
    qsizetype m_filled = 0; // slots not empty (keys and removed ones)
    QString m_cursorKey;
    int m_cursorValue = -1;
    // The cursor key's slot while the table has not changed since.
    qsizetype m_cursorSlot = -1;
};

// A list of strings with hashed lookups of whole texts (IndexOf) and of names,
// the text before the first "=" (IndexOfName). Lookups ignore letter case
// unless the list is case-sensitive. The value table is kept up to date on a
// reordering and on the replacement of a line (up to a quarter of the lines
// between rebuilds); the tables are rebuilt once after any other change.
class TKvlHashedStringList {
public:
    explicit TKvlHashedStringList(bool caseSensitive = false);

    bool CaseSensitive() const { return m_caseSensitive; }
    void SetCaseSensitive(bool on);

    qsizetype Count() const { return m_items.size(); }
    const QString& Strings(qsizetype i) const { return m_items[i]; }
    const QStringList& Items() const { return m_items; }

    void Add(const QString& s);
    void Insert(qsizetype i, const QString& s);
    void InsertMany(qsizetype i, const QStringList& items);
    void Put(qsizetype i, const QString& s);
    // Put(at[k], texts[k]) for every k (at holds distinct lines); many at
    // once are compared and stored in parallel.
    void PutMany(const QList<int>& at, const QStringList& texts);
    void Delete(qsizetype i);
    void Exchange(qsizetype i, qsizetype j);
    void Clear();
    // Reorders the lines: new line k is old line order[k]. The value table
    // stays valid: its values are renumbered before its next use, no text is
    // hashed again.
    void Permute(const QList<int>& order);

    int IndexOf(const QString& s) const;
    int IndexOfName(const QString& name) const;
    // Continues the last IndexOf along equal keys, falling index order.
    int FindNext() const;
    // Builds the value table now when it is due, so that IndexOfOther can
    // then be asked from several threads at once while the list is unchanged.
    void PrepareLookups() const { EnsureValues(); }
    // The last line other than except whose text equals s (IndexOf, then
    // FindNext past except), or -1. Needs PrepareLookups since the last
    // change.
    int IndexOfOther(const QString& s, int except) const;

private:
    // Announces count replacements to come: when they would exceed what is
    // updated in place, the table is left to be rebuilt at once instead of
    // being updated for the first of them.
    void ExpectPuts(qsizetype count);
    // How many replacements update the table in place between rebuilds.
    qsizetype PutsInPlace() const { return m_items.size() / 4 + 16; }
    QString Key(const QString& s) const;
    // Whether Key(s) is key, made without a copy of s where it can.
    bool IsKey(const QString& s, const QString& key) const;
    // The key of a line's name (the text before its first "="); empty for
    // a line without one.
    QString NameKey(const QString& s) const;
    void Changed();
    void SettleValues() const;
    void EnsureValues() const;

    QStringList m_items;
    bool m_caseSensitive;
    mutable TKvlStringHash m_values;
    mutable TKvlStringHash m_names;
    mutable bool m_valuesValid = false;
    // Old line -> current line for reorderings not yet applied to m_values.
    mutable QList<int> m_renumber;
    // Lines replaced since m_values was built.
    mutable qsizetype m_putsSinceBuild = 0;
    mutable bool m_namesValid = false;
};

// An index of the paths of a list's lines that keeps no texts: it holds
// each line's hash and asks its owner for the path of a line (pathOf, made
// on demand) and whether a line's path is a given text (isPath, meant to
// compare the pieces the owner keeps without joining them). Lookups are
// those of TKvlHashedStringList. The owner hands the index every new path,
// and keeps giving the old path of a line that is replaced until Put (or
// PutMany) is called for it, or the new one from then on. The table is kept
// up to date on a reordering and on the replacement of a few paths, and
// rebuilt from the hashes after any other change.
class TKvlPathIndex {
public:
    using TPathOf = std::function<QString(int line)>;
    using TIsPath = std::function<bool(int line, const QString& path)>;
    TKvlPathIndex(bool caseSensitive, TPathOf pathOf, TIsPath isPath);

    bool CaseSensitive() const { return m_caseSensitive; }
    qsizetype Count() const { return qsizetype(m_hashes.size()); }

    // The hash a path is kept by.
    quint32 HashOfPath(const QString& path) const { return TKvlStringHash::HashOf(Key(path)); }

    void Insert(qsizetype i, const QString& path);
    void InsertMany(qsizetype i, const QStringList& paths);
    // InsertMany of paths given by their hashes (HashOfPath).
    void InsertHashes(qsizetype i, std::vector<quint32> hashes);
    void Put(qsizetype i, const QString& path);
    void PutMany(const QList<int>& at, const QStringList& paths);
    void Delete(qsizetype i);
    // After the owner exchanged lines i and j.
    void Exchange(qsizetype i, qsizetype j);
    void Clear();
    // After the owner reordered its lines: new line k is old line order[k].
    void Permute(const QList<int>& order);

    int IndexOf(const QString& s) const;
    int FindNext() const;
    void PrepareLookups() const { EnsureValues(); }
    int IndexOfOther(const QString& s, int except) const;
    // IndexOfOther of line's own path, found from the hash the line is kept
    // by, with no path made. Needs PrepareLookups since the last change.
    int IndexOfOtherLine(int line) const;

private:
    QString Key(const QString& s) const { return m_caseSensitive ? s : s.toUpper(); }
    bool IsKey(int line, const QString& key) const;
    void Changed();
    void SettleValues() const;
    void EnsureValues() const;

    bool m_caseSensitive;
    TPathOf m_pathOf;
    TIsPath m_isPath;
    std::vector<quint32> m_hashes;
    mutable TKvlStringHash m_values;
    mutable bool m_valuesValid = false;
    // Old line -> current line for reorderings not yet applied to m_values.
    mutable QList<int> m_renumber;
    // Lines replaced since m_values was built.
    mutable qsizetype m_putsSinceBuild = 0;
};

} // namespace kvl
