// The selection commands through their actions, on a real main window.
#include "action_fixture.h"

#include "core/search/user_cancel_exception.h"
#include "core/settings/main_config.h"
#include "ui/dialogs/time_format_confirm_dialog.h"
#include "ui/widgets/button_edit.h"
#include "ui/widgets/input_support_button.h"

#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTimer>
#include <QToolButton>
#include <functional>

using namespace kvl;
using namespace kvl::test;

namespace {

// Triggers the editing actions of a main window by name and compares the resulting lines with what
// each case expects. The table-driven tests keep one window for all their cases, so a case starts
// from the text, the line order and the mode that the one before it left. Prompts that block are
// answered by a zero timer queued before the call that opens them. The tests after the window ones
// build a dialog or a widget alone and check its text, menu and geometry directly.
struct TTextCase {
    const char* name;
    QStringList lines;  // typed over the unedited lines first (empty: none)
    bool column;        // a column selection from (l1, c1) to (l2, c2)
    int l1, c1, l2, c2; // 0-based lines and columns
    const char* action;
    // The whole text after the action, so lines outside the selection are checked for staying as
    // they were.
    QStringList expected;
};

class SelectionTextTest : public ActionTest {
protected:
    // Sets text, then mode, then selection, and triggers the action last. The selection has to
    // follow the mode, since it is set by a different call in column mode than in normal mode.
    void Run(const TTextCase& c) {
        if (!c.lines.isEmpty()) {
            edit->selectAll();
            edit->replaceSelectedText(c.lines.join('\n'));
        }
        // The action toggles the mode, so it is triggered just when the mode differs from the
        // wanted one; triggering it for each case would switch column mode off again in the second
        // of two column cases.
        if (c.column != (edit->SelectionMode() == TSelectionMode::Column))
            Act("ActBlockSelecting")->trigger();
        if (c.column)
            edit->SetColumnSelection(c.l1, c.c1, c.l2, c.c2);
        else
            edit->setSelection(c.l1, c.c1, c.l2, c.c2);
        Act(c.action)->trigger();
        EXPECT_EQ(Lines(), c.expected) << c.name;
        // The file list holds the lines apart from the editor; an action that changed the editor
        // alone would pass the check above and fail here.
        EXPECT_EQ(window->FileList().Lines(), c.expected) << c.name;
    }
};

TEST_F(SelectionTextTest, ConversionsAndInsertions) {
    tree.Make({"dir.d/", "noext"});
    Start({"a.txt", "b.txt", "noext", "dir.d"});
    // Files show without their extension, while the folder keeps "dir.d" whole. The order is by
    // name and not that of the arguments, and the row numbers in the cases rely on it.
    ASSERT_EQ(Lines(), QStringList({"a", "b", "dir.d", "noext"}));
    MainConfig().DefTimeFormat = "yyyy";
    const QString year = QString::number(QDate::currentDate().year());
    const QString folder = tree.Path().section('/', -1);
    // The rectangle of "lower in a rectangle" spans columns 1 to 3: "ABCD" gives "AbcD", "IJ" has
    // just its J inside, and "K" ends before it and stays. In "half width" one ガ becomes two
    // characters, the kana and its voice mark.
    const TTextCase cases[] = {
        {"upper",
         {"abc", "def", "ghi", "jkl"},
         false,
         0,
         1,
         1,
         2,
         "ActToUpperCase",
         {"aBC", "DEf", "ghi", "jkl"}},
        {"lower in a rectangle",
         {"ABCD", "EFGH", "IJ", "K"},
         true,
         0,
         1,
         3,
         3,
         "ActToLowerCase",
         {"AbcD", "EfgH", "Ij", "K"}},
        {"proper per line",
         {"hELLO", "wORLD", "x", "y"},
         false,
         0,
         0,
         1,
         5,
         "ActToProper",
         {"Hello", "World", "x", "y"}},
        {"full width",
         {"ab c", "d", "e", "f"},
         false,
         0,
         0,
         0,
         4,
         "ActToFullWidth",
         {"ａｂ　ｃ", "d", "e", "f"}},
        {"half width",
         {"ａｂｶﾞガ", "d", "e", "f"},
         false,
         0,
         0,
         0,
         5,
         "ActToHalfWidth",
         {"abｶﾞｶﾞ", "d", "e", "f"}},
        {"half-width ASCII leaves kana and the solidus",
         {"Ａ／ｶﾞ１ガ", "d", "e", "f"},
         false,
         0,
         0,
         0,
         5,
         "ActToHalfWidthAscii",
         {"A／ｶﾞ1ガ", "d", "e", "f"}},
        {"full-width kana leaves ASCII",
         {"ｶﾞｰＡaｶ", "d", "e", "f"},
         false,
         0,
         0,
         0,
         5,
         "ActToFullWidthKana",
         {"ガーＡaｶ", "d", "e", "f"}},
        {"no selection changes nothing",
         {"ab", "c", "d", "e"},
         false,
         0,
         1,
         0,
         1,
         "ActToUpperCase",
         {"ab", "c", "d", "e"}},
        {"extension per line, empty pieces kept",
         {"a", "b", "dir.d", "noext"},
         true,
         0,
         0,
         3,
         0,
         "ActInsExt",
         {"txta", "txtb", "dir.d", "noext"}},
        {"file names at the line ends",
         {},
         true,
         0,
         5,
         3,
         5,
         "ActInsFile",
         {"txtaa", "txtbb", "dir.ddir.d", "noextnoext"}},
        {"folder name replaces a normal selection",
         {"a", "b", "dir.d", "noext"},
         false,
         1,
         0,
         1,
         1,
         "ActInsFolder",
         {"a", folder, "dir.d", "noext"}},
        {"current time in a rectangle",
         {"a", "b", "dir.d", "noext"},
         true,
         0,
         1,
         1,
         1,
         "ActInsNowTime",
         {"a" + year, "b" + year, "dir.d", "noext"}},
    };
    // The order of the cases matters: "file names at the line ends" types no lines and works on
    // "txta", "txtb" and so on from the extension case. Its column 5 lies past the four characters
    // of "txta", and the name still lands right at the line end, with no padding.
    for (const auto& c : cases)
        Run(c);
}

TEST_F(SelectionTextTest, BracketCommands) {
    Start({"a.txt", "b.txt"});
    edit->selectAll();
    edit->replaceSelectedText("x (ab [c]) y\n(p [q]) [r]");
    // F2 twice: the inner text, then the block with its brackets.
    edit->setCursorPosition(0, 4);
    Act("ActEdtSelBlockIn")->trigger();
    EXPECT_EQ(edit->selectedText(), QString("ab [c]"));
    // The same action widens what its first run selected. The blank behind ")" comes along, which
    // is why the expected text ends in a space.
    Act("ActEdtSelBlockIn")->trigger();
    EXPECT_EQ(edit->selectedText(), QString("(ab [c]) "));
    edit->setCursorPosition(0, 8);
    // Takes the innermost block with its brackets at once. No blank is added here, because ")"
    // follows the "]".
    module.ActEdtSelBlockOutExecute();
    EXPECT_EQ(edit->selectedText(), QString("[c]"));

    // The outermost blocks of every selected line take the second kind.
    edit->setSelection(0, 0, 1, 11);
    Act("ActCnvBlock1")->trigger();
    EXPECT_EQ(Lines(), QStringList({"x [ab [c]] y", "[p [q]] [r]"}));
    // Without a selection, the innermost block at the caret.
    edit->setCursorPosition(0, 7);
    Act("ActCnvBlock6")->trigger();
    EXPECT_EQ(LineText(edit, 0), QString("x [ab 【c】] y"));
    EXPECT_EQ(window->FileList().Strings(0), QString("x [ab 【c】] y"));
}

TEST_F(SelectionTextTest, CancelledDatePromptChangesNothing) {
    Start({"a.txt", "b.txt"});
    MainConfig().AlwaysAsk = true;
    edit->setCursorPosition(0, 0);
    // The trigger below does not return while the prompt is open, so the answer is queued first
    // and runs in the prompt's own event loop.
    QTimer::singleShot(0, [] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
            dialog->reject();
    });
    Act("ActInsNowTime")->trigger();
    EXPECT_EQ(Lines(), QStringList({"a", "b"}));
}

TEST_F(SelectionTextTest, ClipboardGoesToAFocusedLineEdit) {
    Start({"a.txt", "b.txt"});
    auto* box = new QLineEdit(window.get());
    box->show();
    QApplication::clipboard()->setText("zz");
    box->setFocus();
    // Lets the focus change be delivered before the action looks for the widget to paste into.
    QApplication::processEvents();
    Act("ActPaste")->trigger();
    EXPECT_EQ(box->text(), QString("zz"));
    EXPECT_EQ(Lines(), QStringList({"a", "b"}));
    edit->setFocus();
    QApplication::processEvents();
    edit->setCursorPosition(1, 1);
    Act("ActPaste")->trigger();
    EXPECT_EQ(Lines(), QStringList({"a", "bzz"}));
}

TEST_F(SelectionTextTest, ListCommandsOnTheSelectedLines) {
    tree.Make({"sub/f.txt", "sub/g.txt", "dir.d/", "dir.d/in1.txt", "dir.d/in2.txt"});
    Start({"a.txt", "b.txt", "c.txt"});
    // Each case continues from the order the one before it left: a, b, c becomes b, c, a, then c,
    // b, a, and "remove" takes out the middle line. An empty selection still stands for the line
    // it is in. A move past the end and a level down on a bare name change nothing.
    const struct {
        const char* name;
        std::function<void()> select;
        const char* action;
        QStringList expected;
    } cases[] = {
        {"move a block up", [&] { edit->setSelection(1, 0, 2, 1); }, "ActMoveUp", {"b", "c", "a"}},
        {"move down at the end",
         [&] { edit->setSelection(2, 0, 2, 0); },
         "ActMoveDown",
         {"b", "c", "a"}},
        {"move down", [&] { edit->setSelection(0, 0, 0, 0); }, "ActMoveDown", {"c", "b", "a"}},
        {"level up",
         [&] { edit->setSelection(0, 0, 0, 0); },
         "ActLevelUp",
         {tree.Path().section('/', -1) + "/c", "b", "a"}},
        {"level down", [&] { edit->setSelection(0, 0, 0, 0); }, "ActLevelDown", {"c", "b", "a"}},
        {"level down at the name",
         [&] { edit->setSelection(0, 0, 0, 0); },
         "ActLevelDown",
         {"c", "b", "a"}},
        {"remove", [&] { edit->setSelection(1, 0, 1, 0); }, "ActRemoveSelection", {"c", "a"}},
    };
    for (const auto& c : cases) {
        c.select();
        Act(c.action)->trigger();
        EXPECT_EQ(Lines(), c.expected) << c.name;
    }
    // The moved block stays selected.
    edit->setSelection(1, 0, 1, 1);
    Act("ActMoveUp")->trigger();
    int l1, c1, l2, c2;
    edit->getSelection(&l1, &c1, &l2, &c2);
    EXPECT_EQ(QList<int>({l1, c1, l2, c2}), QList<int>({0, 0, 0, 1}));

    // Restore one edited line of two.
    edit->selectAll();
    edit->replaceSelectedText("x\ny");
    edit->setSelection(1, 0, 1, 0);
    Act("ActClearEditSelection")->trigger();
    EXPECT_EQ(Lines(), QStringList({"x", "c"}));

    // Expand a folder, then collapse its files into it again.
    MainConfig().ConfirmClose = false; // clear the edits without a question
    Act("ActFileClear")->trigger();
    window->AddFiles(tree.Path("dir.d") + "\n" + tree.Path("a.txt"));
    ASSERT_EQ(Lines(), QStringList({"a", "dir.d"}));
    edit->setSelection(1, 0, 1, 0);
    // The action may be enabled a little after the selection changes, so the condition is polled
    // instead of being checked once.
    QTRY_VERIFY(Act("ActDirOpen")->isEnabled());
    Act("ActDirOpen")->trigger();
    // The folder's line gives way to one line for each file in it, with the folder's name in
    // front.
    EXPECT_EQ(Lines(), QStringList({"a", "dir.d/in1", "dir.d/in2"}));
    edit->setSelection(1, 0, 2, 0);
    Act("ActParentDirOpen")->trigger();
    EXPECT_EQ(Lines(), QStringList({"a", "dir.d"}));
}

TEST(TimeFormatDialogTest, PromptAndTokens) {
    TTimeFormatConfirmDialog dialog;
    dialog.SetTimeFormat("yymmdd");
    EXPECT_EQ(dialog.TimeFormat(), QString("yymmdd"));
    QLineEdit* edit = dialog.LbeDefTimeFormat();
    edit->setCursorPosition(6);
    QMenu* menu = dialog.IsbDefTimeFormatVariant()->PopupMenu();
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->actions().size(), 12);
    // Entries have the form token, tab, description; the part before the tab is what goes into the
    // edit.
    EXPECT_EQ(menu->actions()[1]->text(), QString("yyyy\t年(４桁で出力)"));
    menu->actions()[1]->trigger();
    EXPECT_EQ(edit->text(), QString("yymmddyyyy"));
    const QString year = QString::number(QDate::currentDate().year());
    EXPECT_TRUE(dialog.LblDefTimeFormatTest()->text().endsWith(year))
        << dialog.LblDefTimeFormatTest()->text().toStdString();
    // A selection is replaced.
    edit->setSelection(0, 2);
    menu->actions()[4]->trigger();
    // "yymmddyyyy" loses its first two characters to the selection and gets "d" in their place,
    // which gives "dmmddyyyy".
    EXPECT_EQ(edit->text(), QString("dmmddyyyy"));
    // Cancel keeps the format; OK takes the edit's text.
    dialog.reject();
    EXPECT_EQ(dialog.TimeFormat(), QString("yymmdd"));
    dialog.accept();
    EXPECT_EQ(dialog.TimeFormat(), QString("dmmddyyyy"));

    EXPECT_EQ(AskTimeFormat("hh", false), QString("hh"));
    QTimer::singleShot(0, [] {
        auto* box = QApplication::activeModalWidget()->findChild<QLineEdit*>("LbeDefTimeFormat");
        box->setText("nn");
        static_cast<QDialog*>(QApplication::activeModalWidget())->accept();
    });
    EXPECT_EQ(AskTimeFormat("hh", true), QString("nn"));
    QTimer::singleShot(0,
                       [] { static_cast<QDialog*>(QApplication::activeModalWidget())->reject(); });
    // A cancelled prompt is reported by an exception, not by a returned format, so it can't be
    // mistaken for an answer.
    EXPECT_THROW(AskTimeFormat("hh", true), EUserCancelException);
}

TEST(InputSupportButtonTest, SeparatorsLinesWithoutTabAndControls) {
    QComboBox combo;
    combo.setEditable(true);
    TInputSupportButton button;
    button.SetItems({"*\t任意の複数字", "-", "plain", "a&b\tand"});
    button.SetControl(&combo);
    // Builds the menu from the items present at this moment, so SetItems() has to come first.
    button.Loaded();
    const QList<QAction*> items = button.PopupMenu()->actions();
    ASSERT_EQ(items.size(), 4);
    EXPECT_TRUE(items[1]->isSeparator());
    items[0]->trigger();
    items[2]->trigger(); // no tab: nothing
    items[3]->trigger(); // "&" is inserted as it is
    EXPECT_EQ(combo.currentText(), QString("*a&b"));
    // Items changed later do not rebuild the menu.
    button.SetItems({"x\ty"});
    button.Loaded();
    EXPECT_EQ(button.PopupMenu()->actions().size(), 4);
    TInputSupportButton unbound;
    unbound.SetItems({"x\ty"});
    unbound.Loaded();
    // With no control set, choosing an entry has nowhere to insert its text and must simply
    // return; getting past this line is the whole check.
    unbound.PopupMenu()->actions()[0]->trigger();
}

TEST(ButtonEditTest, TextStaysClearOfTheButton) {
    TButtonEdit box;
    box.show();
    for (int width : {40, 120, 400}) {
        box.resize(width, 26);
        QApplication::processEvents();
        const QToolButton* button = box.Button();
        EXPECT_EQ(button->objectName(), QString("Button"));
        EXPECT_EQ(button->width(), 18);
        // The text area ends where the right margin begins, and it may reach at most two pixels
        // into the button.
        EXPECT_LE(box.geometry().width() - box.textMargins().right(), button->geometry().left() + 2)
            << width;
        EXPECT_LE(button->geometry().right(), box.width() - 1);
    }
    box.Button()->hide();
    EXPECT_EQ(box.textMargins().right(), 2);
    box.Button()->show();
    // The margin follows the button's visibility: 2 when hidden, and 18 for the button's width
    // plus 2 when shown.
    EXPECT_EQ(box.textMargins().right(), 20);
}

} // namespace
