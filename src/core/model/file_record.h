#pragma once

#include "core/model/out_of_line.h"
#include "core/platform/file_sys.h"
#include "core/platform/path_rules.h"

#include <QDateTime>
#include <QString>
#include <memory>
#include <vector>

namespace kvl {

// A file or folder: the folder that holds it and what the last listing said
// about it. The full path is always Path + separator + SearchRec.Name.
// Records of a style other than the native one never touch the disk (they
// exist for path arithmetic only).
class TSearchCls {
public:
    TSearchCls() = default;
    // A record from a listing match; one trailing separator of the folder is removed.
    TSearchCls(const TSearchRec& rec, const QString& folder, PathStyle style = NativeStyle());
    virtual ~TSearchCls() = default;

    // Path := folder part, SearchRec.Name := name part; the rest stays.
    virtual void SetFullPath(const QString& path);
    virtual void SetSearchRec(const TSearchRec& rec);
    // Copies the listing record and Path from a record of exactly the same class.
    void Assign(const TSearchCls& source);

    QString GetFullPath() const;
    QString GetName() const { return SearchRec.Name; }
    qint64 GetSize() const { return SearchRec.Size; }
    bool IsDirectory() const { return SearchRec.Attr & kAttrDirectory; }
    bool EntryExists() const;
    QString GetBaseName() const;
    QString GetExtension() const;
    QDateTime GetCreationTime() const;
    QDateTime GetLastAccessTime() const;
    QDateTime GetLastWriteTime() const;

    PathStyle Style() const { return m_style; }
    bool OnDisk() const { return m_style == NativeStyle(); }

    TSearchRec SearchRec;
    QString Path;

protected:
    // Reads the listing record of a path: found, the item's record; not found,
    // an empty record named by the name part of the path.
    TSearchRec ReadRecord(const QString& fullPath) const;

    PathStyle m_style = NativeStyle();
};

using TSearchClsList = std::vector<std::unique_ptr<TSearchCls>>;

// A record built from a path, with the cached type name.
class TMDataObj : public TSearchCls {
public:
    TMDataObj() = default;
    explicit TMDataObj(const QString& path, PathStyle style = NativeStyle());
    // A record from a reading of the item made a moment ago (Attr 0: not
    // found) and its folder.
    TMDataObj(const TSearchRec& rec, const QString& folder, PathStyle style = NativeStyle())
        : TSearchCls(rec, folder, style) {}

    void SetSearchRec(const TSearchRec& rec) override;
    // The cached type name, asked of the system on first use.
    QString GetTypeName();

    // Kept out of line: most records never show their type.
    TOutOfLine<QString> TypeName;
};

class TMFile : public TMDataObj {
public:
    using TMDataObj::TMDataObj;
};

} // namespace kvl
