/*
 * Checks where the program keeps its logs when no variable names its home: under the user's
 * configuration folder, or beside the program if a marker file is there. Each test makes one real
 * rename, which writes a log, and then lists both folders.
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
        tree.Make({"bin/", "config/", "items/a.txt"});
        cli.Program = tree.Path("bin/kavolin-cli");
        QFile::copy(QStringLiteral(KVL_CLI_PATH), cli.Program);
        // The runner sets this variable for each run, and it has to be removed so that the program
        // chooses its folder itself.
        cli.UnsetEnv("KAVOLIN_HOME");
        // Keeps the test out of the real configuration folder of whoever runs it.
        cli.SetEnv("XDG_CONFIG_HOME", tree.Path("config"));
    }

    void Rename(const QString& from, const QByteArray& to) {
        TCliResult r = cli.Run({"rename", "--names", "-", tree.Path("items/" + from)}, to + "\n");
        ASSERT_EQ(r.Code, 0) << r.Err.toStdString();
    }

    TempTree tree;
    TCliRunner cli;
};

TEST_F(InstalledCli, KeepsSettingsAndLogsInTheUsersFolderEvenWhereItsOwnIsWritable) {
    Rename("a.txt", "b");
    // The program's folder is writable here, yet nothing was added to it.
    EXPECT_EQ(tree.List("bin"), QStringList({"kavolin-cli"}));
    const QStringList config = tree.List("config");
    ASSERT_EQ(config.size(), 3) << config.join(' ').toStdString();
    EXPECT_EQ(config[0], "kavolin/");
    EXPECT_EQ(config[1], "kavolin/log/");
    EXPECT_TRUE(config[2].startsWith("kavolin/log/") && config[2].endsWith(".log"));
}

TEST_F(InstalledCli, APortableMarkerKeepsThemBesideTheProgram) {
    tree.MakeFile("bin/portable", {});
    Rename("a.txt", "b");
    EXPECT_TRUE(tree.List("config").isEmpty());
    const QStringList bin = tree.List("bin");
    // In sorted order the four are the program, log/, the log file and the marker.
    ASSERT_EQ(bin.size(), 4) << bin.join(' ').toStdString();
    EXPECT_EQ(bin[1], "log/");
    EXPECT_TRUE(bin[2].startsWith("log/") && bin[2].endsWith(".log"));
}

} // namespace
