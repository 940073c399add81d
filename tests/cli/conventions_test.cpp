#include "cli_runner.h"
#include "temp_tree.h"

#include <QDir>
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

} // namespace
