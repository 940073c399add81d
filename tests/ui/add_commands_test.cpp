// Adding files and folders to the list through the dialogs of the File menu.
#include "action_fixture.h"
#include "rename_dialog_driver.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kvl::test {
namespace {

class AddCommandsTest : public ActionTest {
protected:
    // Runs the command and answers its dialog: the names typed into the
    // dialog's name box, in the folder, the check box set as given (and the
    // encoding of a repair chosen).
    void AddThroughDialog(const char* command, const QString& folder, const QString& names,
                          bool entries = false, const QString& encoding = {}) {
        bool answered = false;
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            answered = true;
            if (auto* box = dialog->findChild<QCheckBox*>("ChkFolderEntries"))
                box->setChecked(entries);
            if (auto* box = dialog->findChild<QCheckBox*>("ChkLegacyRecursive"))
                box->setChecked(entries);
            if (auto* combo = dialog->findChild<QComboBox*>("CmbLegacyEncoding"))
                combo->setCurrentIndex(combo->findData(encoding));
            dialog->setDirectory(folder);
            dialog->findChild<QLineEdit*>("fileNameEdit")->setText(names);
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

// The repair takes in a folder's items, those named in the legacy encoding
// by their bytes, shown decoded and asking for the names in UTF-8; with
// subfolders, but not the inside of a folder whose own name is repaired.
TEST_F(AddCommandsTest, TheRepairOfGarbledNamesShowsThemDecoded) {
    tree.Make({"top/plain.txt", "top/sub/"});
    const QByteArray top = tree.Path("top").toUtf8();
    for (const QByteArray& file :
         {top + "/\x82\xa9.txt", top + "/sub/\x82\xc4.txt", top + "/bad\x81", top + "/x.\x82\xa0"})
        close(open(file.constData(), O_CREAT | O_WRONLY, 0600));
    mkdir((top + "/\x8a\xbf").constData(), 0700);
    close(open((top + "/\x8a\xbf/\x82\xa0").constData(), O_CREAT | O_WRONLY, 0600));
    Start({});
    BoxAnswerer boxes;
    AddThroughDialog("ActLegacyRepair", tree.Path(), "top", true, "cp932");
    EXPECT_EQ(boxes.Texts().size(), 2) << boxes.Texts().join('\n').toStdString();
    QStringList lines = Lines();
    lines.sort();
    // An extension of legacy bytes is shown, to be repaired with the name.
    EXPECT_EQ(lines, QStringList({"plain", "sub", "x.あ", "か", "て", "漢"}));
    const TKvlFileList& list = window->FileList();
    int repaired = 0;
    for (int i = 0; i < list.Count(); ++i) {
        const TKvlFile* e = list.GetEntry(i);
        if (e->GetFullPath() != e->GetNewFullPath()) {
            ++repaired;
            EXPECT_EQ(EncodePath(e->GetNewFullPath()), e->GetNewFullPath().toUtf8());
            EXPECT_NE(EncodePath(e->GetFullPath()), e->GetFullPath().toUtf8());
        }
    }
    EXPECT_EQ(repaired, 4);
    for (const char* name :
         {"/\x82\xa9.txt", "/sub/\x82\xc4.txt", "/bad\x81", "/x.\x82\xa0", "/\x8a\xbf/\x82\xa0"})
        unlink((top + name).constData());
    rmdir((top + "/\x8a\xbf").constData());
}

} // namespace
} // namespace kvl::test
