#pragma once

#include "ui/settings/mutex_form.h"

#include <QMessageBox>

namespace kvl {

// The kinds of message of ShowMsg.
enum TMsgDlgType {
    mtWarning = 0,
    mtError = 1,
    mtInformation = 2,
    mtConfirmation = 3,
    mtCustom = 4
};

// The base of the main window: how messages are shown and the one-time
// initialisation after creation.
class TKvlBaseForm : public TMutexForm {
    Q_OBJECT

public:
    explicit TKvlBaseForm(QWidget* parent = nullptr);

    // Shows a message; returns the button pressed.
    virtual int ShowMsg(const QString& text, TMsgDlgType type,
                        QMessageBox::StandardButtons buttons = QMessageBox::Ok);
    // Runs once after the window has been created.
    virtual void AfterCreate() = 0;
};

} // namespace kvl
