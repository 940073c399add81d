/*
 * Runs the list, check and rename subcommands over a temporary tree and compares exit status,
 * standard output and messages. The new names come from a file or, with "--names -", from standard
 * input, and are paired by position with the entries in the order list prints, so each names text
 * here is written in that order. In these tests status 0 goes with rows that can be carried out, 1
 * with a row that is refused, and 2 with input refused as a whole. GoogleTest builds a new fixture
 * for each test, so a test may add files to the tree without disturbing the next.
 */
#include "cli_runner.h"
#include "temp_tree.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace kvl::test;

namespace {

class ListCheck : public ::testing::Test {
protected:
    TCliRunner cli;
    // b.TXT stands before a.txt here while the expected outputs start with a, so a listing in
    // creation order would fail. The capital extension shows whether it is kept as it was.
    TempTree tree{{"b.TXT", "a.txt", "sub/", "sub/c.txt"}};
};

TEST_F(ListCheck, ListShowsOneLinePerEntryInIntakeOrder) {
    TCliResult r = cli.Run({"list", tree.Path()});
    EXPECT_EQ(r.Code, 0);
    EXPECT_EQ(r.Out, "a\nb\nsub\n");
    // The rows come out sorted, not in argument order, and the path that does not exist gives no
    // row.
    r = cli.Run({"list", "--ext", tree.Path("sub"), tree.Path("a.txt"), tree.Path("gone")});
    EXPECT_EQ(r.Out, "a.txt\nsub\n"); // two paths: the folder is not expanded
    // --full-path adds the folder but still leaves the extension off; that takes --ext.
    r = cli.Run({"list", "--full-path", tree.Path("sub/c.txt")});
    EXPECT_EQ(r.Out, tree.Path("sub/c") + "\n");
}

TEST_F(ListCheck, HiddenEntriesFollowTheSetting) {
    tree.Make({".dot"});
    EXPECT_EQ(cli.Run({"list", "--ext", tree.Path()}).Out, QString(".dot\na.txt\nb.TXT\nsub\n"));
    QFile ini(cli.Home() + "/kavolin.ini");
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[MainConfig]\nLoadHidden=0\n");
    // Closing flushes QFile's buffer; without it the next run could read an empty settings file.
    ini.close();
    EXPECT_EQ(cli.Run({"list", "--ext", tree.Path()}).Out, QString("a.txt\nb.TXT\nsub\n"));
}

TEST_F(ListCheck, CheckPrintsStatusesAndExitCodes) {
    // Without --ext a name replaces the part before the extension: x turns a.txt into x.txt. b and
    // sub equal the present names, so those rows are None and do not raise the exit status.
    TCliResult r = cli.Run({"check", "--names", "-", tree.Path()}, "x\nb\nsub\n");
    EXPECT_EQ(r.Code, 0);
    EXPECT_EQ(r.Out, "Changing\t" + tree.Path("a.txt") + "\t" + tree.Path("x.txt") + "\nNone\t" +
                         tree.Path("b.TXT") + "\t" + tree.Path("b.TXT") + "\nNone\t" +
                         tree.Path("sub") + "\t" + tree.Path("sub") + "\n");

    // With --ext the line is the whole name, so a.txt and b.TXT both ask for exactly "x" and
    // collide.
    r = cli.Run({"check", "--ext", "--names", "-", tree.Path()}, "x\nx\nsub\n");
    EXPECT_EQ(r.Code, 1);
    EXPECT_TRUE(r.Out.startsWith("Double\t")) << r.Out.toStdString();

    // The first two names change nothing; the "/" in the third, refused under --no-separator, is
    // enough for status 1.
    r = cli.Run({"check", "--no-separator", "--names", "-", tree.Path()}, "a\nb\nnew/sub\n");
    EXPECT_EQ(r.Code, 1);
    EXPECT_TRUE(r.Out.contains("Error\t" + tree.Path("sub")));

    // Two names for three entries cannot be paired, so no row is printed at all and the message
    // alone explains status 2.
    r = cli.Run({"check", "--names", "-", tree.Path()}, "a\nb\n");
    EXPECT_EQ(r.Code, 2);
    EXPECT_EQ(r.Out, "");
    EXPECT_EQ(r.Err.trimmed(), QString::fromUtf8("リネーム対象にしているファイルと行数が異なって"
                                                 "います。処理を実行できません"));
}

// The names are checked as the window checks its lines: "." and ".." are
// never cleaned away, a name does not start with "/" (a full path does), and
// a name held by an item of the other kind is taken. Nothing is renamed.
TEST_F(ListCheck, DotsLeadingSeparatorsAndOtherKindsAreRefused) {
    // Each names text has three lines, for a.txt, b.TXT and sub in that order. The first line
    // carries the point of the case, except in the last one, where sub asks for the name of the
    // file b.TXT.
    const struct {
        QStringList options;
        QString names;
        QString status; // of the first line, a.txt
    } cases[] = {
        {{}, "./x\nb\nsub\n", "Error"},
        {{}, "sub/../x\nb\nsub\n", "Error"},
        {{}, "/etc/b1\nb\nsub\n", "Error"},
        {{"--full-path"},
         tree.Path("sub/../x") + "\n" + tree.Path("b") + "\n" + tree.Path("sub"),
         "Error"},
        {{"--full-path"}, "/etc/b1\n" + tree.Path("b") + "\n" + tree.Path("sub"), "Changing"},
        {{"--ext"}, "sub\nb.TXT\nsub\n", "Exists"},
        {{"--ext"}, "a.txt\nb.TXT\nb.TXT\n", "None"},
    };
    for (const auto& c : cases) {
        for (const QString& command : {QStringLiteral("check"), QStringLiteral("rename")}) {
            if (c.status == "Changing" && command == "rename")
                continue; // a real move out of the tree
            TCliResult r = cli.Run(QStringList({command}) + c.options +
                                       QStringList({"--names", "-", tree.Path()}),
                                   c.names.toUtf8());
            const bool ok = c.status == "Changing" && command == "check";
            // The last case also expects 1 although its first row is None: the refused row for sub
            // decides the status of the whole run.
            EXPECT_EQ(r.Code, ok ? 0 : 1) << (command + " " + c.names).toStdString();
            const QString first = r.Out.section(u'\n', 0, 0);
            EXPECT_TRUE(first.startsWith(c.status + "\t" + tree.Path("a.txt") + "\t"))
                << (command + " " + c.names + ": " + r.Out).toStdString();
            // Checked after every run, rename included. The cases share one tree, so a rename that
            // went through would spoil those after it.
            EXPECT_EQ(tree.List(), QStringList({"a.txt", "b.TXT", "sub/", "sub/c.txt"}));
        }
    }
    // The folder onto a file's name.
    TCliResult r =
        cli.Run({"check", "--ext", "--names", "-", tree.Path()}, "a.txt\nb.TXT\nb.TXT\n");
    EXPECT_TRUE(r.Out.contains("Exists\t" + tree.Path("sub") + "\t")) << r.Out.toStdString();
}

TEST_F(ListCheck, BadNamesFilesAreRefused) {
    // The length 6 is given because a QByteArray made from the bare literal would end at the zero
    // byte and hold just "a".
    tree.MakeFile("names.bin", QByteArray("a\0b\nc\n", 6));
    TCliResult r = cli.Run({"check", "--names", tree.Path("names.bin"), tree.Path("sub")});
    EXPECT_EQ(r.Code, 2);
    EXPECT_FALSE(r.Err.isEmpty());
    r = cli.Run({"check", "--names", tree.Path("missing.txt"), tree.Path("sub")});
    EXPECT_EQ(r.Code, 2);
    tree.MakeFile("empty.txt", "");
    r = cli.Run({"check", "--names", tree.Path("empty.txt"), tree.Path("sub")});
    EXPECT_EQ(r.Code, 2); // one entry, no line
    // Without --names there is nothing to check against, which is an error and not an empty
    // success.
    r = cli.Run({"check", tree.Path("sub")});
    EXPECT_EQ(r.Code, 2);
}

TEST_F(ListCheck, PathsAreTakenAsTheWindowTakesThem) {
    // A folder with a trailing separator is the folder; relative and
    // dotted spellings of one path are one entry.
    TCliResult r = cli.Run({"list", "--full-path", "sub/", "./a.txt", "a.txt", "sub/../a.txt"}, {},
                           tree.Path());
    EXPECT_EQ(r.Code, 0);
    // Four arguments give two rows: the three spellings of a.txt fall together, and sub stays a
    // row of its own because it is not the sole path.
    EXPECT_EQ(r.Out, tree.Path("a") + "\n" + tree.Path("sub") + "\n");
    // An empty argument is refused, and nothing is renamed.
    r = cli.Run({"rename", "--names", "-", "", "a.txt"}, "x\ny\n", tree.Path());
    // Two names match two arguments in number, so the status shows that the empty argument is
    // refused and not dropped.
    EXPECT_EQ(r.Code, 2);
    EXPECT_FALSE(r.Err.isEmpty());
    EXPECT_TRUE(tree.Exists("a.txt"));
}

TEST_F(ListCheck, NaturalOrderTakesScan2BeforeScan10) {
    TempTree scans({"scan10.jpg", "scan2.jpg", "scan1.jpg"});
    // The plain order compares character by character, which puts scan10 before scan2; --natural
    // compares the digits as numbers, 2 before 10.
    EXPECT_EQ(cli.Run({"list", scans.Path()}).Out, "scan1\nscan10\nscan2\n");
    EXPECT_EQ(cli.Run({"list", "--natural", scans.Path()}).Out, "scan1\nscan2\nscan10\n");
}

TEST_F(ListCheck, NamesInCodePage932AreRead) {
    // "新" in Shift-JIS.
    TCliResult r = cli.Run({"check", "--names", "-", tree.Path("sub")}, QByteArray("\x90\x56\n"));
    // The byte 0x90 cannot start a UTF-8 sequence, so these bytes are not valid UTF-8 and have to
    // be read as the code page.
    EXPECT_EQ(r.Code, 0);
    EXPECT_TRUE(r.Out.endsWith(tree.Path(QString::fromUtf8("sub/新.txt")) + "\n"))
        << r.Out.toStdString();
}

TEST(CheckNormalized, LookAlikeNamesCountAsOneWithTheOptionOrTheSetting) {
    TCliRunner cli;
    const QString composed = QString::fromUtf8("\xE3\x82\xAC"); // ガ
    // Form D splits U+30AC into U+30AB and U+3099: the same look, but a different string and
    // different bytes.
    const QString decomposed = composed.normalized(QString::NormalizationForm_D);
    TempTree tree{{"a.txt", composed + ".txt"}};
    // The first line gives a.txt the decomposed name, the second leaves the other file at its
    // composed one. Compared code by code they differ, so the first run accepts both; normalized,
    // the first name is already held by the second file.
    const QByteArray names = (decomposed + "\n" + composed + "\n").toUtf8();
    TCliResult r = cli.Run({"check", "--names", "-", tree.Path()}, names);
    EXPECT_EQ(r.Code, 0) << r.Out.toStdString();
    EXPECT_TRUE(r.Out.startsWith("Changing\t")) << r.Out.toStdString();
    r = cli.Run({"check", "--normalized-duplicates", "--names", "-", tree.Path()}, names);
    EXPECT_EQ(r.Code, 1);
    EXPECT_TRUE(r.Out.startsWith("Exists\t")) << r.Out.toStdString();
    QFile ini(cli.Home() + "/kavolin.ini");
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[MainConfig]\nNormalizedDuplicates=1\n");
    ini.close();
    // Same names and no option: the setting by itself must bring the refusal.
    EXPECT_EQ(cli.Run({"check", "--names", "-", tree.Path()}, names).Code, 1);
}

} // namespace
