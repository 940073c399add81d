// Log folders, logs and journals that another user could have written.

#include "core/logs/batch_journal.h"
#include "core/logs/commit_transaction.h"
#include "core/logs/log_folder_trust.h"
#include "core/logs/log_item.h"
#include "core/logs/recovery.h"
#include "fat_mount.h"
#include "foreign_owner.h"
#include "log_fixture.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace kvl;
using namespace kvl::test;

namespace {

QStringList Entries(const QString& folder) {
    return QDir(folder).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// The user's primary group, which may write in the folder.
gid_t PrimaryGroup() {
    return getegid();
}

class LogFolderTrust : public LogFixture {
protected:
    // A commit of a.txt to a2.txt in a tree of its own.
    TCommitResult CommitOne(TempTree& files) {
        TKvlFileList one;
        one.SetShowExt(true);
        one.Add(files.Path("a.txt"));
        one.SetTextStr("a2.txt");
        return CommitRenames(one, {});
    }
};

// A log folder that anyone but the user (or root) may write in is refused
// before anything moves, with a message that names it and its mode; one
// that only the user, or the user's own group, may write in is used.
TEST_F(LogFolderTrust, TheCommitRefusesAFolderOthersMayWriteIn) {
    const struct {
        uid_t uid;
        gid_t gid;
        mode_t mode;
        const char* shown; // the mode in the message; null where it is used
    } cases[] = {
        {0, PrimaryGroup(), 0700, nullptr}, {0, PrimaryGroup(), 0775, nullptr},
        {0, PrimaryGroup(), 0757, "0757"},  {0, PrimaryGroup(), 01777, "1777"},
        {0, kOtherGroup, 0770, "0770"},     {kOtherUser, PrimaryGroup(), 0700, "0700"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        TempTree files({"a.txt"});
        TempTree logs({"log/"});
        MainConfig().LogPath = logs.Path("log");
        SetOwnerAndMode(logs.Path("log"), c.uid, c.gid, c.mode);
        const TCommitResult r = CommitOne(files);
        if (!c.shown) {
            EXPECT_EQ(r.Outcome, TCommitOutcome::Done) << r.LogError.toStdString();
            EXPECT_EQ(files.List(), QStringList({"a2.txt"}));
            continue;
        }
        EXPECT_EQ(r.Outcome, TCommitOutcome::NotStarted);
        EXPECT_TRUE(r.LogError.contains(logs.Path("log")) &&
                    r.LogError.contains(QString::fromLatin1(c.shown)))
            << r.LogError.toStdString();
        EXPECT_EQ(files.List(), QStringList({"a.txt"}));
        EXPECT_TRUE(Entries(logs.Path("log")).isEmpty());
    }
}

// Logs and journals of another owner in the user's own folder are left out,
// each with a note that names it.
TEST_F(LogFolderTrust, LogsAndJournalsOfAnotherOwnerAreIgnoredWithANote) {
    QDir().mkpath(LogDir());
    ASSERT_EQ(chmod(QFile::encodeName(LogDir()).constData(), 0700), 0);
    TempTree files({"a.txt", "b.txt"});
    {
        TKvlFileList two;
        two.SetShowExt(true);
        two.Add(files.Path("a.txt") + u'\n' + files.Path("b.txt"));
        two.SetTextStr("a2.txt\nb2.txt");
        TBatchJournal journal(TBatchKind::Commit);
        TRenameJournal record;
        record.Batch = &journal;
        const QList<int> lines = two.LinesWithStatus(stChanging);
        ASSERT_TRUE(
            PlanMoves(record, two, lines, MovesOf(two, lines, two.NewFullPathsOf(lines)), true));
        ASSERT_TRUE(RenameForward(two.GetEntry(0), &record));
    }
    const QStringList journals = JournalFiles();
    ASSERT_EQ(journals.size(), 1);
    SetOwnerAndMode(journals[0], kOtherUser, kOtherGroup, 0600);
    const QString own = LogDir() + "/090102_150405.log";
    const QString foreign = LogDir() + "/090102_150406.log";
    for (const QString& log : {own, foreign}) {
        QFile f(log);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("/x/a\t/x/b\r\n");
    }
    SetOwnerAndMode(foreign, kOtherUser, kOtherGroup, 0600);

    QStringList skipped;
    const TLogItemList logs = ListLogs(&skipped);
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_EQ(logs[0]->GetFullPath(), own);
    ASSERT_EQ(skipped.size(), 1);
    EXPECT_TRUE(skipped[0].contains(foreign)) << skipped[0].toStdString();

    QStringList errors;
    EXPECT_TRUE(TakeLeftJournals(&errors).empty());
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].contains(journals[0])) << errors[0].toStdString();
    EXPECT_EQ(CountLeftJournals(), 0);
    EXPECT_EQ(files.List(), QStringList({"a2.txt", "b.txt"}));
}

// The journal is made under a temporary name that is created, never
// opened as it stands: a file already there under that name (here a hard
// link to a file of the user's) keeps its content.
TEST_F(LogFolderTrust, TheJournalsTemporaryFileIsNeverOneThatIsThere) {
    QDir().mkpath(LogDir());
    tree.MakeFile("precious.txt", "keep me");
    // The names the journal may take in the next seconds.
    const QDateTime now = QDateTime::currentDateTime();
    for (int s = -1; s <= 3; ++s) {
        const QString name = QStringLiteral(".%1-%2.journal.tmp")
                                 .arg(now.addSecs(s).toString(QStringLiteral("yyMMdd_HHmmss")))
                                 .arg(getpid());
        ASSERT_EQ(link(QFile::encodeName(tree.Path("precious.txt")).constData(),
                       QFile::encodeName(LogDir() + "/" + name).constData()),
                  0);
    }
    TBatchJournal journal(TBatchKind::Commit);
    QString error;
    ASSERT_TRUE(journal.Prepare(&error)) << error.toStdString();
    EXPECT_EQ(tree.Read("precious.txt"), "keep me");
    struct stat made, precious;
    ASSERT_EQ(stat(QFile::encodeName(journal.Path()).constData(), &made), 0);
    ASSERT_EQ(stat(QFile::encodeName(tree.Path("precious.txt")).constData(), &precious), 0);
    EXPECT_NE(made.st_ino, precious.st_ino);
    journal.Finish();
}

// On FAT the mount gives every item its owner and mode (here another
// user's, writable by all): a log folder there, or one still to be made
// there, is trusted only inside the portable program's folder.
TEST_F(LogFolderTrust, OnFatOnlyThePortableFolderIsTrusted) {
    FatMount fat(8, QStringLiteral("uid=%1,gid=%2,umask=0000").arg(kOtherUser).arg(kOtherGroup));
    if (fat.Path().isEmpty())
        GTEST_SKIP() << "FUSE test skipped: " << fat.Reason().toStdString();
    ASSERT_TRUE(QDir().mkpath(fat.Path() + "/kavolin/log"));
    const struct {
        const char* folder;
        const char* portable; // null: no portable program
        bool trusted;
    } cases[] = {
        {"/kavolin/log", "/kavolin", true},     {"/kavolin", "/kavolin", true},
        {"/kavolin/new/log", "/kavolin", true}, {"/kavolin/log", nullptr, false},
        {"/new/log", nullptr, false},           {"/log", "/kavolin", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder);
        const QString folder = fat.Path() + QLatin1String(c.folder);
        const QString message = LogFolderDistrust(
            folder, c.portable ? fat.Path() + QLatin1String(c.portable) : QString());
        if (c.trusted) {
            EXPECT_TRUE(message.isEmpty()) << message.toStdString();
        } else {
            EXPECT_TRUE(message.contains(folder) && message.contains("0777") &&
                        message.contains("fuse.fusefat"))
                << message.toStdString();
        }
    }
    // Elsewhere a folder still to be made is made for the user alone.
    tree.Make({"open/"});
    ASSERT_EQ(chmod(QFile::encodeName(tree.Path("open")).constData(), 0777), 0);
    EXPECT_TRUE(LogFolderDistrust(tree.Path("open/log"), QString()).isEmpty());
    EXPECT_FALSE(LogFolderDistrust(tree.Path("open"), QString()).isEmpty());
}

} // namespace
