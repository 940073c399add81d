#include "ui/mainwindow/action_icons.h"

#include "ui/widgets/palette_icon_engine.h"

#include <QApplication>
#include <QStyle>

namespace kvl {

QIcon ActionIcon(int index) {
    // Per index: the theme's name of the icon, the name of its one-colour
    // glyph where that is not the name with "-symbolic" added, and Qt's
    // standard icon.
    static const struct {
        const char* theme;
        QStyle::StandardPixmap fallback;
        const char* glyph = nullptr;
    } icons[] = {
        {"edit-find-replace", QStyle::SP_FileDialogContentsView}, // 0 find and replace
        {"system-run", QStyle::SP_DialogApplyButton},             // 1 commit
        {"preferences-system", QStyle::SP_ComputerIcon},          // 2 settings
        {"view-sort-ascending", QStyle::SP_ArrowDown},            // 3 sort
        {"view-refresh", QStyle::SP_BrowserReload},               // 4 reload
        {"document-revert", QStyle::SP_ArrowBack},                // 5 rollback
        {"application-exit", QStyle::SP_DialogCloseButton},       // 6 quit
        {"edit-clear-all", QStyle::SP_DialogResetButton},         // 7 back to unedited
        {"edit-delete", QStyle::SP_TrashIcon},                    // 8 remove missing
        {"edit-clear", QStyle::SP_DialogDiscardButton},           // 9 clear
        {"text-x-generic", QStyle::SP_FileIcon},                  // 10 extensions
        {"edit-select-all", QStyle::SP_FileDialogListView},       // 11 column selection
        {"format-list-ordered", QStyle::SP_FileDialogDetailedView,
         "view-list-ordered-symbolic"},                                      // 12 numbering
        {"folder", QStyle::SP_DirIcon},                                      // 13 full paths
        {"go-next", QStyle::SP_ArrowRight},                                  // 14 one level more
        {"go-previous", QStyle::SP_ArrowLeft},                               // 15 one level less
        {"folder-open", QStyle::SP_DirOpenIcon},                             // 16 expand folders
        {"go-up", QStyle::SP_FileDialogToParent},                            // 17 into parents
        {"accessories-text-editor", QStyle::SP_FileDialogInfoView},          // 18 external editor
        {"view-list-tree", QStyle::SP_DirLinkIcon, "sidebar-show-symbolic"}, // 19 folder tree
        {"view-list-details", QStyle::SP_FileDialogDetailedView,
         "view-paged-symbolic"},                        // 20 detail columns
        {"document-open", QStyle::SP_DialogOpenButton}, // 21 add files
        {"folder-new", QStyle::SP_FileDialogNewFolder}, // 22 add a folder
        {"edit-undo", QStyle::SP_ArrowBack},            // 23 undo
        {"edit-redo", QStyle::SP_ArrowForward},         // 24 redo
    };
    if (index < 0 || index >= int(std::size(icons)))
        return QIcon();
    // A theme with one-colour glyphs (GNOME's) draws its other icons in a
    // pale grey that looks disabled; its glyphs in the palette's colours
    // look like the desktop's own programs, in light and dark themes alike.
    const QString theme = QString::fromLatin1(icons[index].theme);
    const QString glyph = icons[index].glyph ? QString::fromLatin1(icons[index].glyph)
                                             : theme + QStringLiteral("-symbolic");
    if (QIcon::hasThemeIcon(glyph))
        return QIcon(new TPaletteIconEngine(QIcon::fromTheme(glyph)));
    return QIcon::fromTheme(theme, QApplication::style()->standardIcon(icons[index].fallback));
}

} // namespace kvl
