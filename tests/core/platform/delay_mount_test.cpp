#include "core/platform/file_sys.h"
#include "core/platform/item_reader.h"
#include "core/platform/move_file.h"

#include "delay_mount_suite.h"

#include <QDir>
#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace kvl;
using namespace kvl::test;

namespace {

// A file system that refuses the no-replace rename and caches nothing (the
// delaying passthrough, at 1 ms a round trip): moves within a folder link and
// unlink, and each costs only its own round trips.
class MoveOnPassthrough : public DelayMountSuite<> {
protected:
    void SetUp() override {
        DelayMountSuite::SetUp();
        if (IsSkipped())
            return;
        name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        root = s_mount->Path() + "/" + name;
        ASSERT_TRUE(QDir().mkdir(root));
        fd = open(QFile::encodeName(root).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        ASSERT_GE(fd, 0);
    }
    void TearDown() override {
        if (fd >= 0)
            close(fd);
    }
    void Write(const QString& file, const QByteArray& content) {
        QFile f(root + "/" + file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    QByteArray Read(const QString& file) {
        QFile f(root + "/" + file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(missing)");
    }
    QStringList Names() const {
        return QDir(root).entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name);
    }
    quint64 Trips() { return s_mount->Counts().value(QStringLiteral("total")); }

    QString name;
    QString root;
    int fd = -1;
};

TEST_F(MoveOnPassthrough, ReportsANetworkFileSystem) {
    EXPECT_TRUE(OnNetworkFileSystem(fd));
    EXPECT_TRUE(FolderOnNetworkFileSystem(root + "/a"));
    EXPECT_FALSE(FolderOnNetworkFileSystem(s_mount->Backing() + "/a"));
}

TEST_F(MoveOnPassthrough, MovesInAFolderNeverReplaceAndLinkOnceTheFlagIsRefused) {
    Write("a", "one");
    Write("b", "two");
    Write("c", "three");
    TMovesInFolder moves;
    EXPECT_EQ(MoveInFolder(fd, "a", "b", moves), EEXIST);
    EXPECT_EQ(MoveInFolder(fd, "a", "x", moves), 0);
    EXPECT_TRUE(moves.NoReplaceRefused);
    EXPECT_FALSE(moves.LinksRefused);
    EXPECT_EQ(MoveInFolder(fd, "c", "b", moves), EEXIST);
    EXPECT_EQ(MoveInFolder(fd, "gone", "y", moves), ENOENT);
    EXPECT_EQ(Names(), QStringList({"b", "c", "x"}));
    EXPECT_EQ(Read("b"), "two");
    EXPECT_EQ(Read("c"), "three");
    EXPECT_EQ(Read("x"), "one");
}

// Once the refusal is known, a move is the link (the source's lookup, the
// target's, the link and the reading of the new name's attributes that
// answers it) and the unlink (the lookup, the unlink): six operations,
// where the move by whole paths asked for the flag again and read the
// source first.
TEST_F(MoveOnPassthrough, AMoveInAFolderCostsItsLinkAndItsUnlink) {
    Write("a", "1");
    Write("b", "2");
    TMovesInFolder moves;
    ASSERT_EQ(MoveInFolder(fd, "a", "a2", moves), 0);
    const quint64 before = Trips();
    ASSERT_EQ(MoveInFolder(fd, "b", "b2", moves), 0);
    EXPECT_LE(Trips() - before, 6u);
    const quint64 whole = Trips();
    ASSERT_EQ(MoveNoReplace(root + "/a2", root + "/a3"), 0);
    EXPECT_GT(Trips() - whole, 6u);
}

// Readings spread over many threads, their round trips waited together,
// give what one by one gives.
TEST_F(MoveOnPassthrough, ReadingsOnManyThreadsAreThoseOneByOne) {
    QStringList paths;
    for (int i = 0; i < 192; ++i) {
        if (i % 3 != 0)
            Write(QString::number(i), QByteArray(i, 'x'));
        paths.append(root + "/" + QString::number(i));
    }
    const std::vector<std::optional<TSearchRec>> readings = StatItems(paths);
    EXPECT_GT(s_mount->Counts().value(QStringLiteral("peak")), 8u);
    ASSERT_EQ(readings.size(), size_t(paths.size()));
    for (int i = 0; i < paths.size(); ++i) {
        const std::optional<TSearchRec> one = StatItem(paths[i]);
        ASSERT_EQ(readings[size_t(i)].has_value(), one.has_value()) << i;
        if (one) {
            EXPECT_EQ(readings[size_t(i)]->Size, one->Size) << i;
        }
    }
    const std::vector<TItemKind> kinds = ItemKinds(paths);
    for (int i = 0; i < paths.size(); ++i)
        EXPECT_EQ(kinds[size_t(i)], i % 3 ? TItemKind::File : TItemKind::Missing) << i;
    QList<TSearchRec> listed;
    ASSERT_TRUE(ListFolder(root, QStringLiteral("*"), listed));
    EXPECT_EQ(listed.size(), 128);
}

} // namespace
