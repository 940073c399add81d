/*
 * Commits batches of renames on a slow mount and checks that moves in separate folders overlap,
 * yet end in one ordered log or are all undone. Each test starts with twelve files written
 * straight into the backing folder; the list reaches them through the mount, and the results are
 * read from the backing side again. Two tests run a whole commit, one to success and one into a
 * clash, while the last only asks which batches may overlap.
 */
#include "core/logs/commit_transaction.h"
#include "core/logs/log_files.h"
#include "core/model/file_list.h"
#include "core/model/moves_together.h"
#include "core/settings/main_config.h"

#include "delay_mount_suite.h"
#include "temp_tree.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace kvl;
using namespace kvl::test;

namespace {

// A batch over several folders on the delaying passthrough (1 ms a round
// trip): the files of four folders, three each, listed folder after folder
// in turn (f0/a, f1/a, ... f3/c), each renamed to "x-" + its name.
class NetworkCommit : public DelayMountSuite<> {
protected:
    void SetUp() override {
        DelayMountSuite::SetUp();
        // A skip in the base class returns only from its own SetUp(), so this one must stop too
        // before it uses the mount.
        if (IsSkipped())
            return;
        qputenv("KAVOLIN_HOME", home.path().toUtf8());
        MainConfig() = TMainConfig();
        list.SetShowExt(true);
        // A folder named after the test keeps its files apart from those of other tests on the
        // same mount.
        const QString name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        root = s_mount->Path() + "/" + name;
        backing = s_mount->Backing() + "/" + name;
        for (const char* file : {"a.txt", "b.txt", "c.txt"}) {
            for (int f = 0; f < kFolders; ++f) {
                const QString rel = QStringLiteral("f%1/%2").arg(f).arg(QLatin1String(file));
                ASSERT_TRUE(QDir().mkpath(backing + QStringLiteral("/f%1").arg(f)));
                QFile out(backing + "/" + rel);
                ASSERT_TRUE(out.open(QIODevice::WriteOnly));
                // Each file holds its own first path, so its content still tells which file it was
                // after a rename.
                out.write(rel.toUtf8());
                files.append(rel);
            }
        }
    }
    void TearDown() override { MainConfig() = TMainConfig(); }

    // Takes the files in and gives each its new name.
    void Load() {
        QStringList paths, names;
        for (const QString& rel : files) {
            paths << root + "/" + rel;
            // Only the part after the folder is kept: "f2/b.txt" gives the line "x-b.txt". Names
            // and paths must stay in the same order, as they are paired line by line.
            names << "x-" + rel.section('/', 1);
        }
        list.Add(paths.join('\n'));
        list.SetTextStr(names.join('\n'));
    }
    // Every file below the backing folder with its content, sorted.
    QStringList Backing() const {
        QStringList out;
        for (int f = 0; f < kFolders; ++f) {
            const QString folder = QStringLiteral("f%1").arg(f);
            for (const QString& n : QDir(backing + "/" + folder).entryList(QDir::Files)) {
                QFile in(backing + "/" + folder + "/" + n);
                // A file that can't be opened is listed with nothing after the "=", so the
                // comparison fails instead of passing over it.
                out << folder + "/" + n + "=" + (in.open(QIODevice::ReadOnly) ? in.readAll() : "");
            }
        }
        out.sort();
        return out;
    }
    QStringList Untouched() const {
        QStringList out;
        for (const QString& rel : files)
            out << rel + "=" + rel;
        out.sort();
        return out;
    }
    // Gives 0 when the mount reports no such count, which fails the checks for at least 2.
    quint64 MovePeak() { return s_mount->Counts().value(QStringLiteral("move-peak")); }

    static constexpr int kFolders = 4;
    QTemporaryDir home;
    TKvlFileList list;
    QString root;
    QString backing;
    QStringList files; // in line order
};

TEST_F(NetworkCommit, MovesInDifferentFoldersAreInFlightTogetherAndLoggedInLineOrder) {
    Load();
    MovePeak();
    const TCommitResult r = CommitRenames(list, {});
    ASSERT_EQ(r.Outcome, TCommitOutcome::Done) << r.Forward.Reason.toStdString();
    // Moves made strictly one after another would peak at 1, so 2 is the least that proves an
    // overlap.
    EXPECT_GE(MovePeak(), 2u);
    QStringList renamed, log;
    for (const QString& rel : files) {
        const QString to = rel.section('/', 0, 0) + "/x-" + rel.section('/', 1);
        renamed << to + "=" + rel;
        log << root + "/" + rel + "\t" + root + "/" + to;
    }
    // Only this list is sorted, to match Backing(). The log lines stay in list order (f0/a, f1/a,
    // ...), which differs from sorted order, so a log grouped by folder would fail below.
    renamed.sort();
    EXPECT_EQ(Backing(), renamed);
    QFile logFile(r.LogFile);
    ASSERT_TRUE(logFile.open(QIODevice::ReadOnly));
    EXPECT_EQ(logFile.readAll(), (log.join("\r\n") + "\r\n").toUtf8() + FoldersLines({}));
    for (int i = 0; i < list.Count(); ++i)
        EXPECT_EQ(list.GetEntry(i)->Status, stNone) << i;
    // Hidden entries are included so that a leftover file whose name starts with a dot is seen
    // too.
    EXPECT_EQ(QDir(home.path() + "/log").entryList(QDir::Files | QDir::Hidden),
              QStringList({QFileInfo(r.LogFile).fileName()}))
        << "the journal has gone";
}

// A target that appears in one folder after the check fails its move; the
// moves in the other folders, made meanwhile, all go back, and the item that
// appeared stays as it is.
TEST_F(NetworkCommit, AFailureInOneFolderMovesEveryMoveBack) {
    Load();
    // This must come before the file below is written: the list is refreshed while f1/x-b.txt is
    // still free, so the clash is met by the move itself.
    list.RefreshBeforeMoves();
    {
        QFile theirs(backing + "/f1/x-b.txt");
        ASSERT_TRUE(theirs.open(QIODevice::WriteOnly));
        theirs.write("theirs");
    }
    MovePeak();
    TCommitSettings settings;
    settings.JustRefreshed = true;
    const TCommitResult r = CommitRenames(list, settings);
    EXPECT_EQ(r.Outcome, TCommitOutcome::MovedBack);
    EXPECT_GE(MovePeak(), 2u);
    EXPECT_EQ(r.Forward.FailedSource, root + "/f1/b.txt");
    QStringList expected = Untouched() << "f1/x-b.txt=theirs";
    // The added entry stands last and has to go between "f1/c.txt=..." and "f2/a.txt=..." to match
    // the sorted Backing().
    expected.sort();
    EXPECT_EQ(Backing(), expected);
    EXPECT_EQ(QDir(home.path() + "/log").entryList(QDir::Files | QDir::Hidden), QStringList());
}

// The first case meets every condition: files in different folders, each keeping its folder, on
// the mount. Each later case breaks one of them and must give false.
TEST_F(NetworkCommit, OnlyMovesWithinFoldersOnANetworkFileSystemGoTogether) {
    TempTree local({"f0/a.txt", "f1/a.txt"});
    struct Case {
        const char* name;
        QStringList paths;
        QStringList lines;
        bool together;
    } cases[] = {
        {"in two folders", {root + "/f0/a.txt", root + "/f1/a.txt"}, {"x", "y"}, true},
        {"in one folder", {root + "/f0/a.txt", root + "/f0/b.txt"}, {"x", "y"}, false},
        {"into another folder", {root + "/f0/a.txt", root + "/f1/a.txt"}, {"x", "s/y"}, false},
        {"a folder", {root + "/f0/a.txt", root + "/f1"}, {"x", "g1"}, false},
        {"on a local disk", {local.Path("f0/a.txt"), local.Path("f1/a.txt")}, {"x", "y"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TKvlFileList l;
        l.Add(c.paths.join('\n'));
        l.SetTextStrBeforeMoves(c.lines.join('\n'));
        // Entry i and target i belong together. Nothing is renamed here, so the cases can share
        // the same files.
        std::vector<TKvlFile*> entries;
        QStringList targets;
        for (int i = 0; i < l.Count(); ++i) {
            entries.push_back(l.GetEntry(i));
            targets << l.GetEntry(i)->GetNewFullPath();
        }
        EXPECT_EQ(MovesGoTogether(entries, targets), c.together);
    }
}

} // namespace
