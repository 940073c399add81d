// File icons, made for the window by the icon source it installs.
#include "core/model/file_entry.h"
#include "core/model/file_helpers.h"

#include <QIcon>

namespace kvl {

struct TEntryIcons {
    QIcon Small;
    QIcon Selected;
};

namespace {

TIconSource* g_iconSource = nullptr;

void DeleteIcons(TEntryIcons* icons) {
    delete icons;
}

} // namespace

void SetIconSource(TIconSource* source) {
    g_iconSource = source;
}

QIcon GetShellIcon(const QString& path, bool large, bool selected) {
    if (!g_iconSource)
        return QIcon();
    return g_iconSource->Icon(path, DirectoryExists(path), large, selected);
}

QIcon TKvlFile::GetSmallIcon() {
    if (m_icons && !m_icons->Small.isNull())
        return m_icons->Small;
    const QIcon icon = GetShellIcon(GetFullPath(), false, false);
    if (!icon.isNull()) {
        if (!m_icons)
            m_icons = {new TEntryIcons, &DeleteIcons};
        m_icons->Small = icon;
    }
    return icon;
}

QIcon TKvlFile::GetSelectedIcon() {
    if (m_icons && !m_icons->Selected.isNull())
        return m_icons->Selected;
    const QIcon icon = GetShellIcon(GetFullPath(), false, true);
    if (!icon.isNull()) {
        if (!m_icons)
            m_icons = {new TEntryIcons, &DeleteIcons};
        m_icons->Selected = icon;
    }
    return icon;
}

} // namespace kvl
