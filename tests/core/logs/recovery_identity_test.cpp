// Recovery decides by identity whether a path holds the item its batch
// moved: after an inode number was given to another file, after the file
// system came back under another device number, and from journals written
// before rows recorded more than the device and inode numbers.
#include "core/logs/batch_journal.h"
#include "core/logs/recovery.h"
#include "ext4_mount.h"
#include "log_fixture.h"

#include <QDir>
#include <QFile>
#include <sys/stat.h>

using namespace kvl;
using namespace kvl::test;

namespace {

class RecoveryIdentity : public LogFixture {
protected:
    static void Write(const QString& path, const QByteArray& content) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    static QByteArray Read(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    static quint64 InodeOf(const QString& path) {
        struct stat st;
        return stat(QFile::encodeName(path).constData(), &st) == 0 ? quint64(st.st_ino) : 0;
    }
    // Renames the files of folder from their names to the new ones as a
    // commit does, and leaves its journal behind as a killed commit would.
    void RenameAndLeaveJournal(const QString& folder, const QStringList& from,
                               const QStringList& to) {
        QStringList paths;
        for (const QString& name : from)
            paths << folder + "/" + name;
        list.Add(paths.join('\n'));
        list.SetTextStr(to.join('\n'));
        list.RefreshAll();
        TBatchJournal journal(TBatchKind::Commit);
        TRenameJournal record;
        record.Batch = &journal;
        QList<int> lines;
        for (int i = 0; i < from.size(); ++i)
            lines << i;
        ASSERT_TRUE(
            PlanMoves(record, list, lines, MovesOf(list, lines, list.NewFullPathsOf(lines)), true));
        for (int i : lines)
            ASSERT_TRUE(RenameForward(list.GetEntry(i), &record)) << record.Reason.toStdString();
    }
};

// The moved file was removed and a new one took its inode number at the
// same path (ext4 hands a freed number to the next file): its birth time
// tells it from the moved file, and it is neither moved back nor logged.
// Today recover --move-back renamed it.
TEST_F(RecoveryIdentity, AFileThatReusedTheInodeIsNotTheMovedItem) {
    Ext4Mount ext4;
    if (ext4.Path().isEmpty())
        GTEST_SKIP() << "ext4 image test skipped: " << ext4.Reason().toStdString();
    const QString dir = ext4.Path();
    Write(dir + "/a.txt", "moved");
    Write(dir + "/c.txt", "moved too");
    RenameAndLeaveJournal(dir, {"a.txt", "c.txt"}, {"b.txt", "d.txt"});
    const quint64 inode = InodeOf(dir + "/b.txt");
    ASSERT_EQ(unlink(QFile::encodeName(dir + "/b.txt").constData()), 0);
    Write(dir + "/b.txt", "other");
    ASSERT_EQ(InodeOf(dir + "/b.txt"), inode) << "the file system did not reuse the inode";
    auto left = TakeLeftJournals();
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0]->States(), std::vector<TRowState>({TRowState::Unknown, TRowState::Done}));
    const TRecoveryResult r = left[0]->MoveBack();
    EXPECT_EQ(r.MovedBack, 1);
    EXPECT_EQ(r.Unknown.size(), 1);
    EXPECT_EQ(Read(dir + "/b.txt"), "other");
    EXPECT_FALSE(QFile::exists(dir + "/a.txt"));
    EXPECT_EQ(Read(dir + "/c.txt"), "moved too");
}

// The file system comes back under another device number (after a reboot:
// btrfs subvolumes, LVM, USB disks): its own id still names it, and the
// moved items are known by it. Today they were refused as another item's.
TEST_F(RecoveryIdentity, TheItemsAreKnownAfterTheDeviceNumberChanged) {
    Ext4Mount ext4;
    if (ext4.Path().isEmpty())
        GTEST_SKIP() << "ext4 image test skipped: " << ext4.Reason().toStdString();
    const QString dir = ext4.Path();
    Write(dir + "/a.txt", "a");
    Write(dir + "/c.txt", "c");
    RenameAndLeaveJournal(dir, {"a.txt", "c.txt"}, {"b.txt", "d.txt"});
    struct stat before, after;
    ASSERT_EQ(stat(QFile::encodeName(dir).constData(), &before), 0);
    list.Clear();
    ASSERT_TRUE(ext4.Remount()) << ext4.Reason().toStdString();
    ASSERT_EQ(stat(QFile::encodeName(dir).constData(), &after), 0);
    ASSERT_NE(before.st_dev, after.st_dev);
    auto left = TakeLeftJournals();
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0]->Count(TRowState::Done), 2);
    const TRecoveryResult r = left[0]->MoveBack();
    EXPECT_EQ(r.MovedBack, 2) << r.Errors.join('\n').toStdString();
    EXPECT_EQ(Read(dir + "/a.txt"), "a");
    EXPECT_EQ(Read(dir + "/c.txt"), "c");
}

// A journal of the last version: its rows hold the device and inode numbers
// only, and are recovered by those.
TEST_F(RecoveryIdentity, AJournalOfTheLastVersionStillReads) {
    const QString from = tree.Path("a.txt");
    const QString to = tree.Path("a2.txt");
    ASSERT_TRUE(QFile::rename(from, to));
    struct stat st;
    ASSERT_EQ(lstat(QFile::encodeName(to).constData(), &st), 0);
    QDir().mkpath(LogDir());
    Write(LogDir() + "/260101_000000-1.journal",
          "Kavolin journal 1\nK\tcommit\nB\nI\t" + QByteArray::number(quint64(st.st_dev)) + "\t" +
              QByteArray::number(quint64(st.st_ino)) + "\t" + from.toUtf8() + "\t" + to.toUtf8() +
              "\nA\tf\t0\t0\t" + tree.Path("b.txt").toUtf8() + "\t" + tree.Path("b2.txt").toUtf8() +
              "\n");
    auto left = TakeLeftJournals();
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0]->States(), std::vector<TRowState>({TRowState::Done, TRowState::Unknown}));
    const TRecoveryResult r = left[0]->MoveBack();
    EXPECT_EQ(r.MovedBack, 1);
    EXPECT_TRUE(r.JournalRemoved);
    EXPECT_TRUE(tree.Exists("a.txt"));
}

} // namespace
