// File icons, made for the window by the icon source it installs.
#include "core/model/file_entry.h"
#include "core/model/file_helpers.h"

#include <QIcon>

namespace kvl {

namespace {

struct TShownIcons final : TEntryIcons {
    QIcon Small;
    QIcon Selected;
};

TIconSource* g_iconSource = nullptr;

} // namespace

void SetIconSource(TIconSource* source) {
    g_iconSource = source;
}

QIcon GetShellIcon(const QString& path, bool large, bool selected) {
    if (!g_iconSource)
        return QIcon();
    return g_iconSource->Icon(path, DirectoryExists(path), large, selected);
}

namespace {

// The entry's icon of the kind which, made when it is missing and kept when
// it is not empty.
QIcon EntryIcon(TKvlFile& entry, std::unique_ptr<TEntryIcons>& icons, QIcon TShownIcons::*which,
                bool selected) {
    auto* shown = static_cast<TShownIcons*>(icons.get());
    if (shown && !(shown->*which).isNull())
        return shown->*which;
    const QIcon icon = GetShellIcon(entry.GetFullPath(), false, selected);
    if (!icon.isNull()) {
        if (!shown) {
            icons = std::make_unique<TShownIcons>();
            shown = static_cast<TShownIcons*>(icons.get());
        }
        shown->*which = icon;
    }
    return icon;
}

} // namespace

QIcon TKvlFile::GetSmallIcon() {
    return EntryIcon(*this, m_icons, &TShownIcons::Small, false);
}

QIcon TKvlFile::GetSelectedIcon() {
    return EntryIcon(*this, m_icons, &TShownIcons::Selected, true);
}

} // namespace kvl
