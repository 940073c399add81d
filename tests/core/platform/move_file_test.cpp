/*
 * Checks that MoveNoReplace moves an item only to a free name and that SyncPath flushes files and
 * folders. Both return 0 or an errno value, so the tests compare the exact error and then look at
 * the tree to see that a refused move changed nothing. The first tests run on the file system of
 * the temporary folder. The MoveOnFat tests share one FAT mount, where names that differ only in
 * letter case mean the same item, and each works in a folder of its own there.
 */
#include "core/platform/move_file.h"

#include "fat_mount.h"
#include "temp_tree.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cerrno>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace kvl;
using namespace kvl::test;

namespace {

// Returns the text stored in the link itself without following it, so it works for a link that
// leads nowhere. The length comes from readlink because that call writes no terminating zero. A
// path that is missing or no link gives an empty array.
QByteArray LinkText(const QString& path) {
    char buf[4096];
    ssize_t n = readlink(QFile::encodeName(path).constData(), buf, sizeof buf);
    return n < 0 ? QByteArray() : QByteArray(buf, int(n));
}

TEST(MoveNoReplace, MovesFilesAndFoldersToFreeNames) {
    TempTree tree({"a.txt", "d/", "d/in.txt", "sub/"});
    EXPECT_EQ(MoveNoReplace(tree.Path("a.txt"), tree.Path("sub/b.txt")), 0);
    EXPECT_EQ(MoveNoReplace(tree.Path("d"), tree.Path("e")), 0);
    EXPECT_EQ(tree.List(), QStringList({"e/", "e/in.txt", "sub/", "sub/b.txt"}));
}

// Every kind of occupied target fails with EEXIST and leaves both items as
// they were, including those a plain rename() would accept silently.
TEST(MoveNoReplace, NeverReplacesAnExistingItem) {
    TempTree tree;
    tree.MakeFile("src.txt", "source");
    tree.MakeFile("other.txt", "other");
    tree.Make({"empty/", "full/", "full/x", "srcdir/"});
    // Two names of one file are a special case: POSIX rename() then does nothing and reports
    // success, leaving both names. EEXIST for this pair shows that the target's name counts, not
    // the file behind it.
    ASSERT_EQ(link(QFile::encodeName(tree.Path("src.txt")).constData(),
                   QFile::encodeName(tree.Path("hardlink.txt")).constData()),
              0);
    ASSERT_EQ(symlink("other.txt", QFile::encodeName(tree.Path("link")).constData()), 0);
    // The listing is taken once, before the cases, so each case relies on the ones before it
    // having changed nothing.
    const QStringList before = tree.List();
    struct Case {
        const char* source;
        const char* target;
    } cases[] = {
        {"src.txt", "other.txt"}, {"src.txt", "hardlink.txt"}, {"src.txt", "empty"},
        {"src.txt", "link"},      {"srcdir", "empty"},         {"srcdir", "full"},
        {"srcdir", "other.txt"},  {"link", "other.txt"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MoveNoReplace(tree.Path(c.source), tree.Path(c.target)), EEXIST)
            << c.source << " -> " << c.target;
    }
    EXPECT_EQ(tree.List(), before);
    EXPECT_EQ(tree.Read("src.txt"), "source");
    EXPECT_EQ(tree.Read("other.txt"), "other");
    // Had the link been followed, other.txt would have been the item written or moved.
    EXPECT_EQ(LinkText(tree.Path("link")), "other.txt");
}

TEST(MoveNoReplace, RenamesSymbolicLinksAsLinks) {
    TempTree tree({"target.txt", "dir/"});
    ASSERT_EQ(symlink("target.txt", QFile::encodeName(tree.Path("l1")).constData()), 0);
    ASSERT_EQ(symlink("dir", QFile::encodeName(tree.Path("l2")).constData()), 0);
    // The target of this link does not exist, so a check that follows links would take the source
    // for missing.
    ASSERT_EQ(symlink("nowhere", QFile::encodeName(tree.Path("l3")).constData()), 0);
    EXPECT_EQ(MoveNoReplace(tree.Path("l1"), tree.Path("m1")), 0);
    EXPECT_EQ(MoveNoReplace(tree.Path("l2"), tree.Path("m2")), 0);
    EXPECT_EQ(MoveNoReplace(tree.Path("l3"), tree.Path("m3")), 0);
    EXPECT_EQ(LinkText(tree.Path("m1")), "target.txt");
    EXPECT_EQ(LinkText(tree.Path("m2")), "dir");
    EXPECT_EQ(LinkText(tree.Path("m3")), "nowhere");
    EXPECT_EQ(tree.List(), QStringList({"dir/", "m1", "m2", "m3", "target.txt"}));
}

TEST(MoveNoReplace, FailuresLeaveTheSourceInPlace) {
    TempTree tree({"a.txt", "d/", "d/x"});
    EXPECT_EQ(MoveNoReplace(tree.Path("gone"), tree.Path("b")), ENOENT);
    EXPECT_EQ(MoveNoReplace(tree.Path("a.txt"), tree.Path("nofolder/b")), ENOENT);
    // A folder cannot move into itself, since it would be cut off from the tree.
    EXPECT_EQ(MoveNoReplace(tree.Path("d"), tree.Path("d/inner")), EINVAL);
    // The name of 300 characters is over the 255 bytes that common Linux file systems allow for
    // one name.
    EXPECT_EQ(MoveNoReplace(tree.Path("a.txt"), tree.Path(QString(300, u'n'))), ENAMETOOLONG);
    EXPECT_EQ(tree.List(), QStringList({"a.txt", "d/", "d/x"}));
}

// A rename cannot cross file systems. EXDEV reaches the caller as it is, and no copy is made in
// its place.
TEST(MoveNoReplace, AnotherFileSystemFailsWithExdev) {
    TempTree tree({"a.txt"});
    QTemporaryDir shm(QStringLiteral("/dev/shm/kvl-move-XXXXXX"));
    struct stat a, b;
    if (!shm.isValid() || stat(QFile::encodeName(tree.Path()).constData(), &a) != 0 ||
        stat(QFile::encodeName(shm.path()).constData(), &b) != 0 || a.st_dev == b.st_dev)
        GTEST_SKIP() << "no second file system beside the temporary folder (/dev/shm)";
    // The check above must find two different device numbers first, as on a single file system
    // this move would succeed.
    EXPECT_EQ(MoveNoReplace(tree.Path("a.txt"), shm.path() + "/a.txt"), EXDEV);
    EXPECT_TRUE(tree.Exists("a.txt"));
    EXPECT_FALSE(QFile::exists(shm.path() + "/a.txt"));
}

// Here a.txt and A.txt are two names, so the first move is an ordinary one, while B.txt is an item
// of its own and blocks the second.
TEST(MoveNoReplace, LetterCaseOnlyOnACaseSensitiveFileSystem) {
    TempTree tree({"a.txt", "b.txt", "B.txt"});
    EXPECT_EQ(MoveNoReplace(tree.Path("a.txt"), tree.Path("A.txt")), 0);
    EXPECT_EQ(MoveNoReplace(tree.Path("b.txt"), tree.Path("B.txt")), EEXIST);
    EXPECT_EQ(tree.List(), QStringList({"A.txt", "B.txt", "b.txt"}));
}

TEST(SyncPath, FlushesFilesAndFolders) {
    TempTree tree({"a.txt", "d/"});
    EXPECT_EQ(SyncPath(tree.Path("a.txt")), 0);
    EXPECT_EQ(SyncPath(tree.Path("d")), 0);
    EXPECT_EQ(SyncPath(tree.Path("missing")), ENOENT);
}

// On a FAT file system the kernel sees a case-only target as taken and the
// FUSE driver knows no RENAME_NOREPLACE, so both the temporary-name route and
// the fallback without the flag are exercised here.
class MoveOnFat : public ::testing::Test {
protected:
    // The mount is made once for the suite and lives until its last test has ended.
    static void SetUpTestSuite() { s_mount = new FatMount; }
    static void TearDownTestSuite() {
        delete s_mount;
        s_mount = nullptr;
    }
    void SetUp() override {
        // A skip in SetUp also keeps the test body from running, so the bodies can rely on a
        // mounted folder.
        if (s_mount->Path().isEmpty())
            GTEST_SKIP() << "case-insensitive FUSE test skipped: "
                         << s_mount->Reason().toStdString();
        // The folder is named after the running test, so files of one test never meet those of
        // another on the shared mount.
        root =
            s_mount->Path() + "/" + ::testing::UnitTest::GetInstance()->current_test_info()->name();
        ASSERT_EQ(mkdir(QFile::encodeName(root).constData(), 0755), 0);
    }
    // The file is closed when f goes out of scope, so the content is written out before the caller
    // moves it.
    void Write(const QString& name, const QByteArray& content) {
        QFile f(root + "/" + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    QStringList Names() const {
        return QDir(root).entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name);
    }

    static FatMount* s_mount;
    QString root;
};
FatMount* MoveOnFat::s_mount = nullptr;

TEST_F(MoveOnFat, LetterCaseOnlyRenameGoesThroughATemporaryName) {
    Write("a.txt", "content");
    ASSERT_EQ(mkdir(QFile::encodeName(root + "/dir").constData(), 0755), 0);
    EXPECT_EQ(MoveNoReplace(root + "/a.txt", root + "/A.txt"), 0);
    EXPECT_EQ(MoveNoReplace(root + "/dir", root + "/DIR"), 0);
    // Only the listing proves the new spelling. Opening A.txt would succeed on this file system
    // even if the name were still a.txt.
    EXPECT_EQ(Names(), QStringList({"A.txt", "DIR"}));
    QFile f(root + "/A.txt");
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "content");
}

// The rename over the reservation of the target's name makes the driver
// stamp the file with the time of the move; a rename keeps a file's dates.
TEST_F(MoveOnFat, AFileKeepsItsModificationTime) {
    Write("a.txt", "photo");
    // The entries are the access and the modification time. FAT stores modification times in steps
    // of two seconds, so an even number of whole seconds comes back unchanged.
    const struct timespec times[2] = {{1000000000, 0}, {1000000000, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, QFile::encodeName(root + "/a.txt").constData(), times, 0), 0);
    ASSERT_EQ(MoveNoReplace(root + "/a.txt", root + "/b.txt"), 0);
    struct stat st;
    ASSERT_EQ(stat(QFile::encodeName(root + "/b.txt").constData(), &st), 0);
    EXPECT_EQ(st.st_mtime, 1000000000);
    // Nothing else may be left in the folder, neither the old name nor a helper name.
    EXPECT_EQ(Names(), QStringList({"b.txt"}));
}

TEST_F(MoveOnFat, AnotherItemInAnotherCaseIsNotReplaced) {
    Write("a.txt", "a");
    Write("b.txt", "b");
    // B.TXT names the existing b.txt here, but it is not the source in another case, so it must
    // count as taken.
    EXPECT_EQ(MoveNoReplace(root + "/a.txt", root + "/B.TXT"), EEXIST);
    EXPECT_EQ(MoveNoReplace(root + "/a.txt", root + "/b.txt"), EEXIST);
    // This move also shows that both refusals left a.txt under its own name.
    EXPECT_EQ(MoveNoReplace(root + "/a.txt", root + "/c.txt"), 0);
    EXPECT_EQ(Names(), QStringList({"b.txt", "c.txt"}));
}

} // namespace
