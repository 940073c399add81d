#pragma once

#include "core/logs/batch_journal.h"
#include "core/logs/log_item.h"
#include "ui/dialogs/frm_rename.h"

namespace kvl {

// The rollback dialog: the newest logs on top; choosing one lists every item
// renamed from now back to that log with its current and its restored name,
// the items of the chosen log checked. A run renames the checked items back;
// when it completes, the logs are corrected (RbLogRewrite on) or a rollback
// log is written, and the dialog starts over with the logs as they now are.
// It works on a file list of its own; the main list is not touched.
class TFrmRollback : public TFrmRename {
    Q_OBJECT

public:
    explicit TFrmRollback(QWidget* parent = nullptr);

    void Initialize() override;
    // Empties the log list and fills it with the offered logs, newest first.
    void LoadLogs();
    // Renames back what this dialog renamed, then refreshes; true when every
    // move back succeeded.
    bool UndoRun();
    // Every item that the completed runs of this dialog restored: from where
    // it was to where it is now, in the order of the moves.
    const QList<std::pair<QString, QString>>& RestoredMoves() const { return m_restored; }

protected:
    void LsvLogsSelectItem();
    void Fill() override;
    TCaptions IdleCaptions() const override;
    void RunCompleted() override;
    void UndoConfirmed() override;
    // A run that is no retry begins a journal for the selected log.
    void StartRun() override;
    bool PlansFreshItems() const override { return false; }

private:
    // The index of the selected log row (0 the newest), or -1.
    int SelectedLog() const;

    TLogItemList m_logs;
    TRenameJournal m_runJournal;
    QList<std::pair<QString, QString>> m_restored;
    // The journal of the runs since the dialog was last Idle.
    std::unique_ptr<TBatchJournal> m_batch;
};

} // namespace kvl
