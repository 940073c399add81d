// The key assignment on the settings dialog's "キー設定" tab, the shortcuts in
// the ini file and the window's own shortcut table.
#include "settings_fixture.h"

#include "core/text/bracket_analyzer.h"
#include "ui/settings/key_config.h"
#include "ui/settings/shortcut_table.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>

namespace kvl::test {
namespace {

// The helpers act on the frame of an open dialog and build on one another. SelectKeyRow chooses
// the command, Press puts a key into the capture box, and the register or remove button then
// changes the chosen row's list. A row has to be selected first, because both buttons work on the
// selection.
class KeyConfigTest : public SettingsTest {
protected:
    // The rows' first column, in order.
    static QStringList RowTexts(const TFrmKeyConfig& frame) {
        QStringList rows;
        for (int i = 0; i < frame.LsvActions()->topLevelItemCount(); ++i)
            rows << frame.LsvActions()->topLevelItem(i)->text(0);
        return rows;
    }
    // Shows the keys of the selected row, primary first. With no row selected the list is empty,
    // even if the command has keys.
    static QStringList KeyTexts(const TFrmKeyConfig& frame) {
        QStringList texts;
        for (int i = 0; i < frame.LsbKeys()->count(); ++i)
            texts << frame.LsbKeys()->item(i)->text();
        return texts;
    }
    static void Press(TFrmKeyConfig& frame, Qt::Key key, Qt::KeyboardModifiers mods = {}) {
        frame.EdtHotKey()->setFocus();
        QTest::keyClick(frame.EdtHotKey(), key, mods);
    }
    // Captures the key and assigns it to the row.
    static void Assign(TFrmKeyConfig& frame, const QString& row, Qt::Key key,
                       Qt::KeyboardModifiers mods = {}) {
        SelectKeyRow(frame, row);
        Press(frame, key, mods);
        // A failed ASSERT returns from this helper alone, so the click is skipped and the calling
        // test goes on to its own checks.
        ASSERT_TRUE(frame.BtnRegister()->isEnabled()) << row.toStdString();
        frame.BtnRegister()->click();
    }
    // The entry is a 0-based position in the row's key list at the time of the call. After a
    // removal the later keys move up by one, so removing entry 0 twice takes away the first two
    // keys.
    static void RemoveKey(TFrmKeyConfig& frame, const QString& row, int entry) {
        SelectKeyRow(frame, row);
        frame.LsbKeys()->setCurrentRow(entry);
        ASSERT_TRUE(frame.BtnRemove()->isEnabled());
        frame.BtnRemove()->click();
    }
    // The key assignment's tab, shown.
    static TFrmKeyConfig& KeyPage(TFrmMainConfig& d) {
        // The tab has to be the current one, as a hidden capture box could not take the focus that
        // Press gives it.
        d.PgcMain()->setCurrentWidget(d.KeyConfig());
        return *d.KeyConfig();
    }
    // Looked up anew at each call, because closing the dialog with OK puts another table in the
    // window.
    TShortcutTable* Table() const {
        return window->findChild<TShortcutTable*>("AclCopiedList", Qt::FindDirectChildrenOnly);
    }
};

TEST_F(KeyConfigTest, RowsNameCategoryAndCommandInTheCategoryOrder) {
    Open();
    // The false passed at the end leaves the dialog without OK, so nothing done to the frame here
    // reaches the commands.
    RunSettings(
        [&](TFrmMainConfig& d) {
            TFrmKeyConfig& frame = KeyPage(d);
            const QStringList rows = RowTexts(frame);
            ASSERT_FALSE(rows.isEmpty());
            EXPECT_EQ(rows.front(), "ファイル.クリア");
            EXPECT_EQ(KeyRow(frame, "ファイル.クリア")->text(1), "Ctrl+N");
            EXPECT_EQ(KeyRow(frame, "テキストエリア.切り取り")->text(1), "Ctrl+X, Shift+Del");
            EXPECT_EQ(KeyRow(frame, "テキストエリア.関連付け実行")->text(1), "Alt+Enter");
            EXPECT_EQ(KeyRow(frame, "変換.⇒大文字")->text(1), "");
            // Each row's category, by the first part of its text, follows the
            // given order; separators and submenu places have no row.
            const QStringList order{"ファイル",   "編集", "変換", "挿入",          "表示",
                                    "ツールバー", "実行", "設定", "テキストエリア"};
            // The rank may stay or grow but never fall. Rows of "ファイル" give 0 and those of "編集"
            // give 1, so a "ファイル" row after an "編集" row would be 0 against a last of 1 and fail.
            // An unknown category gives -1 and ends the check.
            int last = 0;
            for (const QString& row : rows) {
                const int rank = int(order.indexOf(row.section('.', 0, 0)));
                ASSERT_GE(rank, 0) << row.toStdString();
                EXPECT_GE(rank, last) << row.toStdString();
                last = rank;
                // Section 1 without an end is everything after the first dot, so a command text
                // with dots of its own is compared whole.
                EXPECT_NE(row.section('.', 1), "-");
                EXPECT_NE(row.section('.', 1), "変換") << "a submenu's place";
            }
            EXPECT_TRUE(rows.contains("設定.設定"));
            EXPECT_TRUE(rows.contains("ツールバー.ツールバーの変更"));
            // Every bracket kind has its conversion row.
            const auto* first =
                dynamic_cast<const TStringBlockBase*>(SharedStringAnalyzer().Definitions.Items(0));
            ASSERT_NE(first, nullptr);
            EXPECT_TRUE(rows.contains("変換.⇒" + first->OpenText() + " " + first->CloseText()));
            // The columns take 60 and 30 per cent of the list's width.
            frame.LsvActions()->resize(501, 300);
            // Widths are rounded, not cut off: 60 per cent of 501 is 300.6 and becomes 301, while
            // 30 per cent is 150.3 and becomes 150.
            EXPECT_EQ(frame.LsvActions()->columnWidth(0), 301);
            EXPECT_EQ(frame.LsvActions()->columnWidth(1), 150);
        },
        false);
    // The label is the part of the hint before the bar. With an empty hint, as in the next calls,
    // it comes from the caption, without the mnemonic in brackets and cut at a slash.
    EXPECT_EQ(ActionLabel("クリア(&C)", "クリア|リネーム対象にしているファイルをクリアします。"),
              "クリア");
    EXPECT_EQ(ActionLabel("開く/閉じる(&O)", ""), "開く");
    EXPECT_EQ(ActionLabel("切り取り(&T)", ""), "切り取り");
    // English captions carry the mnemonic inside the word.
    EXPECT_EQ(ActionLabel("Cu&t", ""), "Cut");
    EXPECT_EQ(WithoutMnemonics("&File"), "File");
    // A doubled ampersand is Qt's way to write a literal one, so it becomes a single "&" instead
    // of vanishing.
    EXPECT_EQ(WithoutMnemonics("Save && Go"), "Save & Go");
    // A command given key sequences directly comes under the key assignment.
    QAction plain;
    plain.setShortcuts({QKeySequence("Ctrl+F"), QKeySequence("Shift+F3")});
    EXPECT_EQ(ActionShortcuts(&plain).Texts(), QStringList({"Ctrl+F", "Shift+F3"}));
}

TEST_F(KeyConfigTest, TheCaptureBoxShowsThePressedShortcutAndWhoHoldsIt) {
    Open();
    RunSettings(
        [&](TFrmMainConfig& d) {
            TFrmKeyConfig& frame = KeyPage(d);
            SelectKeyRow(frame, "変換.⇒大文字");
            // Selecting a row is not enough to register; the box must hold a key too.
            EXPECT_FALSE(frame.BtnRegister()->isEnabled());
            Press(frame, Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier);
            // The canonical text puts Shift before Ctrl, whatever order the modifiers are given
            // in. Expected texts elsewhere have to follow this form.
            EXPECT_EQ(frame.EdtHotKey()->text(), "Shift+Ctrl+A");
            EXPECT_EQ(frame.LblMessage()->text(), "");
            EXPECT_TRUE(frame.BtnRegister()->isEnabled());
            Press(frame, Qt::Key_S, Qt::ControlModifier);
            EXPECT_EQ(frame.EdtHotKey()->text(), "Ctrl+S");
            // The message names the holder by its label without the category. It is a notice and
            // no bar: a key that another command holds can still be registered.
            EXPECT_EQ(frame.LblMessage()->text(), "割り当て済み：実行");
            // A modifier alone changes nothing; a typed character is no text.
            Press(frame, Qt::Key_Shift, Qt::ShiftModifier);
            EXPECT_EQ(frame.EdtHotKey()->text(), "Ctrl+S");
            Press(frame, Qt::Key_X);
            EXPECT_EQ(frame.EdtHotKey()->text(), "X");
            // The dialog's own mnemonics are captured too.
            Press(frame, Qt::Key_V, Qt::AltModifier);
            EXPECT_EQ(frame.EdtHotKey()->text(), "Alt+V");
            EXPECT_TRUE(d.isVisible());
            // Esc is a key like any other here, not the dialog's cancel.
            Press(frame, Qt::Key_Escape);
            EXPECT_EQ(frame.EdtHotKey()->text(), "Esc");
            EXPECT_TRUE(d.isVisible());
            EXPECT_TRUE(frame.BtnRegister()->isEnabled());
            Press(frame, Qt::Key_Insert, Qt::ControlModifier);
            // Ctrl+Ins is a secondary of the copy command, so the search for a holder covers more
            // than the primaries.
            EXPECT_EQ(frame.LblMessage()->text(), "割り当て済み：コピー");

            // Written out with direct input: any case, stored canonically;
            // Enter assigns it.
            frame.ChkDirectInput()->setChecked(true);
            // The box still holds the captured Ctrl+Ins, and with direct input typed characters
            // would be added to it.
            frame.EdtHotKey()->clear();
            QTest::keyClicks(frame.EdtHotKey(), "ctrl+q");
            EXPECT_EQ(frame.EdtHotKey()->text(), "ctrl+q");
            QTest::keyClick(frame.EdtHotKey(), Qt::Key_Return);
            EXPECT_TRUE(d.isVisible()) << "Enter assigns, it does not close the dialog";
            EXPECT_EQ(KeyRow(frame, "変換.⇒大文字")->text(1), "Ctrl+Q");
            // The box is emptied after an assignment, so the next text is typed into an empty box.
            EXPECT_EQ(frame.EdtHotKey()->text(), "");
            QTest::keyClicks(frame.EdtHotKey(), "Ctrl+Foo");
            // Text that is no valid key disables the button, but Enter still reaches the box. It
            // has to answer with a message and leave the row's key as it was.
            EXPECT_FALSE(frame.BtnRegister()->isEnabled());
            QTest::keyClick(frame.EdtHotKey(), Qt::Key_Return);
            EXPECT_EQ(frame.LblMessage()->text(), "このショートカットキーは適切ではありません。");
            EXPECT_EQ(KeyRow(frame, "変換.⇒大文字")->text(1), "Ctrl+Q");
        },
        false);
}

TEST_F(KeyConfigTest, AssigningAndRemovingFollowThePrimaryAndTheSecondaries) {
    Open();
    RunSettings(
        [&](TFrmMainConfig& d) {
            TFrmKeyConfig& frame = KeyPage(d);
            const QString redo = "編集.やり直し";
            SelectKeyRow(frame, redo);
            // Entry 0 is the primary and the rest are secondaries, in the order they were
            // assigned.
            EXPECT_EQ(KeyTexts(frame), QStringList({"Ctrl+Y", "Shift+Ctrl+Z"}));
            EXPECT_EQ(frame.LsbKeys()->currentRow(), 0);
            EXPECT_TRUE(frame.BtnRemove()->isEnabled());
            // A combination it holds already changes nothing.
            Press(frame, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
            // Clicked without asking whether the button is enabled: the list must stay the same
            // whether the button is off or the duplicate is dropped.
            frame.BtnRegister()->click();
            EXPECT_EQ(KeyTexts(frame), QStringList({"Ctrl+Y", "Shift+Ctrl+Z"}));
            Assign(frame, redo, Qt::Key_F9);
            EXPECT_EQ(KeyTexts(frame), QStringList({"Ctrl+Y", "Shift+Ctrl+Z", "F9"}));
            EXPECT_EQ(frame.EdtHotKey()->text(), "");
            EXPECT_EQ(KeyRow(frame, redo)->text(1), "Ctrl+Y, Shift+Ctrl+Z, F9");
            // Removing the primary promotes the first secondary.
            RemoveKey(frame, redo, 0);
            EXPECT_EQ(KeyTexts(frame), QStringList({"Shift+Ctrl+Z", "F9"}));
            // Entry 1 is F9 by now, since Shift+Ctrl+Z moved up to be the primary. Removing a
            // secondary leaves the primary alone.
            RemoveKey(frame, redo, 1);
            EXPECT_EQ(KeyTexts(frame), QStringList({"Shift+Ctrl+Z"}));
            RemoveKey(frame, redo, 0);
            EXPECT_EQ(KeyTexts(frame), QStringList());
            EXPECT_FALSE(frame.BtnRemove()->isEnabled());
            EXPECT_EQ(KeyRow(frame, redo)->text(1), "");
            // The first assignment of a command without shortcuts is its primary.
            Assign(frame, redo, Qt::Key_R, Qt::AltModifier);
            EXPECT_EQ(KeyTexts(frame), QStringList({"Alt+R"}));
            // The command keeps Alt+R; just the view of its keys empties, and with no entry left
            // there is nothing to remove.
            frame.LsvActions()->clearSelection();
            EXPECT_FALSE(frame.BtnRemove()->isEnabled());
            EXPECT_TRUE(KeyTexts(frame).isEmpty());
        },
        false);
    // Cancelled: the commands keep their shortcuts.
    EXPECT_EQ(ActionShortcuts(Act("ActEdtRedo")).Texts(), QStringList({"Ctrl+Y", "Shift+Ctrl+Z"}));
}

TEST_F(KeyConfigTest, AssignmentsReachTheCommandsOnOkAndSurviveARestart) {
    Open();
    // Kept for the comparison after the dialog, which expects another table object.
    TShortcutTable* before = Table();
    ASSERT_NE(before, nullptr) << "built when the window loaded its settings";
    RunSettings([&](TFrmMainConfig& d) {
        TFrmKeyConfig& frame = KeyPage(d);
        // Entry 1 is the secondary Ctrl+Ins, so the primary Ctrl+C stays.
        RemoveKey(frame, "テキストエリア.コピー", 1);
        EXPECT_EQ(KeyTexts(frame), QStringList({"Ctrl+C"}));
        Assign(frame, "ファイル.クリア", Qt::Key_F9);
        // Esc and Ctrl+Q.
        RemoveKey(frame, "ファイル.閉じる", 0);
        // The second key has moved up to entry 0 by now.
        RemoveKey(frame, "ファイル.閉じる", 0);
    });
    EXPECT_NE(Table(), before) << "rebuilt after the dialog";
    EXPECT_EQ(ActionShortcuts(Act("ActCopy")).Texts(), QStringList({"Ctrl+C"}));
    // The action's own shortcut is the primary, which is what Qt draws beside a menu item.
    EXPECT_EQ(Act("ActCopy")->shortcut(), QKeySequence("Ctrl+C")) << "as the menu shows it";
    // Nothing is written before the program ends.
    EXPECT_FALSE(Ini().ValueExists("KeyConfig", "ActCopy"));
    Close();
    const TIniFile ini = Ini();
    EXPECT_EQ(ini.ReadString("KeyConfig", "ActCopy", ""), "Ctrl+C");
    // The stored list is joined by a bare comma, while the dialog's row shows the same keys with a
    // comma and a space.
    EXPECT_EQ(ini.ReadString("KeyConfig", "ActCut", ""), "Ctrl+X,Shift+Del");
    EXPECT_EQ(ini.ReadString("KeyConfig", "ActFileClear", ""), "Ctrl+N,F9");
    // A command without keys is stored as a pair of quotes, not as an empty value. That tells "no
    // keys wanted" from "nothing stored", which would bring the designed keys back.
    EXPECT_EQ(ini.ReadString("KeyConfig", "ActFileQuit", ""), "\"\"");
    // Every command is stored, separators and generated ones included.
    for (const char* name : {"ActFileHr1", "ActToUpperCase", "ActCnvBlock0", "ActCnv"})
        EXPECT_TRUE(ini.ValueExists("KeyConfig", name)) << name;
    // The file is read as raw bytes because ReadString takes off the outer quotes. A cleared
    // command therefore has four quotes in the file and two when read.
    QFile file(Home() + "/kavolin.ini");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    EXPECT_TRUE(text.contains("\nActToUpperCase=\"\"\"\"\n"));
    EXPECT_TRUE(text.contains("\nActCut=\"Ctrl+X,Shift+Del\"\n"));

    Open();
    EXPECT_EQ(ActionShortcuts(Act("ActCopy")).Texts(), QStringList({"Ctrl+C"}));
    // A command that was cleared comes back with one empty text, not with an empty list.
    EXPECT_EQ(ActionShortcuts(Act("ActFileQuit")).Texts(), QStringList({""}));
    QSignalSpy copies(Act("ActCopy"), &QAction::triggered);
    QSignalSpy quits(Act("ActFileQuit"), &QAction::triggered);
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_Insert, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_Escape);
    // Ctrl+Ins and Esc were removed in the dialog, so neither may run its old command after the
    // restart.
    EXPECT_EQ(copies.count(), 0);
    EXPECT_EQ(quits.count(), 0);
    EXPECT_TRUE(window->isVisible());
    // The counterpart to the zero counts above: it shows that keys pressed in the editor do reach
    // the commands.
    QTest::keyClick(edit, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(copies.count(), 1);
}

TEST_F(KeyConfigTest, AKeyTwoCommandsHoldRunsTheFirstInTableOrder) {
    Open();
    edit->setCursorPosition(0, 0);
    RunSettings([&](TFrmMainConfig& d) {
        TFrmKeyConfig& frame = KeyPage(d);
        SelectKeyRow(frame, "変換.⇒大文字");
        // Done step by step instead of with Assign, so that the notice can be read before the key
        // is registered.
        Press(frame, Qt::Key_N, Qt::ControlModifier);
        EXPECT_EQ(frame.LblMessage()->text(), "割り当て済み：クリア");
        frame.BtnRegister()->click();
        EXPECT_EQ(KeyRow(frame, "変換.⇒大文字")->text(1), "Ctrl+N");
        // A key of the disabled commit command, which comes first.
        Assign(frame, "変換.⇒小文字", Qt::Key_S, Qt::ControlModifier);
        // And one that only a later command holds.
        Assign(frame, "変換.⇒半角", Qt::Key_N, Qt::ControlModifier | Qt::AltModifier);
    });
    QAction* clear = Act("ActFileClear");
    QAction* upper = Act("ActToUpperCase");
    QAction* lower = Act("ActToLowerCase");
    // Without the module's handlers the actions still emit triggered but do no work. Otherwise the
    // clear command would empty the list, and the lines compared at the end would be gone.
    for (QAction* a : {clear, upper, lower})
        a->disconnect(module.get());
    QSignalSpy clears(clear, &QAction::triggered);
    QSignalSpy uppers(upper, &QAction::triggered);
    QSignalSpy lowers(lower, &QAction::triggered);
    QSignalSpy halves(Act("ActToHalfWidth"), &QAction::triggered);
    // The keys have to work from the text area and from the header alike. Each target sends both
    // keys once, which gives the counts of 2 below.
    for (QWidget* target : {static_cast<QWidget*>(edit), static_cast<QWidget*>(window->Header())}) {
        target->setFocus();
        QTest::keyClick(target, Qt::Key_N, Qt::ControlModifier);
        QTest::keyClick(target, Qt::Key_N, Qt::ControlModifier | Qt::AltModifier);
    }
    EXPECT_EQ(clears.count(), 2);
    EXPECT_EQ(uppers.count(), 0);
    // Ctrl+Alt+N is matched with all its modifiers, so the earlier holder of Ctrl+N does not take
    // it.
    EXPECT_EQ(halves.count(), 2);
    // The next step rests on this: no line is renamed, so the commit that holds Ctrl+S is
    // disabled.
    ASSERT_FALSE(Act("ActExeCommit")->isEnabled());
    edit->setFocus();
    {
        // The disabled commit says why instead.
        BoxAnswerer boxes;
        QTest::keyClick(edit, Qt::Key_S, Qt::ControlModifier);
        EXPECT_EQ(boxes.Texts(), QStringList({"名前を変更した行がありません。"}));
    }
    EXPECT_EQ(lowers.count(), 0) << "the first holder decides, and it is disabled";
    EXPECT_EQ(Lines(), QStringList({"a", "b"}));
    // The table names the same holder that the key presses ran, although the upper case command
    // has Ctrl+N as well.
    EXPECT_EQ(Table()->Holder(TextToShortCut("Ctrl+N")), clear);
}

TEST_F(KeyConfigTest, ADamagedValueLeavesThatCommandItsDesignedShortcuts) {
    // Written before Open, since the window reads its shortcuts when it starts. The damaged values
    // are an unknown key name, a stray quote, a missing comma and a trailing comma; the others are
    // valid.
    WriteIni("[KeyConfig]\n"
             "ActCopy=\"Ctrl+Foo,Ctrl+Ins\"\n"
             "ActCut=\"\"Ctrl+X\"\n"
             "ActPaste=\"Ctrl+V Shift+Ins\"\n"
             "ActFileClear=\"F9\"\n"
             "ActFileQuit=\"\"\"\"\n"
             "ActSort=\"f7,shift+f8\"\n"
             "ActReload=\"Ctrl+R,\"\n");
    Open();
    // One bad key discards the whole value. If only "Ctrl+Foo" were dropped, Ctrl+Ins would be
    // left alone here.
    EXPECT_EQ(ActionShortcuts(Act("ActCopy")).Texts(), QStringList({"Ctrl+C", "Ctrl+Ins"}));
    EXPECT_EQ(ActionShortcuts(Act("ActCut")).Texts(), QStringList({"Ctrl+X", "Shift+Del"}));
    EXPECT_EQ(ActionShortcuts(Act("ActPaste")).Texts(), QStringList({"Ctrl+V", "Shift+Ins"}));
    // The trailing comma leaves an empty second key, so even the valid Ctrl+R is not taken and F5
    // stays.
    EXPECT_EQ(ActionShortcuts(Act("ActReload")).Texts(), QStringList({"F5"}));
    // A valid value replaces the designed keys and is not added to them: Ctrl+N is gone.
    EXPECT_EQ(ActionShortcuts(Act("ActFileClear")).Texts(), QStringList({"F9"}));
    EXPECT_EQ(ActionShortcuts(Act("ActFileQuit")).Texts(), QStringList({""}));
    // A secondary keeps the text it was stored with, and its key works.
    EXPECT_EQ(ActionShortcuts(Act("ActSort")).Texts(), QStringList({"F7", "shift+f8"}));
    Act("ActSort")->disconnect(module.get());
    QSignalSpy sorts(Act("ActSort"), &QAction::triggered);
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_F8, Qt::ShiftModifier);
    // F8 without Shift must not match "shift+f8", so the count stays at 1.
    QTest::keyClick(edit, Qt::Key_F8);
    EXPECT_EQ(sorts.count(), 1);
    Close();
    EXPECT_EQ(Ini().ReadString("KeyConfig", "ActSort", ""), "F7,shift+f8");
    // The damaged value is replaced in the file by the keys the command really had.
    EXPECT_EQ(Ini().ReadString("KeyConfig", "ActCopy", ""), "Ctrl+C,Ctrl+Ins");
}

TEST_F(KeyConfigTest, ABracketConversionIsAssignedStoredAndRunLikeAnyCommand) {
    Open();
    const auto* second =
        dynamic_cast<const TStringBlockBase*>(SharedStringAnalyzer().Definitions.Items(1));
    ASSERT_NE(second, nullptr);
    // The row's text is built from the definition itself, so the test holds for whichever brackets
    // come second.
    const QString row = "変換.⇒" + second->OpenText() + " " + second->CloseText();
    RunSettings([&](TFrmMainConfig& d) { Assign(KeyPage(d), row, Qt::Key_F11); });
    Close();
    // The number in the command's name is the definition's 0-based index, so Items(1) belongs to
    // ActCnvBlock1.
    EXPECT_EQ(Ini().ReadString("KeyConfig", "ActCnvBlock1", ""), "F11");
    Open();
    edit->setFocus();
    QSignalSpy runs(Act("ActCnvBlock1"), &QAction::triggered);
    QTest::keyClick(edit, Qt::Key_F11);
    EXPECT_EQ(runs.count(), 1);
}

} // namespace
} // namespace kvl::test
