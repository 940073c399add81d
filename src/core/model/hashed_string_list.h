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

// The hashed list of the paths of a list's lines, keeping no texts: it holds
// each line's hash and asks its owner for the path of a line (pathOf, made
// on demand) and whether a line's path is a given text (isPath, meant to
// compare the pieces the owner keeps without joining them). IndexOf finds
// the last line whose path equals a text (letter case ignored unless the
// list is case-sensitive) and FindNext the lines before it. The owner hands
// the list every new path, and keeps giving the old path of a line that is
// replaced until Put (or PutMany) is called for it, or the new one from
// then on. The table is kept up to date on a reordering and on the
// replacement of a few paths, and rebuilt from the hashes after any other
// change.
class TKvlHashedStringList {
public:
    using TPathOf = std::function<QString(int line)>;
    using TIsPath = std::function<bool(int line, const QString& path)>;
    TKvlHashedStringList(bool caseSensitive, TPathOf pathOf, TIsPath isPath);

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
