#include "core/model/rename_operation.h"

#include "core/model/file_list.h"
#include "core/platform/file_sys.h"
#include "core/platform/move_file.h"
#include "core/platform/path_rules.h"

#include <QCoreApplication>
#include <QStringList>
#include <cerrno>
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

void RemoveEmptyFolders(const QString& folder, const QString& root, TRenameJournal* journal) {
    const QChar sep = SeparatorChar(kStyle);
    if (!folder.startsWith(root + sep))
        return;
    QString rel = folder.mid(root.size() + 1);
    if (LeavesRoot(rel))
        return;
    while (!rel.isEmpty()) {
        const QString path = root + sep + rel;
        if (rmdir(EncodePath(path).constData()) == 0)
            Touch(journal, FolderPart(path, kStyle));
        const qsizetype cut = rel.lastIndexOf(sep);
        if (cut < 0)
            break;
        rel.truncate(cut);
    }
}

bool MoveWithFolders(const QString& source, const QString& target, const QString& root,
                     TRenameJournal* journal) {
    const QString dir = FolderPart(target, kStyle);
    // The move is tried first: the target's folder nearly always exists, and
    // the move itself is the test. Only a missing folder leads to creating it.
    int err = MoveNoReplace(source, target);
    QStringList created;
    if (err == ENOENT && FileOrDirExists(source) && !DirectoryExists(SystemFolder(dir))) {
        const QString existing = FindExistingFolder(dir);
        created = CreateFolders(dir, existing, journal);
        err = MoveNoReplace(source, target);
    }
    if (err != 0) {
        RemoveCreated(created, journal);
        Fail(journal, source, target, err, SystemErrorText(err));
        return false;
    }
    const QString from = FolderPart(source, kStyle);
    Touch(journal, from);
    Touch(journal, dir);
    if (from != root)
        RemoveEmptyFolders(from, root, journal);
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

bool AcceptRename(TKvlFile* entry) {
    const QString next = entry->GetNewFullPath();
    if (entry->IsDirectory() ? !DirectoryExists(next) : !FileExists(next))
        return false;
    const QString line = entry->GetLineText();
    entry->Level = entry->RootPath.isEmpty() ? PathDepth(line, kStyle)
                                             : int(line.count(SeparatorChar(kStyle)));
    entry->SetFullPath(next);
    entry->Status = stNone;
    return true;
}

bool RenameAllForward(TKvlFileList& list, TRenameJournal* journal) {
    for (int i = 0; i < list.Count(); ++i) {
        TKvlFile* e = list.GetEntry(i);
        if (e->Status == stChanging && !RenameForward(e, journal))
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

bool AcceptRenamed(TKvlFileList& list) {
    for (int i = 0; i < list.Count(); ++i) {
        TKvlFile* e = list.GetEntry(i);
        if (e->Status == stRenamed && !AcceptRename(e))
            return false;
    }
    return true;
}

} // namespace kvl
