#pragma once

#include "ui/settings/m_form.h"

namespace kvl {

// The base of the commit and rollback dialogs: a dialog that keeps its layout
// in the ini file under its object name, and the two operations every rename
// dialog answers.
class TFrmRenameBase : public TMForm<QDialog> {
    Q_OBJECT

public:
    explicit TFrmRenameBase(QWidget* parent = nullptr);

    // Runs when the dialog is shown.
    virtual void Initialize() = 0;

protected:
    void showEvent(QShowEvent* e) override;
};

} // namespace kvl
