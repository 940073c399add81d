// Commits and rollbacks killed at chosen points, and what recover makes of
// the journals they leave.
#include "cli_runner.h"
#include "delay_mount.h"
#include "fat_mount.h"
#include "temp_tree.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace kvl::test;

namespace {

constexpr int kFiles = 2000;

QString Name(const char* stem, int i) {
    return QString("%1%2.txt").arg(stem).arg(i, 4, 10, QLatin1Char('0'));
}

class RecoverCli : public ::testing::Test {
protected:
    RecoverCli() {
        QDir().mkpath(cli.Home() + "/share/Trash");
        qputenv("XDG_DATA_HOME", (cli.Home() + "/share").toUtf8());
    }
    QString LogDir() const { return cli.Home() + "/log"; }
    QStringList InLogDir(const QString& pattern) const {
        return QDir(LogDir()).entryList({pattern}, QDir::Files | QDir::System, QDir::Name);
    }
    QByteArray ReadLog(const QString& name) const {
        QFile f(LogDir() + "/" + name);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    void MakeFiles(TempTree& tree) {
        QStringList names;
        for (int i = 0; i < kFiles; ++i)
            names << "d/" + Name("f", i);
        tree.Make(names);
    }
    QByteArray NewNames() const {
        QStringList names;
        for (int i = 0; i < kFiles; ++i)
            names << Name("g", i);
        return names.join('\n').toUtf8();
    }
    // How many items are at their new names; every item must be at exactly
    // one of its two names.
    int AtNewNames(const TempTree& tree) const {
        int renamed = 0;
        for (int i = 0; i < kFiles; ++i) {
            const bool atOld = tree.Exists("d/" + Name("f", i));
            const bool atNew = tree.Exists("d/" + Name("g", i));
            EXPECT_NE(atOld, atNew) << i;
            renamed += atNew ? 1 : 0;
        }
        EXPECT_EQ(tree.List("d").size(), kFiles);
        return renamed;
    }

    TCliRunner cli;
};

// The shim counts rename calls: the first puts the journal in place, the
// next kFiles are the moves, the last puts the log in place. A killed
// commit leaves its journal; recover --keep logs exactly the moves made and
// --move-back undoes them; either way the journal goes. Killed before the
// journal is in place, nothing has moved and nothing is left to recover.
TEST_F(RecoverCli, KilledCommitsAreKeptOrMovedBack) {
    struct Case {
        int renamesBeforeKill;
        int moved;
        bool keep;
    } cases[] = {
        {0, 0, true},
        {1, 0, true},
        {2, 1, false},
        {1 + 777, 777, true},
        {1 + 1500, 1500, false},
        {1 + kFiles, kFiles, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.renamesBeforeKill);
        QDir(LogDir()).removeRecursively();
        TempTree tree;
        MakeFiles(tree);
        const TCliResult killed =
            cli.Run({"rename", "--ext", "--names", "-", tree.Path("d")}, NewNames(),
                    {{"KVL_SHIM_KILL_AFTER", QString::number(c.renamesBeforeKill)}}, true);
        ASSERT_EQ(killed.Code, -1) << killed.Err.toStdString();
        EXPECT_EQ(AtNewNames(tree), c.moved);
        EXPECT_TRUE(InLogDir("*.log").isEmpty());

        TCliResult r = cli.Run({"recover"});
        if (c.renamesBeforeKill == 0) {
            EXPECT_EQ(r.Code, 0) << r.Err.toStdString();
            EXPECT_TRUE(r.Out.isEmpty());
            continue;
        }
        EXPECT_EQ(r.Code, 1);
        const QStringList fields = r.Out.trimmed().split('\t');
        ASSERT_EQ(fields.size(), 7) << r.Out.toStdString();
        EXPECT_EQ(fields[1], "commit");
        EXPECT_EQ(fields[2].toInt(), c.moved);
        EXPECT_EQ(fields[3].toInt(), kFiles - c.moved);
        EXPECT_EQ(fields[4].toInt(), 0);
        EXPECT_EQ(fields[5].toInt(), 0);
        EXPECT_EQ(fields[6].toInt(), 0);
        r = cli.Run({"logs"});
        EXPECT_TRUE(r.Err.contains("recover")) << r.Err.toStdString();

        r = cli.Run({"recover", c.keep ? "--keep" : "--move-back"});
        EXPECT_EQ(r.Code, 0) << r.Err.toStdString();
        EXPECT_TRUE(InLogDir("*.journal").isEmpty());
        // Nor is the log the killed batch was writing ahead left behind.
        EXPECT_TRUE(QDir(LogDir()).entryList({"*.tmp"}, QDir::Files | QDir::Hidden).isEmpty());
        const QStringList logs = InLogDir("*.log");
        if (c.keep && c.moved > 0) {
            EXPECT_EQ(AtNewNames(tree), c.moved);
            ASSERT_EQ(logs.size(), 1);
            const QByteArray log = ReadLog(logs[0]);
            EXPECT_EQ(log.count("\t"), c.moved);
            EXPECT_TRUE(log.startsWith(
                (tree.Path("d/" + Name("f", 0)) + "\t" + tree.Path("d/" + Name("g", 0)) + "\r\n")
                    .toUtf8()));
        } else {
            EXPECT_EQ(AtNewNames(tree), c.keep ? c.moved : 0);
            EXPECT_TRUE(logs.isEmpty());
        }
        r = cli.Run({"recover"});
        EXPECT_EQ(r.Code, 0);
        EXPECT_TRUE(r.Out.isEmpty());
    }
}

// A journal left by a batch that moved nothing (the disk was full while it
// was written, or the batch was killed before its first move) used to turn
// into "done" rows once the same rename succeeded later: recovery moved
// back a batch its log records. Neither may it undo nor log again what a
// later batch did and logged.
TEST_F(RecoverCli, AJournalOfABatchThatMovedNothingNeverUndoesALaterBatch) {
    const QList<QPair<QString, QString>> failures[] = {
        {{"KVL_SHIM_JOURNAL_FULL", "3000"}},
        {{"KVL_SHIM_KILL_AFTER", "1"}},
    };
    for (const auto& failure : failures) {
        SCOPED_TRACE(failure[0].first.toStdString());
        QDir(LogDir()).removeRecursively();
        TempTree tree;
        MakeFiles(tree);
        const QStringList rename = {"rename", "--ext", "--names", "-", tree.Path("d")};
        TCliResult r = cli.Run(rename, NewNames(), failure, true);
        EXPECT_TRUE(r.Code == 5 || r.Code == -1) << r.Code;
        EXPECT_EQ(AtNewNames(tree), 0);
        if (r.Code == 5) {
            EXPECT_TRUE(InLogDir("*.journal").isEmpty());
        }
        r = cli.Run(rename, NewNames());
        ASSERT_EQ(r.Code, 0) << r.Err.toStdString();
        ASSERT_EQ(InLogDir("*.log").size(), 1);
        if (r.Code == 0 && !InLogDir("*.journal").isEmpty()) {
            // Done by the later batch, whose log records them.
            const QStringList fields = cli.Run({"recover"}).Out.trimmed().split('\t');
            ASSERT_EQ(fields.size(), 7);
            EXPECT_EQ(fields[2].toInt(), 0);
            EXPECT_EQ(fields[6].toInt(), kFiles);
        }
        for (const char* action : {"--move-back", "--keep"}) {
            r = cli.Run({"recover", action});
            EXPECT_EQ(r.Code, 0) << r.Err.toStdString();
            EXPECT_EQ(AtNewNames(tree), kFiles);
            EXPECT_EQ(InLogDir("*.log").size(), 1);
            EXPECT_TRUE(InLogDir("*.journal").isEmpty());
        }
    }
}

// Killed after its log is placed but before its journal goes: a commit, or
// recover --keep itself. The next recover writes no second log of the rows
// and moves back none of them.
TEST_F(RecoverCli, WhatALogRecordsIsNeitherLoggedAgainNorMovedBack) {
    struct Case {
        int moved; // by the commit (killed after these moves when fewer than all)
        bool keep; // how the journal is recovered after the second kill
    } cases[] = {{kFiles, true}, {kFiles, false}, {777, true}, {777, false}};
    const QList<QPair<QString, QString>> atJournalEnd = {{"KVL_SHIM_KILL_AT_UNLINK", ".journal"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.moved);
        QDir(LogDir()).removeRecursively();
        TempTree tree;
        MakeFiles(tree);
        const QStringList rename = {"rename", "--ext", "--names", "-", tree.Path("d")};
        TCliResult r;
        if (c.moved == kFiles) {
            r = cli.Run(rename, NewNames(), atJournalEnd, true);
        } else {
            r = cli.Run(rename, NewNames(), {{"KVL_SHIM_KILL_AFTER", QString::number(1 + c.moved)}},
                        true);
            ASSERT_EQ(r.Code, -1);
            r = cli.Run({"recover", "--keep"}, {}, atJournalEnd, true);
        }
        ASSERT_EQ(r.Code, -1);
        ASSERT_EQ(InLogDir("*.journal").size(), 1);
        ASSERT_EQ(InLogDir("*.log").size(), 1);
        r = cli.Run({"recover", c.keep ? "--keep" : "--move-back"});
        EXPECT_EQ(r.Code, 0) << r.Err.toStdString();
        EXPECT_EQ(AtNewNames(tree), c.moved);
        const QStringList logs = InLogDir("*.log");
        ASSERT_EQ(logs.size(), 1);
        EXPECT_EQ(ReadLog(logs[0]).count("\t"), c.moved);
        EXPECT_TRUE(InLogDir("*.journal").isEmpty());
    }
}

// A rollback that rewrites the logs (RbLogRewrite) sent the commit's only
// log to the trash and was then killed before its journal went: recover
// --move-back moved the items back to names no log recorded. Once the
// rewrite is recorded the rollback is over, and recovery only finishes it.
TEST_F(RecoverCli, ARollbackKilledWhileItRewritesTheLogsIsFinished) {
    const QList<QPair<QString, QString>> kills[] = {
        {{"KVL_SHIM_KILL_AT_UNLINK", ".journal"}},
        {{"KVL_SHIM_KILL_AFTER", QString::number(1 + kFiles)}},
    };
    for (const auto& kill : kills) {
        for (const char* action : {"--move-back", "--keep"}) {
            SCOPED_TRACE(kill[0].first.toStdString() + action);
            QDir(LogDir()).removeRecursively();
            TempTree tree;
            MakeFiles(tree);
            QFile ini(cli.Home() + "/kavolin.ini");
            ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
            ini.write("[MainConfig]\nRbLogRewrite=1\n");
            ini.close();
            TCliResult r = cli.Run({"rename", "--ext", "--names", "-", tree.Path("d")}, NewNames());
            ASSERT_EQ(r.Code, 0) << r.Err.toStdString();
            r = cli.Run({"rollback"}, {}, kill, true);
            ASSERT_EQ(r.Code, -1);
            r = cli.Run({"recover", action});
            EXPECT_EQ(r.Code, 0) << r.Err.toStdString();
            EXPECT_EQ(AtNewNames(tree), 0);
            EXPECT_TRUE(InLogDir("*.log").isEmpty());
            EXPECT_TRUE(InLogDir("*.journal").isEmpty());
            EXPECT_TRUE(QDir(LogDir()).entryList({"*.tmp"}, QDir::Files | QDir::Hidden).isEmpty());
        }
    }
    QFile::remove(cli.Home() + "/kavolin.ini");
}

// The journal was put in place before its header reached the disk: a power
// cut right after could leave an empty journal. Nothing is renamed into
// place before its bytes are flushed.
TEST_F(RecoverCli, NothingIsPutInPlaceBeforeItIsFlushed) {
    TempTree tree;
    MakeFiles(tree);
    QTemporaryDir record;
    const TCliResult r = cli.Run(
        {"rename", "--ext", "--names", "-", tree.Path("d")}, NewNames(),
        {{"KVL_SHIM_CHECK_SYNC", "1"}, {"KVL_SHIM_RECORD", record.path() + "/record"}}, true);
    ASSERT_EQ(r.Code, 0) << r.Err.toStdString();
    QFile f(record.path() + "/record");
    EXPECT_FALSE(f.exists()) << (f.open(QIODevice::ReadOnly) ? f.readAll().toStdString() : "");
}

// An empty journal was reported by every command for ever, with a way out
// (--keep, --move-back) that could not take it; a FIFO or a folder named
// like a journal counted as one. recover --discard moves an unreadable
// journal aside.
TEST_F(RecoverCli, AnUnreadableJournalIsReportedWithAWayOut) {
    QDir().mkpath(LogDir() + "/200101_000000-1.journal");
    ASSERT_EQ(mkfifo(QFile::encodeName(LogDir() + "/200101_000001-1.journal").constData(), 0600),
              0);
    QFile empty(LogDir() + "/200101_000002-1.journal");
    ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    empty.close();
    for (const QStringList& command : {QStringList{"logs"}, QStringList{"recover"}}) {
        const TCliResult r = cli.Run(command);
        EXPECT_EQ(r.Err.count("200101_000002-1.journal"), 1) << r.Err.toStdString();
        EXPECT_TRUE(r.Err.contains("recover --discard")) << r.Err.toStdString();
        EXPECT_FALSE(r.Err.contains("200101_000000-1")) << r.Err.toStdString();
        EXPECT_FALSE(r.Err.contains("200101_000001-1")) << r.Err.toStdString();
        EXPECT_FALSE(r.Err.contains("--keep")) << r.Err.toStdString();
    }
    TCliResult r = cli.Run({"recover", "--discard"});
    EXPECT_EQ(r.Code, 0) << r.Err.toStdString();
    EXPECT_TRUE(QFile::exists(LogDir() + "/discarded/200101_000002-1.journal"));
    EXPECT_FALSE(empty.exists());
    for (const QStringList& command : {QStringList{"logs"}, QStringList{"recover"}}) {
        r = cli.Run(command);
        EXPECT_EQ(r.Code, 0) << r.Err.toStdString();
        EXPECT_TRUE(r.Err.isEmpty()) << r.Err.toStdString();
    }
}

// What a killed batch or a killed recover leaves in the log folder goes with
// the next recover: the log it was writing (not written ahead), and the
// empty folders the batch created. A rewrite of two logs kept by recover
// names them without a literal "\n".
TEST_F(RecoverCli, RecoverLeavesNoLeftovers) {
    auto hidden = [this] {
        return QDir(LogDir()).entryList({".*.tmp"}, QDir::Files | QDir::Hidden);
    };
    TempTree tree({"a.txt", "b.txt", "c.txt"});
    const QStringList rename = {
        "rename",           "--ext",           "--names", "-", tree.Path("a.txt"),
        tree.Path("b.txt"), tree.Path("c.txt")};
    // The journal, three moves, then the log is killed as it is named.
    TCliResult r =
        cli.Run(rename, "a2.txt\nb2.txt\nc2.txt\n", {{"KVL_SHIM_KILL_AFTER", "4"}}, true);
    ASSERT_EQ(r.Code, -1);
    ASSERT_EQ(hidden().size(), 1);
    // recover --keep is killed as it names its own log.
    r = cli.Run({"recover", "--keep"}, {}, {{"KVL_SHIM_KILL_AFTER", "0"}}, true);
    ASSERT_EQ(r.Code, -1);
    r = cli.Run({"recover", "--keep"});
    EXPECT_EQ(r.Code, 0) << r.Err.toStdString();
    EXPECT_EQ(hidden(), QStringList());
    EXPECT_EQ(InLogDir("*.log").size(), 1);

    // The journal, the move tried, its folder made: killed at the move.
    r = cli.Run({"rename", "--ext", "--names", "-", tree.Path("a2.txt")}, "new/deeper/a.txt\n",
                {{"KVL_SHIM_KILL_AFTER", "2"}}, true);
    ASSERT_EQ(r.Code, -1);
    ASSERT_TRUE(tree.Exists("new/deeper"));
    r = cli.Run({"recover", "--keep"});
    EXPECT_EQ(r.Code, 0) << r.Err.toStdString();
    EXPECT_FALSE(tree.Exists("new"));

    QFile ini(cli.Home() + "/kavolin.ini");
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[MainConfig]\nRbLogRewrite=1\n");
    ini.close();
    ASSERT_EQ(cli.Run({"rename", "--ext", "--names", "-", tree.Path("b2.txt")}, "b3.txt\n").Code,
              0);
    r = cli.Run({"rollback", "--log", "1"}, {}, {{"KVL_SHIM_KILL_AFTER", "2"}}, true);
    ASSERT_EQ(r.Code, -1);
    r = cli.Run({"recover", "--keep"});
    EXPECT_EQ(r.Code, 0) << r.Err.toStdString();
    EXPECT_FALSE(r.Out.contains("\\n")) << r.Out.toStdString();
    EXPECT_TRUE(r.Out.contains(InLogDir("*.log").value(0))) << r.Out.toStdString();
    QFile::remove(cli.Home() + "/kavolin.ini");
}

// A rollback killed half-way: recover --keep writes its "R" log for what it
// restored, and running the rollback again restores the rest, counting the
// rows restored already as done.
TEST_F(RecoverCli, AnInterruptedRollbackIsFinishedByRunningItAgain) {
    TempTree tree;
    MakeFiles(tree);
    TCliResult r = cli.Run({"rename", "--ext", "--names", "-", tree.Path("d")}, NewNames());
    ASSERT_EQ(r.Code, 0) << r.Err.toStdString();
    ASSERT_EQ(AtNewNames(tree), kFiles);
    // The rollback without the dialog moves each row by its full path: the
    // journal is the first rename, then 600 rows.
    r = cli.Run({"rollback"}, {}, {{"KVL_SHIM_KILL_AFTER", "601"}}, true);
    ASSERT_EQ(r.Code, -1);
    EXPECT_EQ(AtNewNames(tree), kFiles - 600);
    r = cli.Run({"recover", "--keep"});
    ASSERT_EQ(r.Code, 0) << r.Err.toStdString();
    const QStringList rollbackLogs = InLogDir("*R.log");
    ASSERT_EQ(rollbackLogs.size(), 1);
    EXPECT_EQ(ReadLog(rollbackLogs[0]).count("\t"), 600);

    // The commit's log is now the second newest.
    r = cli.Run({"rollback", "--log", "1"});
    ASSERT_EQ(r.Code, 0) << r.Err.toStdString();
    EXPECT_EQ(AtNewNames(tree), 0);
    EXPECT_TRUE(InLogDir("*.journal").isEmpty());
}

// On FAT through FUSE the items are known by their size and write time, and
// each file's target name is reserved before the rename over it (three
// rename calls for the first file: in the open folder, by path, over the
// reservation; two for each after it, since the batch then knows that the
// folder's file system takes neither the flag nor links).
// Killed at the rename of the 31st file of 60, the commit leaves that
// file's reservation. Recovery knows every file moved (their times stay
// what they were), keeps or moves back all of them, and removes the
// reservation.
TEST_F(RecoverCli, OnFatEveryMovedFileIsRecoveredAndNoReservationStays) {
    constexpr int kFat = 60;
    constexpr int kMoved = 30;
    for (const bool keep : {true, false}) {
        SCOPED_TRACE(keep);
        QDir(LogDir()).removeRecursively();
        FatMount fat;
        if (fat.Path().isEmpty())
            GTEST_SKIP() << "FUSE test skipped: " << fat.Reason().toStdString();
        const QString dir = fat.Path() + "/d";
        ASSERT_TRUE(QDir().mkpath(dir));
        QStringList newNames;
        for (int i = 0; i < kFat; ++i) {
            QFile f(dir + "/" + Name("f", i));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(QByteArray(1 + i % 7, 'x'));
            f.close();
            const struct timespec times[2] = {{1000000000 + 2 * i, 0}, {1000000000 + 2 * i, 0}};
            ASSERT_EQ(utimensat(AT_FDCWD, QFile::encodeName(f.fileName()).constData(), times, 0),
                      0);
            newNames << Name("g", i);
        }
        const TCliResult killed =
            cli.Run({"rename", "--ext", "--names", "-", dir}, newNames.join('\n').toUtf8(),
                    {{"KVL_SHIM_KILL_AFTER", QString::number(1 + 3 + 2 * (kMoved - 1) + 1)}}, true);
        ASSERT_EQ(killed.Code, -1) << killed.Err.toStdString();
        QFile reservation(dir + "/" + Name("g", kMoved));
        ASSERT_TRUE(reservation.open(QIODevice::ReadOnly));
        ASSERT_TRUE(reservation.readAll().startsWith("kavolin reservation "));
        reservation.close();

        const TCliResult r = cli.Run({"recover", keep ? "--keep" : "--move-back"});
        EXPECT_EQ(r.Code, 0) << r.Err.toStdString();
        EXPECT_TRUE(InLogDir("*.journal").isEmpty());
        QStringList expected;
        for (int i = 0; i < kFat; ++i) {
            const QString name = Name(keep && i < kMoved ? "g" : "f", i);
            expected << name;
            struct stat st;
            ASSERT_EQ(stat(QFile::encodeName(dir + "/" + name).constData(), &st), 0) << i;
            EXPECT_EQ(st.st_mtime, 1000000000 + 2 * i) << i;
        }
        expected.sort();
        EXPECT_EQ(QDir(dir).entryList(QDir::Files | QDir::Hidden, QDir::Name), expected);
        const QStringList logs = InLogDir("*.log");
        EXPECT_EQ(logs.size(), keep ? 1 : 0);
        if (keep && !logs.isEmpty())
            EXPECT_EQ(ReadLog(logs[0]).count("\t"), kMoved);
    }
}

// Where a move is a hard link and an unlink (a file system without the
// no-replace rename, here the passthrough), a kill between the two leaves
// the item under both names, in each of the folders whose moves were in
// flight together: recover takes the new name away again, so that every
// item ends at one name, and keeps or moves back the rest.
TEST_F(RecoverCli, AMoveKilledBetweenItsLinkAndItsUnlinkEndsAtOneName) {
    constexpr int kFolders = 4;
    constexpr int kPer = 10;
    DelayMount mount(0);
    if (mount.Path().isEmpty())
        GTEST_SKIP() << "passthrough test skipped: " << mount.Reason().toStdString();
    QTemporaryDir lists;
    for (const bool keep : {true, false}) {
        SCOPED_TRACE(keep);
        QDir(LogDir()).removeRecursively();
        const QString root = mount.Path() + (keep ? "/keep" : "/back");
        QStringList paths, names;
        for (int f = 0; f < kFolders; ++f) {
            ASSERT_TRUE(QDir().mkpath(root + QString("/d%1").arg(f)));
            for (int i = 0; i < kPer; ++i) {
                QFile file(root + QString("/d%1/").arg(f) + Name("f", i));
                ASSERT_TRUE(file.open(QIODevice::WriteOnly));
                paths << file.fileName();
                names << Name("g", i);
            }
        }
        QFile namesFile(lists.filePath("names"));
        ASSERT_TRUE(namesFile.open(QIODevice::WriteOnly | QIODevice::Truncate));
        namesFile.write(names.join('\n').toUtf8());
        namesFile.close();
        const TCliResult killed =
            cli.Run({"rename", "--ext", "--names", namesFile.fileName(), "-"},
                    paths.join('\n').toUtf8(), {{"KVL_SHIM_KILL_AFTER_LINKS", "12"}}, true);
        ASSERT_EQ(killed.Code, -1) << killed.Err.toStdString();

        const TCliResult r = cli.Run({"recover", keep ? "--keep" : "--move-back"});
        EXPECT_EQ(r.Code, 0) << r.Err.toStdString();
        EXPECT_TRUE(InLogDir("*.journal").isEmpty());
        int renamed = 0;
        for (int f = 0; f < kFolders; ++f) {
            for (int i = 0; i < kPer; ++i) {
                const QString folder = root + QString("/d%1/").arg(f);
                const bool atOld = QFile::exists(folder + Name("f", i));
                const bool atNew = QFile::exists(folder + Name("g", i));
                EXPECT_NE(atOld, atNew) << f << " " << i;
                renamed += atNew ? 1 : 0;
            }
        }
        const QStringList logs = InLogDir("*.log");
        EXPECT_EQ(renamed, keep ? int(ReadLog(logs.value(0)).count("\t")) : 0);
        EXPECT_LE(renamed, 12);
    }
}

} // namespace

namespace {

// A file system that refuses RENAME_NOREPLACE and hard links, as FAT through
// FUSE does, with another program creating or replacing files as the shim
// says. The other program's files must all survive.
class NoFlagCli : public ::testing::Test {
protected:
    TCliResult Rename(const QString& race) {
        return cli.Run({"rename", "--ext", "--names", "-", tree.Path("a.txt")}, "b.txt\n",
                       {{"KVL_SHIM_NOFLAG", "1"},
                        {"KVL_SHIM_RACE", race},
                        {"KVL_SHIM_DIR", tree.Path()},
                        {"KVL_SHIM_RECORD", record.path() + "/record"}},
                       true);
    }
    QStringList Created() const {
        QFile f(record.path() + "/record");
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
    }

    TCliRunner cli;
    TempTree tree;
    QTemporaryDir record;
};

// Today the target was checked to be free and then renamed over: a file
// another program created in between was overwritten. The reservation holds
// the name, so that program cannot create it.
TEST_F(NoFlagCli, AFileCreatedJustBeforeTheRenameIsNotOverwritten) {
    tree.MakeFile("a.txt", "mine\n");
    const TCliResult r = Rename("create");
    ASSERT_EQ(r.Code, 0) << r.Err.toStdString();
    for (const QString& path : Created()) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), "other program\n") << path.toStdString();
    }
    EXPECT_EQ(tree.List(), QStringList({"b.txt"}));
    EXPECT_EQ(tree.Read("b.txt"), "mine\n");
}

// A reservation replaced by another program's file before the rename fails
// the row; that file stays as it is, and so does the item.
TEST_F(NoFlagCli, AReplacedReservationFailsTheRow) {
    tree.MakeFile("a.txt", "mine\n");
    const TCliResult r = Rename("replace");
    EXPECT_EQ(r.Code, 3) << r.Err.toStdString();
    EXPECT_EQ(Created(), QStringList({tree.Path("b.txt")}));
    EXPECT_EQ(tree.Read("a.txt"), "mine\n");
    EXPECT_EQ(tree.Read("b.txt"), "other program\n");
}

} // namespace

namespace {

class HostileCli : public ::testing::Test {
protected:
    QString LogDir() const { return cli.Home() + "/log"; }
    void WriteLog(const QString& name, const QByteArray& bytes) {
        QDir().mkpath(LogDir());
        QFile f(LogDir() + "/" + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    TCliRunner cli;
    TempTree tree;
};

// A FIFO named like a log hung logs and rollback, a link to /dev/zero
// aborted them; only regular files are read as logs.
TEST_F(HostileCli, OnlyRegularFilesAreLogs) {
    QDir().mkpath(LogDir());
    ASSERT_EQ(mkfifo(QFile::encodeName(LogDir() + "/200101_000000.log").constData(), 0600), 0);
    ASSERT_EQ(symlink("/dev/zero", QFile::encodeName(LogDir() + "/200101_000001.log").constData()),
              0);
    WriteLog("200101_000002.log", "/x/a\t/x/b\r\n");
    // Larger than any log (sparse: it takes no room).
    WriteLog("200101_000003.log", "");
    ASSERT_EQ(truncate(QFile::encodeName(LogDir() + "/200101_000003.log").constData(),
                       300LL * 1024 * 1024),
              0);
    for (const QStringList& command : {QStringList{"logs"}, QStringList{"rollback", "--dry-run"}}) {
        const TCliResult r = cli.Run(command);
        EXPECT_EQ(r.Code, 0) << command[0].toStdString() << r.Err.toStdString();
        EXPECT_TRUE(r.Err.contains("200101_000000.log")) << r.Err.toStdString();
        EXPECT_TRUE(r.Err.contains("200101_000001.log")) << r.Err.toStdString();
        EXPECT_TRUE(r.Err.contains("200101_000003.log")) << r.Err.toStdString();
    }
    const TCliResult r = cli.Run({"logs"});
    EXPECT_EQ(r.Out, "0\t200101_000002.log\t1\n");
}

// Paths read from a log are printed escaped, so that the TAB-separated
// output stays parseable.
TEST_F(HostileCli, PathsFromLogsAreEscaped) {
    WriteLog("200101_000000.log", "/x/a\t/x/b\\c\x01"
                                  "d\tz\r\n");
    const TCliResult r = cli.Run({"rollback", "--dry-run"});
    EXPECT_EQ(r.Code, 0) << r.Err.toStdString();
    EXPECT_EQ(r.Out, "x\tNotExists\t/x/b\\\\c\\x01d\\tz\t/x/a\n");
}

// "x\xff.txt" was decoded as "x\uFFFD.txt" and renamed that other file.
TEST_F(HostileCli, NamesThatAreNotUtf8AreRefused) {
    tree.MakeFile(QString::fromUtf8("x\xEF\xBF\xBD.txt"), "someone else's");
    // The byte 0xFF reaches the program through the shell, as a user's
    // argument would.
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("KAVOLIN_HOME", cli.Home());
    p.setProcessEnvironment(env);
    p.start("/bin/sh", {"-c",
                        "printf 'y.txt\\n' | exec \"$0\" rename --ext --names - "
                        "\"$1/$(printf 'x\\377.txt')\"",
                        KVL_CLI_PATH, tree.Path()});
    ASSERT_TRUE(p.waitForFinished(20000));
    EXPECT_EQ(p.exitCode(), 2);
    EXPECT_TRUE(QString::fromUtf8(p.readAllStandardError()).contains("UTF-8"));
    TCliResult r;
    EXPECT_EQ(tree.List(), QStringList({QString::fromUtf8("x\xEF\xBF\xBD.txt")}));

    // A names file that is neither UTF-8 nor clean code page 932.
    tree.MakeFile("a.txt", "");
    r = cli.Run({"rename", "--ext", "--names", "-", tree.Path("a.txt")}, "b\x80\xff.txt\n");
    EXPECT_EQ(r.Code, 2);
    EXPECT_TRUE(tree.Exists("a.txt"));
    // Code page 932 that decodes cleanly is taken.
    r = cli.Run({"rename", "--ext", "--names", "-", tree.Path("a.txt")}, "\x82\xa0.txt\n");
    EXPECT_EQ(r.Code, 0) << r.Err.toStdString();
    EXPECT_TRUE(tree.Exists(QString::fromUtf8("\xE3\x81\x82.txt")));
}

} // namespace

namespace {

// A racing program takes each name an item leaves; when a later rename
// fails, none can go back. What stays renamed is logged at once, and the
// exit status and the message say how many.
TEST(RaceCli, WhatCannotGoBackIsLoggedAtOnce) {
    TCliRunner cli;
    TempTree tree({"a.txt", "b.txt", "c.txt", "d/", "d/x"});
    const TCliResult r =
        cli.Run({"rename", "--ext", "--names", "-", tree.Path("a.txt"), tree.Path("b.txt"),
                 tree.Path("c.txt")},
                "a2.txt\nb2.txt\nd/x/c.txt\n",
                {{"KVL_SHIM_RACE", "take-old"}, {"KVL_SHIM_DIR", tree.Path()}}, true);
    EXPECT_EQ(r.Code, 3) << r.Err.toStdString();
    EXPECT_TRUE(r.Err.contains(QStringLiteral("2 個の項目を元に戻せませんでした")))
        << r.Err.toStdString();
    EXPECT_EQ(tree.Read("a.txt"), "other program\n");
    EXPECT_EQ(tree.Read("b.txt"), "other program\n");
    EXPECT_TRUE(tree.Exists("a2.txt") && tree.Exists("b2.txt") && tree.Exists("c.txt"));
    const QString logDir = cli.Home() + "/log";
    const QStringList logs = QDir(logDir).entryList({"*.log"}, QDir::Files);
    ASSERT_EQ(logs.size(), 1);
    QFile log(logDir + "/" + logs[0]);
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_EQ(log.readAll(),
              (tree.Path("a.txt") + "\t" + tree.Path("a2.txt") + "\r\n" + tree.Path("b.txt") +
               "\t" + tree.Path("b2.txt") + "\r\n" + "#folders 0\r\n")
                  .toUtf8());
    EXPECT_TRUE(QDir(logDir).entryList({"*.journal"}, QDir::Files).isEmpty());
    // Logs and journals name full paths: the user's alone.
    struct stat st;
    ASSERT_EQ(stat(QFile::encodeName(logDir).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    ASSERT_EQ(stat(QFile::encodeName(logDir + "/" + logs[0]).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

} // namespace
