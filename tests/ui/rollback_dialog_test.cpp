/*
 * Drives the rollback dialog against real files in a temporary tree, with logs that are either
 * written by hand or produced by real commits. A typical test puts tree and logs on disk, builds
 * the dialog, selects a log, compares the proposed rows as plain text, runs the rollback and then
 * compares the tree and the logs again. The fixtures share one tree and one log folder, and the
 * tests that need logs have them on disk before the dialog is constructed. Covered are chained
 * moves, swaps, restores into other folders, a run that fails halfway, the stored layout and a
 * whole session through the main window.
 */
#include "log_text.h"
#include "rename_dialog_driver.h"
#include "ui_fixture.h"

#include "core/logs/log_files.h"
#include "core/model/file_entry.h"
#include "core/model/status.h"
#include "ui/dialogs/frm_commit.h"
#include "ui/dialogs/frm_rollback.h"
#include "ui/mainwindow/action_module.h"
#include "ui/textarea/kvl_syn_edit.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QPushButton>

namespace kvl::test {
namespace {

class RollbackDialogTest : public UiTest {
protected:
    // Set in the constructor so that it is in place before the SetUp of a derived fixture or a
    // test body builds a dialog.
    RollbackDialogTest() {
        // Logs emptied by a rewrite go to a trash of the test's own.
        qputenv("XDG_DATA_HOME", QString(Home() + QStringLiteral("/data")).toLocal8Bit());
    }
    // The environment belongs to the whole process, so a value left behind would reach the tests
    // that run later.
    ~RollbackDialogTest() override { qunsetenv("XDG_DATA_HOME"); }

    // A log in the log folder; each pair is (before, after) relative to the tree.
    void WriteLogFile(const QString& name, const QList<QPair<QString, QString>>& moves) {
        // One line per move: before, tab, after, CRLF. ReadLog results are compared against the
        // same shape further down.
        QString text;
        for (const auto& [before, after] : moves)
            text += m_tree.Path(before) + '\t' + m_tree.Path(after) + QStringLiteral("\r\n");
        // QFile::open does not create folders. mkpath also succeeds when the folder is already
        // there, so a second log can be written the same way.
        QDir().mkpath(LogFolder());
        QFile f(LogFolder() + '/' + name);
        // A failed ASSERT leaves only this helper; the calling test carries on without the log.
        // The file is opened without Text mode, so the CRLF reaches the disk unchanged.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text.toUtf8());
    }

    // The lines of the log that record moves.
    QString ReadLog(const QString& name) const { return LoggedMoves(LogFolder() + '/' + name); }

    // Names come back in display order, which the tests rely on: row 0 is the newest log.
    static QStringList LogRows(const TFrmRollback& d) {
        QStringList names;
        for (int i = 0; i < d.LsvLogs()->topLevelItemCount(); ++i)
            names.append(d.LsvLogs()->topLevelItem(i)->text(0));
        return names;
    }

    // Caption, new name and check mark of every row.
    static QStringList Rows(const TFrmRollback& d) {
        // Flattening a row to text such as "c.txt -> b.txt [x]" lets one comparison cover order,
        // names and check marks. Anything other than fully checked shows as "[ ]".
        QStringList rows;
        for (int i = 0; i < d.LsvRename()->topLevelItemCount(); ++i) {
            const QTreeWidgetItem* item = d.LsvRename()->topLevelItem(i);
            rows.append(item->text(0) + QStringLiteral(" -> ") + item->text(1) +
                        (item->checkState(0) == Qt::Checked ? QStringLiteral(" [x]")
                                                            : QStringLiteral(" [ ]")));
        }
        return rows;
    }

    // The row counts from the top of the list as displayed. Callers read the rename rows straight
    // afterwards, so the dialog has to fill them while the current item changes.
    static void SelectLog(TFrmRollback& d, int row) {
        d.LsvLogs()->setCurrentItem(d.LsvLogs()->topLevelItem(row));
    }

    // Presses 実行 and waits for the run's end; returns the texts of the
    // boxes it showed (answered with OK).
    static QStringList Run(TFrmRollback& d) {
        // Has to exist before the click, because the boxes to be answered open during the run.
        BoxAnswerer boxes;
        QTest::mouseClick(d.BtnOk(), Qt::LeftButton);
        // The wait also ends at once if the click started nothing, for instance on a disabled
        // button. Callers therefore check the returned texts or the run state.
        EXPECT_TRUE(WaitUntil([&] { return d.RunState() != rsRunning; }));
        // Keeps the event loop turning a little longer, so that events still queued when the state
        // changed are handled before the texts are read.
        QTest::qWait(20);
        return boxes.Texts();
    }

    // Belongs to the base fixture, so it outlives the members of derived fixtures, such as a
    // dialog still open on these files.
    TempTree m_tree;
};

// A renamed to b in one commit, b to c in a later one.
class TwoStepChain : public RollbackDialogTest, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        // The parameter is the setting itself, put in place before the test body constructs the
        // dialog.
        MainConfig().RbLogRewrite = GetParam();
        // The tree as it stands after both moves: only the final name exists. other.txt occurs in
        // no log and has to survive the rollback untouched.
        m_tree.Make({"c.txt", "other.txt"});
        WriteLogFile("260101_100000.log", {{"a.txt", "b.txt"}});
        WriteLogFile("260101_110000.log", {{"b.txt", "c.txt"}});
    }
};

// Selecting the newer log undoes only its own move, c to b. Selecting the older one joins both
// moves, c to b and b to a, into the single row c to a, so b.txt is never created on the way. The
// setting changes nothing about the rows or the tree, only what happens to the logs afterwards.
TEST_P(TwoStepChain, IsRolledBackInOneMove) {
    TFrmRollback d;
    d.show();
    EXPECT_EQ(d.windowTitle(), QStringLiteral("復元"));
    EXPECT_EQ(d.BtnOk()->text(), QStringLiteral("実行(&E)"));
    EXPECT_EQ(d.BtnCancel()->text(), QStringLiteral("終了(&X)"));
    ExpectOwnMnemonics(&d, d.findChildren<QAbstractButton*>(), "rollback");
    EXPECT_EQ(d.GrbRename()->title(), QStringLiteral("選択したログファイルの時点までの変更"));
    EXPECT_TRUE(d.ChkHideOther()->isVisible());
    EXPECT_EQ(LogRows(d), QStringList({"260101_110000.log", "260101_100000.log"}));
    EXPECT_EQ(d.LsvRename()->topLevelItemCount(), 0);

    SelectLog(d, 0);
    EXPECT_EQ(Rows(d), QStringList({"c.txt -> b.txt [x]"}));
    SelectLog(d, 1);
    EXPECT_EQ(Rows(d), QStringList({"c.txt -> a.txt [x]"}));
    EXPECT_TRUE(d.BtnOk()->isEnabled());

    EXPECT_EQ(Run(d), QStringList({QStringLiteral("実行を完了しました")}));
    EXPECT_EQ(d.RunState(), rsDone);
    EXPECT_EQ(m_tree.List(), QStringList({"a.txt", "other.txt"}));
    // The logs are on disk: the run's journal has gone.
    EXPECT_TRUE(QDir(LogFolder()).entryList({QStringLiteral("*.journal")}).isEmpty());
    // The dialog starts over with the logs as they now are.
    EXPECT_EQ(d.LsvRename()->topLevelItemCount(), 0);
    EXPECT_EQ(d.windowTitle(), QStringLiteral("復元"));
    const QStringList logs = LogRows(d);
    // With rewriting on, the undone lines are taken out of their logs. With it off, the old logs
    // keep their lines and the rollback is recorded as a move in a third log, listed first.
    if (GetParam()) {
        EXPECT_TRUE(logs.isEmpty()) << "both logs lost their only line and went to the trash";
        EXPECT_FALSE(QFile::exists(LogFolder() + "/260101_100000.log"));
    } else {
        // Fatal on a mismatch, since logs[0] is indexed next.
        ASSERT_EQ(logs.size(), 3);
        EXPECT_TRUE(logs[0].endsWith(QStringLiteral("R.log")));
        EXPECT_EQ(ReadLog(logs[0]), m_tree.Path("c.txt") + '\t' + m_tree.Path("a.txt") + "\r\n");
        EXPECT_EQ(ReadLog("260101_110000.log"),
                  m_tree.Path("b.txt") + '\t' + m_tree.Path("c.txt") + "\r\n");
    }
    QTest::mouseClick(d.BtnCancel(), Qt::LeftButton);
    EXPECT_FALSE(d.isVisible()) << "終了 closes the dialog";
}

// Names the two instances On and Off instead of by index.
INSTANTIATE_TEST_SUITE_P(RbLogRewrite, TwoStepChain, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "On" : "Off"; });

// A log of a swap lists both items, each asking for the name the other has:
// the rollback resolves that itself, whatever ResolveChains says.
TEST_F(RollbackDialogTest, ASwapLogIsRolledBackInOneRun) {
    // A swap leaves the same two names in the folder, so only the contents can show that it was
    // undone. Each file says which name it had before the swap.
    m_tree.MakeFile("01.jpg", "was 02");
    m_tree.MakeFile("02.jpg", "was 01");
    WriteLogFile("260101_100000.log", {{"02.jpg", "01.jpg"}, {"01.jpg", "02.jpg"}});
    // Guards the premise: with the setting on, a pass would not show that the rollback copes
    // alone.
    ASSERT_FALSE(MainConfig().ResolveChains);
    TFrmRollback d;
    d.show();
    SelectLog(d, 0);
    EXPECT_EQ(Rows(d), QStringList({"01.jpg -> 02.jpg [x]", "02.jpg -> 01.jpg [x]"}));
    EXPECT_TRUE(d.BtnOk()->isEnabled());
    EXPECT_EQ(Run(d), QStringList({QStringLiteral("実行を完了しました")}));
    EXPECT_EQ(m_tree.Read("01.jpg"), "was 01");
    EXPECT_EQ(m_tree.Read("02.jpg"), "was 02");
    EXPECT_EQ(m_tree.List(), QStringList({"01.jpg", "02.jpg"}));
    d.done(QDialog::Rejected);
}

TEST_F(RollbackDialogTest, ItemsOfNewerLogsAreListedUncheckedUnlessHidden) {
    // c.txt went through both logs, while e.txt was moved only by the newer one. With the older
    // log selected, e.txt is therefore extra and starts unchecked.
    m_tree.Make({"c.txt", "e.txt"});
    WriteLogFile("260101_100000.log", {{"a.txt", "b.txt"}});
    WriteLogFile("260101_110000.log", {{"b.txt", "c.txt"}, {"d.txt", "e.txt"}});
    TFrmRollback d;
    d.show();
    SelectLog(d, 1);
    EXPECT_EQ(Rows(d), QStringList({"c.txt -> a.txt [x]", "e.txt -> d.txt [ ]"}));
    // One of two rows is checked. Hiding the other leaves one checked row out of one, which turns
    // the mark to fully checked.
    EXPECT_EQ(d.ChkAllSelect()->checkState(), Qt::PartiallyChecked);
    QTest::mouseClick(d.ChkHideOther(), Qt::LeftButton);
    EXPECT_EQ(Rows(d), QStringList({"c.txt -> a.txt [x]"}));
    EXPECT_EQ(d.ChkAllSelect()->checkState(), Qt::Checked);
    // The hide box is still ticked here, yet both rows appear: both moves belong to the newest
    // log, so neither counts as foreign.
    SelectLog(d, 0);
    EXPECT_EQ(Rows(d), QStringList({"c.txt -> b.txt [x]", "e.txt -> d.txt [x]"}));
    d.done(QDialog::Rejected);
}

TEST_F(RollbackDialogTest, ARestoreIntoAnotherFolderShowsThePathBelowTheCommonFolder) {
    // The old and new paths share the folder top, so the new name is shown as sub/deep/x.txt.
    // Neither sub nor deep exists yet; the run has to create them.
    m_tree.Make({"top/x.txt"});
    WriteLogFile("260101_100000.log", {{"top/sub/deep/x.txt", "top/x.txt"}});
    TFrmRollback d;
    d.show();
    SelectLog(d, 0);
    EXPECT_EQ(Rows(d), QStringList({"x.txt -> sub/deep/x.txt [x]"}));
    EXPECT_EQ(Run(d), QStringList({QStringLiteral("実行を完了しました")}));
    EXPECT_EQ(m_tree.List(),
              QStringList({"top/", "top/sub/", "top/sub/deep/", "top/sub/deep/x.txt"}));
    d.done(QDialog::Rejected);
}

// The second restore asks for a path below a file, so its move fails.
class RollbackFailure : public RollbackDialogTest {
protected:
    // blocker is a plain file, so blocker/b0.txt cannot come into being. The rows follow the log's
    // order, which puts one good restore before the failing row and one after it.
    void SetUp() override {
        m_tree.Make({"a1.txt", "b1.txt", "c1.txt", "blocker"});
        WriteLogFile("260101_100000.log",
                     {{"a0.txt", "a1.txt"}, {"blocker/b0.txt", "b1.txt"}, {"c0.txt", "c1.txt"}});
        // Taken before the run, so a test can tell whether the run touched the log.
        m_log = ReadLog("260101_100000.log");
        m_dialog = std::make_unique<TFrmRollback>();
        m_dialog->show();
        SelectLog(*m_dialog, 0);
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can count on
        // three rows and a failed run.
        ASSERT_EQ(m_dialog->LsvRename()->topLevelItemCount(), 3);
        Run(*m_dialog);
        ASSERT_EQ(m_dialog->RunState(), rsFailed);
    }

    // Held by pointer because SetUp builds the dialog and the test body goes on using it in its
    // failed state.
    std::unique_ptr<TFrmRollback> m_dialog;
    QString m_log;
};

TEST_F(RollbackFailure, StopsAtTheRowAndUndoMovesTheRestoredItemsForwardAgain) {
    TFrmRollback& d = *m_dialog;
    EXPECT_EQ(d.windowTitle(), QStringLiteral("エラーが発生しました"));
    EXPECT_EQ(d.BtnOk()->text(), QStringLiteral("再実行(&R)"));
    EXPECT_EQ(d.BtnCancel()->text(), QStringLiteral("取り消し(&U)"));
    EXPECT_FALSE(d.LsvLogs()->isEnabled()) << "the log list stays locked after a failure";
    EXPECT_EQ(d.RowImage(0), riRenamed);
    EXPECT_EQ(d.RowImage(1), riFailed);
    EXPECT_TRUE(m_tree.Exists("a0.txt"));

    {
        // Confirms the undo question. After a failure the cancel button means undo, so this click
        // must not close the window.
        BoxAnswerer boxes({QMessageBox::Ok});
        QTest::mouseClick(d.BtnCancel(), Qt::LeftButton);
        EXPECT_EQ(boxes.Texts(),
                  QStringList({QStringLiteral("リネーム処理を取り消します。よろしいですか？")}));
    }
    EXPECT_TRUE(d.isVisible()) << "the rollback dialog stays open after an undo";
    EXPECT_EQ(d.RunState(), rsIdle);
    EXPECT_EQ(d.windowTitle(), QStringLiteral("復元"));
    EXPECT_TRUE(d.LsvLogs()->isEnabled());
    EXPECT_EQ(m_tree.List(), QStringList({"a1.txt", "b1.txt", "blocker", "c1.txt"}));
    // value(0) yields an empty string if there are no rows, which fails the comparison instead of
    // indexing out of range.
    EXPECT_EQ(Rows(d).value(0), QStringLiteral("a1.txt -> a0.txt [x]"));
    EXPECT_EQ(ReadLog("260101_100000.log"), m_log) << "logs change only after a completed run";
    d.done(QDialog::Rejected);
}

TEST_F(RollbackFailure, ARetryWithoutTheFailedRowCompletesAndLogsBothRestores) {
    TFrmRollback& d = *m_dialog;
    // Row 1 is the one that cannot succeed. Without it the retry can finish, and a0.txt, restored
    // in the first attempt, stays where it is.
    d.LsvRename()->topLevelItem(1)->setCheckState(0, Qt::Unchecked);
    EXPECT_EQ(Run(d), QStringList({QStringLiteral("実行を完了しました")}));
    EXPECT_EQ(m_tree.List(), QStringList({"a0.txt", "b1.txt", "blocker", "c0.txt"}));
    const QStringList logs = LogRows(d);
    ASSERT_EQ(logs.size(), 2);
    // The new log holds the restore from the failed attempt as well as the one completed by the
    // retry, in row order.
    EXPECT_EQ(ReadLog(logs[0]), m_tree.Path("a1.txt") + '\t' + m_tree.Path("a0.txt") + "\r\n" +
                                    m_tree.Path("c1.txt") + '\t' + m_tree.Path("c0.txt") + "\r\n");
    d.done(QDialog::Rejected);
}

TEST_F(RollbackFailure, ClosingTheWindowAsksAndUndoesBeforeItCloses) {
    TFrmRollback& d = *m_dialog;
    {
        // Declining the question leaves the window open and the run failed, so the second close
        // below starts from the same state. Each scope has its own answerer with its own reply.
        BoxAnswerer boxes({QMessageBox::Cancel});
        d.close();
    }
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(d.RunState(), rsFailed);
    {
        BoxAnswerer boxes({QMessageBox::Ok});
        d.close();
    }
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(m_tree.List(), QStringList({"a1.txt", "b1.txt", "blocker", "c1.txt"}));
}

TEST_F(RollbackDialogTest, SharesItsStoredLayoutWithTheCommitDialog) {
    {
        // The scope destroys this dialog before the next two are built, so they can only get the
        // size and the check mark from what was stored.
        TFrmRollback d;
        d.resize(700, 500);
        d.ChkHideOther()->setChecked(true);
    }
    TRenameJournal journal;
    TFrmCommit commit(m_list, journal);
    EXPECT_EQ(commit.size(), QSize(700, 500));
    TFrmRollback d;
    EXPECT_TRUE(d.ChkHideOther()->isChecked());
}

// As a new user with the designed settings: three files renamed through the
// commit dialog, renamed once more, then the newest commit rolled back
// through the rollback dialog, then a rollback to the older commit.
TEST_F(RollbackDialogTest, ANewUserRenamesAndRollsBackThroughTheCommands) {
    // The commits below are driven through the confirmation dialog, so the setting that brings it
    // up has to be on.
    ASSERT_TRUE(MainConfig().UseConfirm);
    m_tree.Make({"a.txt", "b.txt", "c.txt"});
    TDtmAction actions;
    auto w = StartWindow({m_tree.Path()}, &actions);
    // Serves the whole test, so its texts pile up over commits and rollbacks; rollBackTo counts
    // them to find its own.
    BoxAnswerer boxes;
    const QString done = QStringLiteral("実行を完了しました");

    auto commitWithSuffix = [&](const QString& suffix) {
        for (int line = 0; line < 3; ++line) {
            // Types at the end of each line, so the suffixes accumulate: a becomes a1, then a12.
            // The editor shows names without their extension.
            w->Editor()->setCursorPosition(line, w->Editor()->LineChars(line));
            QTest::keyClicks(w->Editor(), suffix);
        }
        ASSERT_TRUE(actions.Action("ActExeCommit")->isEnabled());
        WithModal<TFrmCommit, bool>(
            [&](TFrmCommit& d) {
                EXPECT_EQ(d.LsvRename()->topLevelItemCount(), 3);
                QTest::mouseClick(d.BtnOk(), Qt::LeftButton);
                // The commit dialog closes by itself after a successful run; the rollback dialog
                // stays open and is closed by a click.
                EXPECT_TRUE(WaitUntil([&] { return !d.isVisible(); }));
            },
            [&] {
                actions.Action("ActExeCommit")->trigger();
                return true;
            });
        EXPECT_TRUE(WaitUntil([&] { return boxes.Texts().size() > 0; }));
        EXPECT_EQ(boxes.Texts().last(), done);
    };
    auto rollBackTo = [&](int logRow, const QStringList& expectedRows) {
        // The count before the run is also the index of the first box the run adds, which is how
        // it is looked up at the end.
        const int boxesBefore = int(boxes.Texts().size());
        WithModal<TFrmRollback, bool>(
            [&](TFrmRollback& d) {
                SelectLog(d, logRow);
                EXPECT_EQ(Rows(d), expectedRows);
                QTest::mouseClick(d.BtnOk(), Qt::LeftButton);
                EXPECT_TRUE(WaitUntil([&] { return boxes.Texts().size() > boxesBefore; }));
                // An emptied row list shows that the dialog has started over after the run; only
                // then is it closed.
                EXPECT_TRUE(WaitUntil([&] { return d.LsvRename()->topLevelItemCount() == 0; }));
                QTest::mouseClick(d.BtnCancel(), Qt::LeftButton);
            },
            [&] {
                actions.Action("ActExeRollback")->trigger();
                return true;
            });
        EXPECT_EQ(boxes.Texts().value(boxesBefore), done);
    };

    commitWithSuffix(QStringLiteral("1"));
    EXPECT_EQ(m_tree.List(), QStringList({"a1.txt", "b1.txt", "c1.txt"}));
    EXPECT_EQ(w->Editor()->text(), QStringLiteral("a1\nb1\nc1"));
    commitWithSuffix(QStringLiteral("2"));
    EXPECT_EQ(m_tree.List(), QStringList({"a12.txt", "b12.txt", "c12.txt"}));
    // Sorted by name, the older commit comes first, the reverse of the dialog's order.
    const QStringList commits = QDir(LogFolder()).entryList({"*.log"}, QDir::Files, QDir::Name);
    ASSERT_EQ(commits.size(), 2);

    rollBackTo(0, {"a12.txt -> a1.txt [x]", "b12.txt -> b1.txt [x]", "c12.txt -> c1.txt [x]"});
    EXPECT_EQ(m_tree.List(), QStringList({"a1.txt", "b1.txt", "c1.txt"}));
    // The main list follows its items to their restored names.
    EXPECT_EQ(w->Editor()->text(), QStringLiteral("a1\nb1\nc1"));
    // The restored names must count as the items' current ones, with no rename left pending in the
    // main list.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(m_list.GetEntry(i)->Status, stNone) << i;
        EXPECT_TRUE(m_list.GetEntry(i)->Exists) << i;
    }

    // The list now offers the rollback log first, then the two commits.
    rollBackTo(2, {"a1.txt -> a.txt [x]", "b1.txt -> b.txt [x]", "c1.txt -> c.txt [x]"});
    // Traced back through the three logs, a1 came from a12, that from a1 and that from a. The
    // detour cancels out, leaving one move per file.
    EXPECT_EQ(m_tree.List(), QStringList({"a.txt", "b.txt", "c.txt"}));
    EXPECT_EQ(w->Editor()->text(), QStringLiteral("a\nb\nc"));

    QStringList logs = QDir(LogFolder()).entryList({"*.log"}, QDir::Files, QDir::Name);
    // Taking out the two commits leaves the rollback logs, the earlier one first.
    logs.removeOne(commits[0]);
    logs.removeOne(commits[1]);
    ASSERT_EQ(logs.size(), 2);
    // Builds the expected text of a log: lines("1", "12") starts with a1.txt, tab, a12.txt, and
    // continues with b and c.
    auto lines = [&](const QString& from, const QString& to) {
        QString text;
        for (const char* name : {"a", "b", "c"})
            text +=
                m_tree.Path(name + from + ".txt") + '\t' + m_tree.Path(name + to + ".txt") + "\r\n";
        return text;
    };
    // Both commit logs still hold their full contents: here the rollbacks added logs of their own
    // and rewrote none.
    EXPECT_EQ(ReadLog(commits[0]), lines("", "1"));
    EXPECT_EQ(ReadLog(commits[1]), lines("1", "12"));
    EXPECT_EQ(ReadLog(logs[0]), lines("12", "1"));
    EXPECT_EQ(ReadLog(logs[1]), lines("1", ""));
    for (const QString& log : logs)
        EXPECT_TRUE(log.endsWith(QStringLiteral("R.log"))) << log.toStdString();
}

} // namespace
} // namespace kvl::test
