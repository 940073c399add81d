#include "core/model/status.h"

#include "core/model/file_list.h"

#include <QCoreApplication>
#include <algorithm>

namespace kvl {

const char* const StatusNames[kStatusCount] = {"None",   "Changing", "Renamed",  "Double",
                                               "Exists", "Error",    "NotExists"};

QString StatusMessage(int status) {
    switch (status) {
    case stNone:
        return QCoreApplication::translate("Status", "差異がありません");
    case stDouble:
        return QCoreApplication::translate(
            "Status", "二つ以上の異なるファイルに同じパスを指定しようとしています");
    case stExists:
        return QCoreApplication::translate("Status", "リネーム先のファイル名が既に存在します");
    case stError:
        return QCoreApplication::translate("Status", "パスに不正な文字が使われています");
    case stNotExists:
        return QCoreApplication::translate("Status", "リネーム元のファイルが存在しません");
    default:
        return QString();
    }
}

QColor StatusColor(int status) {
    switch (status) {
    case stNone:
        return QColor(128, 128, 128);
    case stChanging:
    case stRenamed:
        return QColor(0, 0, 255);
    case stDouble:
    case stExists:
        return QColor(0, 128, 0);
    default:
        return QColor(255, 0, 0);
    }
}

QColor StatusMarkColor(int) {
    return QColor(192, 192, 192);
}

QString MsgLineCountMismatch() {
    return QCoreApplication::translate(
        "Status", "リネーム対象にしているファイルと行数が異なっています。処理を実行できません");
}

QString MsgErrorsLeft() {
    return QCoreApplication::translate(
        "Status", "テキストエリアにエラーが残っています。処理を実行できません。");
}

QString MsgFilesChanged() {
    return QCoreApplication::translate(
        "Status", "ファイル構成が変更しています。\r\nリネーム内容を再確認してください");
}

QString MsgParentChild() {
    return QCoreApplication::translate("Status",
                                       "親子関係にあるファイルは同時にリネームできません");
}

QString MsgNoFiles() {
    return QCoreApplication::translate("Status", "テキストエリアにファイルがありません");
}

QString MsgCompleted() {
    return QCoreApplication::translate("Status", "実行を完了しました");
}

namespace {

bool IsInvalidWindowsText(const QString& t, bool relative, bool allowSeparator) {
    if (!allowSeparator && t.contains(u'\\'))
        return true;
    if (relative) {
        if (t.contains(QLatin1String("\\\\")) || t.contains(u':'))
            return true;
    } else {
        if (t.lastIndexOf(u':') > 1)
            return true;
        if (t.lastIndexOf(QLatin1String("\\\\")) > 0)
            return true;
    }
    for (QChar c : t) {
        if (IsForbiddenWindowsPathChar(c))
            return true;
    }
    return false;
}

// Whether a component is "." or "..".
bool IsDotComponent(QStringView part) {
    return (part.size() == 1 || (part.size() == 2 && part[1] == u'.')) && part[0] == u'.';
}

// Whether the entry's new path gets an extension after its line.
bool HidesExtension(const TKvlFile* entry) {
    const TKvlFileList* list = entry->Owner;
    return list && !list->ShowExt() && !entry->IsDirectory() && !entry->GetExtension().isEmpty();
}

// On Linux every character but "/" and NUL is legal in a name; what cannot be
// shown on one line or named by the system is refused. So is a component "."
// or "..": the system resolves it at the folder the text before it reaches,
// through symbolic links, so the line would not say where the item goes (and
// a "." or ".." name is the folder itself or its parent). Cleaning it away as
// text would move the item elsewhere than the system would.
TLineFault PosixLineFault(const TKvlFile* entry, const QString& t, bool relative,
                          bool allowSeparator) {
    // A full path starts at the root; a line below its folder names a path
    // under it and never starts with a separator.
    if (t.startsWith(u'/') == relative)
        return TLineFault::Forbidden;
    // A line ending in "/" names no item (with extensions hidden it would
    // name a file called by its extension inside a new folder).
    if (t.endsWith(u'/'))
        return TLineFault::Forbidden;
    // One pass: separators where they may not be, control characters,
    // components too long for the system (one of up to 85 UTF-16 units has
    // at most 255 bytes in UTF-8) and dot components.
    const QStringView view(t);
    bool dots = false;
    qsizetype start = 0;
    for (qsizetype i = 0; i <= view.size(); ++i) {
        if (i < view.size() && view[i] != u'/') {
            if (view[i].unicode() < 0x20 || view[i].unicode() == 0x7F)
                return TLineFault::Forbidden;
            continue;
        }
        if (i < view.size() && (!allowSeparator || (i + 1 < view.size() && view[i + 1] == u'/')))
            return TLineFault::Forbidden;
        const QStringView part = view.sliced(start, i - start);
        if (part.size() > 85 && part.toUtf8().size() > 255)
            return TLineFault::Forbidden;
        // The last component gets the hidden extension: "." becomes "..txt",
        // a name.
        if (IsDotComponent(part) && (i < view.size() || !HidesExtension(entry)))
            dots = true;
        start = i + 1;
    }
    return dots ? TLineFault::DotName : TLineFault::None;
}

// True when the new path names the item itself: a change of letter case or
// of the normalisation only, on a file system that ignores case or
// normalises, where both names reach the same entry.
bool IsItemItself(const QString& cur, const QString& next) {
    if (!DiffersInCaseOrFormOnly(cur, next))
        return false;
    return SameEntryByCase(cur, next);
}

} // namespace

bool IsInvalidText(const TKvlFile* entry, bool allowSeparator) {
    return IsInvalidLine(entry, entry->GetLineText(), allowSeparator);
}

bool IsInvalidLine(const TKvlFile* entry, const QString& t, bool allowSeparator) {
    return LineFault(entry, t, allowSeparator) != TLineFault::None;
}

TLineFault LineFault(const TKvlFile* entry, const QString& t, bool allowSeparator) {
    if (t.isEmpty())
        return TLineFault::Empty;
    const bool relative = !entry->RootPath.isEmpty();
    if (entry->Style() == PathStyle::Windows)
        return IsInvalidWindowsText(t, relative, allowSeparator) ? TLineFault::Forbidden
                                                                 : TLineFault::None;
    return PosixLineFault(entry, t, relative, allowSeparator);
}

namespace {

int FindDuplicateOf(const TKvlFile* entry, const QString& newPath) {
    const TKvlFileList* list = entry->Owner;
    const int own = entry->GetIndex();
    int i = list->NewPaths().IndexOf(newPath);
    while (i >= 0 && i == own)
        i = list->NewPaths().FindNext();
    return i >= 0 ? i : list->FoldedDuplicate(own, newPath, -1, entry);
}

} // namespace

int FindDuplicate(const TKvlFile* entry) {
    return FindDuplicateOf(entry, entry->GetNewFullPath());
}

namespace {

// Whether two paths differ beyond letter case (so that, being one name as
// compared, they differ in their normalisation).
bool DifferBeyondCase(const QString& a, const QString& b) {
    return a.toCaseFolded() != b.toCaseFolded();
}

// Whether a Double or Exists entry owes its status to a look-alike name only:
// the other line asks for, or the item holds, the new name in another
// normalisation form.
bool LooksAlikeOnly(const TKvlFile* entry) {
    const TKvlFileList* list = entry->Owner;
    if (!list || !list->NormalizedDuplicates())
        return false;
    const QString next = entry->GetNewFullPath();
    if (IsAsciiName(NamePart(next, entry->Style())))
        return false;
    if (entry->Status == stDouble) {
        const int other = FindDuplicate(entry);
        return other >= 0 && DifferBeyondCase(list->GetEntry(other)->GetNewFullPath(), next);
    }
    if (FileOrDirExists(next))
        return false;
    const int holder = list->FoldedHolder(entry->GetIndex(), next);
    return (holder >= 0 && DifferBeyondCase(list->GetEntry(holder)->GetFullPath(), next)) ||
           TakenInOtherForm(entry->GetFullPath(), next);
}

} // namespace

QString StatusMessageOf(const TKvlFile* entry) {
    if (entry->Status == stError && entry->Owner) {
        switch (LineFault(entry, entry->GetLineText(), entry->Owner->UseEn())) {
        case TLineFault::DotName:
            return QCoreApplication::translate(
                "Status", "「.」と「..」は名前に使えません（フォルダ自身と親フォルダを指します）");
        case TLineFault::Empty:
            return QCoreApplication::translate("Status", "行が空です。名前を入力してください");
        default:
            break;
        }
    }
    if ((entry->Status == stDouble || entry->Status == stExists) && LooksAlikeOnly(entry))
        return entry->Status == stDouble
                   ? QCoreApplication::translate("Status",
                                                 "二つ以上のファイルに見た目が同じ名前（Unicode "
                                                 "正規化で一致する名前）を指定しようとしています")
                   : QCoreApplication::translate(
                         "Status", "リネーム先と見た目が同じ名前（Unicode "
                                   "正規化で一致する名前）のファイルが既に存在します");
    return StatusMessage(entry->Status);
}

namespace {

// Whether Check asks the disk about the new path: it differs from the current
// one (letter case aside under Windows rules) and the item is on the disk.
bool AsksDisk(const TKvlFile* entry, const QString& next) {
    if (!entry->OnDisk())
        return false;
    if (entry->Style() == PathStyle::Windows)
        return entry->GetFullPath().toLower() != next.toLower();
    return !IsJoinedPath(next, entry->Path, entry->SearchRec.Name, entry->Style());
}

} // namespace

TCheckFacts GatherCheckFacts(const TKvlFile* entry, const QString& line,
                             const QString& likelyNext) {
    TCheckFacts facts;
    if (!entry->Exists)
        return facts;
    if (IsInvalidLine(entry, line, entry->Owner->UseEn())) {
        facts.Kind = TCheckFacts::Invalid;
        return facts;
    }
    facts.Kind = TCheckFacts::Valid;
    if (entry->AsksCurrentPath(line)) {
        // The item stays where it is: the disk has nothing to tell, the line
        // is its display text, and the path is checked in its pieces.
        facts.AtCurrent = true;
        if (entry->Style() == PathStyle::Posix &&
            (HasOverlongComponent(entry->Path) || HasOverlongComponent(entry->SearchRec.Name)))
            facts.Kind = TCheckFacts::Invalid;
        return facts;
    }
    facts.Next = entry->NewFullPathFor(line, likelyNext);
    // The system's limit holds for the path the rename asks for, the hidden
    // extension included.
    if (entry->Style() == PathStyle::Posix && HasOverlongComponent(facts.Next)) {
        facts.Kind = TCheckFacts::Invalid;
        facts.Next.clear();
        return facts;
    }
    facts.AsksDisk = AsksDisk(entry, facts.Next);
    facts.Edited = !entry->IsDisplayText(line);
    if (facts.AsksDisk && entry->Owner->NormalizedDuplicates() && entry->Style() == NativeStyle())
        facts.TakenInOtherForm = TakenInOtherForm(entry->GetFullPath(), facts.Next);
    return facts;
}

bool TargetTaken(TItemKind kind) {
    return kind != TItemKind::Missing;
}

bool TakenByKind(const TKvlFile* entry, TItemKind kind) {
    return kind == (entry->IsDirectory() ? TItemKind::Folder : TItemKind::File);
}

bool TakenByReading(const TKvlFile* entry, const std::optional<TSearchRec>& reading) {
    return TakenByKind(entry, KindOf(reading));
}

void Check(TKvlFile* entry, std::optional<bool> taken) {
    if (entry->Status == stRenamed) {
        entry->StatusValid = true;
        return;
    }
    CheckWithFacts(entry, GatherCheckFacts(entry, entry->GetLineText()), taken);
}

namespace {

// Whether another entry of the list, by its current path as the target's
// folder compares names, is an item at the target (the disk answers for the
// exact name and, on a file system that folds names, for the others too).
bool HeldUnderFolding(const TKvlFile* entry, const QString& next) {
    const TKvlFileList* list = entry->Owner;
    const int holder = list->FoldedHolder(entry->GetIndex(), next);
    return holder >= 0 && list->GetEntry(holder)->Exists;
}

// The last line other than the entry's own and skip whose new path is next
// (exactly, or as its folder compares names); -1 when none.
int DuplicateOtherThan(const TKvlFile* entry, const QString& next, int skip) {
    const TKvlFileList* list = entry->Owner;
    const int own = entry->GetIndex();
    int i = list->NewPaths().IndexOf(next);
    while (i >= 0 && (i == own || i == skip))
        i = list->NewPaths().FindNext();
    if (i >= 0)
        return i;
    return list->FoldedDuplicate(own, next, skip);
}

// The status of a valid line; *held tells whether its target is taken, in
// which case, with chains resolved, the status is what it would be were the
// target free (the list settles it).
quint8 ValidStatus(TKvlFile* entry, const TCheckFacts& facts, std::optional<bool> taken,
                   bool* held) {
    TKvlFileList* list = entry->Owner;
    // The current path, when it is the new one, is made only where the
    // check needs it as a whole.
    QString current;
    auto next = [&]() -> const QString& {
        if (!facts.AtCurrent)
            return facts.Next;
        if (current.isNull())
            current = entry->GetFullPath();
        return current;
    };
    const QStringView folder = entry->Path.isEmpty() ? QStringView(u"/") : QStringView(entry->Path);
    const bool folds =
        list && (facts.AtCurrent ? list->FoldsNamesIn(folder, entry->SearchRec.Name, entry)
                                 : list->FoldsNames(facts.Next, entry));
    // Anything at the target holds its name (TargetTaken).
    *held = facts.AsksDisk && (taken ? *taken : FileOrDirExists(facts.Next)) &&
            !IsItemItself(entry->GetFullPath(), facts.Next);
    if (!*held && folds && facts.AsksDisk)
        *held = HeldUnderFolding(entry, facts.Next) || facts.TakenInOtherForm;
    if (*held && !(list && list->ResolveChains()))
        return stExists;
    int dup = facts.Duplicate ? *facts.Duplicate : FindDuplicateOf(entry, next());
    if (dup < 0 && facts.Duplicate && folds)
        dup = list->FoldedDuplicateBeyondExact(entry->GetIndex(), next());
    if (*held && dup >= 0) {
        // The entry that holds the target asks for it too when it keeps its
        // name: no second line asking for the target, but a holder that does
        // not move, which settling tells.
        const int holder = list->HolderLine(entry->GetIndex(), facts.Next);
        if (dup == holder)
            dup = DuplicateOtherThan(entry, facts.Next, holder);
    }
    if (dup >= 0) {
        TKvlFile* other = list->GetEntry(dup);
        // A line that keeps its name and finds its path asked for by a line
        // it holds leaves that line to settling (Exists).
        const bool holdsOther =
            other->ChainBase != 0 && (facts.AtCurrent || facts.Next == entry->GetFullPath());
        if ((other->Status == stNone || other->Status == stChanging) && !holdsOther) {
            other->Status = stDouble;
            if (other->ChainBase != 0)
                other->ChainBase = stDouble;
            list->NoteChecked(other);
        }
        return stDouble;
    }
    return facts.Edited ? stChanging : stNone;
}

} // namespace

void CheckWithFacts(TKvlFile* entry, const TCheckFacts& facts, std::optional<bool> taken) {
    entry->StatusValid = true;
    if (entry->Status == stRenamed)
        return;
    bool held = false;
    if (facts.Kind == TCheckFacts::Missing)
        entry->Status = stNotExists;
    else if (facts.Kind == TCheckFacts::Invalid)
        entry->Status = stError;
    else
        entry->Status = ValidStatus(entry, facts, taken, &held);
    entry->ChainBase = held && entry->Status != stExists ? entry->Status : 0;
    if (entry->Owner)
        entry->Owner->NoteChecked(entry);
}

bool HasProblems(const TKvlFileList& list, const QList<int>& lines) {
    auto bad = [&](int i) {
        quint8 s = list.GetEntry(i)->Status;
        return s != stNone && s != stChanging;
    };
    if (lines.isEmpty()) {
        for (int i = 0; i < list.Count(); ++i)
            if (bad(i))
                return true;
        return false;
    }
    return std::any_of(lines.begin(), lines.end(), bad);
}

bool HasChanges(const TKvlFileList& list, const QList<int>& lines) {
    auto changing = [&](int i) {
        return list.GetEntry(i)->Status == stChanging;
    };
    if (lines.isEmpty()) {
        for (int i = 0; i < list.Count(); ++i)
            if (changing(i))
                return true;
        return false;
    }
    return std::any_of(lines.begin(), lines.end(), changing);
}

bool AllChanging(const QList<TKvlFile*>& entries, bool seed, bool allowNone) {
    bool flag = seed;
    for (const TKvlFile* e : entries) {
        if (e->Status == stChanging)
            flag = true;
        else if (e->Status == stNone && allowNone)
            continue;
        else
            return false;
    }
    return flag;
}

bool HasParentChildConflict(const QList<TKvlFile*>& entries) {
    for (const TKvlFile* a : entries) {
        if (a->Status != stChanging || !a->IsDirectory())
            continue;
        const QString prefix = a->GetFullPath() + SeparatorChar(a->Style());
        for (const TKvlFile* b : entries) {
            if (b == a || b->Status != stChanging)
                continue;
            if (b->GetFullPath().contains(prefix) || b->GetNewFullPath().contains(prefix))
                return true;
        }
    }
    return false;
}

} // namespace kvl
