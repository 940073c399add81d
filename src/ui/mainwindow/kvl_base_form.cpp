/*
 * Shows the main window's messages in a modal box: the kind of message selects the icon, the box
 * is widened to fit its title, and the button pressed is returned.
 */
#include "ui/mainwindow/kvl_base_form.h"

#include <QApplication>
#include <QGridLayout>
#include <QSpacerItem>

namespace kvl {

TKvlBaseForm::TKvlBaseForm(QWidget* parent) : TMutexForm(parent) {}

int TKvlBaseForm::ShowMsg(const QString& text, TMsgDlgType type,
                          QMessageBox::StandardButtons buttons) {
    // Stays for mtCustom, which shows no icon.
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
    // A short message ("Done.") would leave the box too narrow for its
    // title beside the title bar's buttons.
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout())) {
        constexpr int kTitleBarButtons = 160;
        const int width = box.fontMetrics().horizontalAdvance(box.windowTitle()) + kTitleBarButtons;
        // An item of no height in a new row across the existing columns, so it only sets a least
        // width: a title of 100 pixels asks for 260.
        grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Minimum),
                      grid->rowCount(), 0, 1, grid->columnCount());
    }
    return box.exec();
}

} // namespace kvl
