/*
 * Tests up to two candidate paths on disk at each call, keeping no result.
 */
#include "core/platform/readme_file.h"

#include <QDir>
#include <QFileInfo>

namespace kvl {

QString ReadmeFile(const QString& exeFolder) {
    // The ".." is folded as text, links unresolved: /usr/bin gives
    // /usr/share/doc/kavolin/README.md.
    const QString installed =
        QDir::cleanPath(exeFolder + QStringLiteral("/../share/doc/kavolin/README.md"));
    if (QFileInfo(installed).isFile())
        return installed;
    const QFileInfo beside(exeFolder + QStringLiteral("/README.md"));
    if (beside.isFile())
        return beside.canonicalFilePath();
    return installed;
}

} // namespace kvl
