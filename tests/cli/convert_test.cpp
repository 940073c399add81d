/*
 * Runs the convert subcommand on small temporary trees and compares the printed or resulting
 * names. Each test has its own runner and tree, but the steps within a test build on each other: a
 * committed conversion leaves the names that the next step starts from.
 */
#include "cli_runner.h"
#include "temp_tree.h"

#include <gtest/gtest.h>

using namespace kvl::test;

namespace {

TEST(Convert, AppliesTheConversionsInTheOrderGivenAndCommits) {
    TCliRunner cli;
    TempTree tree{{"Scan1.TXT", "ｶﾀｶﾅ.txt", "しゃしん.jpg"}};
    // Hiragana first, then upper case: ｶﾀｶﾅ becomes かたかな, whose .txt is upper-cased.
    TCliResult r = cli.Run({"convert", "--ext", "--hiragana", "--upper", tree.Path()});
    EXPECT_EQ(r.Code, 0) << r.Err.toStdString();
    EXPECT_TRUE(r.Out.startsWith(QString::fromUtf8("1\tScan1.TXT\tSCAN1.TXT\n"
                                                   "2\tｶﾀｶﾅ.txt\tかたかな.TXT\n")))
        << r.Out.toStdString();
    EXPECT_EQ(tree.List(), QStringList({"Scan1.TXT", "しゃしん.jpg", "ｶﾀｶﾅ.txt"}))
        << "nothing renamed without --commit";

    // Without --ext only the part before the extension changes, so Scan1.TXT becomes scan1.TXT.
    // --katakana turns しゃしん into シャシン but leaves the half-width ｶﾀｶﾅ as it is.
    r = cli.Run({"convert", "--katakana", "--lower", "--commit", tree.Path()});
    EXPECT_EQ(r.Code, 0) << r.Err.toStdString();
    EXPECT_EQ(tree.List(), QStringList({"scan1.TXT", "シャシン.jpg", "ｶﾀｶﾅ.txt"}));

    r = cli.Run({"convert", tree.Path()});
    EXPECT_EQ(r.Code, 2) << "no conversion given";
}

TEST(Convert, LettersOnlyWidthConversionsKeepTheFullWidthSolidus) {
    TCliRunner cli;
    TempTree tree{{"Ａ／Ｂ.txt", "ﾃﾞｰﾀ１.txt"}};
    // A "/" would move the file into a new folder A.
    TCliResult r = cli.Run({"convert", "--half-width", "--commit", tree.Path()});
    EXPECT_EQ(r.Code, 0) << r.Err.toStdString();
    EXPECT_EQ(tree.List(), QStringList({"A／B.txt", "ﾃﾞｰﾀ1.txt"}));

    tree.Make({"ＡＢ ﾃﾞｰﾀ.txt"});
    // The two options work in opposite directions on one name: ＡＢ narrows to AB, while ﾃﾞｰﾀ widens
    // to データ, its separate voiced mark joining the kana before it.
    r = cli.Run({"convert", "--full-width-kana", "--half-width-ascii", "--commit",
                 tree.Path("ＡＢ ﾃﾞｰﾀ.txt")});
    EXPECT_EQ(r.Code, 0) << r.Err.toStdString();
    EXPECT_TRUE(tree.Exists("AB データ.txt")) << tree.List().join(u' ').toStdString();
}

TEST(Convert, NfcComposesWhatAMacDecomposed) {
    TCliRunner cli;
    // Written as bytes, so that an editor which normalises text can't compose the name and leave
    // nothing to convert.
    const QString decomposed = QString::fromUtf8("\xE3\x83\x8F\xE3\x82\x9A.txt"); // ハ + U+309A
    TempTree tree{{decomposed}};
    TCliResult r = cli.Run({"convert", "--nfc", "--commit", tree.Path()});
    EXPECT_EQ(r.Code, 0) << r.Err.toStdString();
    EXPECT_EQ(tree.List(), QStringList({QString::fromUtf8("パ.txt")}));
    r = cli.Run({"convert", "--nfd", "--commit", tree.Path()});
    EXPECT_EQ(r.Code, 0) << r.Err.toStdString();
    // QString compares code units without normalising, so this holds only if the name is two
    // characters again before the extension.
    EXPECT_EQ(tree.List(), QStringList({decomposed}));
}

} // namespace
