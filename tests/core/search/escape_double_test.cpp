// Numbering of duplicate lines on real files.
#include "core/search/escape_double.h"

#include "core/model/file_list.h"
#include "core/model/status.h"

#include "list_fixture.h"

#include <gtest/gtest.h>

using namespace kvl;
using kvl::test::TempTree;

namespace {

class EscapeDoubleTest : public kvl::test::TListTest {
protected:
    EscapeDoubleTest() : TListTest({"a.txt", "b.txt", "c.txt", "d.txt", "photo (5).txt"}) {}
};

TEST_F(EscapeDoubleTest, ThreeEqualLinesGetOneToThree) {
    Load({"a.txt", "b.txt", "c.txt", "d.txt"});
    list.SetTextStr("x\nx\nx\nd");
    ASSERT_EQ(list.GetEntry(0)->Status, stDouble);
    EXPECT_EQ(EscapeDoubles(list, " (*)"), 0);
    EXPECT_EQ(list.Lines(), QStringList({"x (1)", "x (2)", "x (3)", "d"}));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(list.GetEntry(i)->Status, stChanging) << i;
}

TEST_F(EscapeDoubleTest, NumberedSuffixCountsOn) {
    Load({"a.txt", "b.txt", "c.txt"});
    // Two lines ask for the name of an existing file; one counts on from 7.
    list.SetTextStr("photo (7)\nphoto (7)\nphoto (5)");
    EXPECT_EQ(EscapeDoubles(list, " (*)"), 0);
    EXPECT_EQ(list.Lines(), QStringList({"photo (8)", "photo (9)", "photo (6)"}));
}

TEST_F(EscapeDoubleTest, WithExtensionsShownTheNumberGoesBeforeThem) {
    tree.Make({"dir/", "shot (2).JPG"});
    list.SetShowExt(true);
    Load({"a.txt", "b.txt", "c.txt", "d.txt", "dir"});
    // Two equal names; an existing numbered name counts on; a file and a
    // folder asking for one name: the folder keeps the number at its end.
    list.SetTextStr("photo.JPG\nphoto.JPG\nshot (2).JPG\nx.y\nx.y");
    EXPECT_EQ(EscapeDoubles(list, " (*)"), 0);
    EXPECT_EQ(list.Lines(), QStringList({"photo (1).JPG", "photo (2).JPG", "shot (3).JPG",
                                         "x (1).y", "x.y (1)"}));
}

TEST_F(EscapeDoubleTest, SuffixNotAtTheEndOrNotANumberStartsAtOne) {
    Load({"a.txt", "b.txt"});
    list.SetTextStr("y (2) z\ny (2) z");
    EscapeDoubles(list, " (*)");
    EXPECT_EQ(list.Lines(), QStringList({"y (2) z (1)", "y (2) z (2)"}));
    list.SetTextStr("q (k)\nq (k)");
    EscapeDoubles(list, " (*)");
    EXPECT_EQ(list.Lines(), QStringList({"q (k) (1)", "q (k) (2)"}));
}

TEST_F(EscapeDoubleTest, FormatThatNeverGivesAValidNameStops) {
    Load({"a.txt", "b.txt"});
    list.SetTextStr("x\nx");
    // Without "*" every attempt gives the same conflicting name.
    EXPECT_EQ(EscapeDoubles(list, " (n)"), 1);
    EXPECT_EQ(list.Lines(), QStringList({"x (n)", "x (n)"}));
    EXPECT_EQ(list.GetEntry(1)->Status, stDouble);
    EXPECT_EQ(tree.List(), QStringList({"a.txt", "b.txt", "c.txt", "d.txt", "photo (5).txt"}));
}

} // namespace
