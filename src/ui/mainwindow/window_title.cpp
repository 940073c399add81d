/*
 * Builds the text of the main window's title. One function reduces the entries' folders to their
 * deepest common folder and returns its last component; the other joins a folder name, a change
 * count and the program's display name.
 */
#include "ui/mainwindow/window_title.h"

#include "core/model/file_list.h"

#include <QApplication>

namespace kvl {

QString SharedFolderName(const TKvlFileList& list) {
    if (list.Count() == 0)
        return QString();
    const QChar separator = list.Style() == PathStyle::Windows ? u'\\' : u'/';
    QString shared = list.GetEntry(0)->Path;
    for (int i = 1; i < list.Count() && !shared.isEmpty(); ++i) {
        // A plain prefix is not enough: with /a/b shared and /a/bc next, the character after the
        // prefix is c, so shared shrinks to /a.
        const QString& folder = list.GetEntry(i)->Path;
        // Up one level at a time until the folder lies in the shared one.
        while (!shared.isEmpty() &&
               !(folder.startsWith(shared) &&
                 (folder.size() == shared.size() || folder[shared.size()] == separator)))
            shared.truncate(std::max<qsizetype>(0, shared.lastIndexOf(separator)));
    }
    const qsizetype last = shared.lastIndexOf(separator);
    const QString name = shared.mid(last + 1);
    // Empty when the walk up used the whole path, as for /a and /b.
    return name.isEmpty() ? QString(separator) : name;
}

QString MainWindowTitle(const QString& folder, int changes) {
    const QString program = QApplication::applicationDisplayName();
    if (folder.isEmpty())
        return program;
    const QString dash = QStringLiteral(" — ");
    QString title = folder + dash;
    if (changes > 0)
        title += QApplication::translate("TFrmMain", "%1 件の変更").arg(changes) + dash;
    return title + program;
}

} // namespace kvl
