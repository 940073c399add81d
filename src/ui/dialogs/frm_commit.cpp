/*
 * Runs the rename dialog over the entries awaiting commit: a completed run accepts it, and Confirm
 * passes that result on as true.
 */
#include "ui/dialogs/frm_commit.h"

#include "core/model/file_entry.h"

#include <QCheckBox>
#include <QPushButton>
#include <QTreeWidget>

namespace kvl {

TFrmCommit::TFrmCommit(TKvlFileList& list, TRenameJournal& journal, QWidget* parent)
    : TFrmRename(&list, &journal, parent) {
    ShowLogs(false);
    ChkHideOther()->hide();
}

void TFrmCommit::Fill() {
    // Held up while rows are filled and checked, so that the base class can tell these changes
    // from the user's.
    ++m_suppressChange;
    FillRows([](const TKvlFile* e) { return e->Status == stChanging; });
    SetRowsChecked([](int) { return true; });
    --m_suppressChange;
}

void TFrmCommit::BtnCancelClick(QObject* sender) {
    // After a failed run the cancel button rejects the dialog; any other sender or state goes to
    // the base class.
    if (RunState() == rsFailed && sender == BtnCancel())
        done(QDialog::Rejected);
    else
        TFrmRename::BtnCancelClick(sender);
}

TFrmRename::TCaptions TFrmCommit::IdleCaptions() const {
    return {tr("実行"), tr("OK(&O)"), tr("キャンセル(&C)"), tr("リネーム対象のファイル"),
            tr("実行中...")};
}

void TFrmCommit::RunCompleted() {
    accept();
}

bool TCommitDialogStep::Confirm(TKvlFileList& list, TRenameJournal& journal) {
    if (m_onOpen)
        m_onOpen(true);
    // The inner scope destroys the dialog before m_onOpen(false) runs.
    bool accepted = false;
    {
        TFrmCommit dialog(list, journal, m_parent);
        accepted = dialog.exec() == QDialog::Accepted;
    }
    if (m_onOpen)
        m_onOpen(false);
    return accepted;
}

} // namespace kvl
