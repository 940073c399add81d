/*
 * Checks where the program keeps its settings folder and logs when KAVOLIN_HOME does not say. A
 * copy of the program runs with the XDG folders pointed into a temporary tree, a rename makes it
 * write a log, and the tests then look at which folders were filled.
 */
#include "cli_runner.h"
#include "temp_tree.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace kvl::test;

namespace {

// A copy of kavolin-cli in a folder of its own stands for an installed
// program (no marker) and for a portable one (a file named "portable"
// beside it).
class InstalledCli : public ::testing::Test {
protected:
    InstalledCli() {
        tree.Make({"bin/", "config/", "state/", "items/a.txt"});
        cli.Program = tree.Path("bin/kavolin-cli");
        // QFile::copy does not create folders, so bin/ has to be made first; it carries the
        // permissions over, which keeps the copy executable.
        QFile::copy(QStringLiteral(KVL_CLI_PATH), cli.Program);
        cli.UnsetEnv("KAVOLIN_HOME");
        cli.SetEnv("XDG_CONFIG_HOME", tree.Path("config"));
        cli.SetEnv("XDG_STATE_HOME", tree.Path("state"));
    }

    // The new name goes without its extension: "b" gives items/b.txt. A failed ASSERT_EQ ends this
    // helper, not the test that called it.
    void Rename(const QString& from, const QByteArray& to) {
        TCliResult r = cli.Run({"rename", "--names", "-", tree.Path("items/" + from)}, to + "\n");
        ASSERT_EQ(r.Code, 0) << r.Err.toStdString();
    }

    TempTree tree;
    TCliRunner cli;
};

TEST_F(InstalledCli, KeepsSettingsAmongTheUsersAndLogsInItsStateEvenWhereItsOwnIsWritable) {
    Rename("a.txt", "b");
    EXPECT_EQ(tree.List("bin"), QStringList({"kavolin-cli"}));
    // The listing goes into subfolders, so this also shows that no log was written among the
    // settings.
    EXPECT_EQ(tree.List("config"), QStringList({"kavolin/"}));
    const QStringList state = tree.List("state");
    ASSERT_EQ(state.size(), 3) << state.join(' ').toStdString();
    EXPECT_EQ(state[0], "kavolin/");
    EXPECT_EQ(state[1], "kavolin/log/");
    EXPECT_TRUE(state[2].startsWith("kavolin/log/") && state[2].endsWith(".log"));
}

// Earlier versions wrote the logs among the settings: those are still
// offered and rolled back.
TEST_F(InstalledCli, LogsOfTheOldFolderAreListedAndRolledBack) {
    tree.Make({"items/y.txt"});
    // A log row is old path, TAB, new path and CR LF. Rolling it back moves y.txt to x.txt.
    tree.MakeFile("config/kavolin/log/090305_140709.log",
                  (tree.Path("items/x.txt") + "\t" + tree.Path("items/y.txt") + "\r\n").toUtf8());
    // This writes a newer log to the state folder; it takes number 0 and moves the old one to
    // number 1.
    Rename("a.txt", "b");
    const TCliResult logs = cli.Run({"logs"});
    ASSERT_EQ(logs.Code, 0) << logs.Err.toStdString();
    EXPECT_EQ(logs.Out.count(u'\n'), 2) << logs.Out.toStdString();
    EXPECT_TRUE(logs.Out.contains("1\t090305_140709.log\t1")) << logs.Out.toStdString();
    const TCliResult rollback = cli.Run({"rollback", "--log", "1"});
    ASSERT_EQ(rollback.Code, 0) << rollback.Err.toStdString();
    EXPECT_TRUE(tree.Exists("items/x.txt"));
    EXPECT_FALSE(tree.Exists("items/y.txt"));
}

TEST_F(InstalledCli, APortableMarkerKeepsThemBesideTheProgram) {
    // The marker is empty: its presence is what counts.
    tree.MakeFile("bin/portable", {});
    Rename("a.txt", "b");
    EXPECT_TRUE(tree.List("config").isEmpty());
    const QStringList bin = tree.List("bin");
    // In order: the program, log/, the log file and the marker.
    ASSERT_EQ(bin.size(), 4) << bin.join(' ').toStdString();
    EXPECT_EQ(bin[1], "log/");
    EXPECT_TRUE(bin[2].startsWith("log/") && bin[2].endsWith(".log"));
}

} // namespace
