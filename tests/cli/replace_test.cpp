/*
 * Runs the replace command through the command-line runner on small temporary trees and compares
 * exit code, output and the names left on disk. Without --commit the command is a preview: it
 * prints a row with line number, old and new text for each changed line, then a status line per
 * item. With --commit the same search also renames the files and leaves a log. Invalid arguments
 * end with code 2, a refused name with code 1, and both must leave the tree as it was.
 */
#include "cli_runner.h"
#include "temp_tree.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace kvl::test;

namespace {

class Replace : public ::testing::Test {
protected:
    TCliRunner cli;
    // GoogleTest builds a new fixture per test, so a commit in one test can't affect another.
    // c.txt has no parentheses and serves as the item a search for them must leave alone.
    TempTree tree{{"a (1).txt", "b (2).txt", "c.txt"}};
};

TEST_F(Replace, PrintsTheChangedRowsThenTheStatuses) {
    // The star matches the digits and <1> puts them back, so "a (1)" becomes "a [1]". Without
    // --ext the rows leave out the extension, while the status paths keep it.
    TCliResult r = cli.Run({"replace", "--find", "(*)", "--replace", "[<1>]", tree.Path()});
    EXPECT_EQ(r.Code, 0) << r.Err.toStdString();
    EXPECT_EQ(r.Out, "1\ta (1)\ta [1]\n2\tb (2)\tb [2]\n"
                     "Changing\t" +
                         tree.Path("a (1).txt") + "\t" + tree.Path("a [1].txt") + "\nChanging\t" +
                         tree.Path("b (2).txt") + "\t" + tree.Path("b [2].txt") + "\nNone\t" +
                         tree.Path("c.txt") + "\t" + tree.Path("c.txt") + "\n");
    // Nothing is renamed.
    EXPECT_EQ(tree.List(), QStringList({"a (1).txt", "b (2).txt", "c.txt"}));
}

TEST_F(Replace, ANameEndingInABlankIsNotRenamedByASearchThatMissesIt) {
    // Without its extension this name ends in a blank, so trimming the line would look like a
    // change even though nothing matched.
    TempTree blanks({"trailing space .txt", "other.txt"});
    TCliResult r = cli.Run({"replace", "--find", "zzz", "--replace", "y", blanks.Path()});
    EXPECT_EQ(r.Code, 0) << r.Err.toStdString();
    EXPECT_EQ(r.Out, "None\t" + blanks.Path("other.txt") + "\t" + blanks.Path("other.txt") +
                         "\nNone\t" + blanks.Path("trailing space .txt") + "\t" +
                         blanks.Path("trailing space .txt") + "\n");
    // Here another line does change, so the commit really runs and must still leave the blank in
    // place.
    r = cli.Run({"replace", "--find", "other", "--replace", "x", "--commit", blanks.Path()});
    EXPECT_EQ(r.Code, 0) << r.Err.toStdString();
    EXPECT_EQ(blanks.List(), QStringList({"trailing space .txt", "x.txt"}));
}

TEST_F(Replace, RegExpCaseAndVariables) {
    TCliResult r =
        cli.Run({"replace", "--regex", "--find", "^(.*)$", "--replace", "<n01>_$1", tree.Path()});
    EXPECT_TRUE(r.Out.startsWith("1\ta (1)\t01_a (1)\n2\tb (2)\t02_b (2)\n3\tc\t03_c\n"))
        << r.Out.toStdString();
    r = cli.Run({"replace", "--case", "--find", "C", "--replace", "x", tree.Path()});
    EXPECT_TRUE(r.Out.startsWith("None\t")) << r.Out.toStdString();
    // The row keeps the item's line number, 3, though it is the only one changed.
    r = cli.Run({"replace", "--find", "C", "--replace", "x", "--ext", tree.Path()});
    EXPECT_TRUE(r.Out.startsWith("3\tc.txt\tx.txt\n")) << r.Out.toStdString();
    r = cli.Run({"replace", "--find", "<top>", "--replace", "<clip>-<now>-", "--clip", "one\ntwo",
                 "--time-format", "\"T\"", tree.Path("c.txt")});
    EXPECT_TRUE(r.Out.startsWith("1\tc\tone-T-c\n")) << r.Out.toStdString();
}

TEST_F(Replace, CommitRenamesAsRenameDoes) {
    TCliResult r = cli.Run(
        {"replace", "--find", "(*)", "--replace", "[<1>]", "--ext", "--commit", tree.Path()});
    EXPECT_EQ(r.Code, 0) << r.Err.toStdString();
    EXPECT_TRUE(r.Out.startsWith("1\ta (1).txt\ta [1].txt\n2\tb (2).txt\tb [2].txt\n"))
        << r.Out.toStdString();
    EXPECT_TRUE(r.Out.contains("\t" + tree.Path("a (1).txt") + "\t" + tree.Path("a [1].txt")));
    EXPECT_EQ(tree.List(), QStringList({"a [1].txt", "b [2].txt", "c.txt"}));
    EXPECT_FALSE(QDir(cli.Home() + "/log").entryList({"*.log"}).isEmpty());

    // A name that would collide is refused and nothing is renamed.
    r = cli.Run({"replace", "--find", "*", "--replace", "same", "--commit", tree.Path()});
    // The star takes the whole name, so all three lines ask for same.txt.
    EXPECT_EQ(r.Code, 1);
    EXPECT_EQ(tree.List(), QStringList({"a [1].txt", "b [2].txt", "c.txt"}));
}

TEST(ReplaceByLine, ARegExpMatchNeverCrossesALine) {
    TCliRunner cli;
    TempTree tree{{"a b.txt", "c.txt", "d e.txt"}};
    // \s also matches a line break, so a search over the joined names could merge lines and upset
    // the pairing of names with files.
    TCliResult r = cli.Run(
        {"replace", "--regex", "--find", "\\s+", "--replace", "_", "--commit", tree.Path()});
    EXPECT_EQ(r.Code, 0) << r.Err.toStdString();
    EXPECT_EQ(tree.List(), QStringList({"a_b.txt", "c.txt", "d_e.txt"}));

    // The first name opens a bracket it never closes. Since [^\]] accepts a line break, a match
    // across lines would run from "[draft" to the "]" of the next name.
    TempTree drafts{{"a [draft.txt", "b [x].txt", "c.txt"}};
    r = cli.Run({"replace", "--regex", "--find", "\\s*\\[[^\\]]*\\]", "--replace", "", "--commit",
                 drafts.Path()});
    EXPECT_EQ(r.Code, 0) << r.Err.toStdString();
    EXPECT_EQ(drafts.List(), QStringList({"a [draft.txt", "b.txt", "c.txt"}));

    // A replacement that would insert a line break is refused.
    for (const QStringList& mode : {QStringList{"--regex", "--find", "(a)", "--replace", "$1\nz"},
                                    QStringList{"--find", "a", "--replace", "a\nz"}}) {
        r = cli.Run(QStringList{"replace"} + mode + QStringList{"--commit", tree.Path()});
        EXPECT_EQ(r.Code, 2);
        EXPECT_EQ(r.Out, "");
        EXPECT_TRUE(r.Err.contains(QString::fromUtf8("改行"))) << r.Err.toStdString();
    }
    EXPECT_EQ(tree.List(), QStringList({"a_b.txt", "c.txt", "d_e.txt"}));
}

TEST_F(Replace, BadInputChangesNothing) {
    TCliResult r = cli.Run({"replace", "--regex", "--find", "(", "--replace", "x", tree.Path()});
    EXPECT_EQ(r.Code, 2);
    EXPECT_EQ(r.Out, "");
    EXPECT_EQ(r.Err.trimmed(), QString::fromUtf8("不正な正規表現です"));

    // The number exceeds a 32-bit integer and must be reported, not wrapped or cut.
    r = cli.Run({"replace", "--find", "*", "--replace", "<n99999999999>", tree.Path()});
    EXPECT_EQ(r.Code, 2);
    EXPECT_EQ(r.Out, "");
    EXPECT_EQ(r.Err.trimmed(), QString::fromUtf8("'99999999999' は有効な整数値ではありません"));

    // Leaving out --replace is an error, not a request to delete the match; an empty --find is
    // refused too.
    r = cli.Run({"replace", "--find", "a", tree.Path()});
    EXPECT_EQ(r.Code, 2);
    r = cli.Run({"replace", "--find", "", "--replace", "x", tree.Path()});
    EXPECT_EQ(r.Code, 2);
    EXPECT_EQ(tree.List(), QStringList({"a (1).txt", "b (2).txt", "c.txt"}));
}

} // namespace
