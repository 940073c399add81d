// Log folders, logs and journals that another user could have written.

#include "cli_runner.h"
#include "fat_mount.h"
#include "foreign_owner.h"
#include "temp_tree.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace kvl::test;

namespace {

class LogFolderCli : public ::testing::Test {
protected:
    QString LogDir() const { return cli.Home() + "/log"; }
    QStringList InLogDir() const {
        return QDir(LogDir()).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    }
    TCliResult Rename(const QString& from, const QByteArray& to) const {
        return cli.Run({"rename", "--names", "-", tree.Path(from)}, to + "\n");
    }

    TCliRunner cli;
    TempTree tree{{"a.txt"}};
};

// Every subcommand that reads or writes logs and journals refuses a log
// folder that others may write in, with exit status 2 and a message that
// names the folder and its mode; nothing is renamed and nothing written.
TEST_F(LogFolderCli, EverySubcommandRefusesAFolderOthersMayWriteIn) {
    TCliResult r = Rename("a.txt", "b");
    ASSERT_EQ(r.Code, 0) << r.Err.toStdString();
    ASSERT_EQ(InLogDir().size(), 1);
    const QStringList logs = InLogDir();
    SetOwnerAndMode(LogDir(), 0, getegid(), 0777);
    const QList<QStringList> commands = {
        {"rename", "--names", "-", tree.Path("b.txt")},
        {"convert", "--upper", "--commit", tree.Path("b.txt")},
        {"logs"},
        {"rollback"},
        {"recover", "--move-back"},
    };
    for (const QStringList& args : commands) {
        SCOPED_TRACE(args.join(' ').toStdString());
        r = cli.Run(args, "c\n");
        EXPECT_EQ(r.Code, 2) << r.Err.toStdString();
        EXPECT_TRUE(r.Err.contains(LogDir()) && r.Err.contains("0777")) << r.Err.toStdString();
        EXPECT_EQ(tree.List(), QStringList({"b.txt"}));
        EXPECT_EQ(InLogDir(), logs);
    }
}

// A log and a journal of another owner are left out with a note; the
// user's own log is offered.
TEST_F(LogFolderCli, LogsAndJournalsOfAnotherOwnerAreIgnoredWithANote) {
    ASSERT_EQ(Rename("a.txt", "b").Code, 0);
    tree.MakeFile("c.txt", {});
    ASSERT_EQ(Rename("c.txt", "d").Code, 0);
    QStringList logs = InLogDir();
    ASSERT_EQ(logs.size(), 2);
    SetOwnerAndMode(LogDir() + "/" + logs[1], kOtherUser, kOtherGroup, 0600);
    QFile journal(LogDir() + "/090102_150405-1.journal");
    ASSERT_TRUE(journal.open(QIODevice::WriteOnly));
    journal.write("Kavolin journal 1\nK\tcommit\nB\n");
    journal.close();
    SetOwnerAndMode(journal.fileName(), kOtherUser, kOtherGroup, 0600);

    TCliResult r = cli.Run({"logs"});
    EXPECT_EQ(r.Code, 0) << r.Err.toStdString();
    EXPECT_EQ(r.Out, "0\t" + logs[0] + "\t1\n");
    EXPECT_TRUE(r.Err.contains(LogDir() + "/" + logs[1])) << r.Err.toStdString();
    EXPECT_TRUE(r.Err.contains(journal.fileName())) << r.Err.toStdString();

    r = cli.Run({"recover", "--move-back"});
    EXPECT_TRUE(r.Err.contains(journal.fileName())) << r.Err.toStdString();
    EXPECT_TRUE(journal.exists());

    // The rollback restores the user's own log, the older one.
    r = cli.Run({"rollback"});
    EXPECT_EQ(r.Code, 0) << r.Err.toStdString();
    EXPECT_EQ(tree.List(), QStringList({"a.txt", "d.txt"}));
}

// On FAT the mount fixes every owner and mode (here another user's, and
// writable by all): a log folder there is used in the portable program's own
// folder, and refused as any other folder.
TEST_F(LogFolderCli, OnFatOnlyThePortableFolderIsUsed) {
    FatMount fat(64, QStringLiteral("uid=%1,gid=%2,umask=0000").arg(kOtherUser).arg(kOtherGroup));
    if (fat.Path().isEmpty())
        GTEST_SKIP() << "FUSE test skipped: " << fat.Reason().toStdString();

    TCliRunner elsewhere;
    elsewhere.SetEnv("KAVOLIN_HOME", fat.Path() + "/home");
    TCliResult r = elsewhere.Run({"rename", "--names", "-", tree.Path("a.txt")}, "b\n");
    EXPECT_EQ(r.Code, 2) << r.Err.toStdString();
    EXPECT_TRUE(r.Err.contains(fat.Path() + "/home") && r.Err.contains("0777"))
        << r.Err.toStdString();
    EXPECT_EQ(tree.List(), QStringList({"a.txt"}));

    TCliRunner portable;
    portable.Program = fat.Path() + "/kavolin-cli";
    ASSERT_TRUE(QFile::copy(QStringLiteral(KVL_CLI_PATH), portable.Program));
    QFile(fat.Path() + "/portable").open(QIODevice::WriteOnly);
    portable.UnsetEnv("KAVOLIN_HOME");
    r = portable.Run({"rename", "--names", "-", tree.Path("a.txt")}, "b\n");
    ASSERT_NE(r.Code, 2) << r.Err.toStdString();
    EXPECT_FALSE(r.Err.contains("0777")) << r.Err.toStdString();
    // fusefat gives two long names with the same first six characters (two
    // logs of one day) the same short name: the second file comes out as a
    // stray "~1" and its own name is lost. The log folder was used, which is
    // what this test is about, so that case ends the test.
    const auto lostByFusefat = [](const TCliResult& result) {
        return result.Code == 4 && result.Err.contains("No such file or directory");
    };
    if (lostByFusefat(r))
        GTEST_SKIP() << "fusefat lost the log: " << r.Err.toStdString();
    ASSERT_EQ(r.Code, 0) << r.Err.toStdString();
    EXPECT_EQ(QDir(fat.Path() + "/log").entryList({"*.log"}, QDir::Files).size(), 1);
    r = portable.Run({"rollback"});
    if (lostByFusefat(r))
        GTEST_SKIP() << "fusefat lost the restore log: " << r.Err.toStdString();
    EXPECT_EQ(r.Code, 0) << r.Err.toStdString();
    EXPECT_EQ(tree.List(), QStringList({"a.txt"}));
}

} // namespace
