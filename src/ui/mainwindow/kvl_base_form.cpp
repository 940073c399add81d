/*
 * Shows a message box over the window, with an icon chosen by the message type, and returns the
 * result of the box.
 */
#include "ui/mainwindow/kvl_base_form.h"

#include <QApplication>

namespace kvl {

TKvlBaseForm::TKvlBaseForm(QWidget* parent) : TMutexForm(parent) {}

int TKvlBaseForm::ShowMsg(const QString& text, TMsgDlgType type,
                          QMessageBox::StandardButtons buttons) {
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    switch (type) {
    case mtWarning:
        icon = QMessageBox::Warning;
        break;
    case mtError:
        icon = QMessageBox::Critical;
        break;
    case mtInformation:
        icon = QMessageBox::Information;
        break;
    case mtConfirmation:
        icon = QMessageBox::Question;
        break;
    case mtCustom:
        break;
    }
    QMessageBox box(icon, QApplication::applicationDisplayName(), text, buttons, this);
    // exec runs its own event loop, so other events can change the window's state before this
    // returns.
    return box.exec();
}

} // namespace kvl
