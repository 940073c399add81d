/*
 * Drives the main window the way a user does, with key clicks, drops and answered message boxes,
 * and compares what it shows with the entries in the fixture's m_list. The text area holds one
 * line per entry in list order, so a line number serves as an entry index as long as both counts
 * agree. Edits change the statuses at once, while the status bar catches up in the event loop,
 * which is why many checks run processEvents first. A message box blocks the call that opens it,
 * so its answer is queued on a zero timer beforehand.
 */
#include "ui_fixture.h"

#include "core/model/file_helpers.h"
#include "core/model/intake.h"
#include "core/model/status.h"
#include "ui/mainwindow/detail_area.h"
#include "ui/widgets/status_panel.h"

#include <QAbstractButton>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QMimeData>
#include <QTimer>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kvl::test {
namespace {

class MainWindowTest : public UiTest {
protected:
    // Types into line (0-based) of the text area after its text.
    void TypeAtEnd(TFrmMain& w, int line, const QString& keys) {
        w.Editor()->setCursorPosition(line, w.Editor()->LineChars(line));
        QTest::keyClicks(w.Editor(), keys);
    }
};

TEST_F(MainWindowTest, StartsWithTheEntriesOfAFolderGivenAlone) {
    TempTree tree({"b.txt", "a.txt", "sub/", "sub/deep.txt"});
    auto w = StartWindow({tree.Path()});
    EXPECT_EQ(w->windowTitle(), QFileInfo(tree.Path()).fileName() + " — Kavolin");
    // A folder given alone stands for its direct entries, sorted and shown without extensions;
    // "sub" is listed but not entered.
    EXPECT_EQ(w->Editor()->text(), QStringLiteral("a\nb\nsub"));
    ASSERT_EQ(m_list.Count(), 3);
    EXPECT_EQ(m_list.GetEntry(0)->GetFullPath(), tree.Path("a.txt"));
}

TEST_F(MainWindowTest, StartsReadyToTypeWithAHintWhileEmpty) {
    auto empty = StartWindow({});
    auto* hint = empty->Editor()->viewport()->findChild<QLabel*>(QStringLiteral("LblEmptyHint"));
    ASSERT_TRUE(hint);
    EXPECT_TRUE(hint->isVisible());
    EXPECT_EQ(empty->Editor()->text(), QString()) << "the hint is no part of the text";
    // The first window is gone before the second one starts on the same list.
    empty.reset();

    TempTree tree({"a.txt", "b.txt"});
    auto w = StartWindow({tree.Path()});
    EXPECT_FALSE(
        w->Editor()->viewport()->findChild<QLabel*>(QStringLiteral("LblEmptyHint"))->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), w->Editor());
    // The key goes to whatever has the focus, not to the editor by name, so the test fails if the
    // window starts with the focus elsewhere.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("x"));
    EXPECT_EQ(LineText(w->Editor(), 0), QStringLiteral("xa"));
}

TEST_F(MainWindowTest, StartsWithFilesLeavingMissingOnesOut) {
    TempTree tree({"one.txt", "two.log", "folder/"});
    auto w = StartWindow(
        {tree.Path("two.log"), tree.Path("gone.txt"), tree.Path("folder"), tree.Path("one.txt")});
    // The order is that of the list, not of the arguments, and the missing file is left out
    // without stopping the others.
    EXPECT_EQ(w->Editor()->text(), QStringLiteral("folder\none\ntwo"));
}

TEST_F(MainWindowTest, EditsColourTheStatusesAndTheStatusBarExplains) {
    TempTree tree({"a.txt", "b.txt", "c.txt"});
    auto w = StartWindow({tree.Path()});
    TypeAtEnd(*w, 0, QStringLiteral("x"));
    EXPECT_EQ(m_list.GetEntry(0)->Status, stChanging);
    EXPECT_TRUE(w->CanCommit());

    // b becomes ax too: two lines want the same name.
    w->Editor()->setSelection(1, 0, 1, 1);
    QTest::keyClicks(w->Editor(), QStringLiteral("ax"));
    // The first line was not touched by this edit, but a clash marks both sides.
    EXPECT_EQ(m_list.GetEntry(0)->Status, stDouble);
    EXPECT_EQ(m_list.GetEntry(1)->Status, stDouble);
    EXPECT_FALSE(w->CanCommit());
    QApplication::processEvents();
    EXPECT_EQ(w->StatusPanel()->Text(), StatusMessage(stDouble));

    // One line more than there are entries.
    w->Editor()->setCursorPosition(2, 1);
    QTest::keyClick(w->Editor(), Qt::Key_Return);
    EXPECT_TRUE(m_list.LineCountMismatch());
    EXPECT_FALSE(w->EditEnabled());
    // The caret moves to another line to show that the count message does not belong to the new
    // line alone.
    w->Editor()->setCursorPosition(0, 0);
    QApplication::processEvents();
    EXPECT_EQ(w->StatusPanel()->Text(), MsgLineCountMismatch());
    QTest::keyClick(w->Editor(), Qt::Key_Backspace);
    // Backspace at the start of the text had nothing to delete. Here it joins the empty fourth
    // line to the third, which makes the counts agree again.
    w->Editor()->setCursorPosition(3, 0);
    QTest::keyClick(w->Editor(), Qt::Key_Backspace);
    EXPECT_FALSE(m_list.LineCountMismatch());
    EXPECT_TRUE(w->EditEnabled());
}

// The status bar explains the caret's line as the edit left it, also when
// the edit does not move the caret.
TEST_F(MainWindowTest, TheStatusBarFollowsAnEditThatKeepsTheCaret) {
    TempTree tree({"a.txt", "b.txt", "c.txt"});
    auto w = StartWindow({tree.Path()});
    w->Editor()->setCursorPosition(0, 1);
    // Settles the paint and the queued updates, so that the later texts can come only from the
    // edits.
    w->Editor()->viewport()->repaint();
    QApplication::processEvents();
    ASSERT_EQ(w->StatusPanel()->Text(), tree.Path("a.txt"));
    // Deleting the break after a joins b to it; the caret stays.
    QTest::keyClick(w->Editor(), Qt::Key_Delete);
    QApplication::processEvents();
    ASSERT_TRUE(m_list.LineCountMismatch());
    EXPECT_EQ(w->StatusPanel()->Text(), MsgLineCountMismatch());
    QTest::keyClick(w->Editor(), Qt::Key_Return);
    QApplication::processEvents();
    ASSERT_FALSE(m_list.LineCountMismatch());
    // Enter splits the line again and carries the caret to the second line, so the text is now b's
    // path.
    EXPECT_EQ(w->StatusPanel()->Text(), tree.Path("b.txt"));
}

TEST_F(MainWindowTest, StatusTextsOfTheSelection) {
    TempTree tree({"d1/", "d2/", "f.txt"});
    tree.MakeFile("g.txt", QByteArray(2048, 'x'));
    auto w = StartWindow({tree.Path()});
    ASSERT_EQ(w->Editor()->text(), QStringLiteral("d1\nd2\nf\ng"));
    w->Editor()->setCursorPosition(3, 0);
    // Called directly, so the result can be read without running the event loop.
    w->UpdateSelectionInfo();
    EXPECT_EQ(w->StatusPanel()->Text(), tree.Path("g.txt"));
    EXPECT_EQ(w->StatusPanel1()->text(), FormatFileSize(2048));

    w->Editor()->setSelection(0, 0, 1, 1);
    w->UpdateSelectionInfo();
    EXPECT_EQ(w->StatusPanel()->Text(), QStringLiteral("2 ファイル"));
    EXPECT_EQ(w->StatusPanel1()->text(), QString()) << "folders only";

    // A selection ending at the start of a line counts that line.
    w->Editor()->setSelection(1, 0, 3, 0);
    w->UpdateSelectionInfo();
    EXPECT_EQ(w->StatusPanel()->Text(), QStringLiteral("3 ファイル"));
    // The lines are d2, f and g: the folder has no size and f.txt is empty, which leaves g's 2048
    // bytes.
    EXPECT_EQ(w->StatusPanel1()->text(), FormatFileSize(2048));

    // A problem line: its message, and its own file's size.
    tree.MakeFile("h.txt", QByteArray(100, 'x'));
    w->Editor()->setSelection(2, 0, 2, 1);
    QTest::keyClicks(w->Editor(), "h");
    QApplication::processEvents();
    ASSERT_EQ(m_list.GetEntry(2)->Status, stExists);
    EXPECT_EQ(w->StatusPanel()->Text(), StatusMessageOf(m_list.GetEntry(2)));
    // The size is that of the empty f.txt, not the 100 bytes of the h.txt in its way.
    EXPECT_EQ(w->StatusPanel1()->text(), FormatFileSize(0));
    // No entry on the caret line, or none at all: no size.
    w->Editor()->setSelection(3, 0, 3, 1);
    QApplication::processEvents();
    ASSERT_EQ(w->StatusPanel1()->text(), FormatFileSize(2048));
    w->Editor()->append("\nx");
    w->Editor()->setCursorPosition(4, 0);
    QApplication::processEvents();
    ASSERT_TRUE(m_list.LineCountMismatch());
    EXPECT_EQ(w->StatusPanel1()->text(), QString());
    w->Editor()->setCursorPosition(3, 0);
    QApplication::processEvents();
    EXPECT_EQ(w->StatusPanel()->Text(), MsgLineCountMismatch());
    EXPECT_EQ(w->StatusPanel1()->text(), QString()) << "which file the line is, is not known";
    {
        // The block ends the update scope before the events run and the texts are read.
        TUpdateScope update(m_list);
        m_list.Clear();
    }
    QApplication::processEvents();
    EXPECT_EQ(w->StatusPanel()->Text(), QString());
    EXPECT_EQ(w->StatusPanel1()->text(), QString());
}

TEST_F(MainWindowTest, AShortMessageBoxIsWideEnoughForItsTitle) {
    auto w = StartWindow({});
    int width = 0, needed = 0;
    // The timer fires inside the box's own event loop. Accepting the box there is what lets
    // ShowMsg return.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        width = box->width();
        needed = box->fontMetrics().horizontalAdvance(box->windowTitle()) + 160;
        box->accept();
    });
    w->ShowMsg("Done.", mtInformation);
    EXPECT_GE(width, needed);
}

TEST_F(MainWindowTest, MessagesGoToTheStatusBarWhenSet) {
    auto w = StartWindow({});
    MainConfig().MsgDispInSbar = true;
    // No answer is queued here: with this setting ShowMsg opens no box and returns 0 at once.
    EXPECT_EQ(w->ShowMsg(MsgNoFiles(), mtInformation), 0);
    EXPECT_EQ(w->StatusPanel()->Text(), QStringLiteral("テキストエリアにファイルがありません"));
}

TEST_F(MainWindowTest, DroppedFilesAreAddedAndTheWindowsOwnDragIsRefused) {
    TempTree tree({"x.txt", "y.txt", "dir/", "dir/in.txt"});
    auto w = StartWindow({});
    auto drop = [&](const QStringList& paths) {
        QMimeData data;
        QList<QUrl> urls;
        for (const QString& p : paths)
            urls.append(QUrl::fromLocalFile(p));
        data.setUrls(urls);
        const QPoint at = w->Editor()->viewport()->rect().center();
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(w->Editor()->viewport(), &enter);
        // A drag refused on entering counts as a refused drop, as no drop event would follow it.
        if (!enter.isAccepted())
            return false;
        QDropEvent dropEvent(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, {});
        // The drag enters over the editor's viewport, but the drop is handed to the window itself.
        QApplication::sendEvent(w.get(), &dropEvent);
        return dropEvent.isAccepted();
    };
    // A folder with another item is added as itself.
    EXPECT_TRUE(drop({tree.Path("dir"), tree.Path("x.txt")}));
    EXPECT_EQ(w->Editor()->text(), QStringLiteral("dir\nx"));
    EXPECT_TRUE(drop({tree.Path("y.txt"), tree.Path("x.txt")}));
    // x.txt is in the list already and is not added a second time.
    EXPECT_EQ(w->Editor()->text(), QStringLiteral("dir\nx\ny"));
    int l1, i1, l2, i2;
    w->Editor()->getSelection(&l1, &i1, &l2, &i2);
    EXPECT_EQ((QList<int>{l1, i1, l2, i2}), (QList<int>{2, 0, 2, 1})) << "the new line selected";

    // Dragging lines out hands their files over.
    w->Editor()->setSelection(0, 0, 1, 1);
    // The caller owns the returned data, so the unique_ptr frees it.
    std::unique_ptr<QMimeData> out(w->GutterDragData());
    EXPECT_EQ(out->urls(), (QList<QUrl>{QUrl::fromLocalFile(tree.Path("dir")),
                                        QUrl::fromLocalFile(tree.Path("x.txt"))}));
}

TEST_F(MainWindowTest, AThousandPathsNeedNoQuestionMoreDo) {
    TempTree tree;
    QStringList names;
    // The names are padded to four digits, f0000 to f1000, one more than may be added without a
    // question.
    for (int i = 0; i < 1001; ++i)
        names.append(QStringLiteral("f%1").arg(i, 4, 10, QLatin1Char('0')));
    tree.Make(names);
    auto w = StartWindow({});
    QStringList paths;
    // Exactly 1000 paths, the largest number that passes unasked, so no answer is queued for this
    // call.
    for (int i = 0; i < 1000; ++i)
        paths.append(tree.Path(names[i]));
    w->AddFiles(paths.join(QLatin1Char('\n')));
    EXPECT_EQ(m_list.Count(), 1000);
    m_list.Clear();

    // Cancel adds nothing.
    bool asked = false;
    QTimer::singleShot(0, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            asked = true;
            box->button(QMessageBox::Cancel)->click();
        }
    });
    // One path is given, but the folder's 1001 entries are what counts for the question.
    w->AddFiles(tree.Path());
    EXPECT_TRUE(asked);
    EXPECT_EQ(m_list.Count(), 0);
}

TEST_F(MainWindowTest, ClosingWithEditsAsksWhenSet) {
    TempTree tree({"a.txt"});
    auto w = StartWindow({tree.Path("a.txt")});
    TypeAtEnd(*w, 0, QStringLiteral("b"));
    ASSERT_TRUE(w->CanCommit());
    QString question;
    QTimer::singleShot(0, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            question = box->text();
            box->button(QMessageBox::Cancel)->click();
        }
    });
    // Cancel in the box makes close return false, and the window stays open with its edit.
    EXPECT_FALSE(w->close());
    EXPECT_EQ(question, QStringLiteral("編集内容は反映されていません。\n終了しますか？"));

    // The edit is still pending, so it is the setting alone that silences the question.
    MainConfig().ConfirmClose = false;
    EXPECT_TRUE(w->close()) << "no question";
    EXPECT_TRUE(QFile::exists(QDir(Home()).filePath(QStringLiteral("kavolin.ini"))))
        << "settings saved at exit";
}

TEST_F(MainWindowTest, RelativePathsAreRefusedWhereTheWorkingFolderHasNoName) {
    TempTree tree({"a.txt", "b.txt"});
    // Taken from the root, this relative path would name the tree's file.
    const QString fromRoot = tree.Path("b.txt").mid(1);
    // This process works in a folder it has removed while the window starts.
    struct TRemovedWorkingFolder {
        // The old folder is opened before it is left. The chain then makes the new folder, enters
        // it and removes it, and stops at the first step that fails, so entered is true only if
        // all of them worked.
        explicit TRemovedWorkingFolder(const QByteArray& folder)
            : back(::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC)),
              entered(back >= 0 && ::mkdir(folder.constData(), 0700) == 0 &&
                      ::chdir(folder.constData()) == 0 && ::rmdir(folder.constData()) == 0) {}
        // Returns through the descriptor, which needs no path to the old folder.
        ~TRemovedWorkingFolder() {
            if (back >= 0 && ::fchdir(back) == 0)
                ::close(back);
        }
        // Has to be declared before entered, as members are initialised in this order and entered
        // reads it.
        int back;
        bool entered;
    };
    std::unique_ptr<TFrmMain> w;
    QString message;
    {
        // Limited to this block, so the process is back in its old folder before the list is
        // checked and the tree is removed.
        const TRemovedWorkingFolder removed(QFile::encodeName(tree.Path("gone")));
        ASSERT_TRUE(removed.entered);
        QTimer::singleShot(0, [&] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                message = box->text();
                box->button(QMessageBox::Ok)->click();
            }
        });
        w = StartWindow({QStringLiteral("."), tree.Path("a.txt"), fromRoot});
    }
    ASSERT_EQ(m_list.Count(), 1);
    EXPECT_EQ(m_list.GetEntry(0)->GetFullPath(), tree.Path("a.txt"));
    // Both relative paths are reported in one message, in the order given, while the absolute path
    // is added as usual.
    EXPECT_EQ(message, MsgUnplacedPaths({".", fromRoot}));
}

} // namespace
TEST_F(MainWindowTest, TheTitleNamesTheFolderAndThePendingChanges) {
    TempTree tree({"写真/", "写真/a.jpg", "写真/b.jpg", "写真/sub/", "写真/sub/c.jpg"});
    auto w = StartWindow({tree.Path("写真/a.jpg"), tree.Path("写真/b.jpg")});
    // With no edits the title has no part for a number of changes.
    EXPECT_EQ(w->windowTitle(), "写真 — Kavolin");
    w->Editor()->setSelection(0, 0, 0, 1);
    QTest::keyClicks(w->Editor(), "x");
    w->Editor()->setSelection(1, 0, 1, 1);
    QTest::keyClicks(w->Editor(), "y");
    EXPECT_EQ(w->windowTitle(), "写真 — 2 件の変更 — Kavolin");
    // Items of a folder and of one inside it share the outer one.
    w->AddFiles(tree.Path("写真/sub/c.jpg"));
    // The new entry is unchanged, so the count stays at 2.
    EXPECT_EQ(w->windowTitle(), "写真 — 2 件の変更 — Kavolin");
    {
        TUpdateScope update(m_list);
        m_list.Clear();
    }
    // An empty list has neither a common folder nor changes, which leaves the program's name.
    EXPECT_EQ(w->windowTitle(), "Kavolin");
}

} // namespace kvl::test
