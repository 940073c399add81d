// The window's commit and rollback with a log folder that another user may
// write in.
#include "action_fixture.h"

#include "ui/widgets/status_panel.h"

#include <QDir>
#include <QTimer>
#include <sys/stat.h>

namespace kvl::test {
namespace {

class LogFolderWindow : public ActionTest {
protected:
    void SetUp() override {
        ASSERT_EQ(chmod(QFile::encodeName(logs.Path("log")).constData(), 0777), 0);
        WriteIni("[MainConfig]\nUseConfirm=0\nMsgDispInSbar=1\nLogPath=" + logs.Path("log") + "\n");
    }
    bool SaysWhy() const {
        const QString text = window->StatusPanel()->Text();
        return text.contains(logs.Path("log")) && text.contains(QStringLiteral("0777"));
    }

    TempTree logs{{"log/"}};
};

// Neither the commit nor the rollback starts: the status bar names the
// folder and its mode, nothing is renamed and nothing written.
TEST_F(LogFolderWindow, CommitAndRollbackSayWhyAndChangeNothing) {
    Start({"a.txt"});
    edit->setFocus();
    edit->setCursorPosition(0, 0);
    QTest::keyClicks(edit, "q");
    ASSERT_TRUE(Act("ActExeCommit")->isEnabled());
    Act("ActExeCommit")->trigger();
    EXPECT_TRUE(SaysWhy()) << window->StatusPanel()->Text().toStdString();
    EXPECT_EQ(tree.List(), QStringList({"a.txt", "b.txt", "c.txt", "d.txt", "e.txt"}));
    EXPECT_TRUE(logs.List("log").isEmpty());

    window->StatusPanel()->SetText(QString());
    // A rollback dialog that opens all the same is closed again.
    bool opened = false;
    QTimer guard;
    QObject::connect(&guard, &QTimer::timeout, [&] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            opened = true;
            modal->close();
        }
    });
    guard.start(20);
    Act("ActExeRollback")->trigger();
    EXPECT_FALSE(opened);
    EXPECT_TRUE(SaysWhy()) << window->StatusPanel()->Text().toStdString();
}

} // namespace
} // namespace kvl::test
