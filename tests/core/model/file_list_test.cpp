// The file list on real files in a temporary folder.
#include "core/model/file_helpers.h"
#include "core/model/file_list.h"
#include "core/model/intake.h"
#include "core/platform/collation.h"
#include "core/platform/intake_path.h"

#include "list_fixture.h"

#include <QDir>
#include <QSignalSpy>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace kvl;
using kvl::test::TempTree;

namespace {

class FileListTest : public kvl::test::TListTest {
protected:
    FileListTest() : TListTest({"a.txt", "b.txt", "c.txt", "dir.d/", "dir.d/inner.txt"}) {}
};

TEST_F(FileListTest, LinesShowNamesWithoutExtensionsExceptFolders) {
    Load({"a.txt", "dir.d", "b.txt"});
    EXPECT_EQ(list.Lines(), QStringList({"a", "dir.d", "b"}));
    EXPECT_EQ(Statuses(), QList<int>({stNone, stNone, stNone}));
    list.SetShowExt(true);
    EXPECT_EQ(list.Lines(), QStringList({"a.txt", "dir.d", "b.txt"}));
}

TEST_F(FileListTest, EditedLinesGetNewPathsAndStatuses) {
    Load({"a.txt", "b.txt", "c.txt"});
    list.SetTextStr("x\nb\nc\n");
    EXPECT_EQ(list.GetEntry(0)->GetNewFullPath(), tree.Path("x.txt"));
    EXPECT_EQ(Statuses(), QList<int>({stChanging, stNone, stNone}));

    list.SetTextStr("x\nx\nc"); // two lines, one target
    EXPECT_EQ(Statuses(), QList<int>({stDouble, stDouble, stNone}));
    list.SetTextStr("x\ny\nc"); // the partner is re-checked
    EXPECT_EQ(Statuses(), QList<int>({stChanging, stChanging, stNone}));

    list.SetTextStr("c\nb\nc"); // the name of an existing file
    EXPECT_EQ(Statuses(), QList<int>({stExists, stNone, stNone}));
    list.SetTextStr("A\nb\nc"); // letter case differs: another name on Linux
    EXPECT_EQ(Statuses(), QList<int>({stChanging, stNone, stNone}));
    list.SetTextStr("\nb\nc");
    EXPECT_EQ(Statuses(), QList<int>({stError, stNone, stNone}));
    list.SetTextStr("a\nb\nc"); // back to the unedited text
    EXPECT_EQ(Statuses(), QList<int>({stNone, stNone, stNone}));
}

TEST_F(FileListTest, SeparatorMovesOnlyWhileAllowed) {
    Load({"a.txt"});
    list.SetTextStr("sub/a");
    EXPECT_EQ(list.GetEntry(0)->Status, stChanging);
    EXPECT_EQ(list.GetEntry(0)->GetNewFullPath(), tree.Path("sub/a.txt"));
    list.SetUseEn(false);
    EXPECT_EQ(list.GetEntry(0)->Status, stError);
    list.SetUseEn(true);
    const char* bad[] = {"a//b", "a\tb", "a\x01z"};
    for (const char* t : bad) {
        list.SetTextStr(QString::fromUtf8(t));
        EXPECT_EQ(list.GetEntry(0)->Status, stError) << t;
    }
    list.SetTextStr(QString(256, u'n'));
    EXPECT_EQ(list.GetEntry(0)->Status, stError);
    list.SetTextStr("what?:*\\<x>|");
    EXPECT_EQ(list.GetEntry(0)->Status, stChanging);
}

// The checks are made on the path the rename asks for: the hidden extension
// counts towards the 255-byte limit (a name that passed the check used to
// fail at the rename), a DEL is a control character, and a line ending in a
// separator (which moved the file into a folder of that name, named by its
// extension) is no name.
TEST_F(FileListTest, TheChecksSeeTheRealTarget) {
    Load({"a.txt"});
    const std::pair<QString, quint8> cases[] = {
        {QString(251, u'n'), stChanging},
        {QString(252, u'n'), stError},
        {QString(84, u'\u3042') + "n", stError}, // 253 bytes + ".txt"
        {"a\x7f", stError},
        {"name/", stError},
        {"sub/name/", stError},
        {"name/ ", stError},
        {"sub/name", stChanging},
    };
    for (const auto& [line, status] : cases) {
        list.SetTextStr(line);
        EXPECT_EQ(list.GetEntry(0)->Status, status) << line.toStdString();
    }
}

TEST_F(FileListTest, LineCountMismatchAppliesNothing) {
    Load({"a.txt", "b.txt"});
    list.SetTextStr("x\ny\nz");
    EXPECT_TRUE(list.LineCountMismatch());
    EXPECT_EQ(list.Lines(), QStringList({"a", "b"}));
    EXPECT_EQ(Statuses(), QList<int>({stNone, stNone}));
    list.SetTextStr("x\nb");
    EXPECT_FALSE(list.LineCountMismatch());
    EXPECT_EQ(Statuses(), QList<int>({stChanging, stNone}));
}

TEST_F(FileListTest, TrailingHalfWidthBlanksAreDropped) {
    Load({"a.txt"});
    list.SetTextStr("a  \t");
    EXPECT_EQ(list.Strings(0), "a");
    EXPECT_EQ(list.GetEntry(0)->Status, stNone);
    list.SetTextStr(QString::fromUtf8("a\u3000"));
    EXPECT_EQ(list.Strings(0), QString::fromUtf8("a\u3000"));
    EXPECT_EQ(list.GetEntry(0)->Status, stChanging);
}

TEST_F(FileListTest, SuccessivePushesSeeEveryChangedLine) {
    Load({"a.txt", "b.txt", "c.txt"});
    const struct {
        const char* text;
        bool mismatch;
        const char* lines;
    } pushes[] = {
        {"a\nb\nc", false, "a|b|c"},
        {"x\nb\nc", false, "x|b|c"},
        {"x\nb\ncc", false, "x|b|cc"},
        {"x\nb\nb\ncc", true, "x|b|cc"},
        {"x\nbb\ncc\n", false, "x|bb|cc"},
        {"x\r\nbb\r\nc", false, "x|bb|c"},
        {"x\r\nbb\r\nc\r\n\r\n", true, "x|bb|c"},
        {"a\nb\nc", false, "a|b|c"},
        {"a\nb\nc\n", false, "a|b|c"},
        {"a\n\nc\n", false, "a||c"},
    };
    for (const auto& p : pushes) {
        list.SetTextStr(QString::fromUtf8(p.text));
        EXPECT_EQ(list.LineCountMismatch(), p.mismatch) << p.text;
        EXPECT_EQ(list.Lines().join(u'|'), QString::fromUtf8(p.lines)) << p.text;
    }
    list.Move(2, 0); // a change of the list itself: the next push is read whole
    list.SetTextStr("c\na\nb");
    EXPECT_EQ(list.Lines().join(u'|'), "c|a|b");
    EXPECT_EQ(list.GetEntry(0)->GetFullPath(), tree.Path("c.txt"));
}

TEST_F(FileListTest, PushesAgreeWithAFullReading) {
    // Random edits pushed one after another must give what a list that reads
    // every push whole gives. The text is long enough to be compared in
    // blocks.
    QStringList names;
    for (int i = 0; i < 40; ++i)
        names << QStringLiteral("f%1_%2.txt").arg(i).arg(QString(20, u'n'));
    tree.Make(names);
    Load(names);
    TKvlFileList reference;
    for (const QString& n : names)
        reference.Add(tree.Path(n));
    std::srand(7);
    const QString pieces[] = {"\n", "\r\n", "\r", "a", "f1", " ", "\n\n"};
    QString text = list.GetTextStr();
    for (int round = 0; round < 400; ++round) {
        int pos = text.isEmpty() ? 0 : std::rand() % (text.size() + 1);
        if (std::rand() % 3 == 0 && pos < text.size())
            text.remove(pos, 1 + std::rand() % 3);
        else
            text.insert(pos, pieces[std::rand() % 7]);
        if (round % 50 == 49)
            text = list.GetTextStr();
        list.SetTextStr(text);
        reference.PutRaw(0, reference.Strings(0)); // forces a whole reading
        reference.SetTextStr(text);
        ASSERT_EQ(list.LineCountMismatch(), reference.LineCountMismatch()) << round;
        ASSERT_EQ(list.Lines(), reference.Lines()) << round;
    }
}

TEST_F(FileListTest, ANameEndingInABlankIsNotAnEdit) {
    tree.Make({"trail .txt"});
    list.SetShowExt(true);
    Load({"trail .txt", "a.txt"});
    tree.Make({"end "});
    list.Add(tree.Path("end "));
    list.SetTextStr(list.GetTextStr());
    EXPECT_EQ(Statuses(), QList<int>({stNone, stNone, stNone}));
    list.SetTextStr("trail .txt\na.txt\nend x ");
    EXPECT_EQ(list.Strings(2), "end x");
    // Typed back as it was, the name keeps its blank: no rename to "end".
    list.SetTextStr("trail .txt\na.txt\nend ");
    EXPECT_EQ(list.Strings(2), "end ");
    EXPECT_EQ(list.GetEntry(2)->Status, stNone);
    list.SetShowExt(false);
    list.SetTextStr("trail \na\nend ");
    EXPECT_EQ(Statuses(), QList<int>({stNone, stNone, stNone}));
}

TEST_F(FileListTest, LeadingDotsStartNoExtension) {
    tree.Make({".bashrc", ".config.bak", "..x"});
    Load({".bashrc", ".config.bak", "..x", "a.txt"});
    EXPECT_EQ(list.Lines(), QStringList({".bashrc", ".config", "..x", "a"}));
    EXPECT_EQ(Statuses(), QList<int>({stNone, stNone, stNone, stNone}));
    list.SetTextStr(".bashrc\n.config\n..x\nz");
    EXPECT_EQ(Statuses(), QList<int>({stNone, stNone, stNone, stChanging}));
    EXPECT_EQ(list.GetEntry(1)->GetNewFullPath(), tree.Path(".config.bak"));
}

TEST_F(FileListTest, ShowingExtensionsChecksTheLinesItChanges) {
    // "b/" ends in a separator while ".txt" is hidden; shown with it, the
    // line "b/.txt" names a file in a new folder. The target stays the same.
    Load({"a.txt"});
    list.SetTextStr("b/");
    ASSERT_EQ(list.GetEntry(0)->Status, stError);
    list.SetShowExt(true);
    EXPECT_EQ(list.Strings(0), "b/.txt");
    EXPECT_EQ(list.GetEntry(0)->Status, stChanging);
}

TEST_F(FileListTest, DotNamesAreErrorsWithTheirOwnReason) {
    tree.Make({"dir/", "plain"});
    list.SetShowExt(true);
    Load({"dir", "plain", "a.txt"});
    const struct {
        const char* lines;
        QList<int> statuses;
    } cases[] = {
        {".\nplain\na.txt", {stError, stNone, stNone}},
        {"dir\n..\na.txt", {stNone, stError, stNone}},
        {"dir\nplain\nsub/..", {stNone, stNone, stError}},
        // A component "." or ".." anywhere is never cleaned away as text.
        {"dir\nplain\n./z.txt", {stNone, stNone, stError}},
        {"dir/.\nsub/./plain\nsub/../z.txt", {stError, stError, stError}},
        {"dir\n../plain\n..a.txt/.../z", {stNone, stError, stChanging}},
        {"dir\n.plain\n..a.txt", {stNone, stChanging, stChanging}},
    };
    for (const auto& c : cases) {
        list.SetTextStr(QString::fromUtf8(c.lines));
        EXPECT_EQ(Statuses(), c.statuses) << c.lines;
    }
    list.SetTextStr(".\nplain\na.txt");
    const QString dotReason = StatusMessageOf(list.GetEntry(0));
    EXPECT_NE(dotReason, StatusMessage(stError));
    EXPECT_EQ(StatusMessageOf(list.GetEntry(1)), StatusMessage(stNone));
    list.SetTextStr("dir\nplain\nsub/../z.txt");
    EXPECT_EQ(StatusMessageOf(list.GetEntry(2)), dotReason);
    // An empty line says that it is empty, not that it holds a wrong character.
    list.SetTextStr("dir\n\na.txt");
    ASSERT_EQ(list.GetEntry(1)->Status, stError);
    EXPECT_EQ(StatusMessageOf(list.GetEntry(1)), "行が空です。名前を入力してください");
    // With the extension hidden, "." is the start of a new name "..txt" and
    // ".." of "...txt"; before a separator they stay components.
    list.SetShowExt(false);
    list.SetTextStr("dir\nplain\n.");
    EXPECT_EQ(Statuses(), QList<int>({stNone, stNone, stChanging}));
    EXPECT_EQ(list.GetEntry(2)->GetNewFullPath(), tree.Path("..txt"));
    list.SetTextStr("dir\nplain\n..");
    EXPECT_EQ(Statuses(), QList<int>({stNone, stNone, stChanging}));
    EXPECT_EQ(list.GetEntry(2)->GetNewFullPath(), tree.Path("...txt"));
    list.SetTextStr("dir\nplain\n../z");
    EXPECT_EQ(Statuses(), QList<int>({stNone, stNone, stError}));
}

// Through a symbolic link ".." is the link target's parent, not the folder
// holding the link: a line naming a path through it would move the item
// elsewhere than the text reads, so it is refused as written.
TEST_F(FileListTest, DotDotThroughALinkIsAnError) {
    tree.Make({"other/deep/"});
    ASSERT_EQ(::symlink(qPrintable(tree.Path("other/deep")), qPrintable(tree.Path("link"))), 0);
    Load({"a.txt"});
    list.SetTextStr("link/../b");
    EXPECT_EQ(list.GetEntry(0)->Status, stError);
    list.SetTextStr("link/b");
    EXPECT_EQ(list.GetEntry(0)->Status, stChanging);
}

// A line of a name starts below its folder: a leading separator is no way to
// name a full path there (it gave the folder, two separators and the line).
// A line showing the full path must start with one, and may move the item
// anywhere, but not through "." or "..".
TEST_F(FileListTest, LeadingSeparatorOnlyInFullPathLines) {
    Load({"a.txt", "b.txt"});
    list.SetTextStr("/etc/b1\nb");
    EXPECT_EQ(Statuses(), QList<int>({stError, stNone}));
    EXPECT_EQ(StatusMessageOf(list.GetEntry(0)), StatusMessage(stError));
    list.GetEntry(1)->SetLevel(PathDepth(tree.Path("b.txt"), PathStyle::Posix));
    ASSERT_EQ(list.Strings(1), tree.Path("b"));
    const struct {
        QString line;
        int status;
    } cases[] = {
        {"/etc/b1", stChanging},
        {tree.Path("sub/b1"), stChanging},
        {tree.Path("sub/../b1"), stError},
        {tree.Path("./b1"), stError},
        {"/../b1", stError},
        {tree.Path("b/.."),
         stChanging}, // the name "...txt" in a new folder b      {"b1", stError},
    };
    for (const auto& c : cases) {
        list.SetTextStr("a\n" + c.line);
        EXPECT_EQ(Statuses(), QList<int>({stNone, c.status})) << c.line.toStdString();
    }
    list.SetTextStr("a\n/etc/b1");
    EXPECT_EQ(list.GetEntry(1)->GetNewFullPath(), "/etc/b1.txt");
}

TEST_F(FileListTest, MovedItemsAreFollowedWithTheLevelsTheyShowed) {
    tree.Make({"x/", "x/deep/", "y/"});
    Load({"a.txt", "b.txt", "c.txt"});
    list.GetEntry(1)->SetLevel(1);
    list.GetEntry(2)->SetLevel(PathDepth(tree.Path("c.txt"), PathStyle::Posix));
    list.SetTextStr("edited\n" + list.Strings(1) + "\n" + list.Strings(2));
    ASSERT_TRUE(QFile::rename(tree.Path("a.txt"), tree.Path("x/deep/A.txt")));
    ASSERT_TRUE(QFile::rename(tree.Path("b.txt"), tree.Path("y/b.txt")));
    ASSERT_TRUE(QFile::rename(tree.Path("c.txt"), tree.Path("x/c.txt")));
    list.RebindMoved({{tree.Path("a.txt"), tree.Path("x/deep/A.txt")},
                      {tree.Path("b.txt"), tree.Path("y/b.txt")},
                      {tree.Path("c.txt"), tree.Path("x/c.txt")},
                      {tree.Path("gone.txt"), tree.Path("x/gone.txt")}});
    EXPECT_EQ(list.Lines(), QStringList({"A", "y/b", tree.Path("x/c")}));
    EXPECT_EQ(Paths(),
              QStringList({tree.Path("x/deep/A.txt"), tree.Path("y/b.txt"), tree.Path("x/c.txt")}));
    EXPECT_EQ(Statuses(), QList<int>({stNone, stNone, stNone}));
    EXPECT_EQ(list.IndexOfPath(tree.Path("y/b.txt")), 1);
}

TEST_F(FileListTest, VanishedSourceIsNotExistsAfterRefresh) {
    Load({"a.txt", "b.txt"});
    list.SetTextStr("x\nb");
    ASSERT_TRUE(QFile::remove(tree.Path("a.txt")));
    EXPECT_EQ(list.GetEntry(0)->Status, stChanging); // not re-read yet
    list.RefreshAll();
    EXPECT_EQ(list.GetEntry(0)->Status, stNotExists);
    list.SetTextStr("\nb"); // the line is not checked further
    EXPECT_EQ(list.GetEntry(0)->Status, stNotExists);
}

TEST(FileListRefresh, ALongListIsReadAgainEntryByEntry) {
    // Long lists are read with several threads: every entry must still get
    // its own item's reading.
    QStringList names;
    for (int i = 0; i < 1500; ++i)
        names << QStringLiteral("f%1").arg(i);
    TempTree tree(names);
    TKvlFileList list;
    kvl::test::AddTreeFiles(list, tree, names);
    for (int i = 0; i < 1500; i += 7)
        ASSERT_TRUE(QFile::remove(tree.Path(names[i])));
    tree.MakeFile(names[3], "grown");
    list.RefreshAll();
    for (int i = 0; i < 1500; ++i) {
        const TKvlFile* e = list.GetEntry(i);
        ASSERT_EQ(e->Status, i % 7 == 0 ? stNotExists : stNone) << i;
        ASSERT_EQ(e->GetName(), names[i]);
    }
    EXPECT_EQ(list.GetEntry(3)->GetSize(), 5);
}

TEST(FileListCheck, ALongListIsCheckedAsOneByOne) {
    // Long lists ask the disk whether the new paths are taken with several
    // threads before checking, and a refresh before moves looks the items up
    // in a listing of their folder, also when the lines are pushed with it:
    // the statuses must be those of checking one by one, as a short list is
    // checked.
    for (int n : {60, 1200}) {
        // The refresh: all, before moves, or before moves with the lines
        // pushed again.
        for (int refresh : {0, 1, 2}) {
            SCOPED_TRACE(testing::Message() << n << " refresh " << refresh);
            // Entry i is a folder when i % 6 is 4 or 5, else a file. Its new
            // name by i % 6: 0 a file's, 1 a folder's, 2 a free name shared
            // with the entry six lines on, 3 its own, 4 a folder's, 5 a
            // file's.
            QStringList items, names, lines;
            for (int i = 0; i < n; ++i) {
                const int kind = i % 6;
                const QString name = QStringLiteral("e%1").arg(i);
                const QString target = QStringLiteral("t%1").arg(i);
                names << name;
                items << (kind >= 4 ? name + u'/' : name);
                if (kind == 0 || kind == 5)
                    items << target;
                if (kind == 1 || kind == 4)
                    items << target + u'/';
                lines << (kind == 3   ? name
                          : kind == 2 ? QStringLiteral("n%1").arg(i / 12)
                                      : target);
            }
            TempTree tree(items);
            TKvlFileList list;
            kvl::test::AddTreeFiles(list, tree, names);
            ASSERT_EQ(list.Count(), n);
            auto expected = [](int i, bool changed) -> int {
                if (changed && i % 7 == 0)
                    return stNotExists;
                switch (i % 6) {
                case 2:
                    return stDouble;
                case 3:
                    return stNone;
                default:
                    return stExists; // taken by an item of either kind
                }
            };
            list.SetTextStr(lines.join(u'\n'));
            for (int i = 0; i < n; ++i)
                ASSERT_EQ(list.GetEntry(i)->Status, expected(i, false)) << i;
            // Every seventh item vanishes and the file e1 becomes a folder;
            // the refresh checks all entries again.
            for (int i = 0; i < n; i += 7)
                ASSERT_TRUE(QDir(tree.Path()).rmdir(names[i]) ||
                            QFile::remove(tree.Path(names[i])));
            ASSERT_TRUE(QFile::remove(tree.Path("e1")) && QDir(tree.Path()).mkdir("e1"));
            if (refresh == 2) {
                list.ResetEdits();
                list.SetTextStrBeforeMoves(lines.join(u'\n'));
            } else if (refresh == 1) {
                list.RefreshBeforeMoves();
            } else {
                list.RefreshAll();
            }
            for (int i = 0; i < n; ++i)
                ASSERT_EQ(list.GetEntry(i)->Status, expected(i, true)) << i;
            EXPECT_TRUE(list.GetEntry(1)->IsDirectory());
        }
    }
}

TEST_F(FileListTest, MoveAndExchangeKeepEditsAndDuplicates) {
    Load({"a.txt", "b.txt", "c.txt"});
    list.SetTextStr("x\nb\nx");
    list.Move(0, 1);
    EXPECT_EQ(list.Lines(), QStringList({"b", "x", "x"}));
    EXPECT_EQ(list.GetEntry(1)->GetFullPath(), tree.Path("a.txt"));
    EXPECT_EQ(list.IndexOfPath(tree.Path("a.txt")), 1);
    list.SetTextStr("b\nx\ny");
    EXPECT_EQ(Statuses(), QList<int>({stNone, stChanging, stChanging}));
    list.SetTextStr("b\nx\nx");
    list.Exchange(0, 2);
    EXPECT_EQ(list.IndexOfPath(tree.Path("c.txt")), 0);
    EXPECT_EQ(FindDuplicate(list.GetEntry(0)), 1);
}

TEST_F(FileListTest, PutOutsideAnUpdateKeepsThePartnerDouble) {
    // Numbering duplicates one by one relies on this order: the partner is
    // re-checked while the edited line's former target is still recorded.
    Load({"a.txt", "b.txt"});
    list.SetTextStr("x\nx");
    list.Put(0, "x (1)");
    EXPECT_EQ(list.GetEntry(0)->Status, stChanging);
    EXPECT_EQ(list.GetEntry(1)->Status, stDouble);
    list.Put(1, "x (2)");
    EXPECT_EQ(Statuses(), QList<int>({stChanging, stChanging}));
}

TEST_F(FileListTest, DeletingADuplicateFreesItsPartner) {
    Load({"a.txt", "b.txt"});
    list.SetTextStr("x\nx");
    list.DeleteEntry(0);
    EXPECT_EQ(list.Count(), 1);
    EXPECT_EQ(list.GetEntry(0)->Status, stChanging);
}

TEST_F(FileListTest, ResetEditsAndNotifications) {
    Load({"a.txt", "b.txt"});
    QSignalSpy changes(&list, &TKvlFileList::OnChange);
    list.SetTextStr("x\ny");
    EXPECT_EQ(changes.count(), 1); // one notification per push
    list.ResetEdits();
    EXPECT_EQ(list.Lines(), QStringList({"a", "b"}));
    EXPECT_EQ(Statuses(), QList<int>({stNone, stNone}));
}

TEST_F(FileListTest, FoldersAndLevelsOnDisk) {
    Load({"dir.d/inner.txt"});
    TKvlFile* e = list.GetEntry(0);
    e->SetLevel(1);
    EXPECT_EQ(list.Strings(0), "dir.d/inner");
    e->SetLevel(PathDepth(e->GetFullPath(), PathStyle::Posix));
    EXPECT_EQ(list.Strings(0), RemoveExtension(tree.Path("dir.d/inner.txt"), PathStyle::Posix));
    EXPECT_TRUE(e->RootPath.isEmpty());
    EXPECT_EQ(e->Status, stNone);
    e->SetLevel(0);
    EXPECT_EQ(list.Strings(0), "inner");
}

// A name holds one item, whatever its kind: a file line naming an existing
// folder, or a folder line naming an existing file, is Exists before the
// commit rather than a rename the system then refuses.
TEST_F(FileListTest, AnItemOfEitherKindInTheWayIsExists) {
    tree.Make({"sub/"});
    ASSERT_EQ(::symlink("gone", qPrintable(tree.Path("link"))), 0);
    Load({"a.txt", "dir.d"});
    list.SetShowExt(true);
    list.SetTextStr("dir.d\ndir.d");
    EXPECT_EQ(Statuses(), QList<int>({stExists, stNone}));
    list.SetTextStr("sub\nb.txt");
    EXPECT_EQ(Statuses(), QList<int>({stExists, stExists}));
    list.SetTextStr("link\nlink"); // a dangling link holds its name too
    EXPECT_EQ(Statuses(), QList<int>({stExists, stExists}));
    list.SetTextStr("a.txt\ndir.e");
    EXPECT_EQ(Statuses(), QList<int>({stNone, stChanging}));
    list.Put(1, "b.txt"); // checked at once, on its own
    EXPECT_EQ(Statuses(), QList<int>({stNone, stExists}));
}

TEST(FileHelpers, DeleteGoesToTheTrashNeverToTheWorkingFolder) {
    TempTree tree({"data/", "work/", "doomed.txt"});
    qputenv("XDG_DATA_HOME", tree.Path("data").toUtf8());
    QString cwd = QDir::currentPath();
    QDir::setCurrent(tree.Path("work"));
    bool deleted = DeleteFileOrDir(tree.Path("doomed.txt"));
    QDir::setCurrent(cwd);
    qunsetenv("XDG_DATA_HOME");
    EXPECT_TRUE(deleted);
    EXPECT_EQ(tree.List("work"), QStringList());
    EXPECT_TRUE(tree.List("data").contains("Trash/files/doomed.txt"));
}

TEST(FileHelpers, AProgramThatCannotStartSaysWhy) {
    TempTree tree({"plain.txt", "dir/"});
    const QString missing = QString::fromUtf8("指定されたファイルが見つかりませんでした。");
    const QString denied = QString::fromUtf8(
        "オペレーティングシステムが、指定されたファイルへのアクセスを拒否しました。");
    const std::pair<QString, QString> cases[] = {
        {tree.Path("nope"), missing},
        {"kavolin-no-such-program", missing},
        {tree.Path("plain.txt"), denied},
        {tree.Path("dir"), denied},
    };
    for (const auto& [program, message] : cases) {
        try {
            StartProgram(program, {});
            ADD_FAILURE() << "started " << program.toStdString();
        } catch (const EFileSysError& error) {
            EXPECT_EQ(error.Message(), message) << program.toStdString();
        }
    }
}

TEST(Intake, ExpandDropPaths) {
    TempTree tree({"one/", "one/x", "one/.hidden", "one/sub/", "two.txt"});
    QString missing = tree.Path("nope");
    EXPECT_EQ(ExpandDropPaths(tree.Path("one") + "\r\n" + missing), tree.Path("one"));
    QStringList inside = ExpandDropPaths(tree.Path("one")).split("\r\n");
    inside.sort();
    EXPECT_EQ(inside,
              QStringList({tree.Path("one/.hidden"), tree.Path("one/sub"), tree.Path("one/x")}));
    EXPECT_EQ(ExpandDropPaths(missing), "");
    EXPECT_EQ(ExpandDropPaths(tree.Path("two.txt") + "\n" + tree.Path("one")),
              tree.Path("two.txt") + "\r\n" + tree.Path("one"));

    // Without hidden items a folder's dot entries stay out; a hidden item
    // given by name is still taken.
    TIntakeOptions noHidden;
    noHidden.LoadHidden = false;
    inside = ExpandDropPaths(tree.Path("one"), nullptr, PathStyle::Posix, nullptr, noHidden)
                 .split("\r\n");
    inside.sort();
    EXPECT_EQ(inside, QStringList({tree.Path("one/sub"), tree.Path("one/x")}));
    EXPECT_EQ(ExpandDropPaths(tree.Path("one/.hidden") + "\n" + tree.Path("one/x"), nullptr,
                              PathStyle::Posix, nullptr, noHidden),
              tree.Path("one/.hidden") + "\r\n" + tree.Path("one/x"));
    // A folder taken as itself.
    TIntakeOptions itself;
    itself.ExpandSingleFolder = false;
    EXPECT_EQ(ExpandDropPaths(tree.Path("one"), nullptr, PathStyle::Posix, nullptr, itself),
              tree.Path("one"));
}

TEST(Intake, PathsAreMadeAbsoluteAndCleaned) {
    TempTree tree({"dir/", "dir/sub/", "a.txt", "other/", "other/deep/"});
    ASSERT_EQ(::symlink(qPrintable(tree.Path("other/deep")), qPrintable(tree.Path("link"))), 0);
    const QString base = tree.Path("dir");
    const struct {
        const char* given;
        const char* expected; // relative to the tree
    } cases[] = {
        {"../dir/", "dir"},
        {"./sub//", "dir/sub"},
        {"../a.txt", "a.txt"},
        {"sub/../../a.txt", "a.txt"},
        {"../link/../a.txt", "link/../a.txt"}, // through the link ".." leads elsewhere
        {"../link/x/..", "link"},
        {"a b,c.txt", "dir/a b,c.txt"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MakeIntakePath(QString::fromUtf8(c.given), base, PathStyle::Posix),
                  tree.Path(QString::fromUtf8(c.expected)))
            << c.given;
    EXPECT_EQ(MakeIntakePath("/../..//", base, PathStyle::Posix), "/");
    EXPECT_EQ(MakeIntakePath("/usr/./lib//", base, PathStyle::Posix), "/usr/lib");
    EXPECT_EQ(MakeIntakePath("", base, PathStyle::Posix), "");
    // Without a base a relative path names nothing, never an item below "/".
    EXPECT_EQ(MakeIntakePath("usr", "", PathStyle::Posix), "");
    EXPECT_EQ(MakeIntakePath("/usr/", "", PathStyle::Posix), "/usr");

    // The intake takes a folder given with a trailing separator as the folder.
    EXPECT_EQ(ExpandDropPaths(tree.Path("dir/") + "\n" + tree.Path("a.txt") + "\n\n"),
              tree.Path("dir") + "\r\n" + tree.Path("a.txt"));
}

TEST(Intake, UnrepresentableNamesAreCountedNotAdded) {
    TempTree tree({"f/", "f/good"});
    QByteArray base = tree.Path("f").toUtf8();
    for (QByteArray bad : {QByteArray("/bad\xff"), QByteArray("/line\nbreak")}) {
        int fd = ::open((base + bad).constData(), O_CREAT | O_WRONLY, 0600);
        ASSERT_GE(fd, 0);
        ::close(fd);
    }
    int skipped = 0;
    EXPECT_EQ(ExpandDropPaths(tree.Path("f"), &skipped), tree.Path("f/good"));
    EXPECT_EQ(skipped, 2);
}

TEST(Intake, UnreadableFolderIsNamed) {
    TempTree tree({"locked/", "locked/x"});
    ASSERT_EQ(::chmod(tree.Path("locked").toUtf8().constData(), 0), 0);
    QStringList unreadable;
    QString kept = ExpandDropPaths(tree.Path("locked"), nullptr, PathStyle::Posix, &unreadable);
    ::chmod(tree.Path("locked").toUtf8().constData(), 0700);
    if (::geteuid() == 0)
        GTEST_SKIP() << "root reads every folder";
    EXPECT_EQ(kept, "");
    EXPECT_EQ(unreadable, QStringList({tree.Path("locked")}));
}

TEST(Intake, AddIntakeLinesSortsAndShowsFullPaths) {
    TempTree tree({"B.txt", "a.txt"});
    TKvlFileList list;
    QStringList lines = SortIntakeLines(tree.Path("B.txt") + "\n" + tree.Path("a.txt"));
    QList<TKvlFile*> added = AddIntakeLines(list, lines, true);
    ASSERT_EQ(added.size(), 2);
    EXPECT_EQ(list.Lines(), QStringList({RemoveExtension(tree.Path("a.txt"), PathStyle::Posix),
                                         RemoveExtension(tree.Path("B.txt"), PathStyle::Posix)}));
    EXPECT_TRUE(AddIntakeLines(list, lines, true).isEmpty());
}

// The intake's order is the collator's order of the whole paths, whether
// the items share their folder (which the sort keys may leave out) or only a
// part of it; names chosen where a collation weighs a character by its
// neighbours or by runs of them: a prolonged sound mark, a combining accent,
// numbers, case, punctuation.
TEST(Intake, SortsAsTheWholePathsCompare) {
    const QStringList names = {"ー",    "アー", "a\u0301", "\u00e1", "a",  "A", "file10", "file9",
                               "File9", "_x",   "-x",      "x y",    "xy", "2", "10"};
    QStringList entries = {"d/", "d/sub/", "e/"};
    for (const QString& name : names)
        entries << "d/" + name << "d/sub/" + name << "e/" + name;
    TempTree tree(entries);
    QStringList mixed;
    for (const QString& name : names)
        mixed << tree.Path("d/sub/" + name) << tree.Path("e/" + name);
    for (const bool natural : {false, true}) {
        for (TIntakeItems items : {ExpandIntake({tree.Path("d")}), ExpandIntake(mixed)}) {
            QStringList expected;
            for (const TPathReading& item : items)
                expected << item.Path;
            const QCollator collator = NameCollator(natural);
            std::stable_sort(
                expected.begin(), expected.end(),
                [&](const QString& a, const QString& b) { return collator.compare(a, b) < 0; });
            SortIntake(items, natural);
            QStringList sorted;
            for (const TPathReading& item : items)
                sorted << item.Path;
            EXPECT_EQ(sorted, expected);
        }
    }
}

// The entries take the readings the intake made when it found the items (a
// folder's listing, or the paths read one by one), sorted with the paths;
// nothing is read again. A file grown since shows its size as found.
TEST(Intake, EntriesTakeTheReadingsOfTheIntake) {
    TempTree tree({"f/", "f/b.txt", "f/a.txt", "f/c/", "g.txt"});
    auto grow = [](const QString& path) {
        ASSERT_EQ(::truncate(path.toUtf8().constData(), 5000), 0);
    };
    TIntakeItems inFolder = ExpandIntake({tree.Path("f")});
    TIntakeItems oneByOne = ExpandIntake({tree.Path("g.txt"), tree.Path("f/a.txt")});
    SortIntake(inFolder);
    SortIntake(oneByOne);
    grow(tree.Path("f/a.txt"));
    grow(tree.Path("g.txt"));
    for (TIntakeItems* items : {&inFolder, &oneByOne}) {
        TKvlFileList list;
        AddIntake(list, *items, false);
        for (int i = 0; i < list.Count(); ++i) {
            const TKvlFile* e = list.GetEntry(i);
            EXPECT_EQ(e->GetFullPath(), (*items)[size_t(i)].Path);
            EXPECT_TRUE(e->Exists);
            EXPECT_EQ(e->GetSize(), 0) << e->GetFullPath().toStdString();
            EXPECT_EQ(e->Status, stNone);
        }
        list.RefreshAll();
        EXPECT_EQ(list.GetEntry(0)->GetSize(), 5000);
    }
    EXPECT_EQ(inFolder.size(), 3u);
    EXPECT_EQ(inFolder[0].Path, tree.Path("f/a.txt"));
    EXPECT_TRUE(inFolder[2].Rec.Attr & kAttrDirectory);
    EXPECT_EQ(oneByOne[1].Path, tree.Path("g.txt"));
}

} // namespace
