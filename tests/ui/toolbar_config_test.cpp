// The toolbar dialog "ツールバーの変更" driven through its command.
#include "settings_fixture.h"

#include "ui/mainwindow/toolbar.h"
#include "ui/settings/cool_bar.h"

#include <QComboBox>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>

namespace kvl::test {
namespace {

// Reads the dialog's lists by caption and the toolbar by action name, so a test can compare both
// sides of one change.
class ToolbarConfigTest : public SettingsTest {
protected:
    static QStringList Texts(const QListWidget* list) {
        QStringList texts;
        for (int i = 0; i < list->count(); ++i)
            texts << list->item(i)->text();
        return texts;
    }
    // Matches the whole caption, so a longer one that contains it isn't taken. The assertion keeps
    // front() from being called on an empty list.
    static void Select(QListWidget* list, const QString& text) {
        const QList<QListWidgetItem*> found = list->findItems(text, Qt::MatchExactly);
        ASSERT_FALSE(found.isEmpty()) << text.toStdString();
        list->setCurrentItem(found.front());
    }
    // The toolbar's buttons from left to right as action names, with "-" for a separator.
    QStringList Buttons() const { return ToolbarButtons(module->TbrMain()); }
    static QList<bool> RemoveUpDown(const TToolbarConfigForm& d) {
        return {d.BtnRemove()->isEnabled(), d.BtnUp()->isEnabled(), d.BtnDown()->isEnabled()};
    }
};

TEST_F(ToolbarConfigTest, ListsShowTheUsableCommandsAndTheButtons) {
    Open();
    EXPECT_TRUE(module->CoolBarPopup()->actions().contains(Act("ActToolbarConfig")));
    RunToolbarDialog([&](TToolbarConfigForm& d) {
        EXPECT_EQ(d.windowTitle(), "ツールバーの変更");
        const QStringList usable = Texts(d.LsbUsableButtons());
        // Stops the test before the fixed indexes below could run past the end of a short list.
        ASSERT_GE(usable.size(), 3);
        EXPECT_EQ(usable[0], "区切り");
        EXPECT_EQ(usable[1], "ファイルを追加") << "commands with an image, in list order";
        EXPECT_TRUE(usable.contains("ソート"));
        EXPECT_FALSE(usable.contains("クリア")) << "on the toolbar already";
        EXPECT_FALSE(usable.contains("切り取り")) << "no image";
        // The last "区切り" is the end item and no button: the list is one longer than the toolbar.
        // It gives a command a place to be added behind the last button.
        EXPECT_EQ(Texts(d.LsbCurrentButtons()),
                  QStringList({"クリア", "区切り", "検索・置換", "編集前の状態に戻す(全体)",
                               "拡張子表示", "フルパス表示", "区切り", "ツリービュー", "詳細カラム",
                               "区切り", "実行", "区切り", "設定", "区切り"}));
        // The end item is selected, the usable list's first item.
        EXPECT_EQ(d.LsbCurrentButtons()->currentRow(), d.LsbCurrentButtons()->count() - 1);
        EXPECT_EQ(d.LsbUsableButtons()->currentRow(), 0);
        // The end item can't be removed or moved. The button before it can't move down either,
        // since nothing may go behind the end item.
        EXPECT_EQ(RemoveUpDown(d), QList<bool>({false, false, false}));
        d.LsbCurrentButtons()->setCurrentRow(d.LsbCurrentButtons()->count() - 2);
        EXPECT_EQ(RemoveUpDown(d), QList<bool>({true, true, false})) << "the last real button";
        d.LsbCurrentButtons()->setCurrentRow(0);
        EXPECT_EQ(RemoveUpDown(d), QList<bool>({true, false, true}));
        EXPECT_EQ(d.CmbIconSize()->currentIndex(), 1);
        EXPECT_EQ(d.CmbIconSize()->itemText(0), "小さいアイコン");
    });
}

TEST_F(ToolbarConfigTest, AddRemoveAndMoveChangeTheToolbarAtOnce) {
    Open();
    RunToolbarDialog([&](TToolbarConfigForm& d) {
        QListWidget* usable = d.LsbUsableButtons();
        QListWidget* current = d.LsbCurrentButtons();
        // A command goes before the selected button and leaves the usable list.
        Select(current, "ツリービュー");
        Select(usable, "ソート");
        // Kept before the click, because adding takes the command out of this list.
        const int sortRow = usable->currentRow();
        d.BtnAdd()->click();
        EXPECT_FALSE(Texts(usable).contains("ソート"));
        EXPECT_EQ(usable->currentRow(), sortRow) << "the next item takes its place";
        // "ツリービュー" was button 7. "ActSort" takes that place and pushes it to 8.
        EXPECT_EQ(Buttons().mid(6, 3), QStringList({"-", "ActSort", "ActViwTree"}));
        // The separator can be added any number of times.
        usable->setCurrentRow(0);
        d.BtnAdd()->click();
        d.BtnAdd()->click();
        EXPECT_EQ(Texts(usable)[0], "区切り");
        // The selection stays on "ツリービュー", so both separators go in directly before it, at 8 and
        // 9.
        EXPECT_EQ(Buttons().mid(7, 4), QStringList({"ActSort", "-", "-", "ActViwTree"}));
        // Removing a separator makes no usable item; removing a command puts
        // it back before the selected usable item.
        const int usableCount = usable->count();
        // Row 8 is the first of the two separators just added.
        current->setCurrentRow(8);
        d.BtnRemove()->click();
        EXPECT_EQ(usable->count(), usableCount);
        Select(usable, "復元");
        Select(current, "ソート");
        d.BtnRemove()->click();
        EXPECT_EQ(Texts(usable).indexOf("ソート") + 1, Texts(usable).indexOf("復元"));
        EXPECT_FALSE(Buttons().contains("ActSort"));
        // The commit button to the front.
        Select(current, "実行");
        // Each click moves the button one place and the selection goes with it. Up is disabled at
        // row 0, which ends the loop.
        while (d.BtnUp()->isEnabled())
            d.BtnUp()->click();
        EXPECT_EQ(current->currentRow(), 0);
        EXPECT_EQ(Buttons().front(), "ActExeCommit");
        d.BtnDown()->click();
        EXPECT_EQ(Buttons().mid(0, 2), QStringList({"ActFileClear", "ActExeCommit"}));
        // Undoes the step down, so that the commit button is in front again for the check after
        // the restart.
        d.BtnUp()->click();
        // The end item is never removed.
        current->setCurrentRow(current->count() - 1);
        // Remove is disabled on the end item, and click() on a disabled button does nothing.
        d.BtnRemove()->click();
        EXPECT_EQ(Texts(current).size(), Buttons().size() + 1);
    });
    Close();
    Open();
    // The changed order and the removal must survive closing and opening the window.
    EXPECT_EQ(Buttons().front(), "ActExeCommit");
    EXPECT_FALSE(Buttons().contains("ActSort"));
}

TEST_F(ToolbarConfigTest, SmallIconsAfterTheDialogAndAtTheNextStart) {
    Open();
    Act("ActToolbarNoGripper")->trigger();
    RunToolbarDialog([&](TToolbarConfigForm& d) { d.CmbIconSize()->setCurrentIndex(0); });
    EXPECT_FALSE(module->TbrMain()->IconLarge());
    EXPECT_EQ(module->TbrMain()->iconSize(), QSize(16, 16));
    // Lets pending layout events run before the height is read.
    QApplication::processEvents();
    EXPECT_EQ(module->TbrMain()->minimumHeight(), 22);
    EXPECT_FALSE(module->TbrMain()->isMovable()) << "the bands stay fixed";
    Close();
    // The default is true, so a missing entry fails the check as a wrong one would.
    EXPECT_FALSE(Ini().ReadBool("FrmMain", "IconLarge", true));
    Open();
    EXPECT_FALSE(module->TbrMain()->IconLarge());
    RunToolbarDialog([&](TToolbarConfigForm& d) {
        EXPECT_EQ(d.CmbIconSize()->currentIndex(), 0);
        // Back to large icons, now starting from the stored small ones.
        d.CmbIconSize()->setCurrentIndex(1);
    });
    EXPECT_TRUE(module->TbrMain()->IconLarge());
}

} // namespace
} // namespace kvl::test
