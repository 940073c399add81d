/*
 * Drives the commit dialog over real files in a temporary tree and checks its rows, buttons and
 * questions, the names on the disk and the log. A test makes files, takes them into the inherited
 * m_list with their edits, then either builds a TFrmCommit itself or goes through Commit(), which
 * also yields the outcome and the log file. The renames run on a worker that needs the window's
 * event loop, so after a click on OK a test waits with WaitForEnd, AdvanceTo or WaitUntil before
 * it looks at results. Questions open inside the click or close that raises them, so whatever
 * answers them has to be running beforehand.
 */
#include "rename_dialog_driver.h"
#include "ui_fixture.h"

#include "core/logs/commit_transaction.h"
#include "core/logs/log_files.h"
#include "core/model/file_entry.h"
#include "core/model/status.h"
#include "core/platform/file_sys.h"
#include "core/platform/program_folder.h"
#include "core/settings/ini_file.h"
#include "ui/dialogs/frm_commit.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QScopeGuard>
#include <cerrno>
#include <cstdio>

namespace kvl::test {
namespace {

// The order matters for the tests built on this: files first in m_tree, then Take, then the
// dialog, whose rows are the lines with a pending rename.
class RenameDialogTest : public UiTest {
protected:
    // Takes the files of the tree in and gives line i the text edits[i]
    // (empty: unchanged). Lines show names without extension.
    void Take(const QStringList& names, const QStringList& edits) {
        QStringList paths;
        for (const QString& name : names)
            paths.append(m_tree.Path(name));
        // The paths go in as one text, a path a line, and the tests count on entry i of the list
        // being names[i].
        m_list.Add(paths.join(QLatin1Char('\n')));
        TUpdateScope update(m_list);
        for (int i = 0; i < edits.size(); ++i) {
            // A line without an edit keeps its name and gets no row in the dialog, so row numbers
            // and list indices part ways after it.
            if (!edits[i].isEmpty())
                m_list.Put(i, edits[i]);
        }
    }

    // A commit through the real dialog, driven by the script.
    TCommitResult Commit(const std::function<void(TFrmCommit&)>& script) {
        // The step is what makes CommitRenames show the dialog, so the journal, the log and the
        // moving back are those of a real commit, not of a dialog standing alone.
        TCommitDialogStep step(nullptr);
        // WithModal queues the script before it makes the call; CommitRenames then blocks in the
        // modal dialog, whose event loop runs the script. The script has to end the dialog, or
        // WithModal reports a failure and rejects it. An ASSERT that fails in the script leaves
        // the script alone: the checks after Commit still run.
        return WithModal<TFrmCommit, TCommitResult>(
            script, [&] { return CommitRenames(m_list, TCommitSettings{}, &step); });
    }

    // n files "f0000.txt" on, and the edits that rename each to "g0000" on.
    static void NumberedFiles(int n, QStringList& names, QStringList& edits) {
        // Four digits with leading zeros keep the order by name equal to the order of the rows: i
        // = 7 gives "f0007.txt" and the edit "g0007", which has no extension because the lines
        // hide it. Both lists are appended to, so they should come in empty.
        for (int i = 0; i < n; ++i) {
            names.append(QStringLiteral("f%1.txt").arg(i, 4, 10, QLatin1Char('0')));
            edits.append(QStringLiteral("g%1").arg(i, 4, 10, QLatin1Char('0')));
        }
    }

    // Whatever state follows rsRunning ends the wait, a failure as well as success, so a caller
    // that cares checks the state itself. When WaitUntil's 30 seconds run out, the test is marked
    // failed but goes on.
    static void WaitForEnd(TFrmRename& d) {
        EXPECT_TRUE(WaitUntil([&] { return d.RunState() != rsRunning; }));
    }

    // The lines of the log that record moves.
    static QStringList LogLines(const QString& file) {
        QFile f(file);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        QStringList moves = QString::fromUtf8(f.readAll()).split(QStringLiteral("\r\n"));
        // A move is "old path, tab, new path". Dropping the lines without a tab also drops the
        // empty string that the split leaves behind the last line end.
        moves.removeIf([](const QString& line) { return !line.contains('\t'); });
        return moves;
    }

    TempTree m_tree;
};

TEST_F(RenameDialogTest, OpensWithTheChangingRowsCheckedAndTheAllSelectBoxFollows) {
    m_tree.Make({"a.txt", "b.txt", "keep.txt", "c.txt"});
    // The empty third edit leaves "keep.txt" without a row, so "c.txt" is entry 3 of the list but
    // row 2 of the dialog.
    Take({"a.txt", "b.txt", "keep.txt", "c.txt"}, {"x", "y", "", "z"});
    TRenameJournal journal;
    TFrmCommit d(m_list, journal);
    d.show();

    EXPECT_EQ(d.windowTitle(), QStringLiteral("実行"));
    EXPECT_EQ(d.BtnOk()->text(), QStringLiteral("OK(&O)"));
    EXPECT_EQ(d.BtnCancel()->text(), QStringLiteral("キャンセル(&C)"));
    // A child widget counts as visible only while its window is shown, so this and the check of
    // PnlLogs mean something only after show().
    EXPECT_FALSE(d.ChkHideOther()->isVisible());
    ExpectOwnMnemonics(&d, d.findChildren<QAbstractButton*>(), "commit");
    EXPECT_FALSE(d.PnlLogs()->isVisible());
    QTreeWidget* rows = d.LsvRename();
    ASSERT_EQ(rows->topLevelItemCount(), 3);
    const QTreeWidgetItem* first = rows->topLevelItem(0);
    // The edits were typed without an extension, and the row shows the full new name: "x" on
    // "a.txt" becomes "x.txt".
    EXPECT_EQ(first->text(0), QStringLiteral("a.txt"));
    EXPECT_EQ(first->text(1), QStringLiteral("x.txt"));
    EXPECT_EQ(first->text(2), m_tree.Path());
    EXPECT_EQ(rows->topLevelItem(2)->text(1), QStringLiteral("z.txt"));
    for (int row = 0; row < 3; ++row) {
        EXPECT_EQ(rows->topLevelItem(row)->checkState(0), Qt::Checked);
        EXPECT_GE(d.RowImage(row), 4) << "the file icon stands behind the four result images";
    }
    EXPECT_TRUE(d.BtnOk()->isEnabled());
    EXPECT_EQ(d.ChkAllSelect()->checkState(), Qt::Checked);

    for (int row = 0; row < 3; ++row)
        rows->topLevelItem(row)->setCheckState(0, Qt::Unchecked);
    // Before a run, OK needs at least one checked row. After a failure the rule is another one:
    // there a retry with nothing checked is allowed.
    EXPECT_FALSE(d.BtnOk()->isEnabled());
    EXPECT_EQ(d.ChkAllSelect()->checkState(), Qt::Unchecked);

    rows->topLevelItem(1)->setCheckState(0, Qt::Checked);
    EXPECT_TRUE(d.BtnOk()->isEnabled());
    EXPECT_EQ(d.ChkAllSelect()->checkState(), Qt::PartiallyChecked);

    // A click on the grayed box checks every row.
    QTest::mouseClick(d.ChkAllSelect(), Qt::LeftButton);
    EXPECT_EQ(d.ChkAllSelect()->checkState(), Qt::Checked);
    for (int row = 0; row < 3; ++row)
        EXPECT_EQ(rows->topLevelItem(row)->checkState(0), Qt::Checked);
    EXPECT_TRUE(d.BtnOk()->isEnabled());
    // From the checked state a click goes straight to unchecked, not through the grayed state, and
    // OK follows the rows.
    QTest::mouseClick(d.ChkAllSelect(), Qt::LeftButton);
    EXPECT_EQ(rows->topLevelItem(0)->checkState(0), Qt::Unchecked);
    EXPECT_FALSE(d.BtnOk()->isEnabled());
    d.done(QDialog::Rejected);
}

TEST_F(RenameDialogTest, ACheckedRowThatIsNoLongerChangingBlocksTheRunAndIsColoured) {
    m_tree.Make({"a.txt", "b.txt", "c.txt"});
    Take({"a.txt", "b.txt", "c.txt"}, {"x", "y", "z"});
    TRenameJournal journal;
    TFrmCommit d(m_list, journal);
    d.show();
    // Another program takes the third target while the dialog is open.
    m_tree.Make({"z.txt"});
    {
        // The answerer has to be running before the click, because a box that opens inside the
        // click would block it for good. The wait after the click also covers a box that opens
        // only later.
        BoxAnswerer boxes;
        QTest::mouseClick(d.BtnOk(), Qt::LeftButton);
        EXPECT_TRUE(WaitUntil([&] { return !boxes.Texts().isEmpty(); }));
        EXPECT_EQ(boxes.Texts().value(0), MsgFilesChanged());
    }
    EXPECT_EQ(d.RunState(), rsIdle);
    EXPECT_TRUE(m_tree.Exists("a.txt")) << "nothing is renamed";
    EXPECT_EQ(d.RowColor(2), StatusColor(stExists));
    EXPECT_EQ(d.RowTip(2), StatusMessage(stExists));
    EXPECT_FALSE(d.RowColor(0).isValid()) << "a Changing row keeps the list's colour";
    // One checked row that cannot be renamed holds back the whole run, also the two rows that
    // still could; unchecking that row, as below, is enough to free it.
    EXPECT_FALSE(d.BtnOk()->isEnabled());

    d.LsvRename()->topLevelItem(2)->setCheckState(0, Qt::Unchecked);
    EXPECT_FALSE(d.RowColor(2).isValid());
    EXPECT_TRUE(d.RowTip(2).isEmpty()) << "unchecked rows have no tip";
    EXPECT_TRUE(d.BtnOk()->isEnabled());
    d.done(QDialog::Rejected);
}

TEST_F(RenameDialogTest, AFolderAndAnItemInsideItCannotBeRenamedTogether) {
    m_tree.Make({"d/f.txt"});
    // Each edit is fine taken alone, so both lines become rows. Together they clash: once "d" is
    // "d2", the path "d/f.txt" that the second row starts from is gone. The refusal therefore
    // comes at OK, before anything moves.
    Take({"d", "d/f.txt"}, {"d2", "g"});
    TRenameJournal journal;
    TFrmCommit d(m_list, journal);
    d.show();
    ASSERT_EQ(d.LsvRename()->topLevelItemCount(), 2);
    BoxAnswerer boxes;
    QTest::mouseClick(d.BtnOk(), Qt::LeftButton);
    EXPECT_TRUE(WaitUntil([&] { return !boxes.Texts().isEmpty(); }));
    EXPECT_EQ(boxes.Texts().value(0), MsgParentChild());
    EXPECT_EQ(d.RunState(), rsIdle);
    EXPECT_TRUE(m_tree.Exists("d/f.txt"));
    d.done(QDialog::Rejected);
}

TEST_F(RenameDialogTest, DraggingHandsOutTheSelectedRowsThatExist) {
    m_tree.Make({"a.txt", "b.txt", "c.txt"});
    Take({"a.txt", "b.txt", "c.txt"}, {"x", "y", "z"});
    TRenameJournal journal;
    TFrmCommit d(m_list, journal);
    d.show();
    // The selection decides here, not the check boxes: all three rows are checked, yet "b.txt" is
    // not handed out.
    d.LsvRename()->topLevelItem(0)->setSelected(true);
    d.LsvRename()->topLevelItem(2)->setSelected(true);
    EXPECT_EQ(d.DragPaths(), QStringList({m_tree.Path("a.txt"), m_tree.Path("c.txt")}));
    QFile::remove(m_tree.Path("c.txt"));
    m_list.RefreshAll();
    EXPECT_EQ(d.DragPaths(), QStringList({m_tree.Path("a.txt")}));
    d.done(QDialog::Rejected);
}

// Row 2 asks for a path below a file: its move fails on the disk although
// its line is a valid rename.
class FailureOnTheSecondRow : public RenameDialogTest {
protected:
    void SetUp() override {
        // "blocker" is a plain file and is not taken into the list. The edit "blocker/b" asks for
        // "blocker/b.txt", and the system refuses a path that uses a file as a folder with
        // ENOTDIR.
        m_tree.Make({"a.txt", "b.txt", "c.txt", "blocker"});
        Take({"a.txt", "b.txt", "c.txt"}, {"x", "blocker/b", "z"});
        // The failure has to come from the move itself. If the list had already rejected the line,
        // OK would be refused and no run would start.
        ASSERT_EQ(m_list.GetEntry(1)->Status, stChanging);
    }

    // Presses OK and waits for the failure.
    void RunToFailure(TFrmCommit& d) {
        QTest::mouseClick(d.BtnOk(), Qt::LeftButton);
        WaitForEnd(d);
        // A failed ASSERT returns from this helper only, and the calling script goes on with its
        // next line.
        ASSERT_EQ(d.RunState(), rsFailed);
    }
};

TEST_F(FailureOnTheSecondRow, StopsThereAndARetryWithNothingCheckedCommitsRowOne) {
    const TCommitResult result = Commit([&](TFrmCommit& d) {
        RunToFailure(d);
        // The rows are tried in order and the run stops at the first failure, so the three rows
        // show the three cases: renamed, failed, not tried.
        EXPECT_EQ(d.RowImage(0), riRenamed);
        EXPECT_EQ(d.RowImage(1), riFailed);
        EXPECT_GE(d.RowImage(2), 4) << "row 3 was not tried";
        EXPECT_EQ(d.windowTitle(), QStringLiteral("エラーが発生しました"));
        EXPECT_EQ(d.BtnOk()->text(), QStringLiteral("再実行(&R)"));
        EXPECT_EQ(d.BtnCancel()->text(), QStringLiteral("取り消し(&U)"));
        // The failed row and the line under the rows say why.
        const QString why = d.RowTip(1);
        EXPECT_TRUE(why.contains(m_tree.Path("blocker/b.txt"))) << why.toStdString();
        EXPECT_TRUE(why.contains(SystemErrorText(ENOTDIR))) << why.toStdString();
        EXPECT_TRUE(d.LblFailure()->isVisible());
        EXPECT_EQ(d.LblFailure()->text(), why);
        QTreeWidget* rows = d.LsvRename();
        // A renamed row loses its check so that a retry does not take it again; the failed row
        // keeps its check and would be tried once more.
        EXPECT_EQ(rows->topLevelItem(0)->checkState(0), Qt::Unchecked) << "renamed rows unchecked";
        EXPECT_EQ(rows->topLevelItem(1)->checkState(0), Qt::Checked);
        EXPECT_TRUE(m_tree.Exists("x.txt"));
        EXPECT_TRUE(m_tree.Exists("b.txt"));
        EXPECT_TRUE(m_tree.Exists("c.txt"));

        rows->topLevelItem(1)->setCheckState(0, Qt::Unchecked);
        rows->topLevelItem(2)->setCheckState(0, Qt::Unchecked);
        EXPECT_TRUE(d.BtnOk()->isEnabled()) << "a retry with nothing checked completes the run";
        QTest::mouseClick(d.BtnOk(), Qt::LeftButton);
        EXPECT_TRUE(WaitUntil([&] { return !d.isVisible(); }));
        EXPECT_EQ(d.result(), QDialog::Accepted);
    });
    ASSERT_EQ(result.Outcome, TCommitOutcome::Done);
    EXPECT_EQ(m_tree.List(), QStringList({"b.txt", "blocker", "c.txt", "x.txt"}));
    ASSERT_FALSE(result.LogFile.isEmpty());
    // The one line comes from the first run: the retry had nothing to move, but it turned the
    // dialog's result into Accepted, and with that the move made before the failure is kept and
    // logged.
    EXPECT_EQ(LogLines(result.LogFile),
              QStringList({m_tree.Path("a.txt") + '\t' + m_tree.Path("x.txt")}));
    EXPECT_EQ(m_list.GetEntry(0)->GetFullPath(), m_tree.Path("x.txt"));
    // The entry now stands at its new path, so its edit is used up and there is nothing left to
    // change.
    EXPECT_EQ(m_list.GetEntry(0)->Status, stNone);
    EXPECT_EQ(m_list.GetEntry(2)->Status, stChanging) << "row 3 keeps its edit";
}

TEST_F(FailureOnTheSecondRow, ARetryRenamesTheRowsStillChecked) {
    const TCommitResult result = Commit([&](TFrmCommit& d) {
        RunToFailure(d);
        // Row 1 was unchecked when it was renamed and row 2 is unchecked here, so the retry moves
        // "c.txt" alone. The outcome covers both runs: "x.txt" from the first and "z.txt" from the
        // second.
        d.LsvRename()->topLevelItem(1)->setCheckState(0, Qt::Unchecked);
        QTest::mouseClick(d.BtnOk(), Qt::LeftButton);
        EXPECT_TRUE(WaitUntil([&] { return !d.isVisible(); }));
    });
    ASSERT_EQ(result.Outcome, TCommitOutcome::Done);
    EXPECT_EQ(m_tree.List(), QStringList({"b.txt", "blocker", "x.txt", "z.txt"}));
}

TEST_F(FailureOnTheSecondRow, UndoMovesTheRenamedRowsBack) {
    const TCommitResult result = Commit([&](TFrmCommit& d) {
        RunToFailure(d);
        QTest::mouseClick(d.BtnCancel(), Qt::LeftButton);
        // There is no wait before this check: the dialog has to be closed by the time the click
        // returns.
        EXPECT_FALSE(d.isVisible()) << "取り消し closes the commit dialog at once";
    });
    EXPECT_EQ(result.Outcome, TCommitOutcome::MovedBack);
    EXPECT_EQ(m_tree.List(), QStringList({"a.txt", "b.txt", "blocker", "c.txt"}));
    // The files are listed without a name filter, so anything left in the folder fails this, not
    // just a log.
    EXPECT_TRUE(QDir(LogFolder()).entryList(QDir::Files).isEmpty()) << "no log";
}

// Closing the window: what each state does.
struct CloseCase {
    // Becomes the last part of the test's name, which GoogleTest limits to letters, digits and
    // underscores.
    const char* name;
    int state;                          // the state the dialog is closed in
    QMessageBox::StandardButton answer; // to the question the close asks
    // When true, the refused close must also leave the state as it was.
    bool staysOpen;
};

// RenameDialogTest already brings in testing::Test, so the parameter comes from
// WithParamInterface; TestWithParam would add a second Test base.
class CloseTheWindow : public RenameDialogTest, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(CloseTheWindow, InEachState) {
    const CloseCase c = GetParam();
    // The running case needs a run long enough to be still under way at row 100; for the other
    // states three rows do.
    const int count = c.state == rsRunning ? 2000 : 3;
    QStringList names, edits;
    for (int i = 0; i < count; ++i) {
        names.append(QStringLiteral("f%1.txt").arg(i));
        edits.append(QStringLiteral("g%1").arg(i));
    }
    m_tree.Make(names);
    if (c.state == rsFailed) {
        m_tree.Make({"blocker"});
        // Row 1 now aims at "blocker/g.txt", below a plain file, and fails there after row 0 has
        // been renamed. So there is one rename to move back.
        edits[1] = QStringLiteral("blocker/g");
    }
    Take(names, edits);
    const QStringList before = m_tree.List();

    QStringList asked;
    const TCommitResult result = Commit([&](TFrmCommit& d) {
        if (c.state != rsIdle) {
            QTest::mouseClick(d.BtnOk(), Qt::LeftButton);
            if (c.state == rsRunning)
                AdvanceTo(d, 100);
            else
                WaitForEnd(d);
            ASSERT_EQ(d.RunState(), c.state);
        }
        {
            BoxAnswerer boxes({c.answer});
            // The question, and after "OK" the undo too, run inside close(), so the texts can be
            // read as soon as it returns.
            d.close();
            asked = boxes.Texts();
        }
        EXPECT_EQ(d.isVisible(), c.staysOpen);
        if (d.isVisible()) {
            EXPECT_EQ(d.RunState(), c.state);
            // After "キャンセル" the worker is still renaming; the run has to end before the dialog is
            // dismissed.
            if (d.RunState() == rsRunning)
                WaitForEnd(d);
            // Rejecting makes the commit move back what was renamed: all 2,000 files for the run
            // that went on, one file for the failure that was kept.
            d.done(QDialog::Rejected);
        }
    });
    const QStringList questions = {QString(), QStringLiteral("中止しますか？"), QString(),
                                   QStringLiteral("リネーム処理を取り消します。よろしいですか？")};
    // The idle case picks the empty text, and asked.value(0) is empty too when no box opened, so
    // the comparison below proves that nothing was asked.
    const int q = c.state == rsIdle ? 0 : c.state == rsRunning ? 1 : 3;
    EXPECT_EQ(asked.value(0), questions[q]);
    EXPECT_NE(result.Outcome, TCommitOutcome::Done);
    EXPECT_EQ(m_tree.List(), before) << "every rename is moved back";
}

// Stopping by closing the window ends the dialog after the undo, whereas stopping with the "中止"
// button leaves it open and ready for another run.
INSTANTIATE_TEST_SUITE_P(
    States, CloseTheWindow,
    ::testing::Values(CloseCase{"Idle", rsIdle, QMessageBox::Ok, false},
                      CloseCase{"RunningStop", rsRunning, QMessageBox::Ok, false},
                      CloseCase{"RunningGoOn", rsRunning, QMessageBox::Cancel, true},
                      CloseCase{"FailedUndo", rsFailed, QMessageBox::Ok, false},
                      CloseCase{"FailedKeep", rsFailed, QMessageBox::Cancel, true}),
    [](const auto& info) { return std::string(info.param.name); });

// The thread boundary under load: a run of 2,000 renames stopped in the
// middle and undone, twenty times in a row on one dialog. The worker never
// reaches a widget (the dialogs assert the thread wherever they touch one),
// no list notification reaches the window during a run, and each stop
// leaves every file where it was.
TEST_F(RenameDialogTest, StopAndUndoInTheMiddleOfALargeRunTwentyTimes) {
    constexpr int kFiles = 2000;
    QStringList names, edits;
    NumberedFiles(kFiles, names, edits);
    m_tree.Make(names);
    Take(names, edits);
    const QStringList before = m_tree.List();

    TRenameJournal journal;
    TFrmCommit d(m_list, journal);
    int notifiedDuringRun = 0;
    // The connection lives as long as probe. Declared after d, probe is destroyed first, so the
    // lambda cannot run on a dialog that is gone.
    QObject probe;
    QObject::connect(&m_list, &TKvlFileList::OnChange, &probe, [&] {
        if (d.RunState() == rsRunning)
            ++notifiedDuringRun;
    });
    d.show();
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE(round);
        // The stops move from row 20 in round 0 to row 20 + 19 * 80 = 1540 in round 19, so each
        // one falls before the end of the 2,000 rows.
        const int stopAt = 20 + round * 80;
        QTest::mouseClick(d.BtnOk(), Qt::LeftButton);
        ASSERT_EQ(d.RunState(), rsRunning);
        EXPECT_EQ(d.windowTitle(), QStringLiteral("実行中..."));
        EXPECT_EQ(d.BtnCancel()->text(), QStringLiteral("中止(&S)"));
        EXPECT_FALSE(d.BtnOk()->isEnabled());
        AdvanceTo(d, stopAt);
        // The worker does not halt when AdvanceTo returns, but it gets only about kMaxLag rows
        // ahead of the window. Three times that leaves some slack and still shows that the stop
        // lands near the row asked for.
        EXPECT_LT(d.GetWorker()->CurrentRow(), stopAt + 3 * int(TRenameThread::kMaxLag));
        {
            BoxAnswerer boxes({QMessageBox::Ok});
            QTest::mouseClick(d.BtnCancel(), Qt::LeftButton);
            EXPECT_EQ(boxes.Texts(), QStringList({QStringLiteral("中止しますか？")}));
        }
        // The click returns with the undo finished. The asserts end the test at the first bad
        // round, since the next round needs the same files and statuses to start from.
        ASSERT_EQ(d.RunState(), rsIdle);
        EXPECT_EQ(d.windowTitle(), QStringLiteral("実行"));
        EXPECT_TRUE(d.BtnOk()->isEnabled());
        EXPECT_EQ(d.BtnCancel()->text(), QStringLiteral("キャンセル(&C)"));
        ASSERT_EQ(m_tree.List(), before);
        // The rows moved back show their items again, not green checks.
        EXPECT_EQ(RowsWithImage(d, riRenamed), 0);
        for (int i = 0; i < kFiles; ++i)
            ASSERT_EQ(m_list.GetEntry(i)->Status, stChanging) << i;
        EXPECT_EQ(d.LsvRename()->topLevelItem(kFiles - 1)->text(1),
                  edits.last() + QStringLiteral(".txt"));
    }
    EXPECT_EQ(notifiedDuringRun, 0);
    d.done(QDialog::Rejected);
}

// Each row shows, as the view reads it, its item's names and folder and its
// size and last write time: a folder in place of a size, and for a file the
// time its listing read.
TEST_F(RenameDialogTest, TheRowsShowTheItemsNamesSizeAndTime) {
    m_tree.Make({"dir/"});
    m_tree.MakeFile(QStringLiteral("a.txt"), "123");
    Take({"dir", "a.txt"}, {"dir2", "b"});
    TRenameJournal journal;
    TFrmCommit d(m_list, journal);
    d.show();
    // Reads through the model, as the view does, rather than through the items' own text().
    const QAbstractItemModel* rows = d.LsvRename()->model();
    ASSERT_EQ(rows->rowCount(), 2);
    auto shown = [rows](int row, int column) {
        return rows->data(rows->index(row, column)).toString();
    };
    const QLocale locale;
    const QDateTime written = QFileInfo(m_tree.Path(QStringLiteral("a.txt"))).lastModified();
    // The folder's entry has four texts and the loop goes by their number, so its time column is
    // left out; the file's entry covers all five. The content "123" is what makes the size 3.
    const struct {
        int Row;
        QStringList Texts;
    } cases[] = {
        {0, {"dir", "dir2", m_tree.Path(), "<フォルダ>"}},
        {1,
         {"a.txt", "b.txt", m_tree.Path(), locale.toString(qint64(3)),
          locale.toString(written, QLocale::ShortFormat)}},
    };
    for (const auto& c : cases) {
        for (int column = 0; column < c.Texts.size(); ++column)
            EXPECT_EQ(shown(c.Row, column), c.Texts[column]) << c.Row << ", " << column;
    }
    EXPECT_EQ(rows->data(rows->index(1, 3), Qt::TextAlignmentRole).toInt(),
              int(Qt::AlignRight | Qt::AlignVCenter));
}

// After a stop every row shows its item as read once the run is undone, the
// rows out of view as well as those in it: a file that grew during the run
// shows its new size. A run started at once goes through every row.
TEST_F(RenameDialogTest, AfterAStopTheRowsShowTheItemsAsReadAfterTheUndo) {
    constexpr int kFiles = 2000;
    QStringList names, edits;
    NumberedFiles(kFiles, names, edits);
    m_tree.Make(names);
    Take(names, edits);

    TRenameJournal journal;
    TFrmCommit d(m_list, journal);
    d.show();
    QTest::mouseClick(d.BtnOk(), Qt::LeftButton);
    AdvanceTo(d, 20);
    {
        // At about row 20 the worker is far from the last row, so the file still has its old name.
        // The block closes it, which writes the buffered bytes out before the stop; the file was
        // empty, so the new size is 5.
        QFile grown(m_tree.Path(names.last()));
        ASSERT_TRUE(grown.open(QIODevice::Append));
        ASSERT_EQ(grown.write("12345"), 5);
    }
    {
        BoxAnswerer boxes({QMessageBox::Ok});
        QTest::mouseClick(d.BtnCancel(), Qt::LeftButton);
    }
    ASSERT_EQ(d.RunState(), rsIdle);
    const QTreeWidgetItem* first = d.LsvRename()->topLevelItem(0);
    const QTreeWidgetItem* last = d.LsvRename()->topLevelItem(kFiles - 1);
    EXPECT_EQ(first->text(0), names.first());
    EXPECT_EQ(first->text(1), edits.first() + QStringLiteral(".txt"));
    EXPECT_EQ(first->text(3), QLocale().toString(qint64(0)));
    EXPECT_EQ(last->text(0), names.last());
    EXPECT_EQ(last->text(1), edits.last() + QStringLiteral(".txt"));
    EXPECT_EQ(last->text(3), QLocale().toString(qint64(5)));

    // Nothing should be asked in this second run; the answerer keeps an unexpected box from
    // blocking the test.
    BoxAnswerer boxes;
    QTest::mouseClick(d.BtnOk(), Qt::LeftButton);
    WaitForEnd(d);
    EXPECT_EQ(RowsWithImage(d, riRenamed), kFiles);
    EXPECT_TRUE(m_tree.Exists(edits.last() + QStringLiteral(".txt")));
    EXPECT_FALSE(m_tree.Exists(names.first()));
}

// While the stop question is open another program may change the files:
// after "キャンセル" each remaining row is read again before its move, so a
// file replaced meanwhile under a name still to be renamed is left alone and
// its row fails, naming why.
TEST_F(RenameDialogTest, AFileReplacedWhileTheStopQuestionIsOpenIsNotMoved) {
    constexpr int kFiles = 2000;
    QStringList names, edits;
    NumberedFiles(kFiles, names, edits);
    m_tree.Make(names);
    Take(names, edits);
    const QString last = names.last();
    const TCommitResult result = Commit([&](TFrmCommit& d) {
        QTest::mouseClick(d.BtnOk(), Qt::LeftButton);
        AdvanceTo(d, 20);
        // A BoxAnswerer would only answer. Here the file has to be replaced while the question is
        // open and before "キャンセル" is clicked, so the test watches for the box itself.
        QTimer replace;
        replace.setInterval(5);
        QObject::connect(&replace, &QTimer::timeout, [&] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                auto* box = qobject_cast<QMessageBox*>(w);
                if (!box || !box->isVisible() || box->property("kvlAnswered").toBool())
                    continue;
                // The timer fires again every 5 ms until the box is gone; the mark keeps the
                // replacement from being made twice.
                box->setProperty("kvlAnswered", true);
                // Made before the old one goes, so that it is another item.
                m_tree.Make({QStringLiteral("theirs")}, "theirs");
                // std::rename replaces an existing target, which QFile::rename refuses to do. The
                // name stays taken throughout, only by another file.
                EXPECT_EQ(std::rename(QFile::encodeName(m_tree.Path(QStringLiteral("theirs"))),
                                      QFile::encodeName(m_tree.Path(last))),
                          0);
                QTimer::singleShot(0, box, [box] { box->button(QMessageBox::Cancel)->click(); });
            }
        });
        replace.start();
        QTest::mouseClick(d.BtnCancel(), Qt::LeftButton);
        WaitForEnd(d);
        replace.stop();
        ASSERT_EQ(d.RunState(), rsFailed);
        EXPECT_EQ(d.RowImage(kFiles - 1), riFailed);
        // The replaced file belongs to the last row, so the 1,999 rows before it go through, and
        // rejecting the dialog then has to move all of those back.
        EXPECT_EQ(RowsWithImage(d, riRenamed), kFiles - 1);
        EXPECT_TRUE(d.LblFailure()->text().contains(m_tree.Path(last)));
        d.done(QDialog::Rejected);
    });
    EXPECT_EQ(result.Outcome, TCommitOutcome::MovedBack);
    EXPECT_EQ(m_tree.Read(last), "theirs");
    // "theirs" took the place of the last file instead of being added, so the count is the same as
    // at the start.
    EXPECT_EQ(m_tree.List().size(), kFiles);
    EXPECT_TRUE(m_tree.Exists(names.first()));
}

TEST_F(RenameDialogTest, ARunThatGoesThroughClosesWithOkAndTheCommitLogsIt) {
    m_tree.Make({"a.txt", "b.txt", "c.txt"});
    Take({"a.txt", "b.txt", "c.txt"}, {"x", "", "sub/z"});
    const TCommitResult result = Commit([&](TFrmCommit& d) {
        // "b.txt" has no edit and so no row. The edit "sub/z" names a folder that does not exist
        // yet; the run creates it.
        ASSERT_EQ(d.LsvRename()->topLevelItemCount(), 2);
        QTest::mouseClick(d.BtnOk(), Qt::LeftButton);
        EXPECT_TRUE(WaitUntil([&] { return !d.isVisible(); }));
        EXPECT_EQ(d.result(), QDialog::Accepted);
        EXPECT_EQ(RowsWithImage(d, riRenamed), 2);
    });
    ASSERT_EQ(result.Outcome, TCommitOutcome::Done);
    EXPECT_EQ(m_tree.List(), QStringList({"b.txt", "sub/", "sub/z.txt", "x.txt"}));
    EXPECT_EQ(LogLines(result.LogFile),
              QStringList({m_tree.Path("a.txt") + '\t' + m_tree.Path("x.txt"),
                           m_tree.Path("c.txt") + '\t' + m_tree.Path("sub/z.txt")}));
}

// With chains resolved the dialog makes a rotation in one run, the rows
// marked as their moves are made, and the log lists the moves in that order.
TEST_F(RenameDialogTest, ARotationRunsInOneGoWithChainsResolved) {
    m_tree.Make({"a.txt", "b.txt", "c.txt"});
    // Each new name here is the present name of another file in the list. The setting comes before
    // the edits, which count as renames only with chains resolved.
    m_list.SetResolveChains(true);
    Take({"a.txt", "b.txt", "c.txt"}, {"b", "c", "a"});
    const TCommitResult result = Commit([&](TFrmCommit& d) {
        ASSERT_EQ(d.LsvRename()->topLevelItemCount(), 3);
        EXPECT_TRUE(d.BtnOk()->isEnabled());
        QTest::mouseClick(d.BtnOk(), Qt::LeftButton);
        EXPECT_TRUE(WaitUntil([&] { return !d.isVisible(); }));
        EXPECT_EQ(d.result(), QDialog::Accepted);
        EXPECT_EQ(RowsWithImage(d, riRenamed), 3);
    });
    ASSERT_EQ(result.Outcome, TCommitOutcome::Done);
    // A rotation ends with the same three names it began with, so this alone would also pass if
    // nothing had moved; the row images and the log show that the moves were made.
    EXPECT_EQ(m_tree.List(), QStringList({"a.txt", "b.txt", "c.txt"}));
    // The order is that of the moves, not of the rows: "c.txt" first, then "b.txt" into the name
    // it left, then "a.txt". Exactly three lines also means that no name used in between gets into
    // the log.
    EXPECT_EQ(LogLines(result.LogFile),
              QStringList({m_tree.Path("c.txt") + '\t' + m_tree.Path("a.txt"),
                           m_tree.Path("b.txt") + '\t' + m_tree.Path("c.txt"),
                           m_tree.Path("a.txt") + '\t' + m_tree.Path("b.txt")}));
}

// A shift whose free end cannot move: that row, the last, is tried first and
// fails; the rows waiting for it are not tried.
TEST_F(RenameDialogTest, AShiftStopsAtItsFreeEndFirst) {
    m_tree.Make({"a.txt", "b.txt", "c.txt", "blocker"});
    m_list.SetResolveChains(true);
    // "a.txt" needs the name of "b.txt", which needs the name of "c.txt", so the last row has to
    // go first. Its target lies below the plain file "blocker", and with it stuck the other two
    // names never come free.
    Take({"a.txt", "b.txt", "c.txt"}, {"b", "c", "blocker/c"});
    const TCommitResult result = Commit([&](TFrmCommit& d) {
        QTest::mouseClick(d.BtnOk(), Qt::LeftButton);
        WaitForEnd(d);
        ASSERT_EQ(d.RunState(), rsFailed);
        EXPECT_EQ(d.RowImage(2), riFailed);
        EXPECT_GE(d.RowImage(0), 4) << "row 1 was not tried";
        EXPECT_GE(d.RowImage(1), 4) << "row 2 was not tried";
        QTest::mouseClick(d.BtnCancel(), Qt::LeftButton);
    });
    EXPECT_EQ(result.Outcome, TCommitOutcome::MovedBack);
    EXPECT_EQ(m_tree.List(), QStringList({"a.txt", "b.txt", "blocker", "c.txt"}));
}

TEST_F(RenameDialogTest, TheLayoutIsStoredInTheFrmRenameSection) {
    m_tree.Make({"a.txt"});
    Take({"a.txt"}, {"x"});
    TRenameJournal journal;
    {
        // The layout is stored when this dialog is destroyed at the end of the block; it need not
        // have been shown.
        TFrmCommit d(m_list, journal);
        d.resize(640, 420);
        // moveSection counts by place on the screen, resizeSection by column number. So column 3
        // goes to the front, giving the order 3,0,1,2,4, and the 77 still applies to that same
        // column.
        d.LsvRename()->header()->moveSection(3, 0);
        d.LsvRename()->header()->resizeSection(3, 77);
    }
    TFrmCommit d(m_list, journal);
    EXPECT_EQ(d.size(), QSize(640, 420));
    EXPECT_EQ(d.LsvRename()->header()->logicalIndex(0), 3);
    EXPECT_EQ(d.LsvRename()->header()->sectionSize(3), 77);
    const TIniFile ini(IniFilePath());
    EXPECT_EQ(ini.ReadString("FrmRename", "LsvRename_ColsOrder", ""), "3,0,1,2,4");
    EXPECT_TRUE(ini.ValueExists("FrmRename", "ChkHideOther_Checked"));
}

TEST_F(RenameDialogTest, OpensCentredOnTheMainWindowAndWideEnoughForItsColumns) {
    m_tree.Make({"a.txt"});
    auto w = StartWindow({m_tree.Path("a.txt")});
    w->setGeometry(60, 50, 700, 560);
    QApplication::processEvents();
    m_list.Put(0, QStringLiteral("x"));
    const QFont font = QApplication::font();
    QApplication::setFont(QFont(font.family(), 7));
    // The font belongs to the whole application; the guard puts it back for the tests that follow
    // however this one ends.
    const auto restore = qScopeGuard([&] { QApplication::setFont(font); });
    TRenameJournal journal;
    // Builds a new dialog each time and destroys it on return, which stores its place for the next
    // call. Sizes and frame are looked at only once the window is exposed.
    auto open = [&](const std::function<void(TFrmCommit&)>& look) {
        TFrmCommit d(m_list, journal, w.get());
        d.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
        look(d);
    };
    open([&](TFrmCommit& d) {
        // The length is the horizontal plus the vertical distance, so 16 pixels in all are allowed
        // for the frame and rounding.
        const QPoint offset = d.frameGeometry().center() - w->frameGeometry().center();
        EXPECT_LE(offset.manhattanLength(), 16) << "centred on the main window";
        // Every column shows, and the dialog is not much wider (with the
        // small font of this test the columns fit the screen).
        const int columns = d.LsvRename()->header()->length();
        const int room = d.LsvRename()->viewport()->width();
        EXPECT_LE(columns, room);
        EXPECT_LE(room - columns, 40) << "the dialog is no wider than its columns need";
        QHeaderView* header = d.LsvRename()->header();
        const QString date = d.LsvRename()->topLevelItem(0)->text(4);
        EXPECT_GE(header->sectionSize(4), header->fontMetrics().horizontalAdvance(date))
            << "the date column holds a date";
        d.move(20, 30);
    });
    open([&](TFrmCommit& d) { EXPECT_EQ(d.pos(), QPoint(20, 30)) << "as it was left"; });
    TIniFile ini(IniFilePath());
    // Only Left is spoilt; Top and the size stay as stored. The dialog must still come up centred,
    // so the stored place is dropped as a whole, not one coordinate at a time.
    ini.WriteInteger("FrmRename", "Left", -30000);
    ini.UpdateFile();
    open([&](TFrmCommit& d) {
        const QPoint offset = d.frameGeometry().center() - w->frameGeometry().center();
        EXPECT_LE(offset.manhattanLength(), 16) << "a place off every screen is not taken";
    });
}

} // namespace
} // namespace kvl::test
