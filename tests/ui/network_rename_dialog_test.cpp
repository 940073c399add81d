#include "delay_mount_suite.h"
#include "rename_dialog_driver.h"
#include "ui_fixture.h"

#include "core/model/file_entry.h"
#include "core/model/status.h"
#include "ui/dialogs/frm_commit.h"

#include <QDir>
#include <QPushButton>

namespace kvl::test {
namespace {

// The commit dialog on the delaying passthrough (1 ms a round trip), over
// the files of eight folders, listed folder after folder in turn: the moves
// of different folders are in flight together.
class NetworkRenameDialog : public DelayMountSuite<UiTest> {
protected:
    static constexpr int kFolders = 8;
    static constexpr int kPerFolder = 15;

    void SetUp() override {
        DelayMountSuite::SetUp();
        if (IsSkipped())
            return;
        const QString name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        const QString root = s_mount->Path() + "/" + name;
        m_backing = s_mount->Backing() + "/" + name;
        QStringList paths, edits;
        for (int i = 0; i < kPerFolder; ++i) {
            for (int f = 0; f < kFolders; ++f) {
                const QString rel =
                    QStringLiteral("f%1/n%2.txt").arg(f).arg(i, 2, 10, QLatin1Char('0'));
                ASSERT_TRUE(QDir().mkpath(m_backing + QStringLiteral("/f%1").arg(f)));
                QFile out(m_backing + "/" + rel);
                ASSERT_TRUE(out.open(QIODevice::WriteOnly));
                out.write(rel.toUtf8());
                paths << root + "/" + rel;
                edits << QStringLiteral("m%1").arg(i, 2, 10, QLatin1Char('0'));
            }
        }
        m_list.Add(paths.join('\n'));
        m_list.SetTextStr(edits.join('\n'));
    }
    // Every file below the backing folder with its content, sorted.
    QStringList Backing() const {
        QStringList out;
        for (int f = 0; f < kFolders; ++f) {
            const QString folder = m_backing + QStringLiteral("/f%1").arg(f);
            for (const QString& n : QDir(folder).entryList(QDir::Files)) {
                QFile in(folder + "/" + n);
                out << QStringLiteral("f%1/").arg(f) + n + "=" +
                           (in.open(QIODevice::ReadOnly) ? in.readAll() : "");
            }
        }
        out.sort();
        return out;
    }

    QString m_backing;
};

// "中止" in the middle: no move starts after it, those in flight end, and the
// undo that follows puts every file back. Going on instead ("キャンセル" to
// the question) makes the rest one by one, each read again first.
TEST_F(NetworkRenameDialog, AStopInTheMiddleUndoesEveryMoveAndGoingOnRenamesAll) {
    const QStringList before = Backing();
    const int n = kFolders * kPerFolder;
    for (QMessageBox::StandardButton answer : {QMessageBox::Ok, QMessageBox::Cancel}) {
        SCOPED_TRACE(answer == QMessageBox::Ok ? "stop" : "go on");
        TRenameJournal journal;
        TFrmCommit d(m_list, journal);
        d.show();
        s_mount->Counts();
        QTest::mouseClick(d.BtnOk(), Qt::LeftButton);
        AdvanceTo(d, n / 4);
        ASSERT_EQ(d.RunState(), rsRunning);
        {
            BoxAnswerer boxes({answer});
            QTest::mouseClick(d.BtnCancel(), Qt::LeftButton);
        }
        EXPECT_TRUE(WaitUntil([&] { return d.RunState() != rsRunning; }));
        EXPECT_GE(s_mount->Counts().value(QStringLiteral("move-peak")), 2u);
        if (answer == QMessageBox::Ok) {
            EXPECT_EQ(d.RunState(), rsIdle);
            EXPECT_EQ(Backing(), before);
            EXPECT_EQ(RowsWithImage(d, riRenamed), 0);
            for (int i = 0; i < n; ++i)
                ASSERT_EQ(m_list.GetEntry(i)->Status, stChanging) << i;
        } else {
            EXPECT_EQ(d.RunState(), rsDone);
            EXPECT_EQ(RowsWithImage(d, riRenamed), n);
            QStringList renamed;
            for (const QString& item : before)
                renamed << item.section('=', 0, 0).replace(QStringLiteral("/n"),
                                                           QStringLiteral("/m")) +
                               "=" + item.section('=', 1);
            renamed.sort();
            EXPECT_EQ(Backing(), renamed);
        }
        d.done(QDialog::Rejected);
    }
}

} // namespace
} // namespace kvl::test
