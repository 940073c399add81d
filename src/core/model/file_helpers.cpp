/*
 * Helpers that search folders, check and format text, move items to the trash, start programs and
 * name file types. Searching and trashing report failure by returning false, while StartProgram
 * throws EFileSysError. Where a path style is passed in, the disk is consulted only if that style
 * is the native one.
 */
#include "core/model/file_helpers.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QMimeDatabase>
#include <QProcess>
#include <QStandardPaths>

namespace kvl {

// Each folder comes before its contents in the list. Recursion enters only folders that ListFolder
// returned for the pattern, and a subfolder that cannot be listed does not turn the result false.
bool FindFiles(const QString& mask, int attrMask, TSearchClsList& list, bool recursive,
               PathStyle style, int* skipped) {
    if (style != NativeStyle())
        return false;
    QString folder = ExcludeTrailingSeparator(FolderPart(mask, style), style);
    QString pattern = NamePart(mask, style);
    QList<TSearchRec> recs;
    if (!ListFolder(folder, pattern, recs, skipped))
        return false;
    for (const TSearchRec& r : recs) {
        list.push_back(std::make_unique<TSearchCls>(r, folder, style));
        if (recursive && (r.Attr & kAttrDirectory))
            FindFiles(JoinPath(JoinPath(folder, r.Name, style), pattern, style), attrMask, list,
                      true, style, skipped);
    }
    return true;
}

QString NameWithoutExt(const QString& path, PathStyle style) {
    // A dot in a folder's name does not start an extension, so an existing folder v1.2 keeps its
    // whole name.
    if (style == NativeStyle() && DirectoryExists(path))
        return NamePart(path, style);
    return NamePart(RemoveExtension(path, style), style);
}

bool IsValidPathText(const QString& text, PathStyle style) {
    if (style == PathStyle::Posix)
        return !text.contains(QLatin1String("//")) && !text.contains(QChar(0));
    for (QChar c : text) {
        if (IsForbiddenWindowsPathChar(c))
            return false;
    }
    // The first colon may stand only at index 1, behind a drive letter: C:\a passes this test,
    // ab:c does not.
    qsizetype colon = text.indexOf(u':');
    if (colon >= 0 && colon != 1)
        return false;
    return !text.contains(QLatin1String("\\\\"));
}

QString FormatFileSize(qint64 size) {
    const char* unit;
    float value;
    // The limits are exclusive: 1024 is still shown in Bytes, 1025 as KB. Below 100 the decimals
    // keep three digits: 1536 gives 1.50 KB, 15360 gives 15.0 KB and 153600 gives 150 KB, with the
    // locale's decimal sign.
    if (size > 1073741824LL) {
        unit = "GB";
        value = float(double(size) / 1073741824.0);
    } else if (size > 1048576) {
        unit = "MB";
        value = float(double(size) / 1048576.0);
    } else if (size > 1024) {
        unit = "KB";
        value = float(double(size) / 1024.0);
    } else {
        unit = "Bytes";
        value = float(size);
    }
    int decimals = 0;
    if (value < 100 && qstrcmp(unit, "Bytes") != 0)
        decimals = value < 10 ? 2 : 1;
    QLocale locale;
    locale.setNumberOptions(QLocale::DefaultNumberOptions);
    return locale.toString(double(value), 'f', decimals) + u' ' + QLatin1String(unit);
}

namespace {

// The user's trash folder, made when missing as the desktop's trash
// convention allows. Without it Qt 6.4 may lay out a trash in the working
// folder instead.
bool EnsureHomeTrash() {
    QString data = qEnvironmentVariable("XDG_DATA_HOME");
    // An unset or relative value falls back to the default data folder under the home folder.
    if (!data.startsWith(u'/'))
        data = QDir::homePath() + QStringLiteral("/.local/share");
    const QString trash = data + QStringLiteral("/Trash");
    for (const char* sub : {"files", "info"}) {
        const QString folder = trash + u'/' + QLatin1String(sub);
        if (!QDir().mkpath(folder))
            return false;
    }
    // Closes the trash to other users; a failure here does not stop the deletion.
    QFile::setPermissions(trash, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return true;
}

} // namespace

bool DeleteFileOrDir(const QString& path) {
    if (!EnsureHomeTrash())
        return false;
    QFile::moveToTrash(path);
    // Success means that the path is gone, so an item that was already missing counts as deleted.
    return !FileOrDirExists(path);
}

void StartProgram(const QString& program, const QStringList& arguments) {
    // A name without a slash is searched for in PATH; no match gives an empty path, reported below
    // as not found.
    const QString path = program.contains(u'/') ? program : QStandardPaths::findExecutable(program);
    const QFileInfo info(path);
    if (path.isEmpty() || !info.exists())
        throw EFileSysError(
            QCoreApplication::translate("ShellOpen", "指定されたファイルが見つかりませんでした。"));
    if (info.isDir() || !info.isExecutable())
        throw EFileSysError(QCoreApplication::translate(
            "ShellOpen",
            "オペレーティングシステムが、指定されたファイルへのアクセスを拒否しました。"));
    QProcess process;
    process.setProgram(info.absoluteFilePath());
    process.setArguments(arguments);
    if (!process.startDetached())
        throw EFileSysError(
            QCoreApplication::translate("ShellOpen", "メモリまたはリソースが不足しています。"));
}

QString ShellTypeName(const QString& path, bool isDirectory) {
    static const QMimeDatabase db;
    // The disk is asked only when the caller has not already said that the path is a folder.
    QMimeType type = isDirectory || DirectoryExists(path)
                         ? db.mimeTypeForName(QStringLiteral("inode/directory"))
                         : db.mimeTypeForFile(path);
    return type.comment().left(80);
}

} // namespace kvl
