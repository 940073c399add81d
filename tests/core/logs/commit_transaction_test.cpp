#include "core/logs/commit_transaction.h"

#include "core/logs/batch_journal.h"
#include "core/logs/log_files.h"
#include "core/logs/log_item.h"
#include "core/logs/recovery.h"
#include "core/logs/rollback.h"
#include "fat_mount.h"
#include "log_fixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/vfs.h>
#include <unistd.h>

using namespace kvl;
using namespace kvl::test;

namespace {

// While it lives, the thread's permission checks apply to root as to anyone
// (the capabilities that override them are taken out of the effective set).
class ObeyPermissions {
public:
    ObeyPermissions() {
        if (geteuid() != 0)
            return;
        if (syscall(SYS_capget, &m_header, m_saved) != 0)
            return;
        __user_cap_data_struct reduced[2];
        std::memcpy(reduced, m_saved, sizeof reduced);
        reduced[0].effective &=
            ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH) | (1u << CAP_FOWNER));
        m_active = syscall(SYS_capset, &m_header, reduced) == 0;
    }
    ~ObeyPermissions() {
        if (m_active)
            syscall(SYS_capset, &m_header, m_saved);
    }

private:
    __user_cap_header_struct m_header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct m_saved[2]{};
    bool m_active = false;
};

class Commit : public LogFixture {
protected:
    QByteArray LogOf(const TCommitResult& r) const {
        QFile f(r.LogFile);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QString Pair(const QString& from, const QString& to) const {
        return tree.Path(from) + "\t" + tree.Path(to) + "\r\n";
    }
    const QStringList untouched{"a.txt", "b.txt", "c.txt", "d/", "d/x"};
};

TEST_F(Commit, RenamesLogsAndAccepts) {
    Load({"a.txt", "b.txt", "c.txt"});
    list.SetTextStr("a2.txt\nb.txt\nsub/c.txt");
    TCommitResult r = CommitRenames(list, {});
    ASSERT_EQ(r.Outcome, TCommitOutcome::Done);
    EXPECT_EQ(r.Message(), MsgCompleted());
    EXPECT_TRUE(r.LogError.isEmpty()) << r.LogError.toStdString();
    EXPECT_TRUE(r.LogFile.startsWith(LogDir() + "/"));
    EXPECT_EQ(LogOf(r), (Pair("a.txt", "a2.txt") + Pair("c.txt", "sub/c.txt")).toUtf8() +
                            FoldersLines({tree.Path("sub")}));
    EXPECT_EQ(r.Renamed.size(), 2);
    EXPECT_EQ(tree.List(), QStringList({"a2.txt", "b.txt", "d/", "d/x", "sub/", "sub/c.txt"}));
    EXPECT_EQ(Statuses(), QList<quint8>({stNone, stNone, stNone}));
    EXPECT_EQ(list.GetEntry(2)->GetFullPath(), tree.Path("sub/c.txt"));
    EXPECT_EQ(list.GetTextStr(), "a2.txt\nb.txt\nsub/c.txt");
    EXPECT_TRUE(r.ResetSortIndicator);
}

// Files renamed within their folder, and then the folder itself: the batch's
// own move of the folder is no move by another program.
TEST_F(Commit, FilesWithinAFolderAndThenTheFolder) {
    tree.Make({"d/y"});
    Load({"d/x", "d/y", "d"});
    list.SetTextStr("x2\ny2\nd2");
    TCommitResult r = CommitRenames(list, {});
    ASSERT_EQ(r.Outcome, TCommitOutcome::Done) << r.Forward.Reason.toStdString();
    EXPECT_EQ(LogOf(r), (Pair("d/x", "d/x2") + Pair("d/y", "d/y2") + Pair("d", "d2")).toUtf8() +
                            FoldersLines({}));
    EXPECT_EQ(tree.List(), QStringList({"a.txt", "b.txt", "c.txt", "d2/", "d2/x2", "d2/y2"}));
}

TEST_F(Commit, RefusesWithoutTouchingAnything) {
    TCommitResult r = CommitRenames(list, {});
    EXPECT_EQ(r.Outcome, TCommitOutcome::NoFiles);
    EXPECT_EQ(r.Message(), MsgNoFiles());
    Load({"a.txt", "b.txt"});
    list.SetTextStr("a2.txt\nb.txt\nextra");
    EXPECT_EQ(CommitRenames(list, {}).Outcome, TCommitOutcome::LineCountMismatch);
    list.SetTextStr("a2.txt\nb2.txt");
    // A target created and a source removed after the check; the entries
    // refused show their items as they are now.
    tree.MakeFile("a2.txt", "someone else's");
    tree.MakeFile("b.txt", "grown");
    r = CommitRenames(list, {});
    EXPECT_EQ(r.Outcome, TCommitOutcome::FilesChanged);
    EXPECT_EQ(r.Message(), MsgFilesChanged());
    EXPECT_EQ(Statuses(), QList<quint8>({stExists, stChanging}));
    EXPECT_EQ(list.GetEntry(1)->GetSize(), 5);
    QFile::remove(tree.Path("a2.txt"));
    QFile::remove(tree.Path("b.txt"));
    EXPECT_EQ(CommitRenames(list, {}).Outcome, TCommitOutcome::FilesChanged);
    EXPECT_EQ(Statuses(), QList<quint8>({stChanging, stNotExists}));
    EXPECT_EQ(tree.List(), QStringList({"a.txt", "c.txt", "d/", "d/x"}));
    EXPECT_FALSE(QDir(LogDir()).exists());
}

// Each failure in the middle of a batch moves the earlier renames back; no
// file is missing or replaced, and no log is written.
TEST_F(Commit, AFailedBatchIsMovedBack) {
    struct Case {
        const char* name;
        QString text; // for a.txt, b.txt, d
        int error;
        QString failed;
    } cases[] = {
        // The first creates folder sub; the second (checked Changing while
        // sub was free) finds its target taken and is refused before any
        // move of its own.
        {"target appeared", "sub/a.txt\nsub\nd2", 0, "b.txt"},
        {"move into a new subfolder", "a2.txt\nb2.txt\nd/sub/d", EINVAL, "d"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        list.Clear();
        Load({"a.txt", "b.txt", "d"});
        list.SetTextStr(c.text);
        ASSERT_EQ(Statuses(), QList<quint8>({stChanging, stChanging, stChanging}));
        TCommitResult r = CommitRenames(list, {});
        EXPECT_EQ(r.Outcome, TCommitOutcome::MovedBack);
        EXPECT_EQ(r.Message(), QString());
        EXPECT_EQ(r.Forward.Error, c.error);
        EXPECT_EQ(r.Forward.FailedSource, tree.Path(c.failed));
        EXPECT_FALSE(r.ResetSortIndicator);
        EXPECT_EQ(tree.List(), untouched);
        EXPECT_EQ(Statuses(), QList<quint8>({stChanging, stChanging, stChanging}));
    }
    // Nothing stays moved: no log, and the journals have gone.
    EXPECT_EQ(QDir(LogDir()).entryList(QDir::Files | QDir::Hidden), QStringList());
}

// A long batch of files has its new paths read while the moves are made:
// every entry ends at its new path with a reading of its own item made
// after the move, and a failure late in the batch still moves everything
// back.
TEST_F(Commit, ALongBatchOfFiles) {
    constexpr int n = 600;
    QStringList names, renamed, failing;
    for (int i = 0; i < n; ++i) {
        names << QString("f%1").arg(i);
        tree.MakeFile(names.last(), QByteArray(i, 'x'));
        renamed << QString("g%1").arg(i);
        failing << (i == 0 ? "sub/g0" : i == n - 5 ? "sub" : renamed.last());
    }
    Load(names);
    list.SetTextStr(failing.join('\n'));
    TCommitResult r = CommitRenames(list, {});
    EXPECT_EQ(r.Outcome, TCommitOutcome::MovedBack);
    EXPECT_EQ(r.Forward.FailedSource, tree.Path(names[n - 5]));
    for (const QString& name : names)
        EXPECT_TRUE(tree.Exists(name)) << name.toStdString();
    EXPECT_FALSE(tree.Exists("sub"));
    // The log written ahead during the moves went with them.
    const QDir::Filters files = QDir::Files | QDir::Hidden;
    EXPECT_TRUE(QDir(LogDir()).entryList({"*.tmp"}, files).isEmpty());

    list.SetTextStr(renamed.join('\n'));
    tree.MakeFile(names[7], QByteArray(1000, 'y'));
    r = CommitRenames(list, {});
    ASSERT_EQ(r.Outcome, TCommitOutcome::Done);
    EXPECT_EQ(r.Renamed.size(), n);
    EXPECT_EQ(LogOf(r).count("\t"), n);
    QByteArray expected;
    for (int i = 0; i < n; ++i)
        expected += Pair(names[i], renamed[i]).toUtf8();
    EXPECT_EQ(LogOf(r), expected + FoldersLines({}));
    EXPECT_EQ(QDir(LogDir()).entryList(files), QStringList{QFileInfo(r.LogFile).fileName()});
    for (int i = 0; i < n; ++i) {
        const TKvlFile* e = list.GetEntry(i);
        EXPECT_EQ(e->Status, stNone);
        EXPECT_EQ(e->GetFullPath(), tree.Path(renamed[i]));
        EXPECT_EQ(e->GetSize(), i == 7 ? 1000 : i);
        EXPECT_TRUE(tree.Exists(renamed[i]));
    }
}

TEST_F(Commit, AFolderWithoutWritePermissionInTheMiddle) {
    tree.Make({"ro/x.txt"});
    ASSERT_EQ(chmod(QFile::encodeName(tree.Path("ro")).constData(), 0555), 0);
    Load({"a.txt", "ro/x.txt", "c.txt"});
    list.SetTextStr("a2.txt\ny.txt\nc2.txt");
    TCommitResult r;
    {
        ObeyPermissions obey;
        const int probe = open(QFile::encodeName(tree.Path("ro/probe")).constData(),
                               O_WRONLY | O_CREAT | O_EXCL, 0644);
        if (probe >= 0) {
            close(probe);
            unlink(QFile::encodeName(tree.Path("ro/probe")).constData());
            chmod(QFile::encodeName(tree.Path("ro")).constData(), 0755);
            GTEST_SKIP() << "permissions cannot be enforced here";
        }
        r = CommitRenames(list, {});
    }
    chmod(QFile::encodeName(tree.Path("ro")).constData(), 0755);
    EXPECT_EQ(r.Outcome, TCommitOutcome::MovedBack);
    EXPECT_EQ(r.Forward.Error, EACCES);
    EXPECT_EQ(r.Forward.FailedSource, tree.Path("ro/x.txt"));
    EXPECT_EQ(tree.List(),
              QStringList({"a.txt", "b.txt", "c.txt", "d/", "d/x", "ro/", "ro/x.txt"}));
    EXPECT_EQ(Statuses(), QList<quint8>({stChanging, stChanging, stChanging}));
}

// The second rename puts a folder where the first item was; when the third
// fails, the first cannot go back. Both stay Renamed, at their new names.
TEST_F(Commit, AFailedMoveBackLeavesTheRestRenamed) {
    Load({"a.txt", "c.txt", "d"});
    list.SetTextStr("a2.txt\na.txt/c.txt\nd/sub/d");
    ASSERT_EQ(Statuses(), QList<quint8>({stChanging, stChanging, stChanging}));
    TCommitResult r = CommitRenames(list, {});
    EXPECT_EQ(r.Outcome, TCommitOutcome::MoveBackFailed);
    EXPECT_EQ(r.Forward.Error, EINVAL);
    EXPECT_EQ(r.Back.Error, EEXIST);
    EXPECT_EQ(r.Back.FailedSource, tree.Path("a2.txt"));
    EXPECT_TRUE(r.ResetSortIndicator);
    EXPECT_EQ(tree.List(), QStringList({"a.txt/", "a.txt/c.txt", "a2.txt", "b.txt", "d/", "d/x"}));
    EXPECT_EQ(Statuses(), QList<quint8>({stRenamed, stRenamed, stChanging}));
    // What stays renamed is logged at once, and the journal has gone.
    EXPECT_EQ(r.StayedRenamed, 2);
    EXPECT_TRUE(r.Message().contains("2")) << r.Message().toStdString();
    EXPECT_EQ(LogOf(r), (Pair("a.txt", "a2.txt") + Pair("c.txt", "a.txt/c.txt")).toUtf8() +
                            FoldersLines({tree.Path("a.txt")}));
    EXPECT_TRUE(QDir(LogDir()).entryList({"*.journal"}, QDir::Files).isEmpty());
}

// Moving a batch back removes the folders the batch created, never a
// folder that was there before, even when the move leaves it empty.
TEST_F(Commit, MovingBackKeepsTheFoldersThatWereThere) {
    tree.Make({"empty/"});
    Load({"a.txt", "b.txt", "c.txt"});
    list.SetTextStr("empty/a.txt\nnew/deeper/b.txt\nd/x/c.txt");
    ASSERT_EQ(Statuses(), QList<quint8>({stChanging, stChanging, stChanging}));
    const TCommitResult r = CommitRenames(list, {});
    EXPECT_EQ(r.Outcome, TCommitOutcome::MovedBack);
    EXPECT_EQ(tree.List(), QStringList({"a.txt", "b.txt", "c.txt", "d/", "d/x", "empty/"}));
}

// Rolling back a move into a folder that was there, empty, deleted that
// folder. A log now records the folders its batch created, in lines an
// older reader passes over (no TAB: only the moves hold one), and a
// rollback removes only those; a log without them (an older one) keeps
// the removal of every folder a restore empties.
TEST_F(Commit, ARollbackRemovesOnlyTheFoldersItsBatchCreated) {
    tree.Make({"2024-02/"});
    Load({"a.txt", "b.txt"});
    list.SetTextStr("2024-02/a.txt\n2024-03/b.txt");
    const TCommitResult r = CommitRenames(list, {});
    ASSERT_EQ(r.Outcome, TCommitOutcome::Done);
    QStringList moves, others;
    for (const QString& line : QString::fromUtf8(LogOf(r)).split("\r\n", Qt::SkipEmptyParts))
        (line.contains('\t') ? moves : others) << line;
    EXPECT_EQ(moves, QStringList({tree.Path("a.txt") + '\t' + tree.Path("2024-02/a.txt"),
                                  tree.Path("b.txt") + '\t' + tree.Path("2024-03/b.txt")}));
    EXPECT_EQ(others, QStringList({"#folders 1", "#folder " + tree.Path("2024-03")}));

    auto rollBackNewest = [this] {
        const TLogItemList logs = ListLogs();
        TKvlFileList rollback;
        rollback.SetShowExt(true);
        const QList<bool> checked = FillRollback(rollback, logs, 0, false, false);
        return RunRollback(rollback, checked, LogFileNames(logs, 0), true).Outcome;
    };
    ASSERT_EQ(rollBackNewest(), TRollbackOutcome::Done);
    EXPECT_EQ(tree.List(), QStringList({"2024-02/", "a.txt", "b.txt", "c.txt", "d/", "d/x"}));

    ASSERT_EQ(rename(QFile::encodeName(tree.Path("a.txt")).constData(),
                     QFile::encodeName(tree.Path("2024-02/a.txt")).constData()),
              0);
    QFile old(LogDir() + "/200101_000000.log");
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write(Pair("a.txt", "2024-02/a.txt").toUtf8());
    old.close();
    ASSERT_EQ(rollBackNewest(), TRollbackOutcome::Done);
    EXPECT_EQ(tree.List(), QStringList({"a.txt", "b.txt", "c.txt", "d/", "d/x"}));
}

// A batch larger than the readers take was journaled and logged, and then
// refused by logs, rollback and recover. The journal refuses its plan
// before the first move, naming how many items fit; its rows are longer
// than the log's lines, so the log of a batch it takes fits as well.
TEST_F(Commit, ABatchLargerThanTheReadersTakeIsRefusedBeforeItStarts) {
    constexpr qint64 limit = 64 * 1024;
    QList<QPair<QString, QString>> moves;
    for (int i = 0; i < 1000; ++i)
        moves.append({QStringLiteral("/x/%1-old.txt").arg(i, 40, 10, QLatin1Char('0')),
                      QStringLiteral("/x/%1-new.txt").arg(i, 40, 10, QLatin1Char('0'))});
    const TItemIdentity unknown;
    auto itemOf = [&unknown](int) -> const TItemIdentity& {
        return unknown;
    };
    // "?", TAB, both paths with a TAB between them, LF.
    const qint64 row = 2 + moves[0].first.size() + 1 + moves[0].second.size() + 1;
    const qint64 header = QByteArray("Kavolin journal 1\nK\tcommit\nB\n").size();
    const qint64 fit = (limit - limit / 64 - header) / row;
    {
        TBatchJournal journal(TBatchKind::Commit, {}, false, limit);
        QString error;
        EXPECT_FALSE(journal.Plan(moves, itemOf, false, &error));
        EXPECT_TRUE(error.contains(QString::number(fit))) << error.toStdString();
        journal.Abandon();
    }
    TBatchJournal journal(TBatchKind::Commit, {}, false, limit);
    EXPECT_TRUE(journal.Plan(moves.mid(0, int(fit)), itemOf));
    EXPECT_LE(QFileInfo(journal.Path()).size(), limit);
    EXPECT_LT(LogContentOf(moves.mid(0, int(fit))).size() + FoldersLines({}).size(), limit);
    journal.Finish();
}

// A journal holds each planned move with its item and the folders the
// batch created, while the batch runs; the confirmation sees it locked.
TEST_F(Commit, TheJournalRecordsThePlanWhileTheBatchRuns) {
    class Peek : public TCommitConfirmation {
    public:
        explicit Peek(const QString& logDir) : m_logDir(logDir) {}
        bool Confirm(TKvlFileList& list, TRenameJournal& journal) override {
            const QList<int> lines = list.LinesWithStatus(stChanging);
            if (!PlanMoves(journal, list, lines, MovesOf(list, lines, list.NewFullPathsOf(lines)),
                           true) ||
                !RenameAllForward(list, &journal))
                return false;
            const QStringList files = QDir(m_logDir).entryList({"*.journal"}, QDir::Files);
            if (files.size() != 1)
                return false;
            QFile f(m_logDir + "/" + files[0]);
            f.open(QIODevice::ReadOnly);
            Text = QString::fromUtf8(f.readAll());
            Left = CountLeftJournals();
            return true;
        }
        QString Text;
        int Left = -1;

    private:
        QString m_logDir;
    } peek(LogDir());
    Load({"a.txt", "d"});
    struct stat st;
    ASSERT_EQ(lstat(QFile::encodeName(tree.Path("a.txt")).constData(), &st), 0);
    list.SetTextStr("sub/a2.txt\nd2");
    ASSERT_EQ(CommitRenames(list, {}, &peek).Outcome, TCommitOutcome::Done);
    EXPECT_EQ(peek.Left, 0);
    const QStringList lines = peek.Text.split('\n');
    ASSERT_GE(lines.size(), 6) << peek.Text.toStdString();
    EXPECT_EQ(lines[0], "Kavolin journal 1");
    EXPECT_EQ(lines[1], "K\tcommit");
    EXPECT_EQ(lines[2], "B");
    struct statx birth;
    ASSERT_EQ(statx(AT_FDCWD, QFile::encodeName(tree.Path("sub/a2.txt")).constData(),
                    AT_SYMLINK_NOFOLLOW, STATX_BTIME, &birth),
              0);
    const qint64 born = (birth.stx_mask & STATX_BTIME)
                            ? qint64(birth.stx_btime.tv_sec) * 1000000000 + birth.stx_btime.tv_nsec
                            : 0;
    struct statfs fs;
    ASSERT_EQ(statfs(QFile::encodeName(tree.Path()).constData(), &fs), 0);
    quint32 id[2];
    std::memcpy(id, &fs.f_fsid, sizeof id);
    EXPECT_EQ(lines[3], QString("I\t%1\t%2\t%3\t%4\t%5")
                            .arg(quint64(st.st_dev))
                            .arg(quint64(st.st_ino))
                            .arg(tree.Path("a.txt"), tree.Path("sub/a2.txt"))
                            .arg(born));
    EXPECT_TRUE(lines[4].contains("\t" + tree.Path("d") + "\t" + tree.Path("d2") + "\t"));
    // The file system's id, where it gives one, once for the batch.
    const quint64 fileSystem = quint64(id[0]) | quint64(id[1]) << 32;
    qsizetype next = 5;
    if (fileSystem != 0)
        EXPECT_EQ(lines[next++], QString("F\t%1\t%2").arg(quint64(st.st_dev)).arg(fileSystem));
    EXPECT_EQ(lines[next], "D\t" + tree.Path("sub"));
    EXPECT_TRUE(QDir(LogDir()).entryList({"*.journal"}, QDir::Files).isEmpty());
}

// Where the log folder cannot be made, neither can the journal: nothing is
// renamed that could not be recorded.
TEST_F(Commit, ALogFolderThatCannotBeMadeRenamesNothing) {
    tree.MakeFile("in-the-way", "file");
    MainConfig().LogPath = tree.Path("in-the-way/log");
    Load({"a.txt"});
    list.SetTextStr("a2.txt");
    TCommitResult r = CommitRenames(list, {});
    EXPECT_EQ(r.Outcome, TCommitOutcome::NotStarted);
    EXPECT_TRUE(r.LogFile.isEmpty());
    EXPECT_TRUE(r.LogError.contains(tree.Path("in-the-way"))) << r.LogError.toStdString();
    EXPECT_TRUE(r.Message().contains(r.LogError));
    EXPECT_TRUE(tree.Exists("a.txt"));
    EXPECT_FALSE(tree.Exists("a2.txt"));
    EXPECT_EQ(Statuses(), QList<quint8>({stChanging}));
}

TEST_F(Commit, SettingsDecideWhatHappensToTheLines) {
    struct Case {
        TCommitSettings settings;
        QString lines;
    } cases[] = {
        {{false, false, false}, "z.txt\nb.txt\nc.txt"},
        {{true, false, false}, "b.txt\nc.txt\nz.txt"},
        {{false, true, true}, "b.txt\nc.txt"},
        {{false, true, false}, ""},
    };
    for (const Case& c : cases) {
        list.Clear();
        Load({"a.txt", "b.txt", "c.txt"});
        list.SetTextStr("z.txt\nb.txt\nc.txt");
        ASSERT_EQ(CommitRenames(list, c.settings).Outcome, TCommitOutcome::Done);
        EXPECT_EQ(list.GetTextStr(), c.lines);
        EXPECT_EQ(tree.List(), QStringList({"b.txt", "c.txt", "d/", "d/x", "z.txt"}));
        ASSERT_TRUE(QFile::rename(tree.Path("z.txt"), tree.Path("a.txt")));
    }
}

// The confirmation step as the commit dialog supplies it: renames on a worker
// thread, then completes or cancels.
class WorkerConfirmation : public TCommitConfirmation {
public:
    explicit WorkerConfirmation(bool complete) : m_complete(complete) {}
    bool Confirm(TKvlFileList& list, TRenameJournal& journal) override {
        bool ok = false;
        std::unique_ptr<QThread> worker(
            QThread::create([&] { ok = RenameAllForward(list, &journal); }));
        worker->start();
        worker->wait();
        return ok && m_complete;
    }

private:
    bool m_complete;
};

// Another program moves the folder of the batch away half-way through the
// run and puts a folder of decoys named as the new names in its place. The
// commit cannot move back what it renamed (the decoys are not its items);
// the log records those items where they are now, so that a rollback of it
// never touches the decoys (today it renamed all of them). Where the
// folder's new place cannot be told (it was removed), its items are left
// out of the log, and the message says so.
TEST_F(Commit, AFolderSwappedDuringTheRunIsLoggedWhereItIsNow) {
    class SwapHalfWay : public TCommitConfirmation {
    public:
        SwapHalfWay(TempTree& tree, bool remove) : m_tree(tree), m_remove(remove) {}
        bool Confirm(TKvlFileList& list, TRenameJournal& journal) override {
            TStandingForward mover(&journal);
            for (int i = 0; i < list.Count(); ++i) {
                if (i == list.Count() / 2) {
                    if (rename(QFile::encodeName(m_tree.Path("w")),
                               QFile::encodeName(m_tree.Path("w.moved"))) != 0)
                        return false;
                    m_tree.Make({"w/g0", "w/g1", "w/g2", "w/g3"}, "decoy");
                }
                TKvlFile* e = list.GetEntry(i);
                if (!mover.Move(e, e->GetNewFullPath(),
                                i + 1 < list.Count() ? list.GetEntry(i + 1) : nullptr))
                    return false;
                if (i == list.Count() - 1 && m_remove)
                    QDir(m_tree.Path("w.moved")).removeRecursively();
            }
            return mover.Finish();
        }

    private:
        TempTree& m_tree;
        bool m_remove;
    };
    for (const bool remove : {false, true}) {
        SCOPED_TRACE(remove);
        list.Clear();
        QDir(tree.Path("w")).removeRecursively();
        QDir(tree.Path("w.moved")).removeRecursively();
        tree.Make({"w/f0", "w/f1", "w/f2", "w/f3"}, "mine");
        Load({"w/f0", "w/f1", "w/f2", "w/f3"});
        list.SetTextStr("g0\ng1\ng2\ng3");
        SwapHalfWay swap(tree, remove);
        const TCommitResult r = CommitRenames(list, {}, &swap);
        ASSERT_EQ(r.Outcome, TCommitOutcome::MoveBackFailed);
        EXPECT_EQ(r.StayedRenamed, 4);
        EXPECT_EQ(tree.List("w"), QStringList({"g0", "g1", "g2", "g3"}));
        EXPECT_EQ(tree.Read("w/g0"), "decoy");
        if (!remove) {
            EXPECT_EQ(r.LeftOut, 0);
            EXPECT_EQ(tree.List("w.moved"), QStringList({"g0", "g1", "g2", "g3"}));
            EXPECT_EQ(LogOf(r),
                      (Pair("w.moved/f0", "w.moved/g0") + Pair("w.moved/f1", "w.moved/g1") +
                       Pair("w.moved/f2", "w.moved/g2") + Pair("w.moved/f3", "w.moved/g3"))
                              .toUtf8() +
                          FoldersLines({}));
        } else {
            EXPECT_EQ(r.LeftOut, 4);
            EXPECT_TRUE(r.LogFile.isEmpty());
            EXPECT_TRUE(r.Message().contains("4 個の項目はログに記録していません"))
                << r.Message().toStdString();
        }
        EXPECT_TRUE(QDir(LogDir()).entryList({"*.journal"}, QDir::Files).isEmpty());
        for (const QString& log : QDir(LogDir()).entryList({"*.log"}, QDir::Files))
            QFile::remove(LogDir() + "/" + log);
    }
}

TEST_F(Commit, TheConfirmationStepRunsTheRenames) {
    Load({"a.txt", "b.txt"});
    list.SetTextStr("a2.txt\nb2.txt");
    WorkerConfirmation cancel(false);
    EXPECT_EQ(CommitRenames(list, {}, &cancel).Outcome, TCommitOutcome::MovedBack);
    EXPECT_EQ(tree.List(), untouched);
    WorkerConfirmation complete(true);
    TCommitResult r = CommitRenames(list, {}, &complete);
    EXPECT_EQ(r.Outcome, TCommitOutcome::Done);
    EXPECT_EQ(LogOf(r),
              (Pair("a.txt", "a2.txt") + Pair("b.txt", "b2.txt")).toUtf8() + FoldersLines({}));
}

TEST_F(Commit, LetterCaseOnlyOnACaseInsensitiveFileSystem) {
    FatMount fat;
    if (fat.Path().isEmpty())
        GTEST_SKIP() << "case-insensitive FUSE test skipped: " << fat.Reason().toStdString();
    QFile f(fat.Path() + "/a.txt");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("x");
    f.close();
    QFile g(fat.Path() + "/b.txt");
    ASSERT_TRUE(g.open(QIODevice::WriteOnly));
    g.close();
    list.Add(fat.Path() + "/a.txt\n" + fat.Path() + "/b.txt");
    list.SetTextStr("A.txt\nb.txt");
    EXPECT_EQ(Statuses(), QList<quint8>({stChanging, stNone}));
    list.SetTextStr("B.TXT\nb.txt");
    EXPECT_EQ(Statuses(), QList<quint8>({stExists, stNone})); // another item
    list.SetTextStr("A.txt\nb.txt");
    TCommitResult r = CommitRenames(list, {});
    ASSERT_EQ(r.Outcome, TCommitOutcome::Done);
    EXPECT_EQ(QDir(fat.Path()).entryList(QDir::Files, QDir::Name), QStringList({"A.txt", "b.txt"}));
    EXPECT_EQ(list.GetEntry(0)->GetFullPath(), fat.Path() + "/A.txt");
}

// On FAT through FUSE inode numbers change at every lookup: the journal
// records the items by kind, size and write time, moving back in the same
// run finds them, and so does the recovery of a journal left behind
// (a change of letter case included, which both names reach). The files,
// written years ago, keep their times through every move.
TEST_F(Commit, OnFatTheItemsAreKnownByTheirAttributes) {
    FatMount fat;
    if (fat.Path().isEmpty())
        GTEST_SKIP() << "FUSE test skipped: " << fat.Reason().toStdString();
    const QStringList names = {"a.txt", "b.txt", "c.txt"};
    auto writeTime = [&fat](const QString& name) {
        struct stat st;
        return stat(QFile::encodeName(fat.Path() + "/" + name).constData(), &st) == 0
                   ? qint64(st.st_mtime)
                   : -1;
    };
    for (int i = 0; i < names.size(); ++i) {
        QFile f(fat.Path() + "/" + names[i]);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(i + 1, 'x'));
        f.close();
        const struct timespec times[2] = {{1000000000 + 2 * i, 0}, {1000000000 + 2 * i, 0}};
        ASSERT_EQ(utimensat(AT_FDCWD, QFile::encodeName(f.fileName()).constData(), times, 0), 0);
    }
    list.Add(fat.Path() + "/a.txt\n" + fat.Path() + "/b.txt\n" + fat.Path() + "/c.txt");
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        list.SetTextStr("A.txt\nsub/b2.txt\nc2.txt");
        list.RefreshAll(); // as a run does before it plans
        ASSERT_EQ(Statuses(), QList<quint8>({stChanging, stChanging, stChanging}));
        TBatchJournal journal(TBatchKind::Commit);
        TRenameJournal record;
        record.Batch = &journal;
        const QList<int> lines = {0, 1};
        ASSERT_TRUE(
            PlanMoves(record, list, lines, MovesOf(list, lines, list.NewFullPathsOf(lines)), true));
        ASSERT_TRUE(RenameForward(list.GetEntry(0), &record));
        ASSERT_TRUE(RenameForward(list.GetEntry(1), &record));
        EXPECT_EQ(list.GetEntry(0)->Planned->By, TItemIdentity::ByAttributes);
        if (round == 0) {
            TRenameJournal back;
            back.Batch = &journal;
            EXPECT_TRUE(RenameAllBack(list, &back)) << back.Reason.toStdString();
            journal.Finish();
        }
    }
    // The second round's journal is left: recovered by attributes.
    auto left = TakeLeftJournals();
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0]->Count(TRowState::Done), 2);
    const TRecoveryResult r = left[0]->MoveBack();
    EXPECT_EQ(r.MovedBack, 2) << r.Errors.join('\n').toStdString();
    EXPECT_TRUE(r.JournalRemoved);
    EXPECT_EQ(QDir(fat.Path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name),
              names);
    for (int i = 0; i < names.size(); ++i)
        EXPECT_EQ(writeTime(names[i]), 1000000000 + 2 * i) << i;
}

} // namespace
