// Opening items with the desktop's programs: the only part of the model that
// needs the GUI library besides the icons, kept apart so that programs
// without a window do not load it.
#include "core/model/file_helpers.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QUrl>

namespace kvl {

bool ShellOpen(const QString& file, const QString& parameters) {
    Q_UNUSED(parameters);
    if (!FileOrDirExists(file))
        throw EFileSysError(
            QCoreApplication::translate("ShellOpen", "指定されたファイルが見つかりませんでした。"));
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(file)))
        throw EFileSysError(QCoreApplication::translate(
            "ShellOpen", "指定されたファイル拡張子に関連付けられたアプリケーションがありません。"));
    return true;
}

bool OpenEntry(const TSearchCls& record) {
    return ShellOpen(record.GetFullPath());
}

} // namespace kvl
