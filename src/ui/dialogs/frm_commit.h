#pragma once

#include "core/logs/commit_transaction.h"
#include "ui/dialogs/frm_rename.h"

#include <functional>

namespace kvl {

// The commit dialog: the Changing entries of the main file list, all
// checked. A run that goes through every row closes it with OK; the commit
// then logs and accepts the renames. Closing it otherwise leaves the commit
// to move back whatever was renamed.
class TFrmCommit : public TFrmRename {
    Q_OBJECT

public:
    // list: the main file list (not owned); journal: the commit's record of
    // the moves made.
    TFrmCommit(TKvlFileList& list, TRenameJournal& journal, QWidget* parent = nullptr);

protected:
    void BtnCancelClick(QObject* sender) override;
    void Fill() override;
    TCaptions IdleCaptions() const override;
    void RunCompleted() override;
};

// The commit's confirmation step with UseConfirm on: the commit dialog,
// shown modally over the parent window. onOpen, when given, runs with true
// before the dialog opens and with false once it has closed (the main window
// lets the dialog take over the list's change notification meanwhile).
class TCommitDialogStep : public TCommitConfirmation {
public:
    explicit TCommitDialogStep(QWidget* parent, std::function<void(bool open)> onOpen = {})
        : m_parent(parent), m_onOpen(std::move(onOpen)) {}
    bool Confirm(TKvlFileList& list, TRenameJournal& journal) override;

private:
    QWidget* m_parent;
    std::function<void(bool open)> m_onOpen;
};

} // namespace kvl
