#include "core/model/file_list.h"

#include "core/platform/item_reader.h"
#include "core/platform/parallel.h"
#include "core/text/text_file.h"

#include <QSet>
#include <algorithm>
#include <cstring>
#include <numeric>

namespace kvl {

TKvlFileList::TKvlFileList(PathStyle style, QObject* parent)
    : QObject(parent), m_style(style),
      m_newPaths(
          style == PathStyle::Posix, [this](int i) { return NewPathOf(i); },
          [this](int i, const QString& path) {
              return m_entries[size_t(i)]->IsNewFullPathFor(std::as_const(m_lines)[i], path);
          }),
      m_currentPaths(
          style == PathStyle::Posix, [this](int i) { return FullPathOf(i); },
          [this](int i, const QString& path) { return IsCurrentPath(i, path); }) {}

TKvlFileList::~TKvlFileList() {
    while (!m_entries.empty())
        m_entries.pop_back();
}

QString TKvlFileList::GetTextStr() const {
    return m_lines.join(u'\n');
}

QList<TKvlFile*> TKvlFileList::Entries() const {
    QList<TKvlFile*> out;
    out.reserve(Count());
    for (const auto& e : m_entries)
        out.append(e.get());
    return out;
}

int TKvlFileList::IndexOfPath(const QString& path) const {
    return m_currentPaths.IndexOf(path);
}

QList<int> TKvlFileList::LinesWithStatus(quint8 status) const {
    QList<int> lines;
    for (int i = 0; i < Count(); ++i) {
        if (m_entries[size_t(i)]->Status == status)
            lines.append(i);
    }
    return lines;
}

QString TKvlFileList::FullPathOf(int i) const {
    return m_entries[size_t(i)]->GetFullPath();
}

QString TKvlFileList::NewPathOf(int i) const {
    return m_entries[size_t(i)]->NewFullPathFor(m_lines[i]);
}

bool TKvlFileList::IsCurrentPath(int i, const QString& path) const {
    const TKvlFile* e = m_entries[size_t(i)].get();
    return IsJoinedPath(path, e->Path, e->SearchRec.Name, m_style);
}

QStringList TKvlFileList::NewFullPathsOf(const QList<int>& lines) const {
    QStringList paths(lines.size());
    // Each thread writes its own elements of the detached list.
    QString* out = paths.data();
    RunInStretches(int(lines.size()), kParallelWorkFrom, 8,
                   [this, &lines, out](int begin, int end, int) {
                       for (int k = begin; k < end; ++k) {
                           const int i = lines[k];
                           out[k] = NewPathOf(i);
                       }
                   });
    return paths;
}

void TKvlFileList::RebindRenamed(const QList<int>& lines, const QStringList& targets) {
    TUpdateScope update(*this);
    // The lines change: the text they were last set from is of no more use.
    m_lastText.clear();
    const int n = int(lines.size());
    QStringList nextPaths(n);
    QString* nextOut = nextPaths.data();
    // Each thread writes its own lines and entries of the detached list.
    QString* lineOut = m_lines.data();
    const QChar sep = SeparatorChar(m_style);
    RunInStretches(n, kParallelWorkFrom, 8, [&](int begin, int end, int) {
        for (int k = begin; k < end; ++k) {
            const int i = lines[k];
            TKvlFile* e = m_entries[size_t(i)].get();
            QString& line = lineOut[i];
            e->Level = e->RootPath.isEmpty() ? PathDepth(line, m_style) : int(line.count(sep));
            e->TMDataObj::SetFullPath(targets[k]);
            e->Status = stNone;
            e->StatusValid = false;
            e->MoveOrder = 0;
            e->m_indexHint = i;
            line = e->GetDisplayText();
            nextOut[k] = e->NewFullPathFor(line, targets[k]);
        }
    });
    m_currentPaths.PutMany(lines, targets);
    m_newPaths.PutMany(lines, nextPaths);
    // Checked when the update ends, as Invalidate has it.
    m_pending.reserve(m_pending.size() + size_t(n));
    for (int i : lines)
        m_pending.push_back(m_entries[size_t(i)].get());
    ++m_stamp;
}

void TKvlFileList::RebindMoved(const QList<std::pair<QString, QString>>& moves) {
    TUpdateScope update(*this);
    for (const auto& [from, to] : moves) {
        const int i = IndexOfPath(from);
        if (i < 0 || IndexOfPath(to) >= 0)
            continue;
        TKvlFile* e = GetEntry(i);
        const bool fullPath = e->RootPath.isEmpty();
        e->TMDataObj::SetFullPath(to);
        e->RootPath = fullPath ? QString() : e->RootPathForLevel(e->Level);
        if (e->RootPath.isEmpty())
            e->Level = PathDepth(to, m_style);
        m_currentPaths.Put(i, to);
        e->m_indexHint = i;
        m_lines[i] = e->GetDisplayText();
        ++m_stamp;
        m_newPaths.Put(i, e->GetNewFullPath());
        e->Refresh();
    }
}

int TKvlFileList::Add(const QString& text) {
    int before = Count();
    Insert(before, text);
    return Count() > before ? before : -1;
}

void TKvlFileList::Insert(int index, const QString& text) {
    const QStringList lines = SplitLines(text);
    if (m_style == NativeStyle()) {
        InsertRead(index, ReadPaths(lines));
        return;
    }
    // Records of another style never touch the disk.
    std::vector<TPathReading> items(size_t(lines.size()));
    for (qsizetype k = 0; k < lines.size(); ++k) {
        items[size_t(k)].Path = lines[k];
        items[size_t(k)].Rec.Name = NamePart(lines[k], m_style);
    }
    InsertRead(index, items);
}

namespace {

// The folder an entry of the path lives in (the path's folder part, one
// trailing separator removed), as a stretch of the path.
QStringView EntryFolder(const QString& path, PathStyle style, QString& scratch) {
    if (style != PathStyle::Posix) {
        scratch = ExcludeTrailingSeparator(FolderPart(path, style), style);
        return scratch;
    }
    QStringView folder = QStringView(path).left(std::max<qsizetype>(0, path.lastIndexOf(u'/')));
    if (folder.endsWith(u'/'))
        folder.chop(1);
    return folder;
}

} // namespace

void TKvlFileList::InsertRead(int index, const std::vector<TPathReading>& items, bool check) {
    TUpdateScope update(*this);
    // Which items are new: no root, none the list holds, each path once.
    std::vector<int> taken;
    taken.reserve(items.size());
    {
        const bool lookUp = Count() > 0;
        if (lookUp)
            m_currentPaths.PrepareLookups();
        QSet<QString> seen;
        seen.reserve(qsizetype(items.size()));
        for (size_t k = 0; k < items.size(); ++k) {
            const QString& line = items[k].Path;
            if (IsRootPath(line, m_style))
                continue;
            if (lookUp && IndexOfPath(line) >= 0)
                continue;
            const qsizetype before = seen.size();
            seen.insert(PathKey(line, m_style));
            if (seen.size() != before)
                taken.push_back(int(k));
        }
    }
    const int n = int(taken.size());
    if (n == 0)
        return;
    // The entries are made on several threads when there are many; the
    // entries of one folder share the folder's text.
    std::vector<std::unique_ptr<TKvlFile>> fresh(static_cast<size_t>(n));
    QStringList texts(n);
    QString* textOut = texts.data();
    std::vector<quint32> current(static_cast<size_t>(n)), next(static_cast<size_t>(n));
    RunInStretches(n, kParallelWorkFrom, 8, [&](int begin, int end, int) {
        QString folder, scratch;
        bool haveFolder = false;
        for (int k = begin; k < end; ++k) {
            const TPathReading& item = items[size_t(taken[size_t(k)])];
            const QStringView itemFolder = EntryFolder(item.Path, m_style, scratch);
            if (!haveFolder || itemFolder != folder) {
                folder = itemFolder.toString();
                haveFolder = true;
            }
            auto entry = std::make_unique<TKvlFile>(item.Rec, folder, this);
            entry->m_indexHint = index + k;
            textOut[k] = entry->GetDisplayText();
            current[size_t(k)] = m_currentPaths.HashOfPath(item.Path);
            next[size_t(k)] = entry->IsNewFullPathFor(textOut[k], item.Path)
                                  ? current[size_t(k)]
                                  : m_newPaths.HashOfPath(entry->NewFullPathFor(textOut[k]));
            fresh[size_t(k)] = std::move(entry);
        }
    });
    // All new lines go in at once: one shift of the arrays, one table rebuild.
    // A list filled at once is made of the new lines themselves, not grown
    // with room to spare.
    if (Count() == 0) {
        m_lines = std::move(texts);
    } else if (index == Count()) {
        m_lines.append(texts);
    } else {
        QStringList merged = m_lines.mid(0, index);
        merged.append(texts);
        merged.append(m_lines.mid(index));
        m_lines = std::move(merged);
    }
    ++m_stamp;
    if (check) {
        m_pending.reserve(m_pending.size() + size_t(n));
        for (auto& e : fresh)
            m_pending.push_back(e.get());
    }
    m_entries.insert(m_entries.begin() + index, std::make_move_iterator(fresh.begin()),
                     std::make_move_iterator(fresh.end()));
    // Entries after the new ones have moved: their hints are confirmed
    // before use, and found through the path index otherwise.
    m_currentPaths.InsertHashes(index, std::move(current));
    m_newPaths.InsertHashes(index, std::move(next));
    Changed();
}

void TKvlFileList::InsertItem(int index, const QString& text, TKvlFile* entry) {
    entry->Owner = this;
    m_lines.insert(index, text);
    ++m_stamp;
    m_entries.insert(m_entries.begin() + index, std::unique_ptr<TKvlFile>(entry));
    m_currentPaths.Insert(index, entry->GetFullPath());
    m_newPaths.Insert(index, entry->NewFullPathFor(text));
    if (!entry->StatusValid)
        m_pending.push_back(entry);
    Changed();
}

void TKvlFileList::Put(int i, const QString& text) {
    TKvlFile* entry = GetEntry(i);
    TKvlFile* partner = nullptr;
    if (entry->Status == stDouble) {
        int p = FindDuplicate(entry);
        partner = p >= 0 ? GetEntry(p) : nullptr;
    }
    m_lines[i] = text;
    ++m_stamp;
    Changed();
    if (partner) {
        // Checked while NewPaths still holds this entry's former new path.
        Invalidate(partner);
        m_repaintPending = true;
    }
    m_newPaths.Put(i, entry->GetNewFullPath());
    m_foldedBuilt = false;
    Invalidate(entry);
    if (m_updateCount == 0) {
        if (entry->Status == stDouble)
            m_repaintPending = true;
        if (m_repaintPending)
            RequestRepaint(0);
    }
}

void TKvlFileList::PutRaw(int i, const QString& text) {
    m_lines[i] = text;
    ++m_stamp;
    Changed();
}

namespace {

// The lines of a stretch of text, each ended by CR, LF or CR LF; a final line
// break adds no empty line.
void AppendLines(QStringView text, QList<QStringView>& lines) {
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        QChar c = text[i];
        if (c == u'\r' || c == u'\n') {
            lines.append(text.sliced(start, i - start));
            if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
                ++i;
            start = i + 1;
        }
    }
    if (start < text.size())
        lines.append(text.sliced(start));
}

// Line breaks in a stretch of text, CR LF counting once.
// The length of the longest common beginning (fromEnd: end) of a and b,
// compared a block of memory at a time and then by character.
qsizetype CommonLength(QStringView a, QStringView b, bool fromEnd) {
    const qsizetype n = std::min(a.size(), b.size());
    const QChar* pa = fromEnd ? a.data() + a.size() - n : a.data();
    const QChar* pb = fromEnd ? b.data() + b.size() - n : b.data();
    constexpr qsizetype kBlock = 256;
    qsizetype k = 0;
    auto at = [&](qsizetype from) {
        return fromEnd ? n - from - kBlock : from;
    };
    while (k + kBlock <= n &&
           std::memcmp(pa + at(k), pb + at(k), size_t(kBlock) * sizeof(QChar)) == 0)
        k += kBlock;
    if (fromEnd) {
        while (k < n && pa[n - 1 - k] == pb[n - 1 - k])
            ++k;
    } else {
        while (k < n && pa[k] == pb[k])
            ++k;
    }
    return k;
}

int CountLineBreaks(QStringView text) {
    int n = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'\n' ||
            (text[i] == u'\r' && (i + 1 == text.size() || text[i + 1] != u'\n')))
            ++n;
    }
    return n;
}

} // namespace

void TKvlFileList::SetTextStr(const QString& text) {
    TUpdateScope update(*this);
    // When the lines are as the last applied text left them, only the part of
    // the new text between the common beginning and the common end is looked
    // at: typing into one line of a long list costs a comparison of memory,
    // not of every line.
    const QStringView now(text);
    qsizetype head = 0, tailNow = now.size(), tailLast = 0;
    int firstLine = 0;
    if (m_lastTextStamp == m_stamp) {
        const QStringView last(m_lastText);
        head = CommonLength(now, last, false);
        // Back to the start of a line.
        while (head > 0 && now[head - 1] != u'\n')
            --head;
        qsizetype tail = CommonLength(now.sliced(head), last.sliced(head), true);
        // The common end starts after the first line break inside it, so that
        // it holds whole lines in both texts.
        qsizetype lineBreak = now.indexOf(u'\n', now.size() - tail);
        tail = lineBreak < 0 ? 0 : now.size() - (lineBreak + 1);
        tailNow = now.size() - tail;
        tailLast = last.size() - tail;
        firstLine = CountLineBreaks(now.first(head));
        QList<QStringView> oldMiddle;
        AppendLines(last.sliced(head, tailLast - head), oldMiddle);
        QList<QStringView> middle;
        AppendLines(now.sliced(head, tailNow - head), middle);
        m_lineCountMismatch = middle.size() != oldMiddle.size();
        if (m_lineCountMismatch)
            return;
        ApplyLines(firstLine, middle);
    } else {
        QList<QStringView> lines;
        lines.reserve(Count());
        AppendLines(now, lines);
        m_lineCountMismatch = lines.size() != Count();
        if (m_lineCountMismatch)
            return;
        ApplyLines(0, lines);
    }
    m_lastText = text;
    m_lastTextStamp = m_stamp;
}

void TKvlFileList::SetTextLines(int first, QStringView text, int lineCount) {
    TUpdateScope update(*this);
    QList<QStringView> lines;
    AppendLines(text, lines);
    m_lineCountMismatch =
        lineCount != Count() || first < 0 || first + int(lines.size()) > lineCount;
    if (m_lineCountMismatch)
        return;
    ApplyLines(first, lines);
    // The last whole text no longer tells what the lines hold.
    m_lastText.clear();
}

void TKvlFileList::ApplyLines(int first, const QList<QStringView>& lines) {
    // The text each line is to store (trailing blanks dropped), or nothing
    // when it stays: found on several threads when there are many lines.
    const int n = int(lines.size());
    std::vector<std::optional<QString>> stores(static_cast<size_t>(n));
    std::vector<char> doubles(size_t(StretchCount(n, kParallelWorkFrom, 8)), 0);
    const QStringList& current = m_lines;
    RunInStretches(n, kParallelWorkFrom, 8, [&](int begin, int end, int part) {
        for (int k = begin; k < end; ++k) {
            const int i = first + k;
            QStringView line = lines[k];
            if (line == current[i])
                continue;
            const TKvlFile* entry = m_entries[size_t(i)].get();
            // Posix names may end in blanks: a line that reads as the item's
            // own name is that name, never trimmed into a rename.
            if (m_style != PathStyle::Posix || line.isEmpty() || line.back().unicode() > 0x20 ||
                !entry->IsDisplayText(line)) {
                while (!line.isEmpty() && line.back().unicode() <= 0x20)
                    line.chop(1);
                if (line == current[i])
                    continue;
            }
            stores[size_t(k)] = line.toString();
            if (entry->Status == stDouble)
                doubles[size_t(part)] = 1;
        }
    });
    QList<int> changed;
    for (int k = 0; k < n; ++k) {
        if (stores[size_t(k)])
            changed.append(first + k);
    }
    // A Double line's edit checks its partner again, found as the lines
    // before it have been stored: those edits go one by one.
    if (std::find(doubles.begin(), doubles.end(), 1) != doubles.end()) {
        for (int i : changed)
            Put(i, *stores[size_t(i - first)]);
        return;
    }
    // Otherwise every edit touches its own line alone: the lines and their
    // new paths are stored together, as Put would store them one by one.
    const int m = int(changed.size());
    QStringList next(m);
    QString* nextOut = next.data();
    QString* lineOut = m_lines.data();
    RunInStretches(m, kParallelWorkFrom, 8, [&](int begin, int end, int) {
        for (int k = begin; k < end; ++k) {
            const int i = changed[k];
            lineOut[i] = std::move(*stores[size_t(i - first)]);
            nextOut[k] = m_entries[size_t(i)]->NewFullPathFor(lineOut[i]);
        }
    });
    ++m_stamp;
    m_newPaths.PutMany(changed, next);
    // Many lines are checked together when the change ends: the paths just
    // made serve their checks.
    if (m >= Count() / 4) {
        m_madeNewPaths = QStringList(Count());
        for (int k = 0; k < m; ++k)
            m_madeNewPaths[changed[k]] = std::move(next[k]);
    }
    for (int i : changed)
        Invalidate(m_entries[size_t(i)].get());
}

void TKvlFileList::Clear() {
    m_pending.clear();
    m_chainDirty.clear();
    m_statusChanges.clear();
    m_temporary.clear();
    m_chainsSeen = false;
    while (!m_entries.empty())
        m_entries.pop_back();
    m_lines.clear();
    ++m_stamp;
    m_currentPaths.Clear();
    m_newPaths.Clear();
    Changed();
}

TKvlFile* TKvlFileList::Delete(int i) {
    TKvlFile* entry = m_entries[i].release();
    m_entries.erase(m_entries.begin() + i);
    m_lines.removeAt(i);
    ++m_stamp;
    m_currentPaths.Delete(i);
    m_newPaths.Delete(i);
    Changed();
    return entry;
}

void TKvlFileList::DeleteEntry(int i) {
    TKvlFile* entry = GetEntry(i);
    if (entry->Status == stDouble) {
        int p = FindDuplicate(entry);
        if (p >= 0) {
            // The partner is checked once this line is gone, so that it does
            // not find the line being removed as its duplicate.
            TKvlFile* partner = GetEntry(p);
            partner->StatusValid = false;
            m_pending.push_back(partner);
            m_repaintPending = true;
            RequestRepaint(0);
        }
    }
    if (m_chainsSeen) {
        // An entry that waited for this one is checked once it is gone.
        const int p = PredecessorLine(i);
        if (p >= 0) {
            GetEntry(p)->StatusValid = false;
            m_pending.push_back(GetEntry(p));
        }
    }
    m_pending.erase(std::remove(m_pending.begin(), m_pending.end(), entry), m_pending.end());
    m_chainDirty.erase(std::remove(m_chainDirty.begin(), m_chainDirty.end(), entry),
                       m_chainDirty.end());
    m_temporary.remove(entry);
    std::unique_ptr<TKvlFile> owned(Delete(i));
}

void TKvlFileList::Exchange(int i, int j) {
    std::swap(m_entries[i], m_entries[j]);
    m_lines.swapItemsAt(i, j);
    ++m_stamp;
    m_currentPaths.Exchange(i, j);
    m_newPaths.Exchange(i, j);
    Changed();
}

void TKvlFileList::Move(int from, int to) {
    if (from == to)
        return;
    TUpdateScope update(*this);
    QString text = m_lines[from];
    TKvlFile* entry = Delete(from);
    InsertItem(to, text, entry);
}

void TKvlFileList::ApplyOrder(const QList<int>& order) {
    Q_ASSERT(order.size() == Count());
    const int n = Count();
    // The old items are read in the new order, scattered over the arrays:
    // the ones a few steps ahead are fetched meanwhile. The four arrays are
    // reordered side by side when they are long.
    constexpr int kAhead = 16;
    auto reorderEntries = [this, &order, n] {
        std::vector<std::unique_ptr<TKvlFile>> entries;
        entries.reserve(size_t(n));
        for (int k = 0; k < n; ++k) {
            if (k + kAhead < n)
                __builtin_prefetch(&m_entries[size_t(order[k + kAhead])]);
            entries.push_back(std::move(m_entries[size_t(order[k])]));
        }
        m_entries = std::move(entries);
        // Each entry learns its new line, so that finding it needs no lookup.
        for (int k = 0; k < n; ++k) {
            if (k + kAhead < n)
                __builtin_prefetch(m_entries[size_t(k + kAhead)].get(), 1);
            m_entries[size_t(k)]->m_indexHint = k;
        }
    };
    auto reorderLines = [this, &order, n] {
        QStringList lines;
        lines.reserve(n);
        for (int k = 0; k < n; ++k) {
            if (k + kAhead < n)
                __builtin_prefetch(&m_lines[order[k + kAhead]]);
            lines.append(std::move(m_lines[order[k]]));
        }
        m_lines = std::move(lines);
    };
    auto reorderCurrentPaths = [this, &order] {
        m_currentPaths.Permute(order);
    };
    auto reorderNewPaths = [this, &order] {
        m_newPaths.Permute(order);
    };
    RunSideBySide({reorderEntries, reorderLines, reorderCurrentPaths, reorderNewPaths},
                  n >= kParallelWorkFrom);
    ++m_stamp;
    Changed();
}

void TKvlFileList::BeginUpdate() {
    ++m_updateCount;
}

void TKvlFileList::EndUpdate() {
    Q_ASSERT(m_updateCount > 0);
    if (--m_updateCount == 0)
        Changed();
}

void TKvlFileList::Changed() {
    if (m_updateCount > 0)
        return;
    CheckPending();
    SettleChains();
    if (m_repaintPending)
        RequestRepaint(0);
    emit OnChange();
}

void TKvlFileList::CheckPending(const TPreRead* preRead) {
    if (m_pending.empty())
        return;
    std::vector<TKvlFile*> pending;
    pending.swap(m_pending);
    const QStringList made = std::exchange(m_madeNewPaths, QStringList());
    auto checkOne = [this](TKvlFile* e, std::optional<bool> taken) {
        Check(e, taken);
        if (e->Status == stDouble)
            m_repaintPending = true;
    };
    if (pending.size() >= m_entries.size() / 4) {
        // What each waiting entry's check needs of the entry and its line is
        // gathered first (in parallel when there are many), with the other
        // line asking for the same new path, and the new paths it asks about
        // are read from the disk together; checking, which then only sets
        // statuses, runs in line order. The threads see the lines only
        // through a const reference, so that no access detaches (writes) the
        // shared list.
        const int n = Count();
        const QStringList& lines = m_lines;
        std::vector<std::optional<TCheckFacts>> facts(static_cast<size_t>(n));
        m_newPaths.PrepareLookups();
        // The new path read ahead for a line, or made as the line was
        // stored, is likely the one its check makes: it is then taken, not
        // made again.
        auto likelyNext = [preRead, &made](int i) {
            const int slot = preRead ? preRead->Slot[size_t(i)] : -1;
            return slot >= 0 ? preRead->Paths[slot] : made.value(i);
        };
        RunInStretches(n, kParallelWorkFrom, 8, [&](int begin, int end, int) {
            for (int i = begin; i < end; ++i) {
                const TKvlFile* e = m_entries[size_t(i)].get();
                if (e->StatusValid || e->Status == stRenamed)
                    continue;
                TCheckFacts& f =
                    facts[size_t(i)].emplace(GatherCheckFacts(e, lines[i], likelyNext(i)));
                // The index holds every line's new path by now: the other
                // line asking for it is found from the line's own hash.
                if (f.Kind == TCheckFacts::Valid)
                    f.Duplicate = m_newPaths.IndexOfOtherLine(i);
            }
        });
        LearnFolderCases(facts);
        QStringList paths;
        std::vector<int> asked;
        std::vector<std::optional<bool>> taken(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) {
            if (!facts[size_t(i)] || !facts[size_t(i)]->AsksDisk)
                continue;
            const int slot = preRead ? preRead->Slot[size_t(i)] : -1;
            if (slot >= 0 && preRead->Paths[slot] == facts[size_t(i)]->Next) {
                taken[size_t(i)] = TargetTaken(preRead->Kinds[size_t(slot)]);
                continue;
            }
            paths.append(facts[size_t(i)]->Next);
            asked.push_back(i);
        }
        const std::vector<TItemKind> kinds = ItemKinds(paths);
        for (size_t k = 0; k < asked.size(); ++k)
            taken[size_t(asked[k])] = TargetTaken(kinds[k]);
        for (int i = 0; i < n; ++i) {
            TKvlFile* e = m_entries[size_t(i)].get();
            if (e->StatusValid)
                continue;
            if (facts[size_t(i)])
                CheckWithFacts(e, *facts[size_t(i)], taken[size_t(i)]);
            else
                Check(e);
            if (e->Status == stDouble)
                m_repaintPending = true;
        }
        return;
    }
    // Few entries wait: check them in line order without visiting the rest.
    std::vector<std::pair<int, TKvlFile*>> ordered;
    ordered.reserve(pending.size());
    for (TKvlFile* e : pending) {
        if (e->StatusValid)
            continue;
        int i = e->GetIndex();
        if (i >= 0)
            ordered.emplace_back(i, e);
    }
    std::sort(ordered.begin(), ordered.end());
    ordered.erase(std::unique(ordered.begin(), ordered.end()), ordered.end());
    for (const auto& [i, e] : ordered) {
        if (!e->StatusValid)
            checkOne(e, std::nullopt);
    }
}

void TKvlFileList::LearnFolderCases(const std::vector<std::optional<TCheckFacts>>& facts) const {
    if (m_style != NativeStyle())
        return;
    // The folders of the new paths, as FoldsNames asks about them. Where the
    // first is on a local disk each is asked when the check comes to it.
    const auto first = std::find_if(facts.begin(), facts.end(), [](const auto& f) {
        return f && f->Kind == TCheckFacts::Valid && f->Next.lastIndexOf(u'/') > 0;
    });
    if (first == facts.end() || !FolderOnNetworkFileSystem((*first)->Next))
        return;
    BeginCaseRound();
    std::vector<TFolderCaseCache::TFolderAsked> folders;
    QHash<QStringView, size_t> index;
    for (size_t i = 0; i < facts.size(); ++i) {
        const std::optional<TCheckFacts>& f = facts[i];
        if (!f || f->Kind != TCheckFacts::Valid)
            continue;
        const qsizetype slash = f->Next.lastIndexOf(u'/');
        if (slash <= 0)
            continue;
        const QStringView folder = QStringView(f->Next).left(slash);
        const bool withForm =
            !m_folderCases.NormalisesAll() && !IsAsciiName(QStringView(f->Next).sliced(slash + 1));
        const TKvlFile* e = m_entries[i].get();
        auto at = index.constFind(folder);
        if (at == index.cend()) {
            at = index.insert(folder, folders.size());
            folders.push_back({folder.toString(), QString(), false});
        }
        TFolderCaseCache::TFolderAsked& asked = folders[*at];
        asked.WithForm = asked.WithForm || withForm;
        if (asked.KnownName.isEmpty() && e->Exists && e->Path == folder)
            asked.KnownName = e->SearchRec.Name;
    }
    m_folderCases.Learn(folders);
}

void TKvlFileList::Invalidate(TKvlFile* entry) {
    entry->StatusValid = false;
    if (m_updateCount == 0) {
        Check(entry);
        SettleChains();
    } else {
        m_pending.push_back(entry);
    }
}

void TKvlFileList::InvalidateTaken(const std::vector<char>& iconsLeft) {
    m_pending.reserve(m_pending.size() + m_entries.size());
    for (size_t i = 0; i < m_entries.size(); ++i) {
        TKvlFile* e = m_entries[i].get();
        if (iconsLeft[i])
            e->DropIcons();
        m_pending.push_back(e);
    }
}

void TKvlFileList::RequestRepaint(int index) {
    m_repaintPending = true;
    emit OnRepaintRequest(this, index);
}

void TKvlFileList::ResetEdits() {
    TUpdateScope update(*this);
    for (const auto& e : m_entries)
        e->SetLineText(e->GetDisplayText());
}

// A refresh that is the whole change (outside any update) checks the entries
// itself.
void TKvlFileList::RefreshAll() {
    Refresh({}, false, m_updateCount == 0);
}

void TKvlFileList::RefreshAll(const std::vector<const TSearchRec*>& known) {
    Refresh(known, false, m_updateCount == 0);
}

void TKvlFileList::RefreshBeforeMoves() {
    Refresh({}, true, m_updateCount == 0);
}

void TKvlFileList::SetTextStrBeforeMoves(const QString& text, const TFolderListings* ahead) {
    // Inside the update the lines applied are only marked for checking.
    TUpdateScope update(*this);
    SetTextStr(text);
    if (!m_lineCountMismatch)
        Refresh({}, true, m_updateCount == 1, ahead);
}

void TKvlFileList::Refresh(const std::vector<const TSearchRec*>& known, bool keepListed,
                           bool checkHere, const TFolderListings* ahead) {
    TUpdateScope update(*this);
    // A refresh asks the folders again how they compare names.
    m_caseStamp = ~quint64(0);
    const int n = Count();
    auto knownAt = [&known](int i) {
        return size_t(i) < known.size() ? known[size_t(i)] : nullptr;
    };
    if (m_style != NativeStyle()) {
        for (int i = 0; i < n; ++i) {
            if (const TSearchRec* rec = knownAt(i))
                m_entries[size_t(i)]->RefreshFrom(*rec);
            else
                m_entries[size_t(i)]->Refresh();
        }
        return;
    }
    // The items are read from the disk first (in parallel when there are
    // many); the entries then take their readings in line order, as one by
    // one. When this refresh is the whole change, the check that follows is
    // made here: what stands at the new paths it will ask about (those of
    // the lines that ask for another path) is found out at the same time as
    // the items are read.
    keepListed = keepListed && checkHere;
    TPreRead pre;
    // Lines whose items are looked up together with the new paths; an item
    // found there as the same kind keeps its reading.
    std::vector<int> lookedUp;
    QStringList asked;
    int asking = 0; // lines asking for another path
    if (checkHere) {
        // Which lines ask for another path (1), and which of those have
        // their items looked up (2): found on several threads when there are
        // many lines, as it reads every path.
        std::vector<char> asks(size_t(n), 0);
        RunInStretches(n, kParallelWorkFrom, 8, [&](int begin, int end, int) {
            for (int i = begin; i < end; ++i) {
                if (!IsCurrentPath(i, NewPathOf(i)))
                    asks[size_t(i)] = keepListed && m_entries[size_t(i)]->Exists ? 2 : 1;
            }
        });
        std::vector<int> askers;
        pre.Slot.assign(size_t(n), -1);
        for (int i = 0; i < n; ++i) {
            if (!asks[size_t(i)])
                continue;
            pre.Slot[size_t(i)] = int(askers.size());
            askers.push_back(i);
            if (asks[size_t(i)] == 2)
                lookedUp.push_back(i);
        }
        // asked: the new paths, then the current paths of the items looked
        // up.
        const int m = asking = int(askers.size());
        // Made at its size: a resize would leave room to grow.
        asked = QStringList(qsizetype(m + lookedUp.size()));
        QString* out = asked.data();
        // The new paths made as the lines were stored are taken, and held
        // from now on by what the check is handed.
        const QStringList made = std::exchange(m_madeNewPaths, QStringList());
        auto newPathOf = [this, &made](int i) {
            const QString& likely = made.value(i);
            return !likely.isNull() &&
                           m_entries[size_t(i)]->IsNewFullPathFor(std::as_const(m_lines)[i], likely)
                       ? likely
                       : NewPathOf(i);
        };
        RunInStretches(int(asked.size()), kParallelWorkFrom, 8, [&](int begin, int end, int) {
            for (int k = begin; k < end; ++k)
                out[k] = k < m ? newPathOf(askers[size_t(k)]) : FullPathOf(lookedUp[size_t(k - m)]);
        });
    }
    // The items to read (their lines): all, or those without a known
    // reading and not looked up; line i's reading is readings[slot[i]]
    // (slot[i] = i when all are read). They are read by their folders and
    // names, with no path made for each.
    std::vector<int> toRead;
    std::vector<int> slot;
    const bool readAll = known.empty() && lookedUp.empty();
    if (readAll) {
        toRead.resize(size_t(n));
        std::iota(toRead.begin(), toRead.end(), 0);
    } else {
        slot.assign(size_t(n), -1);
        size_t next = 0;
        for (int i = 0; i < n; ++i) {
            if (next < lookedUp.size() && lookedUp[next] == i) {
                ++next;
            } else if (!knownAt(i)) {
                slot[size_t(i)] = int(toRead.size());
                toRead.push_back(i);
            }
        }
    }
    auto statLines = [this](const std::vector<int>& lines) {
        return StatItemsIn(
            int(lines.size()),
            [&](int k) -> const QString& { return m_entries[size_t(lines[size_t(k)])]->Path; },
            [&](int k) -> const QString& {
                return m_entries[size_t(lines[size_t(k)])]->SearchRec.Name;
            });
    };
    std::vector<std::optional<TSearchRec>> readings;
    std::vector<TItemKind> kinds;
    std::vector<TItemNumbers> numbers;
    auto readItems = [&readings, &toRead, &statLines] {
        readings = statLines(toRead);
    };
    auto lookUp = [&kinds, &numbers, &asked, looked = !lookedUp.empty(), ahead] {
        kinds = ItemKinds(asked, looked ? &numbers : nullptr, ahead);
    };
    RunSideBySide({readItems, lookUp}, !toRead.empty() && !asked.isEmpty());
    // The check takes the new paths' kinds from pre; those of the items,
    // after them, are not its business.
    pre.Paths = std::move(asked);
    pre.Kinds = std::move(kinds);
    // The items looked up and not found as the same kind and the same item
    // (a file replaced by another of its name) are read after all.
    std::vector<int> late;
    for (size_t k = 0; k < lookedUp.size(); ++k) {
        const int i = lookedUp[k];
        const TKvlFile* e = m_entries[size_t(i)].get();
        const TItemNumbers& found = numbers[size_t(asking) + k];
        if (!TakenByKind(e, pre.Kinds[size_t(asking) + k]) || found.Device != e->SearchRec.Device ||
            found.Inode != e->SearchRec.Inode) {
            slot[size_t(i)] = int(toRead.size() + late.size());
            late.push_back(i);
        }
    }
    for (std::optional<TSearchRec>& rec : statLines(late))
        readings.push_back(std::move(rec));
    // The readings are installed in parallel; icons are dropped on this
    // thread only, as they are no business of worker threads.
    std::vector<char> iconsLeft(size_t(n), 0);
    RunInStretches(n, kParallelWorkFrom, 8, [&](int begin, int end, int) {
        for (int i = begin; i < end; ++i) {
            TKvlFile* e = m_entries[size_t(i)].get();
            const int at = readAll ? i : slot[size_t(i)];
            if (const TSearchRec* rec = knownAt(i))
                iconsLeft[size_t(i)] = e->TakeReading(*rec);
            else if (at >= 0)
                iconsLeft[size_t(i)] = e->TakeReading(std::move(readings[size_t(at)]));
            else
                e->StatusValid = false;
        }
    });
    InvalidateTaken(iconsLeft);
    if (!checkHere)
        return;
    // The check asks only about the new paths (slots below asking): what
    // else was read goes before it, as it is the moment of most memory.
    readings = {};
    numbers = {};
    iconsLeft = {};
    pre.Paths.resize(asking);
    pre.Paths.squeeze();
    pre.Kinds.resize(size_t(asking));
    pre.Kinds.shrink_to_fit();
    CheckPending(&pre);
}

bool TKvlFileList::HasUnappliedEdits() const {
    if (m_lineCountMismatch)
        return true;
    for (int i = 0; i < Count(); ++i) {
        if (m_lines[i] != m_entries[size_t(i)]->GetDisplayText())
            return true;
    }
    return false;
}

void TKvlFileList::SetShowExt(bool show) {
    if (show == m_showExt)
        return;
    TUpdateScope update(*this);
    // A line whose text changes is checked again even when its target stays:
    // its status may depend on the text itself (an empty line is Error).
    std::vector<char> textChanged(size_t(Count()), 0);
    // The new paths as they were, to tell which lines move.
    QStringList before(Count());
    for (int i = 0; i < Count(); ++i)
        before[i] = NewPathOf(i);
    for (int i = 0; i < Count(); ++i) {
        TKvlFile* e = GetEntry(i);
        QString text = m_lines[i];
        if (show || e->IsDirectory())
            text += e->GetExtension();
        else
            text = RemoveExtension(text, m_style);
        if (text != m_lines[i]) {
            textChanged[size_t(i)] = 1;
            PutRaw(i, text);
        }
    }
    m_showExt = show;
    QList<int> moved;
    QStringList targets;
    for (int i = 0; i < Count(); ++i) {
        QString next = NewPathOf(i);
        if (next != before[i]) {
            moved.append(i);
            targets.append(std::move(next));
        } else if (textChanged[size_t(i)]) {
            Invalidate(GetEntry(i));
        }
    }
    m_newPaths.PutMany(moved, targets);
    for (int i : moved)
        Invalidate(GetEntry(i));
}

void TKvlFileList::SetUseEn(bool on) {
    if (on == m_useEn)
        return;
    TUpdateScope update(*this);
    m_useEn = on;
    for (const auto& e : m_entries)
        Invalidate(e.get());
}

} // namespace kvl
