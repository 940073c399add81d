/*
 * Builds records of files and folders and takes their full paths apart into the folder, kept in
 * Path, and the name, kept in SearchRec.Name. Every path question goes through m_style, and a
 * style other than the native one keeps the record off the disk. GetFullPath joins the two parts
 * again, and the name, existence and type queries start from it. TMDataObj fills the record by a
 * reading of the disk and caches the type name until a new listing record is set.
 */
#include "core/model/file_record.h"

#include "core/model/file_helpers.h"

#include <QMimeDatabase>
#include <typeinfo>

namespace kvl {

TSearchCls::TSearchCls(const TSearchRec& rec, const QString& folder, PathStyle style)
    : SearchRec(rec), Path(ExcludeTrailingSeparator(folder, style)), m_style(style) {}

void TSearchCls::SetFullPath(const QString& path) {
    // A move within its folder (the usual rename) keeps the folder's text.
    const qsizetype slash = LastSeparatorPos(path, m_style);
    // With Path "/a/b", the path "/a/b/c.txt" has its slash at 4 and only the name changes. "/x"
    // and "/a//x" take the general way below.
    if (m_style == PathStyle::Posix && slash > 0 && path[slash - 1] != u'/' &&
        QStringView(path).left(slash) == Path) {
        SearchRec.Name = path.mid(slash + 1);
        return;
    }
    Path = ExcludeTrailingSeparator(FolderPart(path, m_style), m_style);
    SearchRec.Name = NamePart(path, m_style);
}

void TSearchCls::SetSearchRec(const TSearchRec& rec) {
    SearchRec = rec;
}

void TSearchCls::Assign(const TSearchCls& source) {
    // A record of another class, derived ones included, leaves this one unchanged without a word.
    if (typeid(source) != typeid(*this))
        return;
    SearchRec = source.SearchRec;
    Path = source.Path;
    m_style = source.m_style;
}

QString TSearchCls::GetFullPath() const {
    return JoinPath(Path, SearchRec.Name, m_style);
}

bool TSearchCls::EntryExists() const {
    return OnDisk() && FileOrDirExists(GetFullPath());
}

QString TSearchCls::GetBaseName() const {
    QString full = GetFullPath();
    // A folder "a.b" keeps its whole name. The disk is asked too, since a record that was not
    // found carries no directory attribute.
    if (IsDirectory() || (OnDisk() && DirectoryExists(full)))
        return NamePart(full, m_style);
    return NamePart(RemoveExtension(full, m_style), m_style);
}

QString TSearchCls::GetExtension() const {
    if (IsDirectory())
        return QString();
    return ExtensionPart(SearchRec.Name, m_style);
}

static QDateTime LocalTime(qint64 msecs) {
    return QDateTime::fromMSecsSinceEpoch(msecs, Qt::UTC).toLocalTime();
}

QDateTime TSearchCls::GetCreationTime() const {
    return LocalTime(SearchRec.CreationTime);
}

QDateTime TSearchCls::GetLastAccessTime() const {
    return LocalTime(SearchRec.LastAccessTime);
}

QDateTime TSearchCls::GetLastWriteTime() const {
    return LocalTime(SearchRec.LastWriteTime);
}

TSearchRec TSearchCls::ReadRecord(const QString& fullPath) const {
    if (OnDisk()) {
        if (auto rec = StatItem(fullPath)) {
            // The name is spelled as in the path asked for, so that Path and Name join to that
            // path again.
            rec->Name = NamePart(fullPath, m_style);
            return *rec;
        }
    }
    TSearchRec rec;
    rec.Name = NamePart(fullPath, m_style);
    return rec;
}

TMDataObj::TMDataObj(const QString& path, PathStyle style) {
    // The style comes first: ReadRecord looks at m_style to decide whether it may ask the disk.
    m_style = style;
    SearchRec = ReadRecord(path);
    Path = ExcludeTrailingSeparator(FolderPart(path, style), style);
}

void TMDataObj::SetSearchRec(const TSearchRec& rec) {
    TSearchCls::SetSearchRec(rec);
    // The type name depends on the directory attribute, which the new record may change.
    TypeName.reset();
}

QString TMDataObj::GetTypeName() {
    // An empty name counts as not asked yet, so an empty answer is asked for again next time.
    if (TypeName->isEmpty())
        TypeName = ShellTypeName(GetFullPath(), IsDirectory());
    return *TypeName;
}

} // namespace kvl
