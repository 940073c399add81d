// The command module driven through its actions on a real main window.
#include "action_fixture.h"

#include "ui/mainwindow/tree_frame.h"
#include "ui/widgets/button_edit.h"

#include "core/settings/ini_file.h"
#include "core/text/bracket_analyzer.h"
#include "ui/mainwindow/menu_bar.h"
#include "ui/mainwindow/toolbar.h"
#include "ui/mainwindow/tree_frame.h"
#include "ui/widgets/button_edit.h"
#include "ui/widgets/status_panel.h"

#include <QAbstractButton>
#include <QDir>
#include <QHeaderView>
#include <QMenu>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTimer>

using namespace kvl;
using namespace kvl::test;

namespace {

// Gives a file a chosen modification time, which the write-date command later turns into text. The
// file is opened first because setFileTime works on an open file. A failed ASSERT leaves just this
// helper, so the calling test carries on with a failure recorded.
void SetWriteTime(const QString& path, const QDateTime& when) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(when, QFileDevice::FileModificationTime));
}

// The captions of a menu's items: separators as "-", submenus by title.
QStringList Items(const QMenu* menu) {
    // Hidden items are left out, so the lists compared in the tests are what a user would see, in
    // menu order.
    QStringList out;
    for (const QAction* item : menu->actions()) {
        if (!item->isVisible())
            continue;
        out << (item->isSeparator() ? QStringLiteral("-") : item->text());
    }
    return out;
}

// Looks at the direct items of the menu and compares full captions, mnemonic included, so "編集(&E)"
// matches and "編集" does not. With no match the result is null, which Items() would dereference.
QMenu* Submenu(const QMenu* menu, const QString& title) {
    for (const QAction* item : menu->actions()) {
        if (item->menu() && item->text() == title)
            return item->menu();
    }
    return nullptr;
}

// Follows one renaming from typing to the files on disk. Every step works on the text the step
// before it left, so the order of the edits matters and the expected lists build on one another.
TEST_F(ActionTest, NewUserRenamesWithoutConfirmation) {
    WriteIni("[MainConfig]\nUseConfirm=0\nMsgDispInSbar=1\nDefTimeFormat=yymmdd_\n");
    // One date for the five files: 5 March 2009 under the format yymmdd_ becomes "090305_", the
    // prefix expected further down.
    for (const char* name : {"a.txt", "b.txt", "c.txt", "d.txt", "e.txt"})
        SetWriteTime(tree.Path(name), QDateTime(QDate(2009, 3, 5), QTime(14, 7, 9)));
    Start({"a.txt", "b.txt", "c.txt", "d.txt", "e.txt"});
    ASSERT_EQ(Lines(), QStringList({"a", "b", "c", "d", "e"}));
    EXPECT_TRUE(Act("ActExeCommit")->isVisible());
    EXPECT_FALSE(Act("ActExeCommit")->isEnabled());

    // Typing a new name.
    edit->setFocus();
    edit->setCursorPosition(0, 0);
    QTest::keyClicks(edit, "q");
    ASSERT_EQ(LineText(edit, 0), QString("qa"));

    // Upper case on a rectangle of two columns over all lines.
    Act("ActBlockSelecting")->trigger();
    edit->SetColumnSelection(0, 0, 4, 2);
    Act("ActToUpperCase")->trigger();
    EXPECT_EQ(Lines(), QStringList({"QA", "B", "C", "D", "E"}));

    // The write date in front of every line.
    edit->SetColumnSelection(0, 0, 4, 0);
    Act("ActInsWriteTime")->trigger();
    EXPECT_EQ(Lines(), QStringList({"090305_QA", "090305_B", "090305_C", "090305_D", "090305_E"}));

    // Three equal names, then numbered.
    Act("ActBlockSelecting")->trigger();
    // The prefix "090305_" has seven characters, so columns 7 to 8 hold the single letter after
    // it. Typing over the selection turns C, D and E into three equal names.
    for (int line = 2; line <= 4; ++line) {
        edit->setSelection(line, 7, line, 8);
        QTest::keyClicks(edit, "Z");
    }
    EXPECT_EQ(window->FileList().GetEntry(2)->Status, stDouble);
    // The first of the equal names gets a number too: three times "090305_Z" becomes (1), (2) and
    // (3), and the two unique names stay as they are.
    Act("ActEscapeDouble")->trigger();
    EXPECT_EQ(Lines(), QStringList({"090305_QA", "090305_B", "090305_Z (1)", "090305_Z (2)",
                                    "090305_Z (3)"}));
    ASSERT_TRUE(Act("ActExeCommit")->isEnabled());

    // The commit is given by its shortcut this time, and Qt delivers shortcuts to the active
    // window, so the test waits for activation before sending the key.
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_S, Qt::ControlModifier);
    // The folder listing is in name order, so B comes before QA here although QA is the first line
    // of the text. The extension was not shown while editing and is kept.
    const QStringList renamed{"090305_B.txt", "090305_QA.txt", "090305_Z (1).txt",
                              "090305_Z (2).txt", "090305_Z (3).txt"};
    EXPECT_EQ(tree.List(), renamed);
    EXPECT_EQ(window->StatusPanel()->Text(), QString("実行を完了しました"));
    // The executed commit leaves one log file. The count is taken again at the end to show that a
    // commit without changes writes no second one.
    const QStringList logs = QDir(Home() + "/log").entryList({"*.log"}, QDir::Files);
    ASSERT_EQ(logs.size(), 1);
    // After the commit the new names are the entries' current names: the status falls back to
    // stNone, the text stays as typed, and the command is disabled because nothing differs any
    // more.
    for (int i = 0; i < window->FileList().Count(); ++i)
        EXPECT_EQ(window->FileList().GetEntry(i)->Status, stNone) << i;
    EXPECT_EQ(LineText(edit, 2), QString("090305_Z (1)"));
    EXPECT_FALSE(Act("ActExeCommit")->isEnabled());

    // Again with nothing changed: nothing happens.
    QTest::keyClick(edit, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(tree.List(), renamed);
    EXPECT_EQ(QDir(Home() + "/log").entryList({"*.log"}, QDir::Files).size(), 1);
}

// Here no ini switches the confirmation off. The expected listing has five names although one file
// was given to the window, because it reads the folder of the fixture and not the window's list.
TEST_F(ActionTest, CommitIsLeftToTheDialogWhileConfirmationIsOn) {
    Start({"a.txt"});
    EXPECT_TRUE(Act("ActExeCommit")->isVisible());
    Act("ActExeCommit")->trigger();
    EXPECT_EQ(tree.List(), QStringList({"a.txt", "b.txt", "c.txt", "d.txt", "e.txt"}));
}

// Sends each key combination to two focused widgets and counts how often the action fires. A key
// claimed by two actions is ambiguous to Qt and triggers neither, so a clash shows up as a count
// below two.
TEST_F(ActionTest, EveryShortcutRunsItsCommandOnce) {
    Start({"a.txt", "b.txt"});
    // Qt ignores the shortcut of a disabled or hidden action. These commands depend on the state
    // of the list, so they are switched on by hand before the keys are sent.
    Act("ActDirOpen")->setEnabled(true);
    Act("ActExeCommit")->setVisible(true);
    Act("ActExeCommit")->setEnabled(true);
    const struct {
        const char* action;
        QKeyCombination key;
    } cases[] = {
        {"ActFileClear", Qt::CTRL | Qt::Key_N},
        {"ActFileAdd", Qt::CTRL | Qt::Key_O},
        {"ActFileQuit", QKeyCombination(Qt::Key_Escape)},
        {"ActFileQuit", Qt::CTRL | Qt::Key_Q},
        {"ActNextPane", QKeyCombination(Qt::Key_F6)},
        {"ActPrevPane", Qt::SHIFT | Qt::Key_F6},
        {"ActExeCommit", Qt::CTRL | Qt::Key_S},
        {"ActExtEditable", Qt::CTRL | Qt::Key_E},
        {"ActReload", QKeyCombination(Qt::Key_F5)},
        {"ActSort", QKeyCombination(Qt::Key_F8)},
        {"ActBlockSelecting", Qt::CTRL | Qt::Key_B},
        {"ActEdtSelBlockIn", QKeyCombination(Qt::Key_F2)},
        {"ActCut", Qt::CTRL | Qt::Key_X},
        {"ActCut", Qt::SHIFT | Qt::Key_Delete},
        {"ActCopy", Qt::CTRL | Qt::Key_C},
        {"ActCopy", Qt::CTRL | Qt::Key_Insert},
        {"ActPaste", Qt::CTRL | Qt::Key_V},
        {"ActPaste", Qt::SHIFT | Qt::Key_Insert},
        {"ActExecuteSelection", Qt::ALT | Qt::Key_Return},
        {"ActRemoveSelection", Qt::ALT | Qt::Key_Delete},
        {"ActMoveUp", Qt::ALT | Qt::Key_Up},
        {"ActMoveDown", Qt::ALT | Qt::Key_Down},
        {"ActLevelUp", Qt::ALT | Qt::Key_Right},
        {"ActLevelDown", Qt::ALT | Qt::Key_Left},
        {"ActDirOpen", Qt::CTRL | Qt::ALT | Qt::Key_Right},
        {"ActParentDirOpen", Qt::CTRL | Qt::ALT | Qt::Key_Left},
    };
    // Without an active window the shortcuts would not be dispatched and the counts would stay at
    // zero.
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    for (const auto& c : cases) {
        QAction* action = Act(c.action);
        // Only the dispatch is counted; the command itself does not run.
        action->disconnect(&module);
        // The spy is made anew for each row of the table, so an action listed with two keys, such
        // as ActCut, starts again from zero for the second.
        QSignalSpy spy(action, &QAction::triggered);
        for (QWidget* target :
             {static_cast<QWidget*>(edit), static_cast<QWidget*>(window->Header())}) {
            // The focus moves from the text area, which handles many editing keys itself, to the
            // header. The shortcut has to reach the action from both places.
            target->setFocus();
            QTest::keyClick(target, c.key.key(), c.key.keyboardModifiers());
        }
        // Two is one trigger per focused widget. One would mean that a widget swallowed the key,
        // three or more that it was dispatched twice.
        EXPECT_EQ(spy.count(), 2) << c.action;
    }
}

// The text is matched to the files line by line. Return at the end of "b" makes three lines for
// two entries, and commands that need the pairing must be unavailable until the numbers agree
// again.
TEST_F(ActionTest, EditCommandsFollowTheLineCount) {
    Start({"a.txt", "b.txt"});
    edit->setCursorPosition(1, 1);
    QTest::keyClick(edit, Qt::Key_Return);
    ASSERT_TRUE(window->FileList().LineCountMismatch());
    for (const char* name : {"ActEdtRemoveDisablePath", "ActEscapeDouble", "ActSort",
                             "ActBlockSelecting", "ActEdtSelBlockIn"})
        EXPECT_FALSE(Act(name)->isEnabled()) << name;
    // Copying needs no pairing of lines and entries, and clearing the edits is the way back to a
    // matching text, so both stay enabled during the mismatch.
    EXPECT_TRUE(Act("ActEdtClearEdit")->isEnabled());
    EXPECT_TRUE(Act("ActCopy")->isEnabled());
    // The reload runs while three lines stand against two entries. The clear after it must bring
    // back two lines, and with them the commands that were disabled.
    Act("ActReload")->trigger();
    Act("ActEdtClearEdit")->trigger();
    EXPECT_FALSE(window->FileList().LineCountMismatch());
    EXPECT_TRUE(Act("ActSort")->isEnabled());
}

// Compares the whole menu structure with literal captions, including order, separators and
// mnemonics. A command added, moved or renamed in a menu has to be entered here as well.
TEST_F(ActionTest, MenusFollowTheCategories) {
    Start({"a.txt"});
    QMenu* main = module.MmnMain();
    EXPECT_EQ(Items(main),
              QStringList({"ファイル(&F)", "編集(&E)", "表示(&V)", "実行(&X)", "設定(&C)"}));
    EXPECT_EQ(Items(Submenu(main, "設定(&C)")), QStringList({"設定(&C)..."}));
    // The menu bar is checked by its number of entries alone; the captions were compared on the
    // main menu above.
    EXPECT_EQ(module.MbrMain()->actions().size(), main->actions().size());
    EXPECT_EQ(Items(Submenu(main, "ファイル(&F)")),
              QStringList({"クリア(&C)", "ファイルを追加(&A)...", "フォルダを追加(&D)...",
                           "文字化けしたファイル名を修復(&R)...", "-", "終了(&X)"}));
    QMenu* editMenu = Submenu(main, "編集(&E)");
    EXPECT_EQ(
        Items(editMenu),
        QStringList({"元に戻す(&U)", "やり直し(&Y)", "-", "検索・置換(&F)...", "-",
                     "編集前の状態に戻す(&R)", "外部エディタで編集(&O)", "-",
                     "存在しないファイルを削除(&D)", "重複したファイルに連番(&E)", "ソート(&S)",
                     "-", "矩形選択(&B)", "変換(&C)", "挿入(&I)", "-", "括弧選択(&L)"}));
    // The first thirteen items are fixed, separators counted. The bracket conversions that follow
    // are read from the analyzer's definitions in their own order.
    QStringList conversions{"⇒大文字(&U)",
                            "⇒小文字(&L)",
                            "⇒先頭のみ大文字(&P)",
                            "-",
                            "⇒全角(&F)",
                            "⇒半角(&H)",
                            "⇒半角英数記号(&A)",
                            "⇒全角カナ(&W)",
                            "⇒ひらがな(&I)",
                            "⇒カタカナ(&K)",
                            "⇒NFC（合成）(&C)",
                            "⇒NFD（分解）(&D)",
                            "-"};
    for (int i = 0; i < SharedStringAnalyzer().Definitions.Count(); ++i) {
        // Definitions of another kind than string blocks give no menu item, so the cast sorts them
        // out. The caption is an arrow, the opening text, a space and the closing text.
        if (auto* kind =
                dynamic_cast<const TStringBlockBase*>(SharedStringAnalyzer().Definitions.Items(i)))
            conversions << QStringLiteral("⇒") + kind->OpenText() + " " + kind->CloseText();
    }
    EXPECT_EQ(Items(Submenu(editMenu, "変換(&C)")), conversions);
    // Pins the number of bracket pairs at nine. The comparison before it takes its expected
    // captions from the definitions, so by itself it would not notice a definition that was lost.
    EXPECT_EQ(conversions.size(), 13 + 9);
    // Kept in a variable because the edit menu and the popup of the text area must offer the same
    // insertions.
    const QStringList inserts{
        "現在日時(&N)",   "作成日時(&C)",   "更新日時(&W)", "アクセス日時(&A)", "-",
        "ファイル名(&F)", "フォルダ名(&D)", "拡張子(&E)"};
    EXPECT_EQ(Items(Submenu(editMenu, "挿入(&I)")), inserts);
    QMenu* view = Submenu(main, "表示(&V)");
    EXPECT_EQ(Items(view),
              QStringList({"ツールバー(&T)", "ステータスバー(&S)", "ヘッダー(&H)",
                           "ツリービュー(&V)", "詳細カラム(&D)", "-", "フルパス表示(&F)",
                           "拡張子表示(&X)", "最新の情報に更新(&R)", "撮影日時順に並べ替え(&O)",
                           "-", "次のペインへ(&N)", "前のペインへ(&P)"}));
    EXPECT_EQ(Items(Submenu(view, "ツールバー(&T)")),
              QStringList(
                  {"ツールバー(&T)", "ツールバーの変更(&C)...", "-", "ツールバーを固定する(&B)"}));
    EXPECT_EQ(
        Items(module.TextAreaPopup()),
        QStringList({"切り取り(&T)", "コピー(&C)", "貼り付け(&P)", "-", "関連付け実行(&E)",
                     "エリアから削除(&D)", "-", "上へ移動(&U)", "下へ移動(&T)", "1階層上を表示(&L)",
                     "1階層下を表示(&V)", "フォルダを展開(&O)", "親フォルダにまとめる(&N)", "-",
                     "編集前の状態に戻す(&R)", "変換(&C)", "挿入(&I)"}));
    EXPECT_EQ(Items(Submenu(module.TextAreaPopup(), "挿入(&I)")), inserts);
    EXPECT_EQ(Items(module.CoolBarPopup()),
              QStringList(
                  {"ツールバー(&T)", "ツールバーの変更(&C)...", "-", "ツールバーを固定する(&B)"}));

    // Hovering an item shows its long hint in the status bar.
    QMenu* fileMenu = Submenu(main, "ファイル(&F)");
    // Opening the file menu through the menu bar may take some turns of the event loop, so the
    // test waits until it is visible before it makes an item active.
    module.MbrMain()->setActiveAction(fileMenu->menuAction());
    QTRY_VERIFY(fileMenu->isVisible());
    fileMenu->setActiveAction(Act("ActFileClear"));
    EXPECT_EQ(window->StatusPanel()->Text(),
              QString("リネーム対象にしているファイルをクリアします。"));
    // The popup is closed again so that it is not left open when the fixture is taken down.
    fileMenu->hide();
}

// A menu with a column of shortcuts is as wide as one item made of its
// longest caption and its longest shortcut.
TEST_F(ActionTest, MenusAreAsWideAsTheirLongestCaptionAndShortcut) {
    Start({"a.txt"});
    for (QMenu* menu : {Submenu(module.MmnMain(), "編集(&E)"), module.TextAreaPopup()}) {
        const QFontMetrics metrics(menu->font());
        QString caption, shortcut;
        // Caption and shortcut are measured separately and by drawn width, not by number of
        // characters. They may come from different items, as both columns must fit their own
        // longest text.
        for (const QAction* item : menu->actions()) {
            const QString keys = item->shortcut().toString(QKeySequence::NativeText);
            if (metrics.horizontalAdvance(item->text()) > metrics.horizontalAdvance(caption))
                caption = item->text();
            if (metrics.horizontalAdvance(keys) > metrics.horizontalAdvance(shortcut))
                shortcut = keys;
        }
        // Without a shortcut in the menu the comparison below would prove nothing about the second
        // column.
        ASSERT_FALSE(shortcut.isEmpty());
        QMenu one;
        // QMenu takes the text after a tab as the shortcut column, so this single item has the
        // width that the two longest texts need. The icon makes room for the icon column.
        one.addAction(Act("ActFindReplace")->icon(), caption + '\t' + shortcut);
        SCOPED_TRACE(caption.toStdString());
        // The upper bound rules out a menu with spare width, the lower bound one where the longest
        // caption and the longest shortcut would run into each other.
        EXPECT_LE(menu->sizeHint().width(), one.sizeHint().width());
        EXPECT_GE(menu->sizeHint().width(),
                  metrics.horizontalAdvance(caption) + metrics.horizontalAdvance(shortcut));
    }
}

// Checks the built-in button order first, then a layout read from the ini, then one written back
// and read by a second ini object.
TEST_F(ActionTest, ToolbarDesignAndStoredLayout) {
    Start({"a.txt"});
    EXPECT_EQ(ToolbarButtons(module.TbrMain()),
              QStringList({"ActFileClear", "-", "ActFindReplace", "ActEdtClearEdit",
                           "ActExtEditable", "ActAllFullPath", "-", "ActViwTree", "ActViwDetail",
                           "-", "ActExeCommit", "-", "ActCnfConfig"}));
    EXPECT_TRUE(module.TbrMain()->IconLarge());
    // The tool tip is the caption without its mnemonic: the menu item "クリア(&C)" gives "クリア".
    EXPECT_EQ(Act("ActFileClear")->toolTip(), QString("クリア"));

    TIniFile ini(Home() + "/kavolin.ini");
    ini.WriteInteger("TbrMain", "Count", 3);
    ini.WriteString("TbrMain", "0", "ActReload");
    // A name that belongs to no action is read as a separator, so the three stored names give
    // ActReload, "-" and ActSort, and the positions of the others do not shift.
    ini.WriteString("TbrMain", "1", "ActNoSuchCommand");
    ini.WriteString("TbrMain", "2", "ActSort");
    ini.WriteBool("FrmMain", "IconLarge", false);
    module.LoadToolbarSettings(ini);
    EXPECT_EQ(ToolbarButtons(module.TbrMain()), QStringList({"ActReload", "-", "ActSort"}));
    EXPECT_FALSE(module.TbrMain()->IconLarge());
    EXPECT_EQ(module.TbrMain()->iconSize(), QSize(16, 16));

    // The new layout has two buttons where the stored one had three, which shows what saving does
    // to the surplus key.
    SetToolbarButtons(module.TbrMain(), {"ActFileClear", "-"}, module.AclMain());
    module.TbrMain()->SetIconLarge(true);
    module.SaveToolbarSettings(ini);
    ini.UpdateFile();
    // Reads the file from disk with a fresh object, after UpdateFile has written it, so the values
    // checked do not come from the memory of the first one.
    const TIniFile reread(Home() + "/kavolin.ini");
    EXPECT_EQ(reread.ReadInteger("TbrMain", "Count", 0), 2);
    EXPECT_EQ(reread.ReadString("TbrMain", "0", ""), QString("ActFileClear"));
    EXPECT_EQ(reread.ReadString("TbrMain", "1", ""), QString("-"));
    // A key of an earlier, longer toolbar stays and is ignored.
    EXPECT_EQ(reread.ReadString("TbrMain", "2", ""), QString("ActSort"));
    EXPECT_TRUE(reread.ReadBool("FrmMain", "IconLarge", false));
}

// The parts of the window are visible at the start, so one trigger hides each of them. The
// commands after that work on the whole list, each on the text the one before it left.
TEST_F(ActionTest, ViewTogglesAndWholeListCommands) {
    Start({"a.txt", "b.txt", "c.txt"});
    Act("ActViwHeader")->trigger();
    EXPECT_FALSE(window->Header()->isVisible());
    Act("ActStatusBarVisible")->trigger();
    EXPECT_FALSE(window->statusBar()->isVisible());
    Act("ActToolBarVisible")->trigger();
    EXPECT_FALSE(module.TbrMain()->isVisible());
    Act("ActToolbarNoGripper")->trigger();
    // Fixing the toolbar shows as a band that can no longer be moved.
    EXPECT_FALSE(module.MenuBand()->isMovable());

    Act("ActExtEditable")->trigger();
    EXPECT_EQ(Lines(), QStringList({"a.txt", "b.txt", "c.txt"}));
    edit->setSelection(0, 1, 2, 2);
    Act("ActAllFullPath")->trigger();
    EXPECT_EQ(LineText(edit, 0), tree.Path("a.txt"));
    int l1, c1, l2, c2;
    edit->getSelection(&l1, &c1, &l2, &c2);
    // Each name gets the folder and a slash in front, so the selected columns move by the length
    // of the folder plus one. With a folder of 10 characters, columns 1 and 2 become 12 and 13,
    // and the same letters stay selected.
    const int shift = int(tree.Path().size()) + 1;
    EXPECT_EQ(QList<int>({l1, c1, l2, c2}), QList<int>({0, 1 + shift, 2, 2 + shift}));

    // The file disappears behind the window's back; the command then drops its line and its entry.
    // The remaining lines are full paths because that display is still on.
    QFile::remove(tree.Path("b.txt"));
    Act("ActEdtRemoveDisablePath")->trigger();
    EXPECT_EQ(Lines(), QStringList({tree.Path("a.txt"), tree.Path("c.txt")}));
    Act("ActFileClear")->trigger();
    EXPECT_EQ(window->FileList().Count(), 0);
    EXPECT_EQ(edit->text(), QString());
    // Clearing also empties the undo history. An undo that brought the lines back would leave text
    // without entries.
    EXPECT_FALSE(edit->isUndoAvailable());
}

// Moves one name back and forth between the two kana scripts. Pending events are processed before
// the undo and redo actions are looked at, so that their enabled state has caught up with the
// text.
TEST_F(ActionTest, UndoAndRedoFollowTheHistoryAndKanaConversionsTakeTheLine) {
    tree.Make({"しゃしん.jpg"});
    Start({"しゃしん.jpg"});
    QApplication::processEvents();
    EXPECT_FALSE(Act("ActEdtUndo")->isEnabled());
    edit->setCursorPosition(0, 1);
    Act("ActToKatakana")->trigger(); // no selection: the caret line
    EXPECT_EQ(Lines(), QStringList({"シャシン"}));
    QApplication::processEvents();
    ASSERT_TRUE(Act("ActEdtUndo")->isEnabled());
    QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Lines(), QStringList({"しゃしん"}));
    QApplication::processEvents();
    EXPECT_TRUE(Act("ActEdtRedo")->isEnabled());
    Act("ActEdtRedo")->trigger();
    EXPECT_EQ(Lines(), QStringList({"シャシン"}));
    EXPECT_EQ(window->FileList().GetEntry(0)->Status, stChanging);
    // Columns 0 to 2 are "シャ", so just these two characters change and "シン" stays, unlike the
    // conversion above that took the whole line.
    edit->setSelection(0, 0, 0, 2);
    Act("ActToHiragana")->trigger(); // the selection only
    EXPECT_EQ(Lines(), QStringList({"しゃシン"}));
}

TEST_F(ActionTest, NormalisationTakesTheCaretLineInOneUndoStep) {
    // Three code points: ハ, the combining mark U+309A and the compatibility ideograph U+FA19.
    // Standard NFC would also replace the last one by U+795E; the command is expected to join the
    // first two and keep it.
    const QString decomposed = QString::fromUtf8("\xE3\x83\x8F\xE3\x82\x9A\xEF\xA8\x99"); // パ神
    tree.Make({decomposed + ".txt"});
    Start({decomposed + ".txt"});
    QApplication::processEvents();
    edit->setCursorPosition(0, 1);
    Act("ActToNfc")->trigger();
    const QString composed = QString::fromUtf8("\xE3\x83\x91\xEF\xA8\x99"); // パ神, U+FA19 kept
    EXPECT_EQ(Lines(), QStringList({composed}));
    EXPECT_EQ(window->FileList().GetEntry(0)->Status, stChanging);
    QApplication::processEvents();
    // One undo has to restore the whole line; a conversion recorded as a deletion and an insertion
    // would leave the text half changed here.
    QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Lines(), QStringList({decomposed}));
    // The selection covers ハ and its mark. Composing makes one character of them, and the
    // decomposition follows without a new selection, so it must still find the right text and lead
    // back to the start.
    edit->setSelection(0, 0, 0, 2);
    Act("ActToNfc")->trigger();
    Act("ActToNfd")->trigger();
    EXPECT_EQ(Lines(), QStringList({decomposed}));
}

TEST_F(ActionTest, MenuItemsDrawNoStrayTextAndShowTheirCheckMarks) {
    Start({"a.txt"});
    for (QAction* action : module.AclMain()) {
        // Some styles draw the text of a separator as a heading, so a leftover text would appear
        // in the menu.
        if (action->isSeparator())
            EXPECT_EQ(action->text(), QString()) << action->objectName().toStdString();
        // An icon would stand in a menu where the check mark shows.
        if (action->isCheckable())
            EXPECT_FALSE(action->isIconVisibleInMenu()) << action->objectName().toStdString();
    }
}

TEST_F(ActionTest, EditsAreNeverDroppedWithoutAQuestion) {
    // Answers the next message box with the button and notes its text.
    auto answer = [](QString* text, QMessageBox::StandardButton button) {
        // The message box runs its own event loop and blocks the caller, so the answer is queued
        // before the command that opens it. The string behind the pointer must outlive the timer.
        // With no box open, nothing is clicked and the string stays as it was.
        QTimer::singleShot(0, [=] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                *text = box->text();
                box->button(button)->click();
            }
        });
    };
    const QString closing = QStringLiteral("編集内容は反映されていません。\n終了しますか？");
    const QString clearing = QStringLiteral("編集内容は反映されていません。\nクリアしますか？");
    Start({"a.txt", "b.txt"});
    const struct {
        const char* text; // the text area's text before the question
        bool close;       // closing the window, else "クリア"
    } cases[] = {
        {"a\n", true},      // an empty line: an error, still an edit
        {"a\nb\nc", false}, // a line more than entries
        {"x\nb", true},     // a valid rename
    };
    // Cancel leaves the edited text in place, so each round selects everything and types its own
    // text over it. The two entries must survive each round, even with three lines in the text.
    for (const auto& c : cases) {
        edit->selectAll();
        QTest::keyClicks(edit, QString::fromUtf8(c.text).replace(u'\n', u'\r'));
        QString asked;
        answer(&asked, QMessageBox::Cancel);
        if (c.close)
            EXPECT_FALSE(window->close()) << c.text;
        else
            Act("ActFileClear")->trigger();
        // The text is written by the timer alone, so this also proves that a question was asked.
        EXPECT_EQ(asked, c.close ? closing : clearing) << c.text;
        EXPECT_EQ(window->FileList().Count(), 2) << c.text;
    }
    QString asked;
    answer(&asked, QMessageBox::Ok);
    Act("ActFileClear")->trigger();
    EXPECT_EQ(asked, clearing);
    EXPECT_EQ(window->FileList().Count(), 0);

    // Nothing edited: no question.
    window->AddFiles(tree.Path("c.txt"));
    // The string still holds the question from the clearing above and has to be emptied, or the
    // check for no question would fail. Cancel is queued so that an unexpected question would also
    // keep the window open.
    asked.clear();
    answer(&asked, QMessageBox::Cancel);
    EXPECT_TRUE(window->close());
    QApplication::processEvents(); // the answer finds no box
    EXPECT_EQ(asked, QString());
}

// The panes form a ring of path box, folder tree and text area. Both loops continue from where the
// focus stands, so their order is part of the test.
TEST_F(ActionTest, F6MovesTheFocusBetweenThePanesAndCtrlQQuits) {
    Start({"a.txt", "b.txt"});
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    // Hides the fixture's temporary folder of the same name for the rest of this test.
    TTreeFrame* tree = window->TreeFrame();
    ASSERT_TRUE(tree->isVisible());
    edit->setFocus();
    QWidget* path = tree->BedPath();
    QWidget* folders = tree->StvMain();
    // Starting from the text area, three steps visit the panes and come back to it; the fourth
    // shows that the ring starts over.
    const QList<QWidget*> forwards{path, folders, edit, path};
    for (QWidget* expected : forwards) {
        // The key goes to whichever widget has the focus now, since the previous step has moved
        // it.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F6);
        EXPECT_EQ(QApplication::focusWidget(), expected) << expected->objectName().toStdString();
    }
    // The forward loop ended on the path box, so the first step back wraps round to the text area.
    const QList<QWidget*> backwards{edit, folders, path};
    for (QWidget* expected : backwards) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F6, Qt::ShiftModifier);
        EXPECT_EQ(QApplication::focusWidget(), expected) << expected->objectName().toStdString();
    }
    // Tab still types into the text area.
    edit->setFocus();
    edit->setCursorPosition(0, 0);
    QTest::keyClick(edit, Qt::Key_Tab);
    EXPECT_TRUE(Lines()[0].startsWith(' ') || Lines()[0].startsWith('\t'));
    // Takes the tab out again: with an edit left in the text, quitting at the end would stop at a
    // question.
    edit->undo();
    // Without the tree the text area is the only pane.
    Act("ActViwTree")->trigger();
    ASSERT_FALSE(tree->isVisible());
    // With one pane left, F6 has nowhere to go and the focus must stay.
    QTest::keyClick(edit, Qt::Key_F6);
    EXPECT_EQ(QApplication::focusWidget(), edit);

    QTest::keyClick(edit, Qt::Key_Q, Qt::ControlModifier);
    EXPECT_FALSE(window->isVisible());
}

// The tool tip of the commit has the caption on its first line and the reason for being disabled
// below it. The shortcut still answers while the action is disabled and leads to the problem.
TEST_F(ActionTest, ADisabledCommitSaysWhyAndItsKeysGoToTheFirstProblemLine) {
    WriteIni("[MainConfig]\nMsgDispInSbar=1\n");
    Start({"a.txt", "b.txt", "c.txt", "d.txt"});
    QAction* commit = Act("ActExeCommit");
    ASSERT_FALSE(commit->isEnabled());
    EXPECT_EQ(commit->toolTip(), "実行\n名前を変更した行がありません。");
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));

    // Line 3 takes the name of line 4: the commit is held back by it.
    edit->setFocus();
    edit->setSelection(2, 0, 2, 1);
    QTest::keyClicks(edit, "d");
    edit->setSelection(0, 0, 0, 1);
    QTest::keyClicks(edit, "x");
    ASSERT_FALSE(commit->isEnabled());
    EXPECT_EQ(commit->toolTip(), "実行\n" + MsgErrorsLeft());
    QTest::keyClick(edit, Qt::Key_S, Qt::ControlModifier);
    int line, index;
    edit->getCursorPosition(&line, &index);
    EXPECT_EQ(line, 2) << "the caret on the first problem line";
    EXPECT_EQ(window->StatusPanel()->Text(),
              MsgErrorsLeft() + "\n3 行目: " + StatusMessageOf(window->FileList().GetEntry(2)));
    // The temporary folder also has e.txt, which is not in this list. The first four names show
    // that the key press renamed nothing.
    EXPECT_EQ(QStringList(tree.List().mid(0, 4)),
              QStringList({"a.txt", "b.txt", "c.txt", "d.txt"}));

    // Mended, the commit runs and its tip is plain again.
    edit->setSelection(2, 0, 2, 1);
    QTest::keyClicks(edit, "c");
    ASSERT_TRUE(commit->isEnabled());
    EXPECT_EQ(commit->toolTip(), "実行");
}

} // namespace
