// Swaps, rotations and shifts in one commit, their logs, their rollback,
// their failures and the recovery of a batch cut short in a cycle.
#include "core/logs/batch_journal.h"
#include "core/logs/commit_transaction.h"
#include "core/logs/log_files.h"
#include "core/logs/log_item.h"
#include "core/logs/log_merge.h"
#include "core/logs/recovery.h"
#include "core/logs/rollback.h"
#include "core/model/chain_moves.h"
#include "core/platform/move_file.h"
#include "fat_mount.h"
#include "log_fixture.h"
#include "log_text.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <fcntl.h>
#include <sys/stat.h>

using namespace kvl;
using namespace kvl::test;

namespace {

class Chains : public LogFixture {
protected:
    Chains() { list.SetResolveChains(true); }

    // Files named by the list, each holding its own name.
    void MakeNamed(const QStringList& names) {
        for (const QString& n : names)
            tree.MakeFile(n, n.toUtf8());
    }
    // Each name's content, as "name=content".
    QStringList Contents(const QStringList& names) const {
        QStringList out;
        for (const QString& n : names)
            out << n + "=" + QString::fromUtf8(tree.Read(n));
        return out;
    }
    QStringList Temporaries(const QString& folder = {}) const {
        return QDir(tree.Path(folder)).entryList({".kvl-*"}, QDir::AllEntries | QDir::Hidden);
    }
    QStringList Journals() const { return QDir(LogDir()).entryList({"*.journal"}, QDir::Files); }
    QString Pair(const QString& from, const QString& to) const {
        return tree.Path(from) + "\t" + tree.Path(to) + "\r\n";
    }
    // Rolls back the newest log as the rollback dialog would, with
    // RbLogRewrite as given; the commits' setting plays no part.
    TRollbackResult RollBackNewest(bool rewrite) {
        const TLogItemList logs = ListLogs();
        EXPECT_FALSE(logs.empty());
        TKvlFileList rollback;
        rollback.SetShowExt(true);
        const QList<bool> checked = FillRollback(rollback, logs, 0, false, true);
        for (TKvlFile* e : rollback.Entries())
            EXPECT_EQ(e->Status, stChanging) << e->GetFullPath().toStdString();
        return RunRollback(rollback, checked, LogFileNames(logs, 0), rewrite);
    }
};

TEST_F(Chains, SwapsRotationsAndShiftsRunInOneCommitAndRollBack) {
    struct Case {
        const char* name;
        QStringList names;
        QString text;
        QStringList after;  // contents after the commit
        QStringList logged; // the log's pairs in the order made
    } cases[] = {
        {"a swap",
         {"01.jpg", "02.jpg"},
         "02.jpg\n01.jpg",
         {"01.jpg=02.jpg", "02.jpg=01.jpg"},
         {"02.jpg>01.jpg", "01.jpg>02.jpg"}},
        {"a rotation of three",
         {"a", "b", "c"},
         "b\nc\na",
         {"a=c", "b=a", "c=b"},
         {"c>a", "b>c", "a>b"}},
        {"a shift onto a new name",
         {"p1", "p2", "p3"},
         "p2\np3\np4",
         {"p2=p1", "p3=p2", "p4=p3"},
         {"p3>p4", "p2>p3", "p1>p2"}},
        {"a swap into another folder and back",
         {"x.txt", "sub/y.txt"},
         "sub/y.txt\nx.txt",
         {"x.txt=sub/y.txt", "sub/y.txt=x.txt"},
         {"sub/y.txt>x.txt", "x.txt>sub/y.txt"}},
    };
    for (bool rewrite : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (rewrite ? ", logs rewritten" : ""));
            list.Clear();
            MakeNamed(c.names);
            Load(c.names);
            // An item in a subfolder shows it, so that its line can leave it.
            for (TKvlFile* e : list.Entries()) {
                if (e->GetFullPath() != tree.Path(e->GetName()))
                    e->SetLevel(1);
            }
            list.SetTextStr(c.text);
            ASSERT_FALSE(HasProblems(list));
            const TCommitResult r = CommitRenames(list, {});
            ASSERT_EQ(r.Outcome, TCommitOutcome::Done) << r.Forward.Reason.toStdString();
            QStringList afterNames;
            for (const QString& a : c.after)
                afterNames << a.section('=', 0, 0);
            EXPECT_EQ(Contents(afterNames), c.after);
            QString logged;
            for (const QString& p : c.logged)
                logged += Pair(p.section('>', 0, 0), p.section('>', 1, 1));
            EXPECT_EQ(LoggedMoves(r.LogFile), logged);
            EXPECT_EQ(Temporaries(), QStringList());
            EXPECT_EQ(Journals(), QStringList());
            for (TKvlFile* e : list.Entries())
                EXPECT_EQ(e->Status, stNone);

            const TRollbackResult back = RollBackNewest(rewrite);
            ASSERT_EQ(back.Outcome, TRollbackOutcome::Done) << back.Forward.Reason.toStdString();
            for (const QString& n : c.names)
                EXPECT_EQ(tree.Read(n), n.toUtf8()) << n.toStdString();
            EXPECT_EQ(Temporaries(), QStringList());
            EXPECT_EQ(Journals(), QStringList());
            // Rewritten, the log of the commit has gone; otherwise the
            // rollback's own log can be rolled back in turn.
            EXPECT_EQ(ListLogs().size(), rewrite ? 0u : 2u);
            for (const auto& log : ListLogs())
                QFile::remove(log->GetFullPath());
            for (const QString& n : c.names)
                QFile::remove(tree.Path(n));
        }
    }
}

TEST_F(Chains, AThousandNumberedNamesShiftedByOne) {
    constexpr int n = 1000;
    QStringList names, shifted;
    for (int i = 0; i < n; ++i) {
        names << QString("img%1.jpg").arg(i, 4, 10, QChar('0'));
        shifted << QString("img%1.jpg").arg(i + 1, 4, 10, QChar('0'));
    }
    MakeNamed(names);
    Load(names);
    list.SetTextStr(shifted.join('\n'));
    ASSERT_FALSE(HasProblems(list));
    const TCommitResult r = CommitRenames(list, {});
    ASSERT_EQ(r.Outcome, TCommitOutcome::Done) << r.Forward.Reason.toStdString();
    EXPECT_EQ(r.Renamed.size(), n);
    EXPECT_EQ(r.Renamed.first().first, tree.Path(names.last()));
    EXPECT_FALSE(tree.Exists(names.first()));
    for (int i = 0; i < n; ++i)
        ASSERT_EQ(tree.Read(shifted[i]), names[i].toUtf8());
    const TRollbackResult back = RollBackNewest(false);
    ASSERT_EQ(back.Outcome, TRollbackOutcome::Done) << back.Forward.Reason.toStdString();
    for (const QString& name : names)
        ASSERT_EQ(tree.Read(name), name.toUtf8());
    EXPECT_FALSE(tree.Exists(shifted.last()));
}

// The commit's confirmation step changes the disk, as another program might,
// and then runs the plan: a step in the middle of a cycle fails, the cycle is
// undone (its item back from the temporary name), and the commit moves back
// what the batch had renamed before.
class Interfering : public TCommitConfirmation {
public:
    explicit Interfering(std::function<void()> change) : m_change(std::move(change)) {}
    bool Confirm(TKvlFileList& list, TRenameJournal& journal) override {
        const QList<int> lines = list.LinesWithStatus(stChanging);
        const QStringList targets = list.NewFullPathsOf(lines);
        const TChainPlan plan = PlanForward(list, lines, targets);
        Chained = plan.Chained();
        if (!PlanMoves(journal, list, lines, MovesOf(list, lines, targets), true, nullptr, &plan))
            return false;
        m_change();
        return RenameAllForward(list, &journal, TBatchStart::AsLeft, nullptr, &lines, &targets,
                                &plan);
    }
    bool Chained = false;

private:
    std::function<void()> m_change;
};

TEST_F(Chains, ACycleThatFailsInTheMiddleIsMovedBack) {
    const QStringList names = {"first", "a", "b", "c"};
    MakeNamed(names);
    Load(names);
    // first goes first; then a goes to its temporary name, c to a, and b,
    // replaced meanwhile by another file, is refused.
    list.SetTextStr("first2\nb\nc\na");
    Interfering replace([this] {
        QFile::rename(tree.Path("b"), tree.Path("b.old"));
        tree.MakeFile("b", "another b");
    });
    const TCommitResult r = CommitRenames(list, {}, &replace);
    EXPECT_TRUE(replace.Chained);
    EXPECT_EQ(r.Outcome, TCommitOutcome::MovedBack);
    EXPECT_EQ(r.Forward.FailedSource, tree.Path("b"));
    EXPECT_EQ(Contents({"first", "a", "b", "b.old", "c"}),
              QStringList({"first=first", "a=a", "b=another b", "b.old=b", "c=c"}));
    EXPECT_FALSE(tree.Exists("first2"));
    EXPECT_EQ(Temporaries(), QStringList());
    EXPECT_EQ(Journals(), QStringList());
    EXPECT_TRUE(ListLogs().empty());
    for (TKvlFile* e : list.Entries())
        EXPECT_NE(e->Status, stRenamed);
}

// A swap between two file systems: the second move fails with EXDEV, after
// the first item went to its temporary name.
TEST_F(Chains, ASwapAcrossFileSystemsIsUndone) {
    QTemporaryDir other(QStringLiteral("/dev/shm/kvl-chain-XXXXXX"));
    struct stat a, b;
    if (!other.isValid() || stat(QFile::encodeName(other.path()).constData(), &a) != 0 ||
        stat(QFile::encodeName(tree.Path()).constData(), &b) != 0 || a.st_dev == b.st_dev)
        GTEST_SKIP() << "no second file system at /dev/shm";
    MakeNamed({"x"});
    QFile y(other.path() + "/y");
    ASSERT_TRUE(y.open(QIODevice::WriteOnly));
    y.write("y");
    y.close();
    list.Add(tree.Path("x") + "\n" + other.path() + "/y");
    list.SetTextStr("x\ny"); // the lines show the names; the new paths follow
    list.GetEntry(0)->SetLevel(PathDepth(tree.Path("x"), PathStyle::Posix));
    list.GetEntry(1)->SetLevel(PathDepth(other.path() + "/y", PathStyle::Posix));
    list.SetTextStr(other.path() + "/y\n" + tree.Path("x"));
    ASSERT_FALSE(HasProblems(list));
    const TCommitResult r = CommitRenames(list, {});
    EXPECT_EQ(r.Outcome, TCommitOutcome::MovedBack);
    EXPECT_EQ(r.Forward.Error, EXDEV);
    EXPECT_EQ(tree.Read("x"), "x");
    QFile back(other.path() + "/y");
    ASSERT_TRUE(back.open(QIODevice::ReadOnly));
    EXPECT_EQ(back.readAll(), "y");
    EXPECT_EQ(Temporaries(), QStringList());
    EXPECT_EQ(QDir(other.path()).entryList({".kvl-*"}, QDir::AllEntries | QDir::Hidden),
              QStringList());
}

// A batch killed in the middle of a swap leaves its first item at the
// temporary name the journal recorded: keeping puts it at its new name (its
// old one is taken), moving back at its old one; a swap that was done is
// moved back through a temporary name of its own.
TEST_F(Chains, RecoveryFinishesOrUndoesACycleCutShort) {
    for (int variant = 0; variant < 3; ++variant) {
        SCOPED_TRACE(variant);
        list.Clear();
        MakeNamed({"01.jpg", "02.jpg"});
        Load({"01.jpg", "02.jpg"});
        list.SetTextStr("02.jpg\n01.jpg");
        list.RefreshAll();
        {
            TBatchJournal journal(TBatchKind::Commit);
            TRenameJournal record;
            record.Batch = &journal;
            const QList<int> lines = {0, 1};
            const QStringList targets = list.NewFullPathsOf(lines);
            const TChainPlan plan = PlanForward(list, lines, targets);
            ASSERT_TRUE(plan.Chained());
            ASSERT_TRUE(PlanMoves(record, list, lines, MovesOf(list, lines, targets), true, nullptr,
                                  &plan));
            // The process dies after the first two steps (or all three).
            const QString temporary = plan.TemporaryMoves().value(0).second;
            ASSERT_EQ(MoveNoReplace(tree.Path("01.jpg"), temporary), 0);
            ASSERT_EQ(MoveNoReplace(tree.Path("02.jpg"), tree.Path("01.jpg")), 0);
            if (variant == 2)
                ASSERT_EQ(MoveNoReplace(temporary, tree.Path("02.jpg")), 0);
        }
        auto left = TakeLeftJournals();
        ASSERT_EQ(left.size(), 1u);
        EXPECT_EQ(left[0]->Count(TRowState::Done), variant == 2 ? 2 : 1);
        EXPECT_EQ(left[0]->Count(TRowState::Midway), variant == 2 ? 0 : 1);
        const bool keep = variant == 0;
        const TRecoveryResult r = keep ? left[0]->Keep() : left[0]->MoveBack();
        EXPECT_TRUE(r.JournalRemoved) << r.Errors.join('\n').toStdString();
        EXPECT_TRUE(r.Errors.isEmpty()) << r.Errors.join('\n').toStdString();
        if (keep) {
            EXPECT_EQ(Contents({"01.jpg", "02.jpg"}),
                      QStringList({"01.jpg=02.jpg", "02.jpg=01.jpg"}));
            EXPECT_EQ(r.Logged, 2);
            // The log it writes rolls back like a commit's.
            ASSERT_EQ(RollBackNewest(false).Outcome, TRollbackOutcome::Done);
        }
        EXPECT_EQ(Contents({"01.jpg", "02.jpg"}), QStringList({"01.jpg=01.jpg", "02.jpg=02.jpg"}));
        EXPECT_EQ(Temporaries(), QStringList());
        EXPECT_EQ(Journals(), QStringList());
        for (const auto& log : ListLogs())
            QFile::remove(log->GetFullPath());
    }
}

// On FAT the items are known by their size and time: two files alike in
// both, cut short in their swap, are told apart by the temporary name that
// holds the first (today its row counted as done, as its new name held an
// item like it, and its content stayed under the temporary name). Before
// the first step and after the last the two names hold items alike, and
// nothing tells which: both rows are neither done nor not done, and
// nothing is moved or logged (today both counted as done, and moving back
// swapped two files that had never moved).
TEST_F(Chains, ACycleOfItemsThatLookAlikeIsRecoveredOnFat) {
    FatMount fat;
    if (fat.Path().isEmpty())
        GTEST_SKIP() << "FUSE test skipped: " << fat.Reason().toStdString();
    const QString a = fat.Path() + "/01.jpg";
    const QString b = fat.Path() + "/02.jpg";
    auto read = [](const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    struct Case {
        int steps;
        bool keep;
        QByteArray atA, atB;
        int midway, done, logged;
    } cases[] = {
        {0, false, "one", "two", 0, 0, 0}, {1, true, "one", "two", 1, 0, 0},
        {1, false, "one", "two", 1, 0, 0}, {2, true, "two", "one", 1, 1, 2},
        {2, false, "one", "two", 1, 1, 0}, {3, true, "two", "one", 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.steps * 10 + c.keep);
        list.Clear();
        for (const auto& [path, content] : {std::pair(a, "one"), std::pair(b, "two")}) {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(content);
            f.close();
            const struct timespec times[2] = {{1000000000, 0}, {1000000000, 0}};
            ASSERT_EQ(utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
        }
        list.Add(a + "\n" + b);
        list.SetTextStr("02.jpg\n01.jpg");
        list.RefreshAll();
        {
            TBatchJournal journal(TBatchKind::Commit);
            TRenameJournal record;
            record.Batch = &journal;
            const QList<int> lines = {0, 1};
            const QStringList targets = list.NewFullPathsOf(lines);
            const TChainPlan plan = PlanForward(list, lines, targets);
            ASSERT_TRUE(plan.Chained());
            ASSERT_TRUE(PlanMoves(record, list, lines, MovesOf(list, lines, targets), true, nullptr,
                                  &plan));
            ASSERT_EQ(list.GetEntry(0)->Planned->By, TItemIdentity::ByAttributes);
            const QString temporary = plan.TemporaryMoves().value(0).second;
            if (c.steps >= 1)
                ASSERT_EQ(MoveNoReplace(a, temporary), 0);
            if (c.steps >= 2)
                ASSERT_EQ(MoveNoReplace(b, a), 0);
            if (c.steps >= 3)
                ASSERT_EQ(MoveNoReplace(temporary, b), 0);
        }
        auto left = TakeLeftJournals();
        ASSERT_EQ(left.size(), 1u);
        EXPECT_EQ(left[0]->Count(TRowState::Midway), c.midway);
        EXPECT_EQ(left[0]->Count(TRowState::Done), c.done);
        EXPECT_EQ(left[0]->Count(TRowState::Unknown), 2 - c.midway - c.done - (c.steps == 1));
        const TRecoveryResult r = c.keep ? left[0]->Keep() : left[0]->MoveBack();
        EXPECT_TRUE(r.Errors.isEmpty()) << r.Errors.join('\n').toStdString();
        EXPECT_TRUE(r.JournalRemoved);
        EXPECT_EQ(r.Logged, c.logged);
        EXPECT_EQ(read(a), c.atA);
        EXPECT_EQ(read(b), c.atB);
        EXPECT_EQ(QDir(fat.Path()).entryList(QDir::Files | QDir::Hidden, QDir::Name),
                  QStringList({"01.jpg", "02.jpg"}));
        for (const auto& log : ListLogs())
            QFile::remove(log->GetFullPath());
    }
}

// On FAT, where names compare without regard to case, a swap that also
// changes the case of both names is a cycle all the same.
TEST_F(Chains, ASwapChangingCaseOnFat) {
    FatMount fat;
    if (fat.Path().isEmpty())
        GTEST_SKIP() << "FUSE test skipped: " << fat.Reason().toStdString();
    for (const char* name : {"A.txt", "B.txt"}) {
        QFile f(fat.Path() + "/" + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(name);
    }
    list.Add(fat.Path() + "/A.txt\n" + fat.Path() + "/B.txt");
    list.SetTextStr("b.txt\na.txt");
    EXPECT_EQ(Statuses(), QList<quint8>({stChanging, stChanging}));
    const TCommitResult r = CommitRenames(list, {});
    ASSERT_EQ(r.Outcome, TCommitOutcome::Done) << r.Forward.Reason.toStdString();
    auto read = [&fat](const QString& name) {
        QFile f(fat.Path() + "/" + name);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    EXPECT_EQ(QDir(fat.Path()).entryList(QDir::Files | QDir::Hidden, QDir::Name),
              QStringList({"a.txt", "b.txt"}));
    EXPECT_EQ(read("b.txt"), "A.txt");
    EXPECT_EQ(read("a.txt"), "B.txt");
    ASSERT_EQ(RollBackNewest(false).Outcome, TRollbackOutcome::Done);
    EXPECT_EQ(QDir(fat.Path()).entryList(QDir::Files | QDir::Hidden, QDir::Name),
              QStringList({"A.txt", "B.txt"}));
    EXPECT_EQ(read("A.txt"), "A.txt");
}

// A log of a swap merges into two restore pairs, and the rewrite after its
// rollback takes both lines; older logs still chain back.
TEST_F(Chains, LogsOfSwapsMergeAndRewriteOneLinePerItem) {
    const QString swap = "/d/a\t/d/b\r\n/d/b\t/d/a";
    const QString older = "/d/x\t/d/a";
    TRestorePairs pairs = MergeLogs({swap});
    EXPECT_EQ(pairs.Currents, QStringList({"/d/b", "/d/a"}));
    EXPECT_EQ(pairs.Restores, QStringList({"/d/a", "/d/b"}));
    pairs = MergeLogs({swap, older});
    EXPECT_EQ(pairs.Currents, QStringList({"/d/b", "/d/a"}));
    EXPECT_EQ(pairs.Restores, QStringList({"/d/x", "/d/b"}));
    const QString shift = "/d/3\t/d/4\r\n/d/2\t/d/3\r\n/d/1\t/d/2";
    pairs = MergeLogs({shift});
    EXPECT_EQ(pairs.Currents, QStringList({"/d/4", "/d/3", "/d/2"}));
    EXPECT_EQ(pairs.Restores, QStringList({"/d/3", "/d/2", "/d/1"}));

    QString swapLog = LogDir() + "/swap.log", olderLog = LogDir() + "/older.log";
    ASSERT_TRUE(SaveTextFile(swap, swapLog));
    ASSERT_TRUE(SaveTextFile(older + "\r\n/d/y\t/d/z", olderLog));
    // The item now at /d/b goes back to /d/x, through both logs; the one at
    // /d/a to /d/b.
    ASSERT_TRUE(RewriteLogs({swapLog, olderLog}, {{"/d/b", "/d/x"}, {"/d/a", "/d/b"}}));
    EXPECT_FALSE(QFile::exists(swapLog));
    EXPECT_EQ(LoggedMoves(olderLog), "/d/y\t/d/z\r\n");
}

} // namespace
