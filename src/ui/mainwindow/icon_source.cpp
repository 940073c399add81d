#include "ui/mainwindow/icon_source.h"

#include <QFileInfo>
#include <QMimeDatabase>

namespace kvl {

QIcon TQtIconSource::Icon(const QString& path, bool isDirectory, bool large, bool selected) {
    QIcon icon;
    if (isDirectory) {
        icon = m_provider.icon(QFileIconProvider::Folder);
    } else {
        // The icon theme's icon for the file's type, else its group's
        // ("image-x-generic"), else the provider's.
        const QMimeType type = m_mime.mimeTypeForFile(path);
        icon = QIcon::fromTheme(type.iconName(), QIcon::fromTheme(type.genericIconName()));
        if (icon.isNull())
            icon = m_provider.icon(QFileInfo(path));
    }
    if (!selected)
        return icon;
    const int size = large ? 32 : 16;
    return QIcon(icon.pixmap(QSize(size, size), QIcon::Selected));
}

} // namespace kvl
