/*
 * A drag that brings a local file is accepted while it hovers, and the drop puts that file's
 * resolved path into the edit. All three handlers judge the drag by FirstPath, so a drag accepted
 * on the way in is one the drop can use. Anything else, such as dragged text, is left to
 * QLineEdit.
 */
#include "ui/widgets/drop_path_edit.h"

#include "core/model/shortcut_path.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMessageBox>
#include <QMimeData>
#include <QUrl>

namespace kvl {

namespace {

// The first local file of a drop, or an empty text.
QString FirstPath(const QMimeData* data) {
    if (!data->hasUrls())
        return QString();
    for (const QUrl& url : data->urls()) {
        if (url.isLocalFile())
            return url.toLocalFile();
    }
    return QString();
}

// Accepts a drag that brings files, as a copy.
bool TakeFiles(QDropEvent* e) {
    if (FirstPath(e->mimeData()).isEmpty())
        return false;
    // Only the path is read, so the source is told of a copy even if it proposed a move, after
    // which it might remove its file.
    e->setDropAction(Qt::CopyAction);
    e->accept();
    return true;
}

} // namespace

TDropPathEdit::TDropPathEdit(QWidget* parent) : QLineEdit(parent) {
    setAcceptDrops(true);
}

void TDropPathEdit::dragEnterEvent(QDragEnterEvent* e) {
    if (!TakeFiles(e))
        QLineEdit::dragEnterEvent(e);
}

void TDropPathEdit::dragMoveEvent(QDragMoveEvent* e) {
    if (!TakeFiles(e))
        QLineEdit::dragMoveEvent(e);
}

void TDropPathEdit::dropEvent(QDropEvent* e) {
    const QString path = FirstPath(e->mimeData());
    if (path.isEmpty()) {
        QLineEdit::dropEvent(e);
        return;
    }
    TakeFiles(e);
    try {
        // The path is resolved before setText is called, so a throw leaves the old text in place.
        setText(ResolveShortcutPath(path));
    } catch (const EShortcutError& error) {
        QMessageBox::warning(window(), QApplication::applicationDisplayName(), error.Message());
    }
}

} // namespace kvl
