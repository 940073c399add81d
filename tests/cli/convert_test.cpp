/*
 * Runs the convert subcommand on one folder three times: as a preview, with --commit, and without
 * a conversion, which is refused. The folder is listed after the first two runs to tell printed
 * names from real renames.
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

    // Without --ext the extension keeps its case, so Scan1.TXT becomes scan1.TXT. The half-width
    // ｶﾀｶﾅ is left as it is by --katakana.
    r = cli.Run({"convert", "--katakana", "--lower", "--commit", tree.Path()});
    EXPECT_EQ(r.Code, 0) << r.Err.toStdString();
    EXPECT_EQ(tree.List(), QStringList({"scan1.TXT", "シャシン.jpg", "ｶﾀｶﾅ.txt"}));

    r = cli.Run({"convert", tree.Path()});
    EXPECT_EQ(r.Code, 2) << "no conversion given";
}

} // namespace
