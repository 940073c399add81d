#include "core/model/file_entry.h"

#include "core/model/file_helpers.h"
#include "core/model/file_list.h"

namespace kvl {

TKvlFile::TKvlFile(const QString& path, TKvlFileList* owner)
    : TMDataObj(path, owner ? owner->Style() : NativeStyle()), Owner(owner) {
    RootPath = Path;
}

TKvlFile::TKvlFile(const TSearchRec& rec, const QString& folder, TKvlFileList* owner)
    : TMDataObj(rec, folder, owner ? owner->Style() : NativeStyle()), Owner(owner) {
    RootPath = Path;
    Exists = rec.Attr != 0;
}

void TKvlFile::SetSearchRec(const TSearchRec& rec) {
    TMDataObj::SetSearchRec(rec);
    DropIcons();
}

// The index is looked up before the base class takes the new path, because GetIndex may have to
// search by the current path. The line is set last, since GetDisplayText builds it from the new
// path.
void TKvlFile::SetFullPath(const QString& path) {
    int index = GetIndex();
    if (index >= 0)
        Owner->PutCurrentPath(index, path);
    TMDataObj::SetFullPath(path);
    if (index >= 0)
        SetLineText(GetDisplayText());
}

int TKvlFile::GetIndex() const {
    if (!Owner)
        return -1;
    if (m_indexHint >= 0 && m_indexHint < Owner->Count() && Owner->GetEntry(m_indexHint) == this)
        return m_indexHint;
    // The search goes by current path, not by line text, so an edited line is still found.
    int i = Owner->CurrentPaths().IndexOf(GetFullPath());
    // Equal keys are unique in CurrentPaths, but make sure the line is ours.
    m_indexHint = i >= 0 && Owner->GetEntry(i) == this ? i : -1;
    return m_indexHint;
}

QString TKvlFile::GetLineText() const {
    int i = GetIndex();
    return i >= 0 ? Owner->Strings(i) : QString();
}

void TKvlFile::SetLineText(const QString& text) {
    int i = GetIndex();
    if (i >= 0)
        Owner->Put(i, text);
}

namespace {

// ExtensionLength of a name, which holds no separator: asked at every lookup
// of a new path, so the name is not searched for one.
qsizetype NameExtensionLength(QStringView name, PathStyle style) {
    if (style != PathStyle::Posix)
        return ExtensionLength(name, style);
    const qsizetype dot = name.lastIndexOf(u'.');
    if (dot < 0)
        return 0;
    // Leading dots never start an extension.
    qsizetype lead = 0;
    while (lead < dot && name[lead] == u'.')
        ++lead;
    return lead == dot ? 0 : name.size() - dot;
}

} // namespace

QStringView TKvlFile::HiddenExtension() const {
    if (!Owner || Owner->ShowExt() || IsDirectory())
        return QStringView();
    const QString& name = SearchRec.Name;
    const QStringView ext = QStringView(name).last(NameExtensionLength(name, m_style));
    // An extension that keeps the bytes of a legacy name is shown, so that
    // the line repairs it with the rest of the name.
    if (Q_UNLIKELY(HoldsKeptBytes(ext)))
        return QStringView();
    return ext;
}

QString TKvlFile::GetDisplayText() const {
    const qsizetype hidden = HiddenExtension().size();
    // Shown at the item's own folder (the usual case): the line is the name,
    // the full path less the folder and its separator.
    if (!RootPath.isEmpty() && RootPath.size() == Path.size())
        return SearchRec.Name.left(SearchRec.Name.size() - hidden);
    // With RootPath /a and the item /a/b/c.txt, three characters go from the front (/a and its
    // separator), which leaves b/c.txt, less any hidden extension.
    QString text = GetFullPath();
    text.chop(hidden);
    if (!RootPath.isEmpty())
        text.remove(0, RootPath.size() + 1);
    return text;
}

bool TKvlFile::IsDisplayText(QStringView line) const {
    if (!RootPath.isEmpty() && RootPath.size() == Path.size())
        return line == QStringView(SearchRec.Name).chopped(HiddenExtension().size());
    return line == GetDisplayText();
}

QString TKvlFile::NewFullPathFor(const QString& lineText) const {
    const QStringView ext = HiddenExtension();
    if (RootPath.isEmpty() && ext.isEmpty())
        return lineText;
    // One allocation of the exact size.
    QString path;
    if (RootPath.isEmpty()) {
        path.reserve(lineText.size() + ext.size());
    } else {
        path.reserve(RootPath.size() + 1 + lineText.size() + ext.size());
        path.append(RootPath).append(SeparatorChar(m_style));
    }
    path.append(lineText).append(ext);
    return path;
}

QString TKvlFile::NewFullPathFor(const QString& lineText, const QString& likely) const {
    return IsNewFullPathFor(lineText, likely) ? likely : NewFullPathFor(lineText);
}

bool TKvlFile::IsNewFullPathFor(const QString& lineText, QStringView path) const {
    // The path reads root, separator, line and hidden extension.
    const QStringView ext = HiddenExtension();
    return RootPath.isEmpty()
               ? path.size() == lineText.size() + ext.size() && path.startsWith(lineText) &&
                     path.endsWith(ext)
               : path.size() == RootPath.size() + 1 + lineText.size() + ext.size() &&
                     path.endsWith(ext) &&
                     IsJoinedPath(path.chopped(ext.size()), RootPath, lineText, m_style);
}

bool TKvlFile::AsksCurrentPath(QStringView lineText) const {
    // The new path reads root, separator, line and hidden extension; the
    // current one folder, separator and name, the name ending in that
    // extension: they agree where root, separator and line read folder,
    // separator and the name before the extension.
    const QStringView stem = QStringView(SearchRec.Name).chopped(HiddenExtension().size());
    if (RootPath.isEmpty())
        return IsJoinedPath(lineText, Path, stem, m_style);
    if (RootPath.size() == Path.size())
        return lineText == stem && RootPath == Path;
    // The line shows folders below the root; a root longer than the folder
    // would put a separator into the name.
    return RootPath.size() < Path.size() && Path.startsWith(RootPath) &&
           Path[RootPath.size()] == SeparatorChar(m_style) &&
           IsJoinedPath(lineText, QStringView(Path).sliced(RootPath.size() + 1), stem, m_style);
}

QString TKvlFile::GetNewFullPath() const {
    return NewFullPathFor(GetLineText());
}

namespace {

// Index of the n-th separator counted from the end of text, or -1.
qsizetype NthSeparatorFromEnd(const QString& text, int n, QChar sep) {
    int count = 0;
    for (qsizetype k = text.size() - 1; k >= 0; --k) {
        if (text[k] == sep && ++count == n)
            return k;
    }
    return -1;
}

} // namespace

void TKvlFile::SetLevel(int n) {
    ShowLevel(n);
    Refresh();
}

void TKvlFile::SetLevelAsRead(int n) {
    ShowLevel(n);
    if (Owner)
        Owner->Invalidate(this);
}

// For RootPath /a/b at level 0 and line c.txt, level 1 puts b in front, giving b/c.txt, and going
// back to 0 cuts it off again. When the levels reach the root, the whole RootPath goes in front
// and RootPath becomes empty.
void TKvlFile::ShowLevel(int n) {
    const QChar sep = SeparatorChar(m_style);
    const int d = n - Level;
    const QString line = GetLineText();
    QString text = line;
    if (d > 0 && !RootPath.isEmpty()) {
        qsizetype pos = NthSeparatorFromEnd(RootPath, d, sep);
        QString head =
            pos < 0 || pos == RootSeparatorIndex(m_style) ? RootPath : RootPath.mid(pos + 1);
        text = head + sep + line;
    } else if (d < 0) {
        // A root at the start of the line (\\ of a network path, / of a Posix
        // path) is not a level: the count starts after it.
        qsizetype from = 0;
        if (m_style == PathStyle::Windows && line.startsWith(QLatin1String("\\\\")))
            from = 3;
        else if (m_style == PathStyle::Posix && line.startsWith(sep))
            from = 1;
        qsizetype cut = -1;
        for (int count = 0; count < -d; ++count) {
            qsizetype next = line.indexOf(sep, from);
            // A line edited to hold fewer folders than are to go is cut after its last separator;
            // one without a separator stays as it is.
            if (next < 0)
                break;
            cut = next;
            from = next + 1;
        }
        if (cut >= 0)
            text = line.mid(cut + 1);
    }
    int index = GetIndex();
    if (index >= 0 && text != line)
        Owner->PutRaw(index, text);

    // Both are assigned last: the text above is worked out from the old RootPath and Level.
    RootPath = RootPathForLevel(n);
    Level = n;
}

QString TKvlFile::RootPathForLevel(int n) const {
    qsizetype c = n == 0 ? Path.size() : NthSeparatorFromEnd(Path, n, SeparatorChar(m_style));
    if (c < 0 || (n > 0 && c == RootSeparatorIndex(m_style)))
        return QString();
    return GetFullPath().left(c);
}

void TKvlFile::Refresh() {
    RefreshFrom(OnDisk() ? StatItem(GetFullPath()) : std::nullopt);
}

void TKvlFile::RefreshFrom(std::optional<TSearchRec> rec) {
    TakeReading(std::move(rec));
    DropIcons();
    if (Owner)
        Owner->Invalidate(this);
}

bool TKvlFile::TakeReading(std::optional<TSearchRec> rec) {
    Exists = rec.has_value();
    StatusValid = false;
    if (!rec)
        rec.emplace();
    // The entry keeps its own name whatever the reading holds, even when nothing was found, so its
    // full path does not change.
    rec->Name = SearchRec.Name;
    // The base version is called because the override would drop the icons, which is left to the
    // caller.
    TMDataObj::SetSearchRec(*rec);
    return m_icons != nullptr;
}

void TKvlFile::DropIcons() {
    m_icons.reset();
}

} // namespace kvl
