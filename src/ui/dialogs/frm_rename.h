#pragma once

#include "core/model/rename_operation.h"
#include "ui/dialogs/frm_rename_base.h"
#include "ui/dialogs/rename_thread.h"

#include <QIcon>
#include <QList>
#include <QMessageBox>
#include <QPair>
#include <QPoint>
#include <QSignalBlocker>
#include <functional>
#include <memory>
#include <optional>

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QSplitter;
class QTimer;
class QTreeWidget;
class QTreeWidgetItem;

namespace kvl {

class TKvlFile;
class TKvlFileList;

// The rename dialog shared by the commit and the rollback: a log list on top
// (the rollback's), and below it the rows of the items about to be renamed,
// each with a check box. OK renames the checked rows on a worker thread, row
// by row, each row showing its result; a run can be stopped and undone, and
// after a failure retried or undone.
//
// The thread boundary: while a worker runs, the entries belong to it; it
// also makes the refresh, the check and the plan that start a run. The
// dialog then reads no entry (row colours and tips are off, check-box
// changes are not evaluated, the log list is disabled, and RowEntry asserts
// it), and the file list's notifications are held back until the run has
// ended. The worker's only effect on the window is the per-row image, which
// this thread takes from the worker's queue of results (TRenameThread).
class TFrmRename : public TFrmRenameBase {
    Q_OBJECT

public:
    // list: the file list shown (not owned). journal: where the folders the
    // runs change and the first failure are recorded (not owned).
    TFrmRename(TKvlFileList* list, TRenameJournal* journal, QWidget* parent = nullptr);
    // The same for a file list of the dialog's own.
    TFrmRename(std::unique_ptr<TKvlFileList> ownList, TRenameJournal* journal,
               QWidget* parent = nullptr);
    ~TFrmRename() override;

    void Initialize() override;

    int RunState() const { return m_runState; }
    TKvlFileList* FileList() const { return m_fileList; }
    TRenameThread* GetWorker() const { return m_worker.get(); }

    // The entry of a row; never while a worker runs.
    TKvlFile* RowEntry(int row) const;
    // The image index a row shows: 0 to 3 a result, 4 and above its file icon.
    int RowImage(int row) const;
    // The text colour of a row (empty when it keeps the list's own colour).
    QColor RowColor(int row) const;
    // The tip of a row (empty for none).
    QString RowTip(int row) const;
    // The full paths a drag of the selected rows hands out.
    QStringList DragPaths() const;
    // Row colours and tips are shown (not while a worker runs).
    bool CustomDrawEnabled() const { return m_customDraw; }

    // Controls, by their component names.
    QWidget* PnlLogs() const { return m_pnlLogs; }
    QGroupBox* GrbLogs() const { return m_grbLogs; }
    QTreeWidget* LsvLogs() const { return m_lsvLogs; }
    QSplitter* SplMain() const { return m_splMain; }
    QGroupBox* GrbRename() const { return m_grbRename; }
    QTreeWidget* LsvRename() const { return m_lsvRename; }
    QCheckBox* ChkAllSelect() const { return m_chkAllSelect; }
    QCheckBox* ChkHideOther() const { return m_chkHideOther; }
    QPushButton* BtnOk() const { return m_btnOk; }
    QPushButton* BtnCancel() const { return m_btnCancel; }
    QLabel* LblFailure() const { return m_lblFailure; }

    // Esc and the Cancel button.
    void reject() override;

protected:
    // A row's check mark, selection or focus has changed.
    virtual void LsvRenameChange();
    virtual void BtnOkClick();
    // Stops, undoes or closes, by RunState; sender is BtnCancel, or the
    // dialog itself when the window is being closed.
    virtual void BtnCancelClick(QObject* sender);
    // Rebuilds the rows.
    virtual void Fill();
    virtual void StartRun();

    // What the state captions say: window, OK, Cancel, group, and the
    // window caption while running.
    struct TCaptions {
        QString Window, Ok, Cancel, Group, Running;
    };
    virtual TCaptions IdleCaptions() const = 0;
    // A run went through every row.
    virtual void RunCompleted() = 0;
    // The undo of a failed run was confirmed (the window being closed, or
    // the rollback's "取り消し").
    virtual void UndoConfirmed();
    // Whether a run's moves are planned with the items as read at its start
    // (the commit) or with those its rows were proposed with (the rollback).
    virtual bool PlansFreshItems() const { return true; }
    // Orders the moves of the checked entries not renamed yet (plan) and
    // writes them to the journal's batch record before the run; false, with
    // the refusal set, when it cannot be written. On the worker.
    bool PlanRun(const QList<TKvlFile*>& entries, TChainPlan& plan);
    TRenameJournal* Journal() const { return m_journal; }

    // Rows for the entries that take (all of them when take is empty), in
    // line order, unchecked.
    void FillRows(const std::function<bool(const TKvlFile*)>& take = {});
    // Rewrites every row's caption and columns from its entry (each row as
    // it is next shown or asked for).
    void UpdateRows();
    // Writes now the rows UpdateRows left to be written.
    void SettleRows();
    void ClearRows();
    void SetRunState(int state) { m_runState = state; }
    // Checks each row as checked says of it, and repaints the rows once:
    // the view is not told row by row, as telling it of a row makes it look
    // the row up among all the rows.
    void SetRowsChecked(const std::function<bool(int row)>& checked);
    bool RowChecked(int row) const;
    void ApplyState(int code);
    // The entries of the checked rows, in row order.
    QList<TKvlFile*> CheckedEntries() const;
    // Whether the checked rows (their entries) may be renamed: the OK button.
    bool CheckRows(const QList<TKvlFile*>& entries) const;
    // Runs the end of a run on this thread once the worker has ended.
    void ThreadTerminated();
    void ListChanged();
    // Shows or hides the log list and the splitter above the rows.
    void ShowLogs(bool show);
    // Waits for a worker that may still run (the dialog going away).
    void EndWorker();

    void LoadSettings(const TIniFile& ini) override;
    void SaveSettings(TIniFile& ini) const override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

    int m_suppressChange = 0;

private:
    void CreateControls();
    void FitColumns();
    void ChkAllSelectClick();
    void LsvRenameDblClick();
    // Records a row's result; the rows show it at the next flush.
    void RowImageUpdate(int row, int image);
    void FlushRowImages();
    // Names the failed move and its reason on the failed row (its tip) and
    // under the rows.
    void ShowFailure(const TRenameJournal& journal);
    void WaitForWorker();
    // The worker has ended: the entries are the window's again.
    void ReleaseEntries();
    // Why a run may not start: the message box's icon and text (empty when
    // it may).
    struct TRefusal {
        QMessageBox::Icon Icon = QMessageBox::NoIcon;
        QString Text;
    };
    // The start of a run on the worker: refresh, check and plan (see
    // TRenameThread::TPrepare); retry: the run follows a failed one.
    bool PrepareRun(const std::vector<TRenameRow>& rows, bool retry, TChainPlan& plan);
    static TRefusal RunRefusal(const QList<TKvlFile*>& entries, bool retry);
    // Asks a question with OK and Cancel; true for OK.
    bool Confirm(const QString& text);

    std::unique_ptr<TKvlFileList> m_ownList;
    TKvlFileList* m_fileList;
    TRenameJournal* m_journal;
    std::unique_ptr<TRenameThread> m_worker;
    // Set from the start of a run until its end has been handled.
    bool m_workerActive = false;
    // Holds the file list's notifications back while a worker runs.
    std::optional<QSignalBlocker> m_holdNotifications;
    int m_runState = rsIdle;
    // The state a run started from, and why the worker did not start it.
    int m_stateBefore = rsIdle;
    TRefusal m_refusal;
    bool m_customDraw = true;
    bool m_showTips = true;
    // The result images, then the rows' file icons.
    QList<QIcon> m_images;
    // Row results not yet shown, and the timer that shows them: one repaint
    // for many rows, not one per row.
    QList<QPair<int, int>> m_pendingImages;
    QTimer* m_flushTimer;
    QPoint m_dragStart;
    bool m_dragArmed = false;

    QWidget* m_pnlLogs;
    QGroupBox* m_grbLogs;
    QTreeWidget* m_lsvLogs;
    QSplitter* m_splMain;
    QWidget* m_pnlRename;
    QGroupBox* m_grbRename;
    QTreeWidget* m_lsvRename;
    QCheckBox* m_chkAllSelect;
    QCheckBox* m_chkHideOther;
    QPushButton* m_btnOk;
    QPushButton* m_btnCancel;
    QLabel* m_lblFailure;
};

} // namespace kvl
