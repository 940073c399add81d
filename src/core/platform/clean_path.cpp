/*
 * Cleans a path by pushing its components one by one onto a list. The disk is read only at a "..",
 * to tell whether the component before it is a symbolic link.
 */
#include "core/platform/clean_path.h"

#include "core/platform/file_sys.h"

#include <QStringList>

namespace kvl {

namespace {

// A path that cannot be read counts as no link, so "missing/.." is dropped as well.
bool IsSymbolicLink(const QString& path) {
    const std::optional<TSearchRec> rec = StatItem(path);
    return rec && (rec->Attr & kAttrSymlink);
}

QString Joined(const QStringList& parts) {
    return QLatin1Char('/') + parts.join(QLatin1Char('/'));
}

} // namespace

QString AbsoluteCleanPath(const QString& path, const QString& workingFolder) {
    if (path.isEmpty())
        return path;
    const QString absolute =
        path.startsWith(QLatin1Char('/')) ? path : workingFolder + QLatin1Char('/') + path;
    QStringList parts;
    for (const QString& part : absolute.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (part == QLatin1String("."))
            continue;
        if (part == QLatin1String("..")) {
            if (parts.isEmpty())
                continue; // "/.." is "/"
            // After "/a/link/.." the list ends in "..", so a further ".." is kept too.
            if (parts.last() != QLatin1String("..") && !IsSymbolicLink(Joined(parts))) {
                parts.removeLast();
                continue;
            }
        }
        parts.append(part);
    }
    return Joined(parts);
}

} // namespace kvl
