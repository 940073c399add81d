#include "ui/mainwindow/icon_source.h"

#include <QFileInfo>

namespace kvl {

QIcon TQtIconSource::Icon(const QString& path, bool isDirectory, bool large, bool selected) {
    const QIcon icon =
        isDirectory ? m_provider.icon(QFileIconProvider::Folder) : m_provider.icon(QFileInfo(path));
    if (!selected)
        return icon;
    const int size = large ? 32 : 16;
    return QIcon(icon.pixmap(QSize(size, size), QIcon::Selected));
}

} // namespace kvl
