// The list operations of the selection commands, on real files.
#include "core/model/selection_ops.h"

#include "core/model/file_list.h"
#include "core/model/status.h"

#include "list_fixture.h"

#include <QDateTime>
#include <QFile>
#include <gtest/gtest.h>

using namespace kvl;
using kvl::test::TempTree;

namespace {

class SelectionOpsTest : public kvl::test::TListTest {
protected:
    SelectionOpsTest()
        : TListTest({"a.txt", "b.txt", "c", "d.txt", "sub/e.txt", "sub/f.txt", "sub/deep/g.txt"}) {}
};

// Raising the level shows one more parent folder in the selected lines and lowering it hides one;
// the returned selection shifts by the text added or cut.
TEST_F(SelectionOpsTest, LevelsStopAtTheWholePathAndAtTheName) {
    Load({"sub/deep/g.txt", "a.txt"});
    const QString root = tree.Path();
    TSelectionEnds sel{2, 1, 2, 2};
    sel = ShiftLevels(list, sel, 1);
    EXPECT_EQ(list.Strings(0), QString("deep/g"));
    EXPECT_EQ(sel, (TSelectionEnds{7, 1, 2 + 1 + int(tree.Path().section('/', -1).size()), 2}));
    // Up to the whole path; then nothing changes any more.
    for (int k = 0; k < 20; ++k)
        ShiftLevels(list, {1, 1, 1, 1}, 1);
    EXPECT_EQ(list.Strings(0), tree.Path("sub/deep/g"));
    const QString whole = list.Strings(0);
    ShiftLevels(list, {1, 1, 1, 1}, 1);
    EXPECT_EQ(list.Strings(0), whole);
    // Down to the name; then the selection stays as it is.
    for (int k = 0; k < 20; ++k)
        ShiftLevels(list, {1, 1, 1, 1}, -1);
    EXPECT_EQ(list.Strings(0), QString("g"));
    const TSelectionEnds same{1, 1, 2, 1};
    EXPECT_EQ(ShiftLevels(list, same, -1), same);
    // Only the shown part of the path has changed, which does not count as a rename.
    EXPECT_EQ(list.GetEntry(0)->Status, stNone);
}

TEST_F(SelectionOpsTest, LevelDownKeepsColumnsAboveZero) {
    Load({"sub/e.txt"});
    list.GetEntry(0)->SetLevel(1);
    ASSERT_EQ(list.Strings(0), QString("sub/e"));
    // Cutting "sub/" takes 4 from both columns: 6 becomes 2, while 2 would become -2 and is held
    // at 1.
    EXPECT_EQ(ShiftLevels(list, {2, 1, 6, 1}, -1), (TSelectionEnds{1, 1, 2, 1}));
}

TEST_F(SelectionOpsTest, FullPathsKeepTheSelectionOnTheSameCharacters) {
    Load({"a.txt", "sub/e.txt"});
    const int shift = int(tree.Path().size()) + 1;
    TSelectionEnds sel = ShowFullPaths(list, true, {1, 1, 2, 2});
    EXPECT_EQ(list.Lines(), QStringList({tree.Path("a"), tree.Path("sub/e")}));
    EXPECT_EQ(sel, (TSelectionEnds{1 + shift, 1, 2 + shift + 4, 2}));
    sel = ShowFullPaths(list, false, sel);
    EXPECT_EQ(list.Lines(), QStringList({"a", "e"}));
    EXPECT_EQ(sel, (TSelectionEnds{1, 1, 2, 2}));
}

TEST_F(SelectionOpsTest, MoveBlocks) {
    Load({"a.txt", "b.txt", "c", "d.txt"});
    // The rows run on one list without a reload, so each starts from the lines the row before it
    // left and their order matters. The last one takes b, c, d, a and carries b and c past d.
    const struct {
        int first, last;
        bool up, moved;
        QStringList lines;
    } cases[] = {
        {1, 2, true, false, {"a", "b", "c", "d"}},  // already at the top
        {3, 4, false, false, {"a", "b", "c", "d"}}, // already at the bottom
        {4, 5, true, false, {"a", "b", "c", "d"}},  // reaches past the last entry
        {2, 4, true, true, {"b", "c", "d", "a"}},   // a block of three moves up
        {1, 2, false, true, {"d", "b", "c", "a"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MoveLines(list, c.first, c.last, c.up), c.moved) << c.first << c.up;
        EXPECT_EQ(list.Lines(), c.lines) << c.first << c.up;
    }
    // Entries move with their lines.
    EXPECT_EQ(list.GetEntry(0)->GetFullPath(), tree.Path("d.txt"));
}

TEST_F(SelectionOpsTest, CollapseAddsEachParentOnceAndKeepsLevels) {
    Load({"a.txt", "sub/e.txt", "sub/f.txt", "sub/deep/g.txt"});
    list.GetEntry(3)->SetLevel(2);
    ASSERT_EQ(list.Strings(3), QString("sub/deep/g"));
    EXPECT_EQ(CollapseIntoParents(list, 2, 4), 1);
    EXPECT_EQ(Paths(), QStringList({tree.Path("a.txt"), tree.Path("sub/deep"), tree.Path("sub")}));
    EXPECT_EQ(list.Lines(), QStringList({"a", "sub/deep", "sub"}));
}

TEST_F(SelectionOpsTest, ClearRemoveAndRemoveMissing) {
    Load({"a.txt", "b.txt", "c", "d.txt"});
    list.SetTextStr("x\ny\nz\nw");
    ClearEdits(list, 2, 3);
    EXPECT_EQ(list.Lines(), QStringList({"x", "b", "c", "w"}));
    RemoveLines(list, 3, 9);
    EXPECT_EQ(list.Lines(), QStringList({"x", "b"}));
    QFile::remove(tree.Path("b.txt"));
    // The entry shown as "x" stays, because an edit leaves its current path, a.txt, unchanged and
    // that file exists.
    RemoveMissingEntries(list);
    EXPECT_EQ(Paths(), QStringList({tree.Path("a.txt")}));
}

TEST_F(SelectionOpsTest, InsertionPieces) {
    Load({"c", "a.txt", "sub", "d.txt"});
    const QDateTime when(QDate(2009, 3, 5), QTime(14, 7, 9));
    QFile file(tree.Path("a.txt"));
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(when, QFileDevice::FileModificationTime));
    file.close();
    list.RefreshAll();

    // An entry without an extension still gives an empty piece, which keeps one piece for each
    // line.
    EXPECT_EQ(InsertionPieces(list, 1, 9, TInsertPiece::Extension),
              QStringList({"", "txt", "", "txt"}));
    EXPECT_EQ(InsertionPieces(list, 2, 3, TInsertPiece::FileName), QStringList({"a", "sub"}));
    const QString folder = tree.Path().section('/', -1);
    EXPECT_EQ(InsertionPieces(list, 4, 4, TInsertPiece::FolderName), QStringList({folder}));
    // Here mm is the month and nn the minutes, so 5 March 2009, 14:07:09 gives 090305_140709.
    EXPECT_EQ(InsertionPieces(list, 2, 2, TInsertPiece::WriteTime, "yymmdd_hhnnss"),
              QStringList({"090305_140709"}));
    EXPECT_EQ(InsertionPieces(list, 1, 4, TInsertPiece::NowTime, "yyyy").size(), 4);
}

} // namespace
