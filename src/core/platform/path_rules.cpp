/*
 * Splits, joins and compares path text under Windows or Posix rules; it works on the characters
 * alone and never asks whether an item exists. Callers pass the style, so Windows paths can be
 * handled on any platform. The splitting functions rest on IsSeparator: LastSeparatorPos scans
 * with it, and FolderPart and NamePart cut at the position found. Under Windows rules, DrivePart
 * decides what counts as a root for IsRootPath and as absolute for IsAbsolutePath. Nothing is
 * stored between calls.
 */
#include "core/platform/path_rules.h"

#include <algorithm>

namespace kvl {

PathStyle NativeStyle() {
#ifdef Q_OS_WIN
    return PathStyle::Windows;
#else
    return PathStyle::Posix;
#endif
}

QChar SeparatorChar(PathStyle style) {
    return style == PathStyle::Windows ? QChar(u'\\') : QChar(u'/');
}

bool IsSeparator(QChar c, PathStyle style) {
    if (style == PathStyle::Windows)
        return c == u'\\' || c == u':';
    return c == u'/';
}

qsizetype LastSeparatorPos(const QString& path, PathStyle style) {
    for (qsizetype i = path.size() - 1; i >= 0; --i) {
        if (IsSeparator(path[i], style))
            return i;
    }
    return -1;
}

QString FolderPart(const QString& path, PathStyle style) {
    qsizetype i = LastSeparatorPos(path, style);
    if (i < 0)
        return QString();
    if (style == PathStyle::Posix)
        return path.left(i);
    // Windows: drop the "\" unless the character before it is itself a
    // separator (C:\x gives C:\, a\x gives a).
    if (i > 0 && path[i] == u'\\' && !IsSeparator(path[i - 1], style))
        return path.left(i);
    // Reached for a drive root, and also for C:x.txt, which gives C: because the colon stays.
    return path.left(i + 1);
}

QString NamePart(const QString& path, PathStyle style) {
    // Without a separator the position is -1, so the cut starts at 0 and the whole text is the
    // name.
    return path.mid(LastSeparatorPos(path, style) + 1);
}

qsizetype ExtensionLength(QStringView path, PathStyle style) {
    qsizetype start = path.size();
    while (start > 0 && !IsSeparator(path[start - 1], style))
        --start;
    // A Posix name's leading dots mark it hidden; they never start an
    // extension (.bashrc has none, .config.bak has .bak).
    if (style == PathStyle::Posix) {
        while (start < path.size() && path[start] == u'.')
            ++start;
    }
    // The search covers the whole path, so the dot may lie in a folder's name or be missing (-1);
    // both fall below start and give 0. For /a.b/c start is 5 and the dot is at 2.
    const qsizetype dot = path.lastIndexOf(u'.');
    return dot < start ? 0 : path.size() - dot;
}

QString ExtensionPart(const QString& path, PathStyle style) {
    return path.right(ExtensionLength(path, style));
}

QString RemoveExtension(const QString& path, PathStyle style) {
    return path.left(path.size() - ExtensionLength(path, style));
}

QString DrivePart(const QString& path, PathStyle style) {
    if (style == PathStyle::Posix)
        return path.startsWith(u'/') ? QStringLiteral("/") : QString();
    if (path.size() >= 2 && path[1] == u':')
        return path.left(2);
    if (path.startsWith(QLatin1String("\\\\"))) {
        // \\server\share: up to, not including, the separator after the share.
        qsizetype server = path.indexOf(u'\\', 2);
        if (server < 0)
            return path;
        qsizetype share = path.indexOf(u'\\', server + 1);
        return share < 0 ? path : path.left(share);
    }
    return QString();
}

bool IsRootPath(const QString& path, PathStyle style) {
    // Every Posix drive part is the root, "/" with its separator.
    if (style == PathStyle::Posix)
        return path.isEmpty() || path == u"/";
    return IncludeTrailingSeparator(DrivePart(path, style), style) ==
           IncludeTrailingSeparator(path, style);
}

QString IncludeTrailingSeparator(const QString& path, PathStyle style) {
    QChar sep = SeparatorChar(style);
    return path.endsWith(sep) ? path : path + sep;
}

QString ExcludeTrailingSeparator(const QString& path, PathStyle style) {
    QChar sep = SeparatorChar(style);
    return path.endsWith(sep) ? path.chopped(1) : path;
}

QString JoinPath(const QString& folder, const QString& name, PathStyle style) {
    // One allocation of the exact size, filled in place.
    QString path(folder.size() + 1 + name.size(), Qt::Uninitialized);
    QChar* out = std::copy(folder.cbegin(), folder.cend(), path.data());
    *out++ = SeparatorChar(style);
    std::copy(name.cbegin(), name.cend(), out);
    return path;
}

bool IsJoinedPath(QStringView path, QStringView folder, QStringView name, PathStyle style) {
    // The length test comes first: it keeps the index folder.size() inside path and stops folder
    // and name from overlapping.
    return path.size() == folder.size() + 1 + name.size() && path.startsWith(folder) &&
           path[folder.size()] == SeparatorChar(style) && path.endsWith(name);
}

qsizetype RootSeparatorIndex(PathStyle style) {
    return style == PathStyle::Windows ? 1 : 0;
}

int PathDepth(const QString& path, PathStyle style) {
    QChar sep = SeparatorChar(style);
    // Counting starts past the root: index 2 for Windows skips both leading separators of
    // \\srv\share\x and leaves those at 5 and 11.
    qsizetype from = style == PathStyle::Windows ? 2 : 1;
    int n = 0;
    for (qsizetype i = from; i < path.size(); ++i) {
        if (path[i] == sep)
            ++n;
    }
    return n;
}

QString ParentFolderName(const QString& path, PathStyle style) {
    return NamePart(FolderPart(path, style), style);
}

bool IsForbiddenWindowsPathChar(QChar c) {
    return QStringView(u"/*?\"><|").contains(c);
}

QString PathKey(const QString& path, PathStyle style) {
    return style == PathStyle::Windows ? path.toUpper() : path;
}

bool PathsEqual(const QString& a, const QString& b, PathStyle style) {
    if (style == PathStyle::Posix)
        return a == b;
    return a.toUpper() == b.toUpper();
}

bool IsAbsolutePath(const QString& path, PathStyle style) {
    if (style == PathStyle::Posix)
        return path.startsWith(u'/');
    return !DrivePart(path, style).isEmpty();
}

bool HasOverlongComponent(QStringView path) {
    // A component of up to 85 UTF-16 units has at most 255 bytes in UTF-8.
    qsizetype start = 0;
    // The loop runs one step past the last character so that the final component is measured too,
    // as if a separator followed it.
    for (qsizetype i = 0; i <= path.size(); ++i) {
        if (i < path.size() && path[i] != u'/')
            continue;
        // The length test spares short components the conversion. 100 ASCII letters get past it
        // but take only 100 bytes; 90 three-byte characters take 270 and are overlong.
        if (i - start > 85 && path.sliced(start, i - start).toUtf8().size() > 255)
            return true;
        start = i + 1;
    }
    return false;
}

} // namespace kvl
