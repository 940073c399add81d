/*
 * Turns the log picked in the list into rows that rename items back, and records the outcome.
 * Picking a log leads to Fill, which rebuilds the rows; StartRun then opens a batch journal and
 * hands over to the base dialog, and RunCompleted or UndoConfirmed settles that journal. A row
 * index in the log view doubles as an index into m_logs, so LoadLogs replaces the two together.
 */
#include "ui/dialogs/frm_rollback.h"

#include "core/logs/commit_transaction.h"
#include "core/logs/rollback.h"
#include "core/model/file_list.h"
#include "core/model/status.h"
#include "core/settings/main_config.h"
#include "ui/dialogs/ui_thread.h"

#include <QCheckBox>
#include <QMessageBox>
#include <QTreeWidget>

namespace kvl {

namespace {

std::unique_ptr<TKvlFileList> NewRollbackList() {
    auto list = std::make_unique<TKvlFileList>();
    list->SetShowExt(true);
    return list;
}

} // namespace

TFrmRollback::TFrmRollback(QWidget* parent) : TFrmRename(NewRollbackList(), &m_runJournal, parent) {
    connect(LsvLogs(), &QTreeWidget::itemSelectionChanged, this, [this] { LsvLogsSelectItem(); });
}

void TFrmRollback::Initialize() {
    ApplyState(rsIdle);
    LoadLogs();
    ClearRows();
}

void TFrmRollback::LoadLogs() {
    KVL_ASSERT_UI_THREAD();
    QTreeWidget* view = LsvLogs();
    // Holds back itemSelectionChanged until the function ends, so LsvLogsSelectItem cannot run
    // while the view and m_logs hold different lists.
    const QSignalBlocker quiet(view);
    view->clear();
    QStringList skipped;
    m_logs = ListLogs(&skipped);
    if (!skipped.isEmpty())
        QMessageBox::warning(this, QString(), skipped.join(QLatin1Char('\n')));
    for (const auto& log : m_logs)
        view->addTopLevelItem(new QTreeWidgetItem({log->GetName()}));
}

int TFrmRollback::SelectedLog() const {
    const QList<QTreeWidgetItem*> selected = LsvLogs()->selectedItems();
    return selected.isEmpty() ? -1 : LsvLogs()->indexOfTopLevelItem(selected.first());
}

void TFrmRollback::LsvLogsSelectItem() {
    if (SelectedLog() < 0)
        return;
    // A counter rather than a flag, since Fill raises and lowers it as well: starting from 0 it
    // goes 1, 2, 1, 0, and LsvRenameChange then runs once over the finished rows.
    ++m_suppressChange;
    Fill();
    --m_suppressChange;
    LsvRenameChange();
}

void TFrmRollback::Fill() {
    KVL_ASSERT_UI_THREAD();
    const int selected = SelectedLog();
    // The rows go first: they point at the entries the list is about to drop.
    ClearRows();
    if (selected < 0) {
        TUpdateScope update(*FileList());
        FileList()->Clear();
        return;
    }
    ++m_suppressChange;
    // The rows refresh the list themselves when the setting asks for it.
    const QList<bool> proposed =
        FillRollback(*FileList(), m_logs, selected, ChkHideOther()->isChecked(), true);
    FillRows();
    // The proposal may hold fewer entries than there are rows; rows past its end stay unchecked.
    SetRowsChecked([&proposed](int row) { return row < proposed.size() && proposed[row]; });
    --m_suppressChange;
}

bool TFrmRollback::UndoRun() {
    return kvl::UndoRun(*FileList(), &m_runJournal);
}

TFrmRename::TCaptions TFrmRollback::IdleCaptions() const {
    return {tr("復元"), tr("実行(&E)"), tr("終了(&X)"), tr("選択したログファイルの時点までの変更"),
            tr("復元中...")};
}

void TFrmRollback::StartRun() {
    // A retry after a failure goes on in the failed run's journal.
    if (RunState() != rsFailed) {
        m_batch = std::make_unique<TBatchJournal>(
            TBatchKind::Rollback, LogFileNames(m_logs, SelectedLog()), MainConfig().RbLogRewrite);
        QStringList texts;
        // Index 0 is the newest log, so with row 2 selected the texts of logs 0, 1 and 2 are
        // gathered; with -1 none are.
        for (int i = 0; i <= SelectedLog() && i < int(m_logs.size()); ++i)
            texts.append(m_logs[size_t(i)]->LogText);
        KeepFolders(*m_batch, texts);
        // m_batch owns the journal, so this pointer must be renewed whenever m_batch is replaced.
        m_runJournal.Batch = m_batch.get();
    }
    TFrmRename::StartRun();
}

void TFrmRollback::RunCompleted() {
    for (TKvlFile* e : FileList()->Entries()) {
        if (e->Status == stRenamed)
            m_restored.append({e->GetFullPath(), e->GetNewFullPath()});
    }
    QStringList errors;
    // The journal is finished only when AcceptRollback succeeds; after a failure it stays
    // unfinished and the errors are shown.
    if (AcceptRollback(*FileList(), LogFileNames(m_logs, SelectedLog()), MainConfig().RbLogRewrite,
                       nullptr, &errors, m_batch.get()))
        m_batch->Finish();
    else
        QMessageBox::critical(this, QString(), errors.join(QLatin1Char('\n')));
    QMessageBox::information(this, QString(), MsgCompleted());
    Initialize();
}

void TFrmRollback::UndoConfirmed() {
    if (UndoRun()) {
        m_batch->Finish();
    } else {
        // What stays restored is logged as a completed run logs it.
        QStringList errors;
        const int stayed = int(FileList()->LinesWithStatus(stRenamed).size());
        QString written;
        if (FinishLog(*FileList(), LogFileNames(m_logs, SelectedLog()), MainConfig().RbLogRewrite,
                      &written, &errors, m_batch.get()))
            m_batch->Finish();
        // Built after FinishLog, which is handed the string for the log name, and put first so
        // that the box has this line even when there are no errors.
        errors.prepend(MsgStayedRenamed(stayed, written));
        QMessageBox::warning(this, QString(), errors.join(QLatin1Char('\n')));
    }
    SetRunState(rsIdle);
    ApplyState(rsIdle);
    Fill();
}

} // namespace kvl
