// Commits and rollbacks killed at chosen points, and what recover makes of
// the journals they leave.
#include "cli_runner.h"
#include "temp_tree.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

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
        {0, 0, true},           {1, 0, true},     {2, 1, false}, {1 + 777, 777, true},
        {1 + 1500, 1500, false}, {1 + kFiles, kFiles, true},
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
        ASSERT_EQ(fields.size(), 5) << r.Out.toStdString();
        EXPECT_EQ(fields[1], "commit");
        EXPECT_EQ(fields[2].toInt(), c.moved);
        EXPECT_EQ(fields[3].toInt(), kFiles - c.moved);
        EXPECT_EQ(fields[4].toInt(), 0);
        r = cli.Run({"logs"});
        EXPECT_TRUE(r.Err.contains("recover")) << r.Err.toStdString();

        r = cli.Run({"recover", c.keep ? "--keep" : "--move-back"});
        EXPECT_EQ(r.Code, 0) << r.Err.toStdString();
        EXPECT_TRUE(InLogDir("*.journal").isEmpty());
        const QStringList logs = InLogDir("*.log");
        if (c.keep && c.moved > 0) {
            EXPECT_EQ(AtNewNames(tree), c.moved);
            ASSERT_EQ(logs.size(), 1);
            const QByteArray log = ReadLog(logs[0]);
            EXPECT_EQ(log.count("\r\n"), c.moved);
            EXPECT_TRUE(log.startsWith((tree.Path("d/" + Name("f", 0)) + "\t" +
                                        tree.Path("d/" + Name("g", 0)) + "\r\n")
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
    EXPECT_EQ(ReadLog(rollbackLogs[0]).count("\r\n"), 600);

    // The commit's log is now the second newest.
    r = cli.Run({"rollback", "--log", "1"});
    ASSERT_EQ(r.Code, 0) << r.Err.toStdString();
    EXPECT_EQ(AtNewNames(tree), 0);
    EXPECT_TRUE(InLogDir("*.journal").isEmpty());
}

} // namespace
