// Adding files and folders to the list through the dialogs of the File menu.
#include "action_fixture.h"
#include "rename_dialog_driver.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QLineEdit>

namespace kvl::test {
namespace {

class AddCommandsTest : public ActionTest {
protected:
    // Runs the command and answers its dialog: the names typed into the
    // dialog's name box, in the folder, the check box set as given.
    void AddThroughDialog(const char* command, const QString& folder, const QString& names,
                          bool entries = false) {
        bool answered = false;
        // Queued first, because the trigger below does not return until the dialog is closed.
        // Capturing by reference works for the same reason: the locals are still there when the
        // timer fires.
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            answered = true;
            // Only set where the dialog has this box; otherwise the entries argument has no
            // effect.
            if (auto* box = dialog->findChild<QCheckBox*>("ChkFolderEntries"))
                box->setChecked(entries);
            dialog->setDirectory(folder);
            dialog->findChild<QLineEdit*>("fileNameEdit")->setText(names);
            // accept() is protected in QFileDialog but public in QDialog. The call is virtual, so
            // the file dialog's own handling still runs.
            static_cast<QDialog*>(dialog)->accept();
        });
        Act(command)->trigger();
        EXPECT_TRUE(answered);
    }
};

TEST_F(AddCommandsTest, FilesAreAddedAsChosen) {
    tree.Make({"dir/", "dir/in.txt"});
    Start({});
    // Several names are given in quotes, separated by spaces. They arrive in the list as a, c
    // although c was typed first.
    AddThroughDialog("ActFileAdd", tree.Path(), "\"c.txt\" \"a.txt\"");
    EXPECT_EQ(Lines(), QStringList({"a", "c"}));
    int l1, c1, l2, c2;
    edit->getSelection(&l1, &c1, &l2, &c2);
    EXPECT_EQ(QList<int>({l1, c1, l2, c2}), QList<int>({0, 0, 1, 1})) << "the new lines selected";
    AddThroughDialog("ActFileAdd", tree.Path(), "\"a.txt\" \"b.txt\"");
    EXPECT_EQ(Lines(), QStringList({"a", "c", "b"})) << "a listed file is not added twice";
    EXPECT_FALSE(Act("ActFileAdd")->icon().isNull()) << "offered to the toolbar";
    EXPECT_FALSE(Act("ActFolderAdd")->icon().isNull());
}

TEST_F(AddCommandsTest, AFolderItselfOrItsEntries) {
    tree.Make({"dir/", "dir/in.txt", "dir/.dot", "dir/sub/"});
    Start({"a.txt"});
    AddThroughDialog("ActFolderAdd", tree.Path(), "dir");
    EXPECT_EQ(Lines(), QStringList({"a", "dir"}));
    Act("ActFileClear")->trigger();
    // Leaves out ".dot", so of the three entries of the folder only "in" and "sub" are added.
    MainConfig().LoadHidden = false;
    AddThroughDialog("ActFolderAdd", tree.Path(), "dir", true);
    EXPECT_EQ(Lines(), QStringList({"in", "sub"}));
}

TEST_F(AddCommandsTest, MoreThanAThousandAskFirst) {
    QStringList many;
    // One more than a thousand, the smallest number that has to bring up the question.
    for (int i = 0; i < 1001; ++i)
        many << QStringLiteral("many/f%1").arg(i, 4, 10, QLatin1Char('0'));
    tree.Make(many);
    Start({"a.txt"});
    {
        // The block ends this answerer before the one that presses Ok is created.
        BoxAnswerer boxes({QMessageBox::Cancel});
        AddThroughDialog("ActFolderAdd", tree.Path(), "many", true);
        EXPECT_EQ(boxes.Texts().size(), 1);
        EXPECT_EQ(Lines(), QStringList({"a"}));
    }
    BoxAnswerer boxes({QMessageBox::Ok});
    AddThroughDialog("ActFolderAdd", tree.Path(), "many", true);
    // The 1001 new files and a.txt, so the cancelled attempt left nothing behind.
    EXPECT_EQ(window->FileList().Count(), 1002);
}

} // namespace
} // namespace kvl::test
