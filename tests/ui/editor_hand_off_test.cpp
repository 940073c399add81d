// The external editor hand-off, with a real child process (a shell script
// written by the test) started through EditorPath and EditorParam as a
// user's editor is.
#include "action_fixture.h"
#include "rename_dialog_driver.h"

#include "core/model/status.h"
#include "core/platform/program_folder.h"
#include "core/settings/ini_file.h"
#include "ui/mainwindow/action_module.h"
#include "ui/widgets/status_panel.h"

#include <QAction>
#include <QDialog>
#include <QDir>
#include <QFile>

#include <sys/stat.h>

namespace kvl::test {
namespace {

// A program folder and a folder of editor scripts whose names hold blanks,
// quotes, a command substitution and a leading "-", so that any path that
// went through a shell or an option parser would come out changed.
const char* const kOddName = "-odd 'q' \"dq\" $(touch pwned) `touch pwned2`; x";

class EditorHandOffTest : public ActionTest {
protected:
    EditorHandOffTest() : ActionTest(QString::fromUtf8(kOddName)) {}

    // An editor script: records its arguments, then runs body with $f the
    // last argument (the work file) and `step N` waiting for the test.
    QString Script(const QByteArray& body) {
        const QString path = tools.Path(QStringLiteral("%1/my editor.sh").arg(kOddName));
        tools.MakeFile(QStringLiteral("%1/my editor.sh").arg(kOddName),
                       "#!/bin/sh\n"
                       "dir=$(dirname \"$0\")\n"
                       "printf '%s\\0' \"$@\" > \"$dir/args\"\n"
                       "for f in \"$@\"; do :; done\n"
                       "step() {\n"
                       "  n=0\n"
                       "  while [ ! -e \"$dir/go$1\" ]; do\n"
                       "    sleep 0.02; n=$((n+1)); [ $n -gt 1500 ] && exit 1\n"
                       "  done\n"
                       "}\n" +
                           body);
        ::chmod(QFile::encodeName(path).constData(), 0755);
        MainConfig().EditorPath = path;
        return path;
    }
    void Go(int step) { tools.MakeFile(QStringLiteral("%1/go%2").arg(kOddName).arg(step), ""); }
    // The arguments the script was started with, once it has recorded them.
    QStringList EditorArgs() {
        const QString name = QStringLiteral("%1/args").arg(kOddName);
        EXPECT_TRUE(QTest::qWaitFor([&] { return tools.Read(name).endsWith('\0'); }));
        QStringList args = QString::fromUtf8(tools.Read(name)).split(QChar(0));
        args.removeLast();
        return args;
    }
    // Waits for the text area to show the lines (QTRY_ macros report to Qt
    // Test, not to this runner).
    void ExpectLines(const QStringList& expected) {
        QTest::qWaitFor([&] { return Lines() == expected; });
        EXPECT_EQ(Lines(), expected);
    }
    // Lets the watch report whatever it has seen.
    static void Settle() { QTest::qWait(300); }

    const QString home = Home();
    TempTree tools;
};

TEST_F(EditorHandOffTest, EverySaveOfTheEditorComesBack) {
    Start({"a.txt", "b.txt", "c.txt"});
    Script("printf 'x\\nb\\nc\\n' > \"$f\"\n"
           "step 2\n"
           "printf 'x\\nb\\n' > \"$f\"\n"
           "step 3\n"
           "printf 'y\\nb\\nc\\n' > \"$f.new\" && mv \"$f.new\" \"$f\"\n"
           "step 4\n"
           "printf 'z\\nb\\nc\\n' > \"$f\"\n");
    Act("ActEditByEditor")->trigger();
    EXPECT_TRUE(module.EditorWatchArmed());
    EXPECT_EQ(module.EditorWorkFile(), home + "/kvl_work.txt");
    EXPECT_EQ(EditorArgs(), QStringList({module.EditorWorkFile()}));

    // A line renamed in place.
    ExpectLines(QStringList({"x", "b", "c"}));
    EXPECT_EQ(m_list.GetEntry(0)->Status, stChanging);
    EXPECT_TRUE(window->CanCommit());

    // A line less: the text is mismatched, every line red.
    Go(2);
    ExpectLines(QStringList({"x", "b"}));
    EXPECT_TRUE(m_list.LineCountMismatch());
    edit->setCursorPosition(0, 0);
    EXPECT_EQ(window->StatusPanel()->Text(), MsgLineCountMismatch());

    // Saved as most editors do: a new file renamed over the old one.
    Go(3);
    ExpectLines(QStringList({"y", "b", "c"}));
    EXPECT_FALSE(m_list.LineCountMismatch());
    EXPECT_EQ(m_list.GetEntry(0)->Status, stChanging);

    // The replacing file is watched as well.
    Go(4);
    ExpectLines(QStringList({"z", "b", "c"}));
    // A read-back is one edit of the text area.
    edit->undo();
    EXPECT_EQ(Lines(), QStringList({"y", "b", "c"}));
    EXPECT_EQ(m_list.GetEntry(0)->GetLineText(), QStringLiteral("y"));

    EXPECT_FALSE(QFile::exists(QDir::current().filePath("pwned")));
    EXPECT_FALSE(QFile::exists(tools.Path(QStringLiteral("%1/pwned").arg(kOddName))));
    window.reset();
    EXPECT_FALSE(QFile::exists(module.EditorWorkFile())) << "deleted when the window goes";
}

TEST_F(EditorHandOffTest, ArgumentsComeFromTheTemplate) {
    Start({"a.txt"});
    Script("");
    MainConfig().EditorParam = QStringLiteral("-n --file=* \"two words\"");
    Act("ActEditByEditor")->trigger();
    EXPECT_EQ(EditorArgs(), QStringList({"-n", "--file=" + module.EditorWorkFile(), "two words"}));
}

TEST_F(EditorHandOffTest, OnlyTheWorkFileComesBackAndOnlyItsOwnerReadsIt) {
    tree.MakeFile("victim.txt", "keep");
    ASSERT_EQ(::symlink(QFile::encodeName(tree.Path("victim.txt")).constData(),
                        QFile::encodeName(home + "/kvl_work.txt").constData()),
              0);
    Start({"a.txt", "b.txt"});
    Script("");
    Act("ActEditByEditor")->trigger();
    ASSERT_TRUE(module.EditorWatchArmed());
    EXPECT_EQ(tree.Read("victim.txt"), "keep") << "never written through a link";
    struct stat st;
    ASSERT_EQ(::lstat(QFile::encodeName(module.EditorWorkFile()).constData(), &st), 0);
    EXPECT_EQ(st.st_mode, mode_t(S_IFREG | 0600));
    QFile work(module.EditorWorkFile());
    ASSERT_TRUE(work.open(QIODevice::ReadOnly));
    EXPECT_EQ(work.readAll(), "a\nb\n");
    work.close();

    // The text goes on in the window; the program's other files are written.
    edit->setCursorPosition(0, 1);
    QTest::keyClicks(edit, QStringLiteral("1"));
    ASSERT_EQ(Lines(), QStringList({"a1", "b"}));
    {
        TIniFile ini(IniFilePath());
        ini.WriteString(QStringLiteral("MainConfig"), QStringLiteral("EditorParam"), "*");
        ini.UpdateFile();
    }
    ASSERT_TRUE(QDir(home).mkpath(QStringLiteral("log")));
    QFile log(home + "/log/240101_120000.log");
    ASSERT_TRUE(log.open(QIODevice::WriteOnly));
    log.write("a\tb\r\n");
    log.close();
    QFile separators(home + "/Separator.txt");
    ASSERT_TRUE(separators.open(QIODevice::WriteOnly));
    separators.write("( )\n");
    separators.close();
    Settle();
    EXPECT_EQ(Lines(), QStringList({"a1", "b"}));
}

TEST_F(EditorHandOffTest, TextThatIsNotUtf8IsRefused) {
    Start({"a.txt"});
    MainConfig().MsgDispInSbar = true;
    Script("printf 'x\\202\\240\\n' > \"$f\"\nstep 2\nprintf 'x\\343\\201\\202\\n' > \"$f\"\n");
    Act("ActEditByEditor")->trigger();
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return window->StatusPanel()->Text().contains(QStringLiteral("UTF-8")); }));
    EXPECT_EQ(Lines(), QStringList({"a"}));
    Go(2);
    ExpectLines(QStringList({QString::fromUtf8("xあ")}));
}

TEST_F(EditorHandOffTest, AnEditorThatCannotStartLeavesTheWatchDisarmed) {
    Start({"a.txt"});
    MainConfig().EditorPath = tools.Path("no such editor");
    BoxAnswerer boxes;
    Act("ActEditByEditor")->trigger();
    EXPECT_EQ(boxes.Texts(), QStringList({"外部エディタ「" + tools.Path("no such editor") +
                                          "」を起動できません。\n" +
                                          "指定されたファイルが見つかりませんでした。"}));
    EXPECT_FALSE(module.EditorWatchArmed());
    QFile work(module.EditorWorkFile());
    ASSERT_TRUE(work.open(QIODevice::WriteOnly));
    work.write("changed\n");
    work.close();
    Settle();
    EXPECT_EQ(Lines(), QStringList({"a"}));
}

TEST_F(EditorHandOffTest, ASaveDuringACommitWaitsForItsEnd) {
    Start({"a.txt", "b.txt"});
    Script("step 2\nprintf 'p\\nq\\n' > \"$f\"\n");
    Act("ActEditByEditor")->trigger();
    edit->setCursorPosition(0, 1);
    QTest::keyClicks(edit, QStringLiteral("1"));
    ASSERT_TRUE(window->CanCommit());
    QStringList duringRun;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        Go(2);
        QTest::qWait(500);
        duringRun = Lines();
        dialog->reject();
    });
    Act("ActExeCommit")->trigger();
    EXPECT_EQ(duringRun, QStringList({"a1", "b"}));
    ExpectLines(QStringList({"p", "q"}));
    EXPECT_EQ(tree.List(), QStringList({"a.txt", "b.txt", "c.txt", "d.txt", "e.txt"}));
}

} // namespace
} // namespace kvl::test
