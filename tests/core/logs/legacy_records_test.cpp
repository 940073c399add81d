// How logs and journals record paths that keep the bytes of legacy names,
// and what a reader that knows no such paths makes of them.
#include "core/logs/batch_journal.h"
#include "core/logs/log_files.h"
#include "core/logs/log_item.h"
#include "core/logs/rollback.h"
#include "core/platform/file_sys.h"
#include "core/text/c_escape.h"
#include "log_fixture.h"

#include <QRegularExpression>
#include <fcntl.h>
#include <unistd.h>

namespace kvl::test {
namespace {

class LegacyRecords : public LogFixture {
protected:
    LegacyRecords() {
        // "か.txt" in CP932, kept by its bytes, and its repaired name.
        raw = tree.Path("").toUtf8() + "/\x82\xa9.txt";
        kept = tree.Path("") + "/" + NameKeepingBytes("\x82\xa9.txt");
        const int fd = open(raw.constData(), O_CREAT | O_WRONLY, 0600);
        close(fd);
        repaired = tree.Path("か.txt");
    }
    ~LegacyRecords() override { unlink(raw.constData()); }

    QByteArray raw;
    QString kept, repaired;
};

// The log line of a repair: the current reader proposes the exact old
// bytes; the last release, which split the line as plain text, proposes a
// target with a control character, which its status check makes an Error
// line (rollback --dry-run shows it as Error and a rollback leaves it).
TEST_F(LegacyRecords, TheLastReleaseRefusesWhatTheCurrentReaderRestores) {
    ASSERT_EQ(EncodePath(kept), raw);
    ASSERT_EQ(rename(raw.constData(), EncodePath(repaired).constData()), 0);
    QString name = NewLogFileName();
    ASSERT_TRUE(WriteLog(QList<QPair<QString, QString>>{{kept, repaired}}, name));
    const TLogItemList logs = ListLogs();
    ASSERT_EQ(logs.size(), 1u);
    const QStringList lines = logs[0]->Lines();
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(lines[0], tree.Path("") +
                            "/\x10"
                            "82\x10"
                            "a9.txt\t" +
                            repaired);

    TKvlFileList old;
    old.SetShowExt(true);
    old.Add(repaired);
    ASSERT_EQ(old.Count(), 1);
    SetTarget(old.GetEntry(0), repaired, lines[0].section(u'\t', 0, 0));
    old.RefreshAll();
    EXPECT_EQ(old.GetEntry(0)->Status, stError);

    TKvlFileList rollback;
    rollback.SetShowExt(true);
    const QList<bool> checked = FillRollback(rollback, logs, 0, false, true);
    ASSERT_EQ(checked, QList<bool>{true});
    EXPECT_EQ(rollback.GetEntry(0)->GetNewFullPath(), kept);
    const TRollbackResult r = RunRollback(rollback, checked, LogFileNames(logs, 0), false);
    EXPECT_EQ(r.Outcome, TRollbackOutcome::Done);
    EXPECT_TRUE(FileOrDirExists(kept));
    EXPECT_EQ(access(raw.constData(), F_OK), 0);
    EXPECT_FALSE(tree.Exists("か.txt"));
}

// The journal escapes a kept byte as \yHH, an escape the last release's
// reader did not know (it knew \\ \t \r \n \xHH and refused a journal
// with any other): it refuses the journal rather than move to a mangled
// name. The current reader gets the same path back.
TEST_F(LegacyRecords, TheJournalKeepsTheBytesInAnEscapeOldReadersRefuse) {
    const QString line = QString::fromUtf8(TemporaryLine(kept, repaired + ".tmp"));
    const QString field = line.section(u'\t', 1, 1);
    EXPECT_TRUE(field.endsWith("/\\y82\\ya9.txt")) << field.toStdString();
    static const QRegularExpression known(QStringLiteral(R"(\\(?:[\\trn]|x[0-9a-f]{2}))"));
    EXPECT_NE(QString(field).remove(known).indexOf(u'\\'), -1);
    EXPECT_EQ(UnescapeC(field), kept);
    // Only bytes from 0x80 up are kept.
    EXPECT_FALSE(UnescapeC(u"\\y41"));
}

} // namespace
} // namespace kvl::test
