#include "cli_runner.h"
#include "temp_tree.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace kvl::test;

namespace {

class Conventions : public ::testing::Test {
protected:
    QStringList Logs() const { return QDir(cli.Home() + "/log").entryList({"*.log"}, QDir::Files); }

    TCliRunner cli;
    TempTree tree{{"a.txt", "b.txt"}};
};

TEST_F(Conventions, WithoutASubcommandTheUsageGoesToStandardErrorWithExit2) {
    const TCliResult r = cli.Run({});
    EXPECT_EQ(r.Code, 2);
    EXPECT_EQ(r.Out, "");
    EXPECT_TRUE(r.Err.contains("kavolin-cli rename ")) << r.Err.toStdString();
    EXPECT_EQ(cli.Run({"--help"}).Code, 0);
}

// -n is --dry-run; replace and convert take it too, and it wins over
// --commit: the statuses are printed and nothing is renamed.
TEST_F(Conventions, DryRunsRenameNothing) {
    const QList<QStringList> commands = {
        {"rename", "-n", "--names", "-"},
        {"replace", "--find", "a", "--replace", "x", "--commit", "--dry-run"},
        {"replace", "--find", "a", "--replace", "x", "--commit", "-n"},
        {"convert", "--upper", "--commit", "-n"},
    };
    for (const QStringList& command : commands) {
        const TCliResult r = cli.Run(command + QStringList{tree.Path()}, "x\nb\n");
        EXPECT_EQ(r.Code, 0) << command.join(' ').toStdString() << r.Err.toStdString();
        EXPECT_TRUE(r.Out.contains("Changing\t" + tree.Path("a.txt") + "\t"))
            << command.join(' ').toStdString() << r.Out.toStdString();
        EXPECT_EQ(tree.List(), QStringList({"a.txt", "b.txt"}));
        EXPECT_TRUE(Logs().isEmpty());
    }
}

// A failed write of standard output is an error, except after a batch that
// changed the disk, whose own status stands.
TEST_F(Conventions, AFailedWriteOfStandardOutputIsReported) {
    cli.OutputFile = "/dev/full";
    struct TCase {
        QStringList Args;
        QByteArray Input;
        int Code;
    };
    const QList<TCase> cases = {
        {{"--help"}, {}, 1},
        {{"list", tree.Path()}, {}, 1},
        {{"check", "--names", "-", tree.Path()}, "x\nb\n", 1},
        {{"rename", "--names", "-", tree.Path()}, "x\nb\n", 0},
    };
    for (const TCase& c : cases) {
        const TCliResult r = cli.Run(c.Args, c.Input);
        EXPECT_EQ(r.Code, c.Code) << c.Args.join(' ').toStdString();
        EXPECT_TRUE(r.Err.contains("標準出力に書き込めません: ")) << r.Err.toStdString();
    }
    EXPECT_EQ(tree.List(), QStringList({"b.txt", "x.txt"}));
    EXPECT_EQ(Logs().size(), 1);
    const TCliResult r = cli.Run({"--lang", "en", "rename", "--names", "-", tree.Path()}, "b\ny\n");
    EXPECT_EQ(r.Code, 0);
    EXPECT_TRUE(r.Err.contains("The renames were made")) << r.Err.toStdString();
}

// A reader that goes away early, with SIGPIPE ignored: the write fails with
// EPIPE instead of ending the process.
TEST_F(Conventions, AClosedPipeIsAWriteErrorWhenSigpipeIsIgnored) {
    cli.Program = "/bin/bash";
    const TCliResult r = cli.Run({"-c",
                                  "trap '' PIPE; \"$0\" --help | (exec 0<&-); "
                                  "echo \"${PIPESTATUS[0]}\"",
                                  KVL_CLI_PATH});
    EXPECT_EQ(r.Out, "1\n");
    EXPECT_TRUE(r.Err.contains("標準出力に書き込めません: ")) << r.Err.toStdString();
}

// -q silences the notes, never the errors.
TEST_F(Conventions, QuietSilencesNotesOnly) {
    TCliResult r = cli.Run({"rename", "--names", "-", tree.Path()}, "a\nb\n");
    EXPECT_EQ(r.Code, 0);
    EXPECT_FALSE(r.Err.isEmpty());
    r = cli.Run({"rename", "-q", "--names", "-", tree.Path()}, "a\nb\n");
    EXPECT_EQ(r.Code, 0);
    EXPECT_EQ(r.Err, "");
    r = cli.Run({"rename", "--quiet", "--names", "-", tree.Path()}, "a\n");
    EXPECT_EQ(r.Code, 2);
    EXPECT_FALSE(r.Err.isEmpty());
}

// "-" as PATH reads the paths from standard input, one a line or
// NUL-separated with -0, decoded as strictly as the arguments are.
TEST_F(Conventions, PathsFromStandardInput) {
    tree.Make({"c d.txt"});
    TCliResult r =
        cli.Run({"list", "-"}, (tree.Path("b.txt") + "\n" + tree.Path("a.txt") + "\n").toUtf8());
    EXPECT_EQ(r.Code, 0) << r.Err.toStdString();
    EXPECT_EQ(r.Out, "a\nb\n");
    const QByteArray nulls =
        (tree.Path("c d.txt") + QChar(0) + QChar(0) + tree.Path("a.txt") + QChar(0)).toUtf8();
    for (const char* option : {"-0", "--null"}) {
        r = cli.Run({"list", option, "-"}, nulls);
        EXPECT_EQ(r.Code, 0) << r.Err.toStdString();
        EXPECT_EQ(r.Out, "a\nc d\n");
    }
    r = cli.Run({"list", "-"}, "/tmp/\xff\n");
    EXPECT_EQ(r.Code, 2);
    EXPECT_TRUE(r.Err.contains("UTF-8")) << r.Err.toStdString();

    QFile names(cli.Home() + "/names.txt");
    ASSERT_TRUE(names.open(QIODevice::WriteOnly));
    names.write("x\nb\n");
    names.close();
    r = cli.Run({"rename", "--names", names.fileName(), "-"},
                (tree.Path("a.txt") + "\n" + tree.Path("b.txt")).toUtf8());
    EXPECT_EQ(r.Code, 0) << r.Err.toStdString();
    EXPECT_EQ(tree.List(), QStringList({"b.txt", "c d.txt", "x.txt"}));

    // One standard input: asked for twice, nothing is read or renamed.
    for (const QStringList& args :
         {QStringList{"check", "--names", "-", "-"}, QStringList{"list", "-", tree.Path(), "-"}}) {
        r = cli.Run(args, "y\n");
        EXPECT_EQ(r.Code, 2) << args.join(' ').toStdString();
        EXPECT_EQ(r.Out, "");
    }
}

// Input that never ends is refused at the bound of what a log may hold.
TEST_F(Conventions, EndlessInputIsRefusedAtABound) {
    cli.Program = "/bin/bash";
    for (const QString& command : {QString("\"$0\" check --names /dev/zero \"$1\""),
                                   QString("yes | \"$0\" check --names - \"$1\""),
                                   QString("\"$0\" list -0 - < /dev/zero")}) {
        const TCliResult r = cli.Run({"-c", command + "; echo $?", KVL_CLI_PATH, tree.Path()});
        EXPECT_EQ(r.Out, "2\n") << command.toStdString() << r.Err.toStdString();
        EXPECT_FALSE(r.Err.isEmpty());
    }
    EXPECT_EQ(tree.List(), QStringList({"a.txt", "b.txt"}));
}

} // namespace
