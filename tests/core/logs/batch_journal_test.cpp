// The rows of a batch are written to the journal block by block: a batch
// longer than a block is written whole and in order, as one line each.
#include "core/logs/batch_journal.h"
#include "log_fixture.h"

#include <QFile>

using namespace kvl;
using namespace kvl::test;

namespace {

class BatchJournalTest : public LogFixture {};

TEST_F(BatchJournalTest, ALongBatchIsWrittenWholeAndInOrder) {
    const int n = 40000; // more than two blocks of rows
    QList<QPair<QString, QString>> moves;
    std::vector<TItemIdentity> items(static_cast<size_t>(n));
    for (int k = 0; k < n; ++k) {
        moves.append({QStringLiteral("/f/a%1").arg(k), QStringLiteral("/f/b%1").arg(k)});
        TItemIdentity& item = items[size_t(k)];
        if (k % 2) {
            item.By = TItemIdentity::ByAttributes;
            item.Size = k;
            item.WriteTime = 1000 + k;
        } else {
            item.By = TItemIdentity::ByInode;
            item.Device = 7;
            item.Inode = k;
            item.BirthTime = 5000 + k;
            item.FileSystem = 99;
        }
    }
    TBatchJournal journal(TBatchKind::Commit);
    QString error;
    ASSERT_TRUE(journal.Plan(
        moves, [&items](int k) -> const TItemIdentity& { return items[size_t(k)]; }, false, &error))
        << error.toStdString();
    QFile file(journal.Path());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = file.readAll().split('\n');
    journal.Finish();
    const qsizetype start = lines.indexOf("B");
    ASSERT_GE(start, 0);
    ASSERT_GT(lines.size(), start + n + 1);
    for (int k = 0; k < n; ++k) {
        const QByteArray expected =
            k % 2 ? QStringLiteral("A\tf\t%1\t%2\t/f/a%1\t/f/b%1").arg(k).arg(1000 + k).toUtf8()
                  : QStringLiteral("I\t7\t%1\t/f/a%1\t/f/b%1\t%2").arg(k).arg(5000 + k).toUtf8();
        ASSERT_EQ(lines[start + 1 + k], expected) << "row " << k;
    }
    EXPECT_EQ(lines[start + 1 + n], "F\t7\t99");
}

} // namespace
