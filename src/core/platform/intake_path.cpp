#include "core/platform/intake_path.h"

#include "core/platform/file_sys.h"

#include <QStringList>
#include <climits>
#include <sys/stat.h>
#include <unistd.h>

namespace kvl {

namespace {

bool IsSymbolicLink(const QString& path) {
    struct stat st;
    return ::lstat(TPathBytes(path).Data(), &st) == 0 && S_ISLNK(st.st_mode);
}

// An absolute path with nothing to clean: no empty, "." or ".." component
// and no separator at the end.
bool IsClean(QStringView path) {
    if (!path.startsWith(u'/') || path.size() < 2 || path.endsWith(u'/'))
        return false;
    qsizetype start = 1;
    for (qsizetype i = 1; i <= path.size(); ++i) {
        if (i < path.size() && path[i] != u'/')
            continue;
        const QStringView part = path.sliced(start, i - start);
        if (part.isEmpty() || part == u"." || part == u"..")
            return false;
        start = i + 1;
    }
    return true;
}

QString JoinComponents(const QStringList& parts) {
    return QLatin1Char('/') + parts.join(QLatin1Char('/'));
}

} // namespace

QString MakeIntakePath(const QString& path, const QString& base, PathStyle style) {
    if (style != PathStyle::Posix || path.isEmpty())
        return path;
    if (!path.startsWith(u'/') && base.isEmpty())
        return QString();
    const QString absolute = path.startsWith(u'/') ? path : base + QLatin1Char('/') + path;
    if (IsClean(absolute))
        return absolute;
    QStringList parts;
    // Components already looked at that ".." may not undo (a link, or a ".."
    // kept itself): parts[0 .. fixed-1].
    qsizetype fixed = 0;
    for (const QString& part : absolute.split(u'/', Qt::SkipEmptyParts)) {
        if (part == u".")
            continue;
        if (part == u"..") {
            if (parts.isEmpty())
                continue; // the parent of the root is the root
            if (parts.size() > fixed && !IsSymbolicLink(JoinComponents(parts))) {
                parts.removeLast();
                continue;
            }
            parts.append(part);
            fixed = parts.size();
            continue;
        }
        parts.append(part);
    }
    return JoinComponents(parts);
}

QString WorkingFolder() {
    // getcwd fails for a removed folder and for a path longer than the
    // buffer, which holds as much as a path may.
    char buffer[PATH_MAX];
    if (!::getcwd(buffer, sizeof buffer) || buffer[0] != '/')
        return QString();
    const QByteArray path(buffer);
    return IsRepresentableName(path) ? QString::fromUtf8(path) : QString();
}

} // namespace kvl
