#include "core/logs/log_folder_trust.h"

#include "core/logs/log_files.h"
#include "core/platform/file_sys.h"
#include "core/platform/path_rules.h"
#include "core/platform/program_folder.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QStorageInfo>
#include <cerrno>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace kvl {

namespace {

const PathStyle kStyle = NativeStyle();

// File systems that keep no owners and modes: the mount gives every item the
// same ones.
bool WithoutPermissions(const QByteArray& type) {
    static const QByteArray kTypes[] = {
        "vfat",    "msdos",        "exfat",      "ntfs",         "ntfs3",
        "fuseblk", "fuse.fusefat", "fuse.exfat", "fuse.ntfs-3g", "fuse.exfat-fuse",
    };
    for (const QByteArray& t : kTypes) {
        if (type == t)
            return true;
    }
    return false;
}

QByteArray FileSystemType(const QString& path) {
    return QStorageInfo(path).fileSystemType();
}

// The primary group of the user's account (the process's group where the
// account is not listed).
gid_t PrimaryGroup() {
    static const gid_t group = [] {
        const long size = sysconf(_SC_GETPW_R_SIZE_MAX);
        std::vector<char> buffer(size_t(size > 0 ? size : 16384));
        passwd entry;
        passwd* found = nullptr;
        if (getpwuid_r(geteuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found)
            return found->pw_gid;
        return getegid();
    }();
    return group;
}

QString ModeText(mode_t mode) {
    return QStringLiteral("%1").arg(uint(mode & 07777), 4, 8, QLatin1Char('0'));
}

// Why a folder of these owners and mode may not hold logs; empty when it may.
QString Distrust(const QString& folder, const struct stat& st) {
    if (st.st_uid != geteuid() && st.st_uid != 0)
        return QCoreApplication::translate("Log",
                                           "ログフォルダ %1 (モード %2) は別のユーザー (uid %3) "
                                           "のものです。")
            .arg(folder, ModeText(st.st_mode))
            .arg(st.st_uid);
    if (st.st_mode & S_IWOTH)
        return QCoreApplication::translate(
                   "Log", "ログフォルダ %1 (モード %2) にはほかのユーザーも書き込めます。")
            .arg(folder, ModeText(st.st_mode));
    if ((st.st_mode & S_IWGRP) && st.st_gid != PrimaryGroup())
        return QCoreApplication::translate("Log", "ログフォルダ %1 (モード %2) にはグループ (gid "
                                                  "%3) のほかのユーザーも書き込めます。")
            .arg(folder, ModeText(st.st_mode))
            .arg(st.st_gid);
    return QString();
}

// Whether path (beside or below an existing folder, resolved) lies in the
// folder inside.
bool Inside(const QString& existing, const QString& rest, const QString& inside) {
    if (inside.isEmpty())
        return false;
    const QString path = QFileInfo(existing).canonicalFilePath() + rest;
    const QString folder = QFileInfo(inside).canonicalFilePath();
    return !folder.isEmpty() &&
           (path == folder || path.startsWith(IncludeTrailingSeparator(folder, kStyle)));
}

} // namespace

QString LogFolderDistrust(const QString& folder, const QString& portableFolder) {
    // The folder, or where it will be made: the nearest folder above it that
    // exists.
    QString existing = folder;
    struct stat st;
    while (stat(EncodePath(existing).constData(), &st) != 0) {
        if (errno == ENOTDIR)
            return QString(); // making the folder fails and says why
        if (errno != ENOENT)
            return QCoreApplication::translate("Log", "ログフォルダ %1 を調べられません: %2")
                .arg(folder, SystemErrorText(errno));
        QString up = FolderPart(existing, kStyle);
        if (up.isEmpty() && IsAbsolutePath(existing, kStyle))
            up = QStringLiteral("/");
        if (up.isEmpty() || up == existing)
            return QString();
        existing = up;
    }
    if (!S_ISDIR(st.st_mode))
        return QString(); // neither read nor written: making it fails
    const QString reason = Distrust(folder, st);
    if (reason.isEmpty())
        return QString();
    const QByteArray type = FileSystemType(existing);
    const bool fixed = WithoutPermissions(type);
    if (existing != folder && !fixed)
        return QString(); // made for the user alone
    if (fixed && Inside(existing, folder.mid(existing.size()), portableFolder))
        return QString();
    QString message = reason;
    if (fixed)
        message += u'\n' + QCoreApplication::translate(
                               "Log", "アクセス権のないファイルシステム (%1) では、"
                                      "ポータブル版のプログラムのフォルダの中だけをログフォルダに"
                                      "使えます。")
                               .arg(QString::fromUtf8(type));
    return message + u'\n' +
           QCoreApplication::translate(
               "Log", "ログとジャーナルには、自分か root のもので、ほかのユーザーが書き込めない"
                      "フォルダだけを使います。所有者とアクセス権を直すか、設定 LogPath "
                      "で別のフォルダを指定してください。");
}

QString LogFolderDistrust() {
    return LogFolderDistrust(LogFolder(), PortableFolder());
}

bool OwnRecordFile(const QString& path, QStringList* notes) {
    struct stat st;
    // One that is gone is passed over by its reader.
    if (lstat(EncodePath(path).constData(), &st) != 0 || st.st_uid == geteuid() ||
        WithoutPermissions(FileSystemType(path)))
        return true;
    if (notes)
        notes->append(QCoreApplication::translate(
                          "Log", "%1 はほかのユーザー (uid %2) のファイルなので使いません。")
                          .arg(path)
                          .arg(st.st_uid));
    return false;
}

QStringList OwnRecordFiles(const QStringList& paths, QStringList* notes) {
    QStringList own;
    for (const QString& path : paths) {
        if (OwnRecordFile(path, notes))
            own.append(path);
    }
    return own;
}

} // namespace kvl
