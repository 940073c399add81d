// The folder tree beside the text, on real folders, with the command module
// attached.
#include "action_fixture.h"
#include "rename_dialog_driver.h"

#include "core/settings/ini_file.h"
#include "ui/mainwindow/tree_frame.h"
#include "ui/widgets/button_edit.h"

#include <QClipboard>
#include <QFileSystemModel>
#include <QSignalSpy>
#include <QSplitter>
#include <QToolButton>

namespace kvl::test {
namespace {

// Every test gets the same small folder tree on disk, with HOME pointing into it, so the folder
// the tree frame opens at start is known. The helpers drive the frame as a user would, by typing
// into the path box or clicking a row, and the tests then compare the frame's path, the box text
// and the list lines. Start has to run before any helper, because they all reach the frame through
// the window.
class TreeFrameTest : public ActionTest {
protected:
    // HOME is saved in the initializer list, before the body overwrites it, and the destructor
    // puts it back so that later tests in the process don't inherit a deleted folder. The folders
    // are made before a test calls Start, since the window looks up the home folder while
    // starting.
    TreeFrameTest() : m_oldHome(qgetenv("HOME")) {
        tree.Make({"home/docs/", "home/docs/letter.txt", "home/.secret/", "home/note.txt", "pics/",
                   "pics/p1.jpg", "pics/p2.jpg", "pics/sub/"});
        qputenv("HOME", QFile::encodeName(tree.Path("home")));
    }
    ~TreeFrameTest() override { qputenv("HOME", m_oldHome); }

    TTreeFrame* Frame() const { return window->TreeFrame(); }
    QFileSystemModel* Model() const {
        // The cast is unchecked, so it holds only while the view uses the file system model
        // directly. A proxy model in between would make it undefined behaviour.
        return static_cast<QFileSystemModel*>(Frame()->StvMain()->model());
    }
    // The folders the tree lists under a folder, once it has read them.
    QStringList TreeFolders(const QString& folder) {
        const QModelIndex parent = Model()->index(folder);
        Frame()->StvMain()->expand(parent);
        // QFileSystemModel reads folders in the background, so the row count stays 0 until the
        // event loop has run for a while. The result of the wait is ignored: a folder with no
        // subfolders to list gives an empty list after the timeout.
        QTest::qWaitFor([&] { return Model()->rowCount(parent) > 0; });
        QStringList names;
        for (int row = 0; row < Model()->rowCount(parent); ++row)
            names << Model()->fileName(Model()->index(row, 0, parent));
        names.sort();
        return names;
    }
    // Types into the path box and presses Enter.
    void EnterPath(const QString& text) {
        TButtonEdit* box = Frame()->BedPath();
        box->setFocus();
        // Selecting everything makes the typed text replace the old path instead of being inserted
        // into it.
        box->selectAll();
        QTest::keyClicks(box, text);
        QTest::keyClick(box, Qt::Key_Return);
        QApplication::processEvents();
    }
    void ClickInTree(const QString& folder) {
        const QModelIndex index = Model()->index(folder);
        // A failed ASSERT leaves only this helper, not the calling test, and needs a function
        // returning void.
        ASSERT_TRUE(index.isValid());
        QTreeView* view = Frame()->StvMain();
        // The click is sent to a point in the viewport, so a row scrolled out of view would not be
        // hit.
        view->scrollTo(index);
        ASSERT_TRUE(view->viewport()->rect().contains(view->visualRect(index)));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(index).center());
        QApplication::processEvents();
    }

private:
    QByteArray m_oldHome;
};

TEST_F(TreeFrameTest, FoldersOnlyAndTheHomeFolderAtStart) {
    Start({"a.txt"});
    EXPECT_EQ(Frame()->Path(), tree.Path("home"));
    EXPECT_EQ(Frame()->BedPath()->text(), tree.Path("home"));
    EXPECT_FALSE(Frame()->BedPath()->Button()->isVisible());
    EXPECT_EQ(Frame()->StvMain()->currentIndex(), Model()->index(tree.Path("home")));
    EXPECT_EQ(Lines(), QStringList({"a"})) << "the command line's files stay";
    EXPECT_EQ(QApplication::focusWidget(), edit) << "typing goes to the text at start";
    EXPECT_EQ(TreeFolders(tree.Path("home")), QStringList({"docs"}));
    EXPECT_EQ(TreeFolders(tree.Path("pics")), QStringList({"sub"}));
    EXPECT_EQ(Frame()->BedPath()->Button()->text(), QStringLiteral("⇒"));
    EXPECT_EQ(Frame()->SbtHide()->text(), QStringLiteral("×"));
    EXPECT_EQ(Frame()->SbtHide()->size(), QSize(20, 20));
}

TEST_F(TreeFrameTest, ChoosingAFolderReplacesTheList) {
    Start({"a.txt", "b.txt"});
    // The spy is created after Start, so the folder set at start isn't counted.
    QSignalSpy changes(Frame(), &TTreeFrame::OnPathChange);
    // Called only to expand the root and wait for its rows; without that, pics has no visible row
    // to click.
    TreeFolders(tree.Path());
    ClickInTree(tree.Path("pics"));
    EXPECT_EQ(changes.count(), 1);
    EXPECT_EQ(Lines(), QStringList({"p1", "p2", "sub"}));
    EXPECT_EQ(window->FileList().GetEntry(0)->GetFullPath(), tree.Path("pics/p1.jpg"));
    EXPECT_EQ(Frame()->BedPath()->text(), tree.Path("pics"));
    EXPECT_FALSE(edit->hasSelectedText());
    int line, index;
    edit->getCursorPosition(&line, &index);
    EXPECT_EQ(QList<int>({line, index}), QList<int>({0, 0}));
    // Undo must not lead back to the lines of the previous folder.
    EXPECT_FALSE(edit->isUndoAvailable());

    // By key: the folder above, the last of the expanded home folder.
    QTest::keyClick(Frame()->StvMain(), Qt::Key_Up);
    QApplication::processEvents();
    EXPECT_EQ(changes.count(), 2);
    EXPECT_EQ(Frame()->Path(), tree.Path("home/docs"));
    EXPECT_EQ(Lines(), QStringList({"letter"}));

    auto sortedLines = [&] {
        QStringList lines = Lines();
        lines.sort();
        return lines;
    };
    ClickInTree(tree.Path("home"));
    EXPECT_EQ(sortedLines(), QStringList({".secret", "docs", "note"})) << "hidden entries too";
    MainConfig().LoadHidden = false;
    // Home is already the current folder, so clicking it again would not be a new choice. Going
    // through pics makes the list load again under the changed setting.
    ClickInTree(tree.Path("pics"));
    ClickInTree(tree.Path("home"));
    EXPECT_EQ(sortedLines(), QStringList({"docs", "note"}));
}

TEST_F(TreeFrameTest, AFolderGoneFromDiskLeavesTheListAlone) {
    Start({});
    TreeFolders(tree.Path());
    ClickInTree(tree.Path("pics"));
    ASSERT_EQ(Lines(), QStringList({"p1", "p2", "sub"}));
    // The model drops the folder's row and moves the tree's current item.
    ASSERT_TRUE(QDir(tree.Path("pics")).removeRecursively());
    QTest::qWaitFor([&] { return !Model()->index(tree.Path("pics")).isValid(); }, 3000);
    // The extra wait gives late signals time to arrive, since the checks below are about something
    // not happening.
    QTest::qWait(100);
    EXPECT_EQ(Lines(), QStringList({"p1", "p2", "sub"}));
    EXPECT_EQ(Frame()->Path(), tree.Path("pics"));
}

TEST_F(TreeFrameTest, ThePathBoxMovesTheTree) {
    Start({});
    QSignalSpy changes(Frame(), &TTreeFrame::OnPathChange);
    // The tree's own folder, written another way: no button, no change.
    Frame()->BedPath()->setText(tree.Path("home") + "/");
    EXPECT_FALSE(Frame()->BedPath()->Button()->isVisibleTo(Frame()));
    QTest::keyClick(Frame()->BedPath(), Qt::Key_Return);
    EXPECT_EQ(changes.count(), 0);

    EnterPath(tree.Path("pics") + "/");
    EXPECT_EQ(changes.count(), 1);
    EXPECT_EQ(Frame()->Path(), tree.Path("pics"));
    EXPECT_EQ(Frame()->StvMain()->currentIndex(), Model()->index(tree.Path("pics")));
    EXPECT_EQ(Frame()->BedPath()->text(), tree.Path("pics"));
    EXPECT_FALSE(Frame()->BedPath()->Button()->isVisibleTo(Frame()));
    // The path is left selected after Enter, so the next typing replaces it.
    EXPECT_EQ(Frame()->BedPath()->selectedText(), tree.Path("pics"));
    EXPECT_EQ(Lines(), QStringList({"p1", "p2", "sub"}));

    // A folder the tree does not show, and the home folder as "~".
    EnterPath(tree.Path("home/.secret"));
    EXPECT_EQ(changes.count(), 2);
    EXPECT_EQ(Frame()->Path(), tree.Path("home/.secret"));
    EnterPath("~/docs");
    EXPECT_EQ(Frame()->Path(), tree.Path("home/docs"));
    EXPECT_EQ(Lines(), QStringList({"letter"}));

    // Not a folder: the box says so and nothing changes.
    for (const QString& typed : {tree.Path("pics/p1.jpg"), tree.Path("gone"), QString("pics")}) {
        // A new answerer for each entry keeps its texts to the boxes of that entry alone.
        BoxAnswerer boxes;
        EnterPath(typed);
        EXPECT_EQ(boxes.Texts(), QStringList({"'" + typed + "'はディレクトリではありません。"}));
        EXPECT_EQ(Frame()->Path(), tree.Path("home/docs"));
        EXPECT_EQ(Lines(), QStringList({"letter"}));
        // The refused text stays in the box and still differs from the tree's folder, so the
        // button remains shown.
        EXPECT_TRUE(Frame()->BedPath()->Button()->isVisibleTo(Frame()));
    }
    // The three changes are pics, .secret and docs; the refused entries added none.
    EXPECT_EQ(changes.count(), 3);
}

TEST_F(TreeFrameTest, QuestionsComeBeforeTheListIsCleared) {
    QStringList many;
    for (int i = 0; i < 1001; ++i)
        many << QStringLiteral("many/f%1").arg(i, 4, 10, QLatin1Char('0'));
    tree.Make(many);
    Start({"a.txt", "b.txt"});
    // The cursor goes behind the "a" of the first line, so typing x gives "ax", an edit not yet
    // applied.
    edit->setCursorPosition(0, 1);
    QTest::keyClicks(edit, "x");
    ASSERT_TRUE(window->FileList().HasUnappliedEdits());

    struct Step {
        QString folder;
        QList<QMessageBox::StandardButton> answers;
        int questions;
        QStringList lines;
    };
    // The steps build on each other. The first is cancelled at the question about edits, the
    // second accepts that one but cancels the question about the 1001 files, and both must leave
    // "ax" in place. Only the third goes through and discards the edit.
    const Step steps[] = {
        {tree.Path("pics"), {QMessageBox::Cancel}, 1, {"ax", "b"}},
        {tree.Path("many"), {QMessageBox::Ok, QMessageBox::Cancel}, 2, {"ax", "b"}},
        {tree.Path("pics"), {QMessageBox::Ok}, 1, {"p1", "p2", "sub"}},
    };
    for (const Step& step : steps) {
        BoxAnswerer boxes(step.answers);
        EnterPath(step.folder);
        EXPECT_EQ(boxes.Texts().size(), step.questions) << boxes.Texts().join('|').toStdString();
        EXPECT_EQ(Lines(), step.lines);
        // Two lines mean the old list survived, so the path must still be home; three lines mean
        // the step's folder was loaded.
        EXPECT_EQ(Frame()->Path(), step.lines.size() == 2 ? tree.Path("home") : step.folder)
            << "a cancel puts the tree back";
    }
    EXPECT_FALSE(window->FileList().HasUnappliedEdits());

    // Without edits only the intake question; with ConfirmClose off no
    // question about edits.
    {
        BoxAnswerer boxes({QMessageBox::Ok});
        EnterPath(tree.Path("many"));
        EXPECT_EQ(boxes.Texts().size(), 1);
        EXPECT_EQ(window->FileList().Count(), 1001);
    }
    MainConfig().ConfirmClose = false;
    // A new edit is needed here, or the absence of a question would prove nothing about
    // ConfirmClose.
    edit->setCursorPosition(0, 1);
    QTest::keyClicks(edit, "x");
    {
        BoxAnswerer boxes;
        EnterPath(tree.Path("pics"));
        EXPECT_EQ(boxes.Texts(), QStringList());
        EXPECT_EQ(Lines(), QStringList({"p1", "p2", "sub"}));
    }
}

TEST_F(TreeFrameTest, HideButtonClipboardAndWidth) {
    Start({"a.txt"});
    Frame()->SbtHide()->click();
    EXPECT_FALSE(Act("ActViwTree")->isChecked());
    EXPECT_FALSE(Frame()->isVisible());
    Act("ActViwTree")->trigger();
    EXPECT_TRUE(Frame()->isVisible());

    // The clipboard keys act on the path box while it has the focus.
    TButtonEdit* box = Frame()->BedPath();
    box->setFocus();
    box->selectAll();
    QTest::keyClick(box, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), tree.Path("home"));
    QApplication::clipboard()->setText(tree.Path("pics"));
    box->selectAll();
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(box->text(), tree.Path("pics"));
    // Pasting changes only the box. Without Enter no folder is loaded, and the line also shows
    // that the paste didn't land in the text.
    EXPECT_EQ(Lines(), QStringList({"a"}));

    // The tree's width is kept across starts.
    window->SplTree()->setSizes({230, 500});
    // A splitter may adjust the sizes it is given, so the width is confirmed before it is used as
    // the expected value.
    ASSERT_EQ(Frame()->width(), 230);
    ASSERT_TRUE(window->close());
    // The file is read while the window object still exists, so the width has to be written on
    // close and not on destruction. A missing key would give 0 and fail.
    EXPECT_EQ(TIniFile(Home() + "/kavolin.ini").ReadInteger("FrmMain", "TreeFrame_Width", 0), 230);
    // Without the reset, the second window would be built while the first still exists, as the
    // assignment destroys the old one last.
    window.reset();
    window = StartWindow({});
    EXPECT_EQ(window->TreeFrame()->width(), 230);
}

} // namespace
// Among many sibling folders the home folder is scrolled into view at
// start, once the tree has read the folders on the way.
TEST_F(TreeFrameTest, TheHomeFolderIsInViewAtStart) {
    QStringList many;
    // The zero padding, such as d007, makes name order match number order, so 250 folders stand
    // before d250 and it starts well below the visible rows.
    for (int i = 0; i < 300; ++i)
        many << QString("many/d%1/").arg(i, 3, 10, QLatin1Char('0'));
    tree.Make(many);
    // This replaces the HOME set by the fixture and must come before Start; the fixture's
    // destructor still restores the original value.
    qputenv("HOME", QFile::encodeName(tree.Path("many/d250")));
    Start({"a.txt"});
    QTreeView* view = Frame()->StvMain();
    const QModelIndex home = Model()->index(tree.Path("many/d250"));
    ASSERT_EQ(view->currentIndex(), home);
    // The position is computed anew on each try, because rows keep arriving while the model reads
    // the folders and the item moves with them.
    EXPECT_TRUE(QTest::qWaitFor([&] {
        return view->viewport()->rect().contains(view->visualRect(view->currentIndex()));
    })) << view->visualRect(view->currentIndex()).y();
}

} // namespace kvl::test
