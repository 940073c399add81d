#include "core/model/rename_operation.h"

#include "core/model/file_list.h"
#include "core/platform/file_sys.h"
#include "core/platform/item_reader.h"
#include "core/platform/move_file.h"
#include "core/platform/path_rules.h"

#include <QCoreApplication>
#include <QStringList>
#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace kvl {

namespace {

const PathStyle kStyle = NativeStyle();

// The folder part as a path the system can be handed: the folder of "/x" is
// the root.
QString SystemFolder(const QString& folder) {
    return folder.isEmpty() ? QString(SeparatorChar(kStyle)) : folder;
}

// A relative path through "." or "..": its folders are not below the root
// its text starts with.
bool LeavesRoot(const QString& rel) {
    for (QStringView part : QStringView(rel).split(SeparatorChar(kStyle))) {
        if (part == u"." || part == u"..")
            return true;
    }
    return false;
}

void Fail(TRenameJournal* journal, const QString& source, const QString& target, int error,
          const QString& reason) {
    if (!journal || journal->Failed())
        return;
    journal->FailedSource = source;
    journal->FailedTarget = target;
    journal->Error = error;
    journal->Reason = reason;
}

void Touch(TRenameJournal* journal, const QString& folder) {
    if (journal)
        journal->Folders.insert(SystemFolder(folder));
}

// Creates the folders of dir below existing, outermost first; returns those
// it made (a folder that appeared meanwhile is used, not claimed). Stops at
// the first that cannot be made.
QStringList CreateFolders(const QString& dir, const QString& existing, TRenameJournal* journal) {
    QStringList missing;
    for (QString f = dir; f.size() > existing.size() && !f.isEmpty(); f = FolderPart(f, kStyle)) {
        missing.prepend(f);
        if (LastSeparatorPos(f, kStyle) < 0)
            break;
    }
    QStringList created;
    for (const QString& f : missing) {
        if (mkdir(EncodePath(f).constData(), 0777) == 0) {
            created.append(f);
            Touch(journal, FolderPart(f, kStyle));
        } else if (errno != EEXIST) {
            break;
        }
    }
    return created;
}

void RemoveCreated(const QStringList& created, TRenameJournal* journal) {
    for (qsizetype i = created.size() - 1; i >= 0; --i) {
        if (rmdir(EncodePath(created[i]).constData()) == 0)
            Touch(journal, FolderPart(created[i], kStyle));
    }
}

QString RefusalReason(const TKvlFile* entry) {
    const QString message = StatusMessage(entry->Status);
    return message.isEmpty() ? QCoreApplication::translate("Rename", "状態が変わりました: %1")
                                   .arg(QLatin1String(StatusNames[entry->Status]))
                             : message;
}

} // namespace

bool TRenameJournal::SyncFolders(QString* error) const {
    for (const QString& folder : Folders) {
        // A folder removed after it was touched needs no flush of its own;
        // its parent is in the set as well.
        if (!DirectoryExists(folder))
            continue;
        if (int err = SyncPath(folder)) {
            if (error)
                *error = folder + QLatin1String(": ") + SystemErrorText(err);
            return false;
        }
    }
    return true;
}

QString FindExistingFolder(const QString& folder) {
    QString candidate = folder;
    while (!DirectoryExists(SystemFolder(candidate))) {
        const qsizetype pos = LastSeparatorPos(candidate, kStyle);
        if (pos < 0)
            break;
        candidate = candidate.left(pos);
    }
    return candidate;
}

namespace {

// RemoveEmptyFolders; true when it removed a folder.
bool RemoveEmptyBelow(const QString& folder, const QString& root, TRenameJournal* journal) {
    const QChar sep = SeparatorChar(kStyle);
    if (!folder.startsWith(root + sep))
        return false;
    QString rel = folder.mid(root.size() + 1);
    if (LeavesRoot(rel))
        return false;
    bool removed = false;
    while (!rel.isEmpty()) {
        const QString path = root + sep + rel;
        if (rmdir(EncodePath(path).constData()) == 0) {
            removed = true;
            Touch(journal, FolderPart(path, kStyle));
        }
        const qsizetype cut = rel.lastIndexOf(sep);
        if (cut < 0)
            break;
        rel.truncate(cut);
    }
    return removed;
}

// MoveWithFolders without recording a failure: returns 0 or the error
// number, and sets foldersChanged when folders were created or removed.
int MoveItem(const QString& source, const QString& target, const QString& root,
             TRenameJournal* journal, bool& foldersChanged) {
    const QString dir = FolderPart(target, kStyle);
    // The move is tried first: the target's folder nearly always exists, and
    // the move itself is the test. Only a missing folder leads to creating it.
    int err = MoveNoReplace(source, target);
    QStringList created;
    if (err == ENOENT && FileOrDirExists(source) && !DirectoryExists(SystemFolder(dir))) {
        const QString existing = FindExistingFolder(dir);
        created = CreateFolders(dir, existing, journal);
        foldersChanged = foldersChanged || !created.isEmpty();
        err = MoveNoReplace(source, target);
    }
    if (err != 0) {
        RemoveCreated(created, journal);
        return err;
    }
    const QString from = FolderPart(source, kStyle);
    Touch(journal, from);
    if (dir != from)
        Touch(journal, dir);
    if (from != root && RemoveEmptyBelow(from, root, journal))
        foldersChanged = true;
    return 0;
}

// Folders opened for the standing moves of one batch. A plain file renamed
// within its folder is then named relative to the folder, which spares the
// system walking the folder's path twice per move. Only valid while no
// folder has been moved, created or removed by the batch.
class TFolderHandles {
public:
    TFolderHandles() = default;
    TFolderHandles(const TFolderHandles&) = delete;
    TFolderHandles& operator=(const TFolderHandles&) = delete;
    ~TFolderHandles() {
        for (const THandle& h : m_handles)
            close(h.fd);
    }

    // The open folder, or -1 when it cannot be opened.
    int Get(const QString& folder) {
        if (m_last >= 0 && m_handles[size_t(m_last)].path == folder)
            return m_handles[size_t(m_last)].fd;
        for (size_t k = 0; k < m_handles.size(); ++k) {
            if (m_handles[k].path == folder) {
                m_last = int(k);
                return m_handles[k].fd;
            }
        }
        const int fd = open(EncodePath(SystemFolder(folder)).constData(),
                            O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        struct stat st;
        if (fd < 0 || fstat(fd, &st) != 0) {
            if (fd >= 0)
                close(fd);
            return -1;
        }
        m_handles.push_back({folder, fd, st.st_dev, st.st_ino});
        m_last = int(m_handles.size()) - 1;
        return fd;
    }

    // The first folder that another program has moved or replaced since it
    // was opened (its path no longer reaches it), or nothing.
    std::optional<QString> MovedFolder() const {
        for (const THandle& h : m_handles) {
            struct stat st;
            if (lstat(EncodePath(SystemFolder(h.path)).constData(), &st) != 0 ||
                st.st_dev != h.dev || st.st_ino != h.ino)
                return h.path;
        }
        return std::nullopt;
    }

private:
    struct THandle {
        QString path;
        int fd;
        dev_t dev;
        ino_t ino;
    };
    std::vector<THandle> m_handles;
    int m_last = -1;
};

// The move of an entry whose refresh and check of a moment ago still stand:
// nothing has been moved since but plain files, none of them into a new
// folder, so only another program can have changed what the refresh saw. The
// move itself then tests what a refresh would (the item is there, the target
// is free): it is tried at once, for a plain file renamed within its folder
// relative to the opened folder. When it fails, it has changed nothing, and
// the entry takes the ordinary way, refresh and check first, so that the
// outcome and its reason are those of RenameForward. Sets foldersChanged
// when the move was one of a folder or changed folders.
bool RenameStandingForward(TKvlFile* entry, TRenameJournal* journal, TFolderHandles& handles,
                           bool& foldersChanged) {
    const QString source = entry->GetFullPath();
    const QString target = entry->GetNewFullPath();
    if (!entry->IsDirectory()) {
        const qsizetype slash = LastSeparatorPos(target, kStyle);
        if (slash >= 0 && entry->Path.size() == slash &&
            QStringView(target).left(slash) == entry->Path) {
            const int fd = handles.Get(entry->Path);
            if (fd >= 0 &&
                renameat2(fd, EncodePath(entry->SearchRec.Name).constData(), fd,
                          EncodePath(target.mid(slash + 1)).constData(), RENAME_NOREPLACE) == 0) {
                Touch(journal, entry->Path);
                entry->Status = stRenamed;
                return true;
            }
        }
    }
    bool changed = false;
    const int err = MoveItem(source, target, entry->RootPath, journal, changed);
    if (err != 0) {
        foldersChanged = foldersChanged || changed;
        return RenameForward(entry, journal);
    }
    foldersChanged = foldersChanged || changed || entry->IsDirectory();
    entry->Status = stRenamed;
    return true;
}

} // namespace

void RemoveEmptyFolders(const QString& folder, const QString& root, TRenameJournal* journal) {
    RemoveEmptyBelow(folder, root, journal);
}

bool MoveWithFolders(const QString& source, const QString& target, const QString& root,
                     TRenameJournal* journal) {
    bool foldersChanged = false;
    const int err = MoveItem(source, target, root, journal, foldersChanged);
    if (err != 0) {
        Fail(journal, source, target, err, SystemErrorText(err));
        return false;
    }
    return true;
}

bool RenameForward(TKvlFile* entry, TRenameJournal* journal) {
    entry->Refresh();
    const QString current = entry->GetFullPath();
    const QString target = entry->GetNewFullPath();
    if (entry->Status != stChanging) {
        Fail(journal, current, target, 0, RefusalReason(entry));
        return false;
    }
    if (!MoveWithFolders(current, target, entry->RootPath, journal))
        return false;
    entry->Status = stRenamed;
    return true;
}

bool RenameBack(TKvlFile* entry, TRenameJournal* journal) {
    entry->Refresh();
    const QString current = entry->GetFullPath();
    const QString target = entry->GetNewFullPath();
    if (entry->Status != stRenamed) {
        Fail(journal, target, current, 0, RefusalReason(entry));
        return false;
    }
    if (!MoveWithFolders(target, current, entry->RootPath, journal))
        return false;
    entry->Status = stChanging;
    return true;
}

namespace {

// AcceptRename with the reading of the new path, next, made a moment ago.
bool AcceptReading(TKvlFile* entry, const QString& next, std::optional<TSearchRec> rec,
                   TReadRecords* read) {
    if (!rec || bool(rec->Attr & kAttrDirectory) != entry->IsDirectory())
        return false;
    const QString line = entry->GetLineText();
    entry->Level = entry->RootPath.isEmpty() ? PathDepth(line, kStyle)
                                             : int(line.count(SeparatorChar(kStyle)));
    entry->SetFullPath(next);
    entry->Status = stNone;
    if (read)
        read->emplace_back(entry, std::move(*rec));
    return true;
}

} // namespace

bool AcceptRename(TKvlFile* entry, TReadRecords* read) {
    const QString next = entry->GetNewFullPath();
    // One reading of the new path answers whether it exists as the right kind
    // and is what a refresh right after would read.
    return AcceptReading(entry, next, StatItem(next), read);
}

bool RenameAllForward(TKvlFileList& list, TRenameJournal* journal, TBatchStart start) {
    // Whether the refresh before the batch no longer stands for the entries
    // not moved yet; see RenameStandingForward.
    bool stale = start != TBatchStart::JustRefreshed;
    TFolderHandles handles;
    for (int i = 0; i < list.Count(); ++i) {
        TKvlFile* e = list.GetEntry(i);
        if (e->Status != stChanging)
            continue;
        const bool ok = stale || !e->StatusValid
                            ? RenameForward(e, journal)
                            : RenameStandingForward(e, journal, handles, stale);
        if (!ok)
            return false;
    }
    // A folder another program moved meanwhile took the renames made in it
    // along: the paths the entries hold no longer reach those items, so the
    // batch counts as failed and is undone as far as the paths allow.
    if (const std::optional<QString> moved = handles.MovedFolder()) {
        Fail(journal, *moved, *moved, 0,
             QCoreApplication::translate("Rename", "フォルダ %1 が実行中に移動されました。")
                 .arg(*moved));
        return false;
    }
    return true;
}

bool RenameAllBack(TKvlFileList& list, TRenameJournal* journal) {
    for (int i = 0; i < list.Count(); ++i) {
        TKvlFile* e = list.GetEntry(i);
        if (e->Status == stRenamed && !RenameBack(e, journal))
            return false;
    }
    return true;
}

bool AcceptRenamed(TKvlFileList& list, TReadRecords* read) {
    // Accepting an entry changes no other entry's status nor line, so the
    // new paths of all Renamed entries are read first (in parallel when
    // there are many) and then accepted in line order.
    const QList<int> lines = list.LinesWithStatus(stRenamed);
    const QStringList targets = list.NewFullPathsOf(lines);
    std::vector<TKvlFile*> renamed;
    renamed.reserve(size_t(lines.size()));
    for (int i : lines)
        renamed.push_back(list.GetEntry(i));
    const int n = int(renamed.size());
    std::vector<std::optional<TSearchRec>> readings = StatItems(targets);
    if (read)
        read->reserve(renamed.size());
    for (int k = 0; k < n; ++k) {
        if (!AcceptReading(renamed[k], targets[k], std::move(readings[k]), read))
            return false;
    }
    return true;
}

} // namespace kvl
