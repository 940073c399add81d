#include "core/model/rename_operation.h"

#include "core/model/file_list.h"
#include "temp_tree.h"

#include <QDir>
#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

using namespace kvl;
using namespace kvl::test;

namespace {

TEST(FindExistingFolder, StopsAtTheNearestExistingAncestor) {
    TempTree tree({"a/"});
    EXPECT_EQ(FindExistingFolder(tree.Path("a")), tree.Path("a"));
    EXPECT_EQ(FindExistingFolder(tree.Path("a/b/c")), tree.Path("a"));
    EXPECT_EQ(FindExistingFolder("/"), "/");
    EXPECT_EQ(FindExistingFolder("relative/x"), "relative");
}

TEST(RemoveEmptyFolders, RemovesEmptyFoldersUpToRootOnly) {
    TempTree tree({"root/a/b/c/", "root/a/keep.txt", "root/x/", "beside/"});
    RemoveEmptyFolders(tree.Path("root/a/b/c"), tree.Path("root"));
    RemoveEmptyFolders(tree.Path("root/x"), tree.Path("root/x")); // the root itself
    RemoveEmptyFolders(tree.Path("root/../beside"), tree.Path("root"));
    RemoveEmptyFolders(tree.Path("beside"), tree.Path("root")); // not below root
    EXPECT_EQ(tree.List(),
              QStringList({"beside/", "root/", "root/a/", "root/a/keep.txt", "root/x/"}));
}

struct MoveCase {
    const char* name;
    QStringList before;
    const char* source;
    const char* target;
    const char* root;
    bool ok;
    QStringList after;
};

class MoveWithFoldersCase : public ::testing::TestWithParam<MoveCase> {};

TEST_P(MoveWithFoldersCase, LeavesExactlyTheExpectedTree) {
    const MoveCase& c = GetParam();
    TempTree tree(c.before);
    TRenameJournal journal;
    EXPECT_EQ(
        MoveWithFolders(tree.Path(c.source), tree.Path(c.target), tree.Path(c.root), &journal),
        c.ok);
    EXPECT_EQ(tree.List(), c.after);
    EXPECT_EQ(journal.Failed(), !c.ok);
    if (c.ok)
        EXPECT_TRUE(journal.Folders.contains(tree.Path(QString(c.target).section('/', 0, -2))));
}

INSTANTIATE_TEST_SUITE_P(
    Moves, MoveWithFoldersCase,
    ::testing::Values(
        MoveCase{"IntoNewFolders",
                 {"w/a.txt"},
                 "w/a.txt",
                 "w/sub/deep/a.txt",
                 "w",
                 true,
                 {"w/", "w/sub/", "w/sub/deep/", "w/sub/deep/a.txt"}},
        MoveCase{"OutOfAFolderThatEmpties",
                 {"w/sub/a.txt"},
                 "w/sub/a.txt",
                 "w/a.txt",
                 "w",
                 true,
                 {"w/", "w/a.txt"}},
        MoveCase{"OutOfAFolderThatKeepsItems",
                 {"w/sub/x/a.txt", "w/sub/b.txt"},
                 "w/sub/x/a.txt",
                 "w/a.txt",
                 "w",
                 true,
                 {"w/", "w/a.txt", "w/sub/", "w/sub/b.txt"}},
        MoveCase{"RootStaysWhenEmptied",
                 {"w/a.txt", "other/"},
                 "w/a.txt",
                 "other/a.txt",
                 "w",
                 true,
                 {"other/", "other/a.txt", "w/"}},
        MoveCase{"FolderIntoItsOwnNewSubfolder",
                 {"w/d/x"},
                 "w/d",
                 "w/d/sub/d",
                 "w",
                 false,
                 {"w/", "w/d/", "w/d/x"}},
        MoveCase{"NewFolderUnderAFile",
                 {"w/a.txt", "w/f"},
                 "w/a.txt",
                 "w/f/sub/a.txt",
                 "w",
                 false,
                 {"w/", "w/a.txt", "w/f"}},
        MoveCase{"ExistingTarget",
                 {"w/a.txt", "w/sub/a.txt"},
                 "w/a.txt",
                 "w/sub/a.txt",
                 "w",
                 false,
                 {"w/", "w/a.txt", "w/sub/", "w/sub/a.txt"}},
        MoveCase{
            "MissingSourceCreatesNothing", {"w/"}, "w/gone", "w/new/gone", "w", false, {"w/"}}),
    [](const auto& info) { return std::string(info.param.name); });

// A list over a temporary tree, extensions shown so that lines are names.
class RenameEntries : public ::testing::Test {
protected:
    void Load(const QStringList& names) {
        list.SetShowExt(true);
        QStringList paths;
        for (const QString& n : names)
            paths << tree.Path(n);
        list.Add(paths.join('\n'));
    }
    QList<quint8> Statuses() const {
        QList<quint8> s;
        for (int i = 0; i < list.Count(); ++i)
            s << list.GetEntry(i)->Status;
        return s;
    }

    TempTree tree{{"a.txt", "b.txt", "c.txt", "d/", "d/x"}};
    TKvlFileList list;
};

TEST_F(RenameEntries, ForwardBackAndAccept) {
    Load({"a.txt", "b.txt"});
    list.SetTextStr("new.txt\nb.txt");
    TKvlFile* a = list.GetEntry(0);
    ASSERT_EQ(a->Status, stChanging);
    EXPECT_TRUE(RenameForward(a));
    EXPECT_EQ(a->Status, stRenamed);
    EXPECT_EQ(a->GetFullPath(), tree.Path("a.txt")); // still names the old place
    EXPECT_FALSE(RenameForward(list.GetEntry(1)));   // None: nothing to do
    EXPECT_TRUE(RenameBack(a));
    EXPECT_EQ(a->Status, stChanging);
    EXPECT_TRUE(tree.Exists("a.txt"));
    EXPECT_FALSE(RenameBack(a));   // not Renamed
    EXPECT_FALSE(AcceptRename(a)); // the new path does not exist
    ASSERT_TRUE(RenameForward(a));
    EXPECT_TRUE(AcceptRename(a));
    EXPECT_EQ(a->Status, stNone);
    EXPECT_EQ(a->GetFullPath(), tree.Path("new.txt"));
    EXPECT_EQ(list.IndexOfPath(tree.Path("new.txt")), 0);
    EXPECT_EQ(list.Strings(0), "new.txt");
}

// The folder was moved away during a run and a new folder of its name holds
// files named as the renamed ones: moving back renamed those files, which
// the program had never touched. Now each move back first checks that the
// new path holds the item the batch moved.
TEST_F(RenameEntries, MovingBackLeavesItemsItDidNotMove) {
    tree.Make({"w/f1", "w/f2", "w/f3"});
    Load({"w/f1", "w/f2", "w/f3"});
    list.SetTextStr("g1\ng2\ng3");
    for (TKvlFile* e : list.Entries())
        ASSERT_TRUE(RenameForward(e));
    ASSERT_EQ(rename(QFile::encodeName(tree.Path("w")), QFile::encodeName(tree.Path("w.moved"))),
              0);
    tree.Make({"w/g1", "w/g2", "w/g3"}, "theirs");
    TRenameJournal back;
    EXPECT_FALSE(RenameAllBack(list, &back));
    EXPECT_EQ(back.FailedSource, tree.Path("w/g1"));
    EXPECT_TRUE(back.Reason.contains(tree.Path("w/g1"))) << back.Reason.toStdString();
    EXPECT_EQ(tree.List("w"), QStringList({"g1", "g2", "g3"}));
    EXPECT_EQ(tree.Read("w/g1"), "theirs");
    EXPECT_EQ(tree.List("w.moved"), QStringList({"g1", "g2", "g3"}));
    EXPECT_EQ(Statuses(), QList<quint8>({stRenamed, stRenamed, stRenamed}));
}

// A batch of moves back within one folder stops where an old name has been
// taken since: the items before it are back, that one and the rest stay
// renamed, and the failure names the move and why.
TEST_F(RenameEntries, MovingBackStopsAtAnOldNameTakenMeanwhile) {
    tree.Make({"w/f1", "w/f2", "w/f3"});
    Load({"w/f1", "w/f2", "w/f3"});
    list.SetTextStr("g1\ng2\ng3");
    for (TKvlFile* e : list.Entries())
        ASSERT_TRUE(RenameForward(e));
    tree.Make({"w/f2"}, "theirs");
    TRenameJournal back;
    EXPECT_FALSE(RenameAllBack(list, &back));
    EXPECT_EQ(back.FailedSource, tree.Path("w/g2"));
    EXPECT_EQ(back.FailedTarget, tree.Path("w/f2"));
    EXPECT_FALSE(back.Reason.isEmpty());
    EXPECT_EQ(tree.List("w"), QStringList({"f1", "f2", "g2", "g3"}));
    EXPECT_EQ(tree.Read("w/f2"), "theirs");
    EXPECT_EQ(Statuses(), QList<quint8>({stChanging, stRenamed, stRenamed}));
    EXPECT_TRUE(back.Folders.contains(tree.Path("w")));
}

// A long batch of moves back (its new paths read while the moves go on)
// leaves alone a new path that holds another item by the time its move comes:
// the items before it are back, that one and the rest stay renamed.
TEST_F(RenameEntries, ALongBatchBackLeavesAReplacedItemAlone) {
    constexpr int kFiles = 1500, kReplaced = 1200;
    QStringList names, edits;
    for (int i = 0; i < kFiles; ++i) {
        names.append(QStringLiteral("w/f%1").arg(i, 4, 10, QLatin1Char('0')));
        edits.append(QStringLiteral("g%1").arg(i, 4, 10, QLatin1Char('0')));
    }
    tree.Make(names);
    Load(names);
    list.SetTextStr(edits.join(u'\n'));
    for (TKvlFile* e : list.Entries())
        ASSERT_TRUE(RenameForward(e));
    const QString replaced = QStringLiteral("w/") + edits[kReplaced];
    tree.Make({"theirs"}, "theirs");
    ASSERT_EQ(
        rename(QFile::encodeName(tree.Path("theirs")), QFile::encodeName(tree.Path(replaced))), 0);
    TRenameJournal back;
    EXPECT_FALSE(RenameAllBack(list, &back));
    EXPECT_EQ(back.FailedSource, tree.Path(replaced));
    EXPECT_EQ(tree.Read(replaced), "theirs");
    EXPECT_TRUE(tree.Exists(names[kReplaced - 1]));
    EXPECT_FALSE(tree.Exists(names[kReplaced]));
    EXPECT_TRUE(tree.Exists(QStringLiteral("w/") + edits.last()));
    for (int i = 0; i < kFiles; ++i)
        ASSERT_EQ(list.GetEntry(i)->Status, i < kReplaced ? stChanging : stRenamed) << i;
}

// A mkdir that fails reports the system's own reason, not the missing
// folder's "No such file or directory".
TEST_F(RenameEntries, AFolderThatCannotBeMadeGivesItsReason) {
    tree.Make({"imm/"});
    const int fd = open(QFile::encodeName(tree.Path("imm")).constData(), O_RDONLY | O_DIRECTORY);
    int flags = 0;
    if (fd < 0 || ioctl(fd, FS_IOC_GETFLAGS, &flags) != 0 ||
        (flags |= FS_IMMUTABLE_FL, ioctl(fd, FS_IOC_SETFLAGS, &flags) != 0)) {
        if (fd >= 0)
            close(fd);
        GTEST_SKIP() << "no immutable folders here";
    }
    Load({"a.txt"});
    list.SetTextStr("imm/sub/a.txt");
    TRenameJournal journal;
    const bool moved = RenameForward(list.GetEntry(0), &journal);
    flags &= ~FS_IMMUTABLE_FL;
    ioctl(fd, FS_IOC_SETFLAGS, &flags);
    close(fd);
    EXPECT_FALSE(moved);
    EXPECT_EQ(journal.Error, EPERM);
    EXPECT_EQ(journal.Reason, SystemErrorText(EPERM));
    EXPECT_TRUE(tree.Exists("a.txt"));
}

TEST_F(RenameEntries, AMoveIntoANewFolderIsAcceptedWithItsLevel) {
    Load({"a.txt"});
    list.SetTextStr("sub/a.txt");
    ASSERT_TRUE(RenameAllForward(list));
    ASSERT_TRUE(AcceptRenamed(list));
    TKvlFile* e = list.GetEntry(0);
    EXPECT_EQ(e->GetFullPath(), tree.Path("sub/a.txt"));
    EXPECT_EQ(e->Level, 1);
    EXPECT_EQ(e->RootPath, tree.Path());
    EXPECT_EQ(list.Strings(0), "sub/a.txt");
    // Back to where it came from: the emptied sub goes, the root stays.
    list.SetTextStr("a.txt");
    ASSERT_EQ(e->Status, stChanging);
    ASSERT_TRUE(RenameAllForward(list));
    EXPECT_FALSE(tree.Exists("sub"));
    EXPECT_TRUE(tree.Exists("a.txt"));
}

TEST(AcceptRenamedLong, StopsWhereOneByOneWould) {
    // Long lists read the new paths with several threads before accepting:
    // the outcome must be that of accepting one by one, which stops at the
    // first entry whose new path is gone or holds an item of the other kind.
    for (int n : {60, 1200, 9000}) {
        SCOPED_TRACE(n);
        QStringList names, lines, paths;
        for (int i = 0; i < n; ++i) {
            names << QStringLiteral("f%1").arg(i);
            lines << QStringLiteral("g%1").arg(i);
        }
        TempTree tree(names);
        TKvlFileList list;
        list.SetShowExt(true);
        for (const QString& name : names)
            paths << tree.Path(name);
        list.Add(paths.join(u'\n'));
        list.SetTextStr(lines.join(u'\n'));
        ASSERT_TRUE(RenameAllForward(list));
        const int gone = n * 7 / 12, folder = n * 3 / 4;
        ASSERT_TRUE(QFile::remove(tree.Path(lines[gone])));
        ASSERT_TRUE(QFile::remove(tree.Path(lines[folder])));
        tree.Make({lines[folder] + u'/'});
        // Accepted up to stop, the rest left Renamed; what was read at the new
        // paths of the entries accepted now, from first on.
        auto expectAccepted = [&](int first, int stop, const TReadRecords& read) {
            for (int i = 0; i < n; ++i) {
                const TKvlFile* e = list.GetEntry(i);
                ASSERT_EQ(e->Status, i < stop ? stNone : stRenamed) << i;
                ASSERT_EQ(e->GetName(), i < stop ? lines[i] : names[i]) << i;
                ASSERT_EQ(list.Strings(i), lines[i]) << i;
                ASSERT_EQ(list.IndexOfPath(e->GetFullPath()), i) << i;
                ASSERT_EQ(list.NewPaths().IndexOf(tree.Path(lines[i])), i) << i;
            }
            ASSERT_EQ(int(read.size()), stop - first);
            for (int k = 0; k < stop - first; ++k) {
                ASSERT_EQ(read[k].first, list.GetEntry(first + k));
                ASSERT_EQ(read[k].second.Name, lines[first + k]);
            }
        };
        TReadRecords read;
        EXPECT_FALSE(AcceptRenamed(list, &read));
        expectAccepted(0, gone, read);
        tree.Make({lines[gone]});
        read.clear();
        EXPECT_FALSE(AcceptRenamed(list, &read));
        expectAccepted(gone, folder, read);
    }
}

// The second of three fails: the first is renamed, the third not tried; the
// journal names the failure; moving back restores the first.
TEST_F(RenameEntries, BatchesStopAtTheFirstFailure) {
    Load({"a.txt", "d", "c.txt"});
    list.SetTextStr("a2.txt\nd/sub/d\nc2.txt");
    ASSERT_EQ(Statuses(), QList<quint8>({stChanging, stChanging, stChanging}));
    TRenameJournal journal;
    EXPECT_FALSE(RenameAllForward(list, &journal));
    EXPECT_EQ(Statuses(), QList<quint8>({stRenamed, stChanging, stChanging}));
    EXPECT_EQ(journal.FailedSource, tree.Path("d"));
    EXPECT_EQ(journal.Error, EINVAL);
    EXPECT_FALSE(journal.Reason.isEmpty());
    EXPECT_TRUE(RenameAllBack(list));
    EXPECT_EQ(Statuses(), QList<quint8>({stChanging, stChanging, stChanging}));
    EXPECT_EQ(tree.List(), QStringList({"a.txt", "b.txt", "c.txt", "d/", "d/x"}));
}

TEST_F(RenameEntries, ASourceGoneSinceTheCheckIsRefusedWithItsReason) {
    Load({"a.txt"});
    list.SetTextStr("z.txt");
    QFile::remove(tree.Path("a.txt"));
    TRenameJournal journal;
    EXPECT_FALSE(RenameForward(list.GetEntry(0), &journal));
    EXPECT_EQ(list.GetEntry(0)->Status, stNotExists);
    EXPECT_EQ(journal.Error, 0);
    EXPECT_EQ(journal.Reason, StatusMessage(stNotExists));
}

} // namespace

// A batch started right after a refresh moves without refreshing each entry
// again; whatever changed on the disk since (another program, or an earlier
// move of the batch) must end the batch exactly as the refresh before each
// move would: the same entry, status, error and reason, the same tree.
struct ChangedSinceCase {
    const char* name;
    QStringList lines;
    // Run after the refresh, before the batch.
    void (*change)(TempTree& tree);
    QList<quint8> statuses;
    QStringList after;
};

class BatchAfterRefresh : public RenameEntries,
                          public ::testing::WithParamInterface<ChangedSinceCase> {};

TEST_P(BatchAfterRefresh, EndsAsWithARefreshBeforeEachMove) {
    const ChangedSinceCase& c = GetParam();
    struct Run {
        bool ok;
        QList<quint8> statuses;
        QString source, target, reason;
        int error;
        QStringList tree;
    };
    auto run = [&](TBatchStart start) {
        TempTree t({"a.txt", "b.txt", "c.txt", "d/", "d/x"});
        TKvlFileList l;
        l.SetShowExt(true);
        QStringList paths;
        for (const QString& n : {"a.txt", "b.txt", "c.txt", "d"})
            paths << t.Path(n);
        l.Add(paths.join('\n'));
        l.SetTextStr(c.lines.join('\n'));
        l.RefreshAll();
        if (c.change)
            c.change(t);
        TRenameJournal journal;
        Run r;
        r.ok = RenameAllForward(l, &journal, start);
        for (int i = 0; i < l.Count(); ++i)
            r.statuses << l.GetEntry(i)->Status;
        r.source = QString(journal.FailedSource).remove(t.Path(""));
        r.target = QString(journal.FailedTarget).remove(t.Path(""));
        r.reason = journal.Reason;
        r.error = journal.Error;
        r.tree = t.List();
        return r;
    };
    const Run each = run(TBatchStart::AsLeft);
    const Run once = run(TBatchStart::JustRefreshed);
    EXPECT_EQ(each.statuses, c.statuses);
    EXPECT_EQ(each.tree, c.after);
    EXPECT_EQ(once.ok, each.ok);
    EXPECT_EQ(once.statuses, each.statuses);
    EXPECT_EQ(once.source, each.source);
    EXPECT_EQ(once.target, each.target);
    EXPECT_EQ(once.error, each.error);
    EXPECT_EQ(once.reason, each.reason);
    EXPECT_EQ(once.tree, each.tree);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, BatchAfterRefresh,
    ::testing::Values(ChangedSinceCase{"NothingChanged",
                                       {"a2.txt", "b2.txt", "c2.txt", "d2"},
                                       nullptr,
                                       {stRenamed, stRenamed, stRenamed, stRenamed},
                                       {"a2.txt", "b2.txt", "c2.txt", "d2/", "d2/x"}},
                      ChangedSinceCase{
                          "TargetAppeared",
                          {"a2.txt", "b2.txt", "c2.txt", "d"},
                          [](TempTree& t) { QFile(t.Path("b2.txt")).open(QIODevice::WriteOnly); },
                          {stRenamed, stExists, stChanging, stNone},
                          {"a2.txt", "b.txt", "b2.txt", "c.txt", "d/", "d/x"}},
                      ChangedSinceCase{"FolderAppearedAtAFileTarget",
                                       {"a2.txt", "b2.txt", "c.txt", "d"},
                                       [](TempTree& t) { QDir(t.Path("")).mkdir("b2.txt"); },
                                       {stRenamed, stExists, stNone, stNone},
                                       {"a2.txt", "b.txt", "b2.txt/", "c.txt", "d/", "d/x"}},
                      ChangedSinceCase{"SourceVanished",
                                       {"a2.txt", "b2.txt", "c2.txt", "d"},
                                       [](TempTree& t) { QFile::remove(t.Path("b.txt")); },
                                       {stRenamed, stNotExists, stChanging, stNone},
                                       {"a2.txt", "c.txt", "d/", "d/x"}},
                      ChangedSinceCase{"AnEarlierMoveFreesATarget",
                                       {"z.txt", "a.txt", "c.txt", "d"},
                                       nullptr,
                                       {stRenamed, stExists, stNone, stNone},
                                       {"b.txt", "c.txt", "d/", "d/x", "z.txt"}},
                      ChangedSinceCase{"MovesIntoANewFolderThenOn",
                                       {"n/a.txt", "n", "c2.txt", "d"},
                                       nullptr,
                                       {stRenamed, stExists, stChanging, stNone},
                                       {"b.txt", "c.txt", "d/", "d/x", "n/", "n/a.txt"}}),
    [](const auto& info) { return std::string(info.param.name); });
