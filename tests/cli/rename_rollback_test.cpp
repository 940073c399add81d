#include "cli_runner.h"
#include "temp_tree.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace kvl::test;

namespace {

class RenameCli : public ::testing::Test {
protected:
    // Logs a rollback empties go to a trash of the test's own.
    RenameCli() {
        QDir().mkpath(cli.Home() + "/share/Trash");
        qputenv("XDG_DATA_HOME", (cli.Home() + "/share").toUtf8());
    }
    QString LogDir() const { return cli.Home() + "/log"; }
    QStringList Logs() const { return QDir(LogDir()).entryList(QDir::Files, QDir::Name); }
    void SetIni(const QString& lines) {
        QFile f(cli.Home() + "/kavolin.ini");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(("[MainConfig]\n" + lines).toUtf8());
    }

    TCliRunner cli;
    TempTree tree{{"a.txt", "b.txt", "sub/", "sub/c.txt"}};
};

TEST_F(RenameCli, RenamesPrintsTheNewLinesAndTheLog) {
    TCliResult r = cli.Run({"rename", "--names", "-", tree.Path()}, "x\nb\nsub\n");
    ASSERT_EQ(r.Code, 0) << r.Err.toStdString();
    const QStringList out = r.Out.split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(out.size(), 2);
    EXPECT_EQ(out[0], "Renamed\t" + tree.Path("a.txt") + "\t" + tree.Path("x.txt"));
    ASSERT_EQ(Logs().size(), 1);
    EXPECT_EQ(out[1], LogDir() + "/" + Logs()[0]);
    QFile log(out[1]);
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_EQ(log.readAll(),
              (tree.Path("a.txt") + "\t" + tree.Path("x.txt") + "\r\n#folders 0\r\n").toUtf8());
    EXPECT_EQ(tree.List(), QStringList({"b.txt", "sub/", "sub/c.txt", "x.txt"}));

    // A second commit in the same second keeps both logs.
    r = cli.Run({"rename", "--names", "-", tree.Path("b.txt")}, "y\n");
    ASSERT_EQ(r.Code, 0) << r.Err.toStdString();
    EXPECT_EQ(Logs().size(), 2);
    r = cli.Run({"logs"});
    EXPECT_EQ(r.Code, 0);
    const QStringList logs = r.Out.split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(logs.size(), 2);
    EXPECT_TRUE(logs[0].startsWith("0\t")) << logs[0].toStdString();
    EXPECT_TRUE(logs[0].endsWith("\t1"));
    EXPECT_TRUE(r.Out.contains(Logs()[0]) && r.Out.contains(Logs()[1]));
}

TEST_F(RenameCli, DryRunProblemsAndNothingToDo) {
    TCliResult r = cli.Run({"rename", "--dry-run", "--names", "-", tree.Path()}, "x\nb\nsub\n");
    EXPECT_EQ(r.Code, 0);
    EXPECT_TRUE(r.Out.startsWith("Changing\t"));
    EXPECT_TRUE(tree.Exists("a.txt"));
    r = cli.Run({"rename", "--names", "-", tree.Path()}, "b\nb\nsub\n");
    EXPECT_EQ(r.Code, 1);
    EXPECT_TRUE(r.Out.contains("Exists\t" + tree.Path("a.txt")));
    r = cli.Run({"rename", "--names", "-", tree.Path()}, "a\nb\nsub\n");
    EXPECT_EQ(r.Code, 0);
    EXPECT_EQ(r.Out, "");
    EXPECT_EQ(tree.List(), QStringList({"a.txt", "b.txt", "sub/", "sub/c.txt"}));
    EXPECT_TRUE(Logs().isEmpty());
}

// A line that keeps its name is not checked again when another line asks for
// its item's path: the asking line is Exists, the kept one stays None, in a
// rename as in its dry run.
TEST_F(RenameCli, AKeptLineStaysNoneWhenAnotherAsksForItsPath) {
    TempTree files{{"a.txt", "b.txt", "c.txt", "x.txt"}};
    const QString expected = "Changing\t" + files.Path("a.txt") + "\t" + files.Path("a2.txt") +
                             "\nNone\t" + files.Path("b.txt") + "\t" + files.Path("b.txt") +
                             "\nExists\t" + files.Path("c.txt") + "\t" + files.Path("x.txt") +
                             "\nNone\t" + files.Path("x.txt") + "\t" + files.Path("x.txt") + "\n";
    for (const QStringList& options : {QStringList{"--dry-run"}, QStringList{}}) {
        const TCliResult r =
            cli.Run(QStringList{"rename"} + options + QStringList{"--names", "-", files.Path()},
                    "a2\nb\nx\nx\n");
        EXPECT_EQ(r.Code, 1) << options.join(' ').toStdString();
        EXPECT_EQ(r.Out, expected) << r.Out.toStdString();
    }
    EXPECT_EQ(files.List(), QStringList({"a.txt", "b.txt", "c.txt", "x.txt"}));
    EXPECT_TRUE(Logs().isEmpty());
}

// A long batch, some of it into a folder the commit creates: each move is
// printed once, in line order, and the folder only in the log.
TEST_F(RenameCli, ManyRenamesPrintEachMoveOnce) {
    QStringList names;
    for (int i = 0; i < 600; ++i)
        names.append(QStringLiteral("f%1.txt").arg(i, 3, 10, QLatin1Char('0')));
    TempTree files{names};
    QByteArray input;
    QString expected;
    QByteArray logged;
    for (int i = 0; i < 600; ++i) {
        const QString target = QStringLiteral("%1g%2").arg(i % 2 ? "made/" : "").arg(i);
        input += target.toUtf8() + '\n';
        const QString move = files.Path(names[i]) + "\t" + files.Path(target + ".txt");
        expected += "Renamed\t" + move + "\n";
        logged += (move + "\r\n").toUtf8();
    }
    const TCliResult r = cli.Run({"rename", "--names", "-", files.Path()}, input);
    ASSERT_EQ(r.Code, 0) << r.Err.toStdString();
    ASSERT_EQ(Logs().size(), 1);
    EXPECT_EQ(r.Out, expected + LogDir() + "/" + Logs()[0] + "\n");
    QFile log(LogDir() + "/" + Logs()[0]);
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_EQ(log.readAll(),
              logged + ("#folders 1\r\n#folder " + files.Path("made") + "\r\n").toUtf8());
}

// Lines that are alike as taken in (one name composed, one decomposed, with
// --normalized-duplicates) are refused as long as both stay, and commit once
// one of them is given another name.
TEST_F(RenameCli, LinesAlikeAsTakenInCommitOnceOneMoves) {
    const QString composed = QString::fromUtf8("\xE3\x82\xAC"); // ガ
    const QString decomposed = composed.normalized(QString::NormalizationForm_D);
    TempTree files{{composed + ".txt", decomposed + ".txt"}};
    const QStringList listed = cli.Run({"list", files.Path()}).Out.split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(listed.size(), 2);
    TCliResult r = cli.Run({"rename", "--normalized-duplicates", "--names", "-", files.Path()},
                           (listed.join('\n') + '\n').toUtf8());
    EXPECT_EQ(r.Code, 1);
    EXPECT_EQ(r.Out.count("Double\t"), 2) << r.Out.toStdString();
    EXPECT_TRUE(Logs().isEmpty());
    r = cli.Run({"rename", "--normalized-duplicates", "--names", "-", files.Path()},
                ("b\n" + listed[1] + '\n').toUtf8());
    ASSERT_EQ(r.Code, 0) << r.Out.toStdString() << r.Err.toStdString();
    EXPECT_TRUE(r.Out.startsWith("Renamed\t" + files.Path(listed[0] + ".txt") + "\t" +
                                 files.Path("b.txt") + "\n"))
        << r.Out.toStdString();
    EXPECT_EQ(files.List(), QStringList({"b.txt", listed[1] + ".txt"}));
}

TEST_F(RenameCli, AFailedRenameMovesTheBatchBack) {
    // sub into its own new subfolder fails after a.txt was renamed.
    TCliResult r = cli.Run({"rename", "--names", "-", tree.Path()}, "x\nb\nsub/in/sub\n");
    EXPECT_EQ(r.Code, 3);
    EXPECT_TRUE(r.Err.contains(tree.Path("sub"))) << r.Err.toStdString();
    EXPECT_TRUE(r.Err.contains(QString::fromLocal8Bit(strerror(EINVAL)))) << r.Err.toStdString();
    EXPECT_EQ(tree.List(), QStringList({"a.txt", "b.txt", "sub/", "sub/c.txt"}));
    EXPECT_TRUE(Logs().isEmpty());
}

TEST_F(RenameCli, RollbackFollowsChainsAndWritesARollbackLog) {
    ASSERT_EQ(cli.Run({"rename", "--names", "-", tree.Path()}, "m\nb\nsub\n").Code, 0);
    ASSERT_EQ(cli.Run({"rename", "--names", "-", tree.Path("m.txt")}, "n\n").Code, 0);
    // The older log renamed a to m and the newer m to n.
    TCliResult r = cli.Run({"rollback", "--log", "1", "--dry-run"});
    EXPECT_EQ(r.Code, 0);
    EXPECT_EQ(r.Out, "x\tChanging\t" + tree.Path("n.txt") + "\t" + tree.Path("a.txt") + "\n");
    r = cli.Run({"rollback", "--log", "1"});
    ASSERT_EQ(r.Code, 0) << r.Err.toStdString();
    EXPECT_EQ(tree.List(), QStringList({"a.txt", "b.txt", "sub/", "sub/c.txt"}));
    EXPECT_TRUE(r.Out.trimmed().endsWith("R.log"));
    EXPECT_EQ(Logs().size(), 3);
    r = cli.Run({"rollback", "--log", "9"});
    EXPECT_EQ(r.Code, 2);
}

TEST_F(RenameCli, RollbackWithRewriteRemovesTheChainFromTheLogs) {
    SetIni("RbLogRewrite=1\n");
    ASSERT_EQ(cli.Run({"rename", "--names", "-", tree.Path()}, "m\nb\nsub\n").Code, 0);
    ASSERT_EQ(cli.Run({"rename", "--names", "-", tree.Path("m.txt")}, "m2\n").Code, 0);
    // The newest log: m to m2, checked; the older a to m is not listed.
    TCliResult r = cli.Run({"rollback", "--hide-other"});
    ASSERT_EQ(r.Code, 0) << r.Err.toStdString();
    EXPECT_EQ(r.Out, "x\tChanging\t" + tree.Path("m2.txt") + "\t" + tree.Path("m.txt") + "\n");
    EXPECT_EQ(tree.List(), QStringList({"b.txt", "m.txt", "sub/", "sub/c.txt"}));
    EXPECT_EQ(Logs().size(), 1); // the emptied log is in the trash
    r = cli.Run({"logs"});
    EXPECT_TRUE(r.Out.endsWith("\t1\n"));
    // A row that is no longer Changing blocks the run.
    tree.MakeFile("a.txt", "someone else's");
    r = cli.Run({"rollback"});
    EXPECT_EQ(r.Code, 1);
    EXPECT_TRUE(r.Out.contains("Exists"));
    EXPECT_TRUE(tree.Exists("m.txt"));
}

} // namespace

namespace {

// A swap is Exists without --chains; with it (or with ResolveChains in the
// ini file) it runs in one rename, and the rollback of its log restores both
// names whatever the setting.
TEST_F(RenameCli, ChainsSwapInOneRename) {
    tree.MakeFile("a.txt", "A");
    tree.MakeFile("b.txt", "B");
    TCliResult r =
        cli.Run({"check", "--names", "-", tree.Path("a.txt"), tree.Path("b.txt")}, "b\na\n");
    EXPECT_EQ(r.Code, 1);
    EXPECT_EQ(r.Out.count("Exists\t"), 2) << r.Out.toStdString();
    r = cli.Run({"rename", "--chains", "--names", "-", tree.Path("a.txt"), tree.Path("b.txt")},
                "b\na\n");
    ASSERT_EQ(r.Code, 0) << r.Err.toStdString();
    EXPECT_EQ(tree.Read("a.txt"), "B");
    EXPECT_EQ(tree.Read("b.txt"), "A");
    EXPECT_EQ(tree.List(), QStringList({"a.txt", "b.txt", "sub/", "sub/c.txt"}));
    r = cli.Run({"rollback", "--log", "0"});
    ASSERT_EQ(r.Code, 0) << r.Err.toStdString();
    EXPECT_EQ(tree.Read("a.txt"), "A");
    SetIni("ResolveChains=1\n");
    r = cli.Run({"rename", "--names", "-", tree.Path("a.txt"), tree.Path("b.txt")}, "b\na\n");
    ASSERT_EQ(r.Code, 0) << r.Err.toStdString();
    EXPECT_EQ(tree.Read("a.txt"), "B");
}

} // namespace
