#include "core/logs/log_files.h"

#include "core/logs/batch_journal.h"
#include "core/logs/log_item.h"
#include "core/logs/rollback.h"
#include "core/model/rename_operation.h"
#include "log_fixture.h"

#include <QDir>
#include <QFile>

using namespace kvl;
using namespace kvl::test;

namespace {

using LogFiles = LogFixture;

// A file that cannot be opened reads as empty, so a match with non-empty bytes also shows that the
// file exists.
QByteArray ReadAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// n moves of non-ASCII names, with the log's bytes they make in expected.
QList<QPair<QString, QString>> PhotoMoves(int n, QByteArray& expected) {
    // The paths are only text for the log writer; no such files are needed. The bytes are appended
    // to expected, so the caller passes it in empty.
    QList<QPair<QString, QString>> moves;
    for (int i = 0; i < n; ++i) {
        const QString from = QStringLiteral("/data/写真%1.jpg").arg(i);
        const QString to = QStringLiteral("/data/photo-%1.jpg").arg(i);
        moves.append({from, to});
        expected += (from + "\t" + to + "\r\n").toUtf8();
    }
    return moves;
}

TEST_F(LogFiles, FolderFollowsLogPath) {
    EXPECT_EQ(LogFolder(), LogDir());
    // The slash at the end is dropped, so file names can be joined with a single "/".
    MainConfig().LogPath = "/var/renlog/";
    EXPECT_EQ(LogFolder(), "/var/renlog");
    // A relative path counts from the home folder, not from the current directory.
    MainConfig().LogPath = "a/b";
    EXPECT_EQ(LogFolder(), home.path() + "/a/b");
}

// An installed program keeps its logs and journals as state; those that
// earlier versions left among the settings are still found, while LogPath
// keeps its default.
TEST_F(LogFiles, AnInstalledProgramKeepsItsLogsAsState) {
    const QByteArray own = qgetenv("KAVOLIN_HOME");
    qunsetenv("KAVOLIN_HOME");
    qputenv("XDG_CONFIG_HOME", tree.Path("config").toUtf8());
    qputenv("XDG_STATE_HOME", tree.Path("state").toUtf8());
    const QString state = tree.Path("state/kavolin/log");
    const QString old = tree.Path("config/kavolin/log");
    EXPECT_EQ(LogFolder(), state);
    EXPECT_EQ(LogFolders(), QStringList({state}));
    tree.Make(
        {"config/kavolin/log/090305_140709.journal", "state/kavolin/log/270101_000000.journal"});
    EXPECT_EQ(LogFolders(), QStringList({state, old}));
    EXPECT_EQ(JournalFiles(),
              QStringList({old + "/090305_140709.journal", state + "/270101_000000.journal"}));
    MainConfig().LogPath = "history";
    EXPECT_EQ(LogFolders(), QStringList({tree.Path("config/kavolin/history")}));
    qputenv("KAVOLIN_HOME", own);
    qunsetenv("XDG_CONFIG_HOME");
    qunsetenv("XDG_STATE_HOME");
}

TEST_F(LogFiles, NamesFollowThePatternAndNeverRepeat) {
    // 2 January 2009, 15:04:05 gives 090102_150405: two digits for each part, year first.
    const QDateTime t(QDate(2009, 1, 2), QTime(15, 4, 5));
    const QString dir = tree.Path();
    EXPECT_EQ(FreeLogFileName(dir, t, false), dir + "/090102_150405.log");
    EXPECT_EQ(FreeLogFileName(dir, t, true), dir + "/090102_150405R.log");
    // With both names taken the number goes before the R, so a rollback log still ends in "R.log".
    tree.Make({"090102_150405.log", "090102_150405R.log"});
    EXPECT_EQ(FreeLogFileName(dir, t, false), dir + "/090102_150405~2.log");
    EXPECT_EQ(FreeLogFileName(dir, t, true), dir + "/090102_150405~2R.log");
    // Now the plain name and ~2 are both taken, so the count goes on to ~3.
    tree.Make({"090102_150405~2.log"});
    EXPECT_EQ(FreeLogFileName(dir, t, false), dir + "/090102_150405~3.log");
    EXPECT_TRUE(NewLogFileName().startsWith(LogDir() + "/"));
    EXPECT_TRUE(NewRollbackLogFileName().endsWith("R.log"));
}

TEST_F(LogFiles, SaveTextFileWritesCrLfLinesAndSkipsBlankTexts) {
    const QString name = tree.Path("new/deep/t.log");
    // The folders new/deep do not exist yet and are made by the save. LF, CR LF and a lone CR each
    // end a line, and the last line gets the ending it lacks.
    ASSERT_TRUE(SaveTextFile("a\tb\nc\r\nd\re", name));
    EXPECT_EQ(ReadAll(name), "a\tb\r\nc\r\nd\r\ne\r\n");
    ASSERT_TRUE(SaveTextFile("x", name)); // replaces
    EXPECT_EQ(ReadAll(name), "x\r\n");
    // Text of white space alone counts as success, yet no file is made.
    EXPECT_TRUE(SaveTextFile(" \r\n\t", tree.Path("blank.log")));
    EXPECT_FALSE(tree.Exists("blank.log"));
    QString error;
    bool exists = false;
    // CreateNew refuses a name in use; the exists flag tells this case from other failures, and
    // the old contents stay.
    EXPECT_FALSE(SaveTextFile("y", name, TSaveMode::CreateNew, &error, &exists));
    EXPECT_TRUE(exists);
    EXPECT_TRUE(error.startsWith(name)) << error.toStdString();
    EXPECT_EQ(ReadAll(name), "x\r\n");
    EXPECT_EQ(QDir(tree.Path("new/deep"))
                  .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList({"t.log"})); // no temporary file left
}

TEST_F(LogFiles, WriteLogListsTheRenamedEntriesAndNeverReplacesALog) {
    Load({"a.txt", "b.txt", "c.txt"});
    list.SetTextStr("a2.txt\nb.txt\nc2.txt");
    // b.txt keeps its name, so the log below has lines for a.txt and c.txt only.
    ASSERT_TRUE(RenameAllForward(list));
    const QString first = NewLogFileName();
    QString name = first;
    ASSERT_TRUE(WriteLog(list, name));
    EXPECT_EQ(name, first);
    EXPECT_EQ(ReadAll(name), (tree.Path("a.txt") + "\t" + tree.Path("a2.txt") + "\r\n" +
                              tree.Path("c.txt") + "\t" + tree.Path("c2.txt") + "\r\n")
                                 .toUtf8());
    // A second log under the same name (same second) goes beside it.
    QString second = first;
    // Writing a log leaves the entries renamed, so the same list can be logged again with the same
    // bytes.
    ASSERT_TRUE(WriteLog(list, second));
    EXPECT_NE(second, first);
    EXPECT_EQ(ReadAll(first), ReadAll(second));
    TLogItemList logs = ListLogs();
    ASSERT_EQ(logs.size(), 2u);
    EXPECT_EQ(logs[0]->GetFullPath(), second); // newest first
}

// A long log is encoded in stretches on several threads: the file holds
// every move once, in order, non-ASCII names included.
TEST_F(LogFiles, ALongLogHoldsEveryMoveInOrder) {
    QByteArray expected;
    const QList<QPair<QString, QString>> moves = PhotoMoves(9000, expected);
    QString name = NewLogFileName();
    ASSERT_TRUE(WriteLog(moves, name));
    EXPECT_EQ(ReadAll(name), expected);
}

// A log written ahead in blocks holds what WriteLog writes; once named it is
// an ordinary log (beside one that took its name meanwhile), and one never
// named leaves nothing behind.
TEST_F(LogFiles, ALogWrittenAheadIsNamedLaterOrLeavesNothing) {
    QByteArray expected;
    const QList<QPair<QString, QString>> moves = PhotoMoves(40000, expected);
    const QDir::Filters all = QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot;
    {
        // The inner block destroys the object without a call to Place, which must remove its file.
        TLogAhead ahead;
        ASSERT_TRUE(ahead.Write(moves));
        // The unfinished file already lies in the log folder, but ListLogs must not offer it.
        EXPECT_EQ(QDir(LogDir()).entryList(all).size(), 1);
        EXPECT_TRUE(ListLogs().empty());
    }
    EXPECT_TRUE(QDir(LogDir()).entryList(all).isEmpty());

    TLogAhead ahead;
    ASSERT_TRUE(ahead.Write(moves));
    const QString taken = NewLogFileName();
    QString other = taken;
    // A one-move log takes the name first. Both calls start from the same string, so the clash
    // does not depend on the clock.
    ASSERT_TRUE(WriteLog(moves.mid(0, 1), other));
    QString name = taken;
    ASSERT_TRUE(ahead.Place(name));
    EXPECT_NE(name, taken);
    EXPECT_EQ(ReadAll(name), expected);
    // Two entries remain, the short log and the placed one: the file written ahead is not left
    // beside them.
    EXPECT_EQ(QDir(LogDir()).entryList(all).size(), 2);
}

TEST_F(LogFiles, AnUnwritableLogIsReportedWithItsPath) {
    Load({"a.txt"});
    list.SetTextStr("a2.txt");
    ASSERT_TRUE(RenameAllForward(list));
    tree.MakeFile("in-the-way", "file");
    // A plain file stands where the folder would have to be, which fails for root too, unlike a
    // permission.
    QString name = tree.Path("in-the-way/x.log");
    QString error;
    EXPECT_FALSE(WriteLog(list, name, &error));
    EXPECT_TRUE(error.contains(tree.Path("in-the-way"))) << error.toStdString();
}

TEST_F(LogFiles, ListLogsOffersTheNineNewestNewestFirst) {
    QDir().mkpath(LogDir());
    QStringList names;
    // Days 10 to 19, and two more logs in the last second, make twelve; the nine offered leave out
    // days 10, 11 and 12.
    for (int i = 0; i < 10; ++i)
        names << QStringLiteral("0901%1_120000.log").arg(i + 10);
    names << "090119_120000R.log"
          << "090119_120000~2.log";
    for (const QString& n : names) {
        QFile f(LogDir() + "/" + n);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("a\tb\r\nc\td\r\n");
    }
    // A folder is no log, even with the right ending.
    QDir().mkpath(LogDir() + "/folder.log");
    TLogItemList logs = ListLogs();
    QStringList listed;
    for (const auto& l : logs)
        listed << l->GetName();
    EXPECT_EQ(listed, QStringList({"090119_120000R.log", "090119_120000~2.log", "090119_120000.log",
                                   "090118_120000.log", "090117_120000.log", "090116_120000.log",
                                   "090115_120000.log", "090114_120000.log", "090113_120000.log"}));
    // The last line break is cut off and the inner one kept, so two moves give two lines.
    EXPECT_EQ(logs[0]->LogText, "a\tb\r\nc\td");
    EXPECT_EQ(logs[0]->Lines().size(), 2);
}

// "~10" sorted before "~2": the newest log of a busy second was listed as
// an old one, and some of the nine newest were not listed at all.
TEST_F(LogFiles, LogsOfOneSecondAreOrderedByTheirNumber) {
    QDir().mkpath(LogDir());
    const QDateTime t(QDate(2009, 1, 2), QTime(15, 4, 5));
    for (int i = 0; i < 12; ++i) {
        QString name = FreeLogFileName(LogDir(), t, false);
        ASSERT_TRUE(WriteLog({{"/a", QStringLiteral("/b%1").arg(i)}}, name));
    }
    QString rollback = FreeLogFileName(LogDir(), t, true);
    ASSERT_TRUE(WriteLog({{"/b", "/a"}}, rollback));
    QStringList listed;
    for (const auto& l : ListLogs())
        listed << l->GetName();
    QStringList expected = {"090102_150405R.log"};
    for (int n = 12; n >= 5; --n)
        expected << QStringLiteral("090102_150405~%1.log").arg(n);
    EXPECT_EQ(listed, expected);
}

TEST_F(LogFiles, ALogInCodePage932IsRead) {
    QDir().mkpath(LogDir());
    QFile f(LogDir() + "/090101_000000.log");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // C:\新.txt TAB C:\表.txt in Shift-JIS: the trail byte of 表 is "\".
    f.write("C:\\\x90\x56.txt\tC:\\\x95\x5c.txt\r\n");
    // The file object is still in scope here, so it must be closed for the bytes to reach the disk
    // before ListLogs reads them.
    f.close();
    TLogItemList logs = ListLogs();
    ASSERT_EQ(logs.size(), 1u);
    // The bytes 0x90 and 0x95 cannot begin a UTF-8 character, so these names come out right only
    // if the code page is used.
    EXPECT_EQ(logs[0]->LogText, QString::fromUtf8("C:\\新.txt\tC:\\表.txt"));
}

} // namespace

namespace kvl::test {
namespace {

// A rollback moves only the items its proposal read: an item replaced by
// another of its name since then fails its row and stays as it is.
TEST_F(LogFiles, ARollbackMovesOnlyTheItemsItProposed) {
    // The log claims moves that were never made: a.txt and b.txt simply exist, and x.txt and y.txt
    // are free to go back to.
    QString name = NewLogFileName();
    ASSERT_TRUE(WriteLog(QList<QPair<QString, QString>>{{tree.Path("x.txt"), tree.Path("a.txt")},
                                                        {tree.Path("y.txt"), tree.Path("b.txt")}},
                         name));
    const TLogItemList logs = ListLogs();
    ASSERT_EQ(logs.size(), 1u);
    TKvlFileList rollback;
    rollback.SetShowExt(true);
    const QList<bool> checked = FillRollback(rollback, logs, 0, false, true);
    ASSERT_EQ(checked, QList<bool>({true, true}));
    // Another program puts a new b.txt in place of the one proposed.
    tree.MakeFile("new", "someone else's");
    // Renaming over b.txt puts a different item under that name; writing into b.txt would have
    // kept the same one.
    ASSERT_EQ(rename(QFile::encodeName(tree.Path("new")).constData(),
                     QFile::encodeName(tree.Path("b.txt")).constData()),
              0);
    const TRollbackResult r = RunRollback(rollback, checked, LogFileNames(logs, 0), false);
    // One failed row undoes the whole batch: a.txt is at its own name at the end, and neither
    // x.txt nor y.txt exists.
    EXPECT_EQ(r.Outcome, TRollbackOutcome::MovedBack);
    EXPECT_EQ(r.Forward.FailedSource, tree.Path("b.txt"));
    EXPECT_EQ(tree.Read("b.txt"), "someone else's");
    EXPECT_TRUE(tree.Exists("a.txt"));
    EXPECT_FALSE(tree.Exists("x.txt") || tree.Exists("y.txt"));
}

} // namespace
} // namespace kvl::test
