/*
 * Checks when a second start of the program hands its paths to the window already running, and
 * when it runs on its own. The test process plays the running instance: StartFirst opens a window
 * and binds m_server to a socket in a temporary runtime folder, StartProgram launches the real
 * executable against the same folder, and Send or a raw socket speaks the message format directly.
 * Both sides must arrive at the same socket path, so the environment is set before either starts.
 * The window answers from this process's event loop, so a test has to keep that loop turning while
 * a child waits for it.
 */
#include "rename_dialog_driver.h"
#include "ui_fixture.h"

#include "core/model/intake.h"
#include "core/settings/ini_file.h"
#include "core/settings/instance_message.h"
#include "ui/dialogs/frm_commit.h"
#include "ui/mainwindow/action_module.h"
#include "ui/settings/instance_channel.h"
#include "ui/widgets/status_panel.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QProcess>
#include <QtEndian>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace kvl::test {
namespace {

// The first instance is this test's window, listening in a runtime folder of
// the test's own on a display of its own; second instances are the real
// program started beside it.
class SingleInstanceTest : public UiTest {
protected:
    // The old values are read in the initializer list, before the body overwrites them. A variable
    // that was not set gives a null array, which the destructor tells apart from one set to
    // nothing.
    SingleInstanceTest()
        : m_display(qgetenv("DISPLAY")), m_waylandDisplay(qgetenv("WAYLAND_DISPLAY")) {
        qputenv("XDG_RUNTIME_DIR", m_runtime.path().toLocal8Bit());
        // The display is part of what decides whether two starts belong together, so it gets a
        // fixed value here. The children run on the offscreen platform, so no server has to answer
        // at :91.
        qputenv("DISPLAY", ":91");
        qunsetenv("WAYLAND_DISPLAY");
    }
    ~SingleInstanceTest() override {
        qunsetenv("XDG_RUNTIME_DIR");
        for (const auto& [name, value] :
             {std::pair{"DISPLAY", m_display}, std::pair{"WAYLAND_DISPLAY", m_waylandDisplay}}) {
            // A variable that was unset before must be unset again, since putting back an empty
            // value would leave it defined for the tests that follow.
            if (value.isNull())
                qunsetenv(name);
            else
                qputenv(name, value);
        }
    }

    QString SocketPath() const { return InstanceSocketPath(QStringLiteral("kavolin")); }

    // The window, answering on the socket.
    void StartFirst() {
        // The window starts with no paths, so whatever m_list holds later was handed over or added
        // by the test itself.
        m_window = StartWindow({}, &m_module);
        ASSERT_TRUE(m_server.Listen(SocketPath()));
        m_window->ListenTo(&m_server);
    }

    // The program started from the tree's folder with the arguments, in this
    // process's environment with the changes; inChild runs in the child
    // before the program starts.
    std::unique_ptr<QProcess> StartProgram(const QStringList& arguments,
                                           const QList<QPair<QString, QString>>& changes = {},
                                           const std::function<void()>& inChild = {}) {
        auto process = std::make_unique<QProcess>();
        if (inChild)
            process->setChildProcessModifier(inChild);
        // This copy already carries the display set by the constructor, so by default a child
        // counts as a start on the window's own display.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtime.path());
        env.insert(QStringLiteral("KAVOLIN_HOME"), Home());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        // The changes go in last so that a case can replace the values set above, such as
        // KAVOLIN_HOME.
        for (const auto& [name, value] : changes)
            env.insert(name, value);
        process->setProcessEnvironment(env);
        // Relative arguments are taken from this folder: "other.txt" has to reach the window as
        // m_tree.Path("other.txt").
        process->setWorkingDirectory(m_tree.Path());
        process->start(QStringLiteral(KVL_APP_PATH), arguments);
        EXPECT_TRUE(process->waitForStarted());
        return process;
    }
    // Lets this window answer while the program runs; true when it ended
    // with status 0.
    static bool EndsWithZero(QProcess& process) {
        // Waiting with QProcess::waitForFinished would stop this process's event loop, and the
        // child would then wait for an answer the window cannot give.
        if (!WaitUntil([&] { return process.state() == QProcess::NotRunning; }, 20000))
            return false;
        // The exit code means something only after a normal exit, so a crash is ruled out first.
        return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    }
    QStringList ListPaths() const {
        QStringList paths;
        for (int i = 0; i < m_list.Count(); ++i)
            paths << m_list.GetEntry(i)->GetFullPath();
        return paths;
    }
    // Bytes sent from this process; true when the window answered.
    static bool Send(const QString& socketPath, const QByteArray& bytes) {
        QLocalSocket socket;
        socket.connectToServer(socketPath);
        if (!socket.waitForConnected(2000))
            return false;
        socket.write(bytes);
        socket.flush();
        // The wait ends when the window closes the connection, whether it answered or dropped the
        // message. What was received stays readable after that, so the answer is read only then.
        WaitUntil([&] { return socket.state() == QLocalSocket::UnconnectedState; }, 10000);
        return socket.readAll() == "1";
    }

    // The sockets in the runtime folder.
    QStringList Sockets() const {
        QStringList sockets;
        for (const QFileInfo& info : QDir(m_runtime.path()).entryInfoList(QDir::System)) {
            // The System filter also lets through entries such as pipes and device files, so each
            // one is checked by its mode. lstat looks at the entry itself, so a link to a socket
            // does not count.
            struct stat st;
            if (::lstat(QFile::encodeName(info.filePath()).constData(), &st) == 0 &&
                S_ISSOCK(st.st_mode))
                sockets << info.fileName();
        }
        return sockets;
    }

    QByteArray m_display;
    QByteArray m_waylandDisplay;
    QTemporaryDir m_runtime;
    TempTree m_tree{{"photo one.jpg", "a,b.txt", "other.txt"}};
    TDtmAction m_module;
    TInstanceServer m_server;
    // Declared last and so destroyed first, while the server it listens to and the action module
    // it was built with still exist.
    std::unique_ptr<TFrmMain> m_window;
};

TEST_F(SingleInstanceTest, ASecondStartHandsItsPathsToTheRunningWindowAndEnds) {
    StartFirst();
    // Another window takes the focus and the first one is minimized, so the checks below can pass
    // only if the hand-over restores and activates it.
    QWidget other;
    other.show();
    other.activateWindow();
    m_window->showMinimized();
    QApplication::processEvents();

    auto second = StartProgram({QStringLiteral("photo one.jpg"), QStringLiteral("./a,b.txt")});
    EXPECT_TRUE(EndsWithZero(*second)) << second->readAllStandardError().constData();
    ASSERT_TRUE(WaitUntil([&] { return m_list.Count() == 2; }));
    // The paths were given in the other order and one with "./". The list shows "a,b.txt" first
    // and both as full paths, and the comma and the blank split no name.
    EXPECT_EQ(ListPaths(), QStringList({m_tree.Path("a,b.txt"), m_tree.Path("photo one.jpg")}));
    EXPECT_FALSE(m_window->isMinimized());
    EXPECT_TRUE(WaitUntil([&] { return QApplication::activeWindow() == m_window.get(); }, 2000))
        << "the window comes to the front";

    // Without arguments: to the front, nothing added.
    auto bare = StartProgram({});
    EXPECT_TRUE(EndsWithZero(*bare));
    // The child has ended by now; this gives a path wrongly sent along a chance to land in the
    // list before it is counted.
    QApplication::processEvents();
    EXPECT_EQ(m_list.Count(), 2);
}

TEST_F(SingleInstanceTest, AStartInARemovedFolderHandsOverNoRelativePath) {
    StartFirst();
    MainConfig().MsgDispInSbar = true;
    // Encoded here because the lambda runs in the forked child, where only plain system calls
    // should be made before the program starts.
    const QByteArray gone = QFile::encodeName(m_tree.Path("gone"));
    // "." taken from the root would stand for the root's entries.
    auto second = StartProgram({QStringLiteral(".")}, {}, [gone] {
        // The child ends up with a current folder that no longer exists, so "." has no full path.
        // Should the preparation fail, status 99 makes EndsWithZero false instead of letting the
        // program start in the wrong folder.
        if (::mkdir(gone.constData(), 0700) != 0 || ::chdir(gone.constData()) != 0 ||
            ::rmdir(gone.constData()) != 0)
            ::_exit(99);
    });
    EXPECT_TRUE(EndsWithZero(*second)) << second->readAllStandardError().constData();
    // The start still ends with status 0: the path travels to the window as one that could not be
    // placed, and is named in the status bar instead of being added.
    EXPECT_TRUE(WaitUntil(
        [&] { return m_window->StatusPanel()->Text() == MsgUnplacedPaths({"."}); }, 10000))
        << m_window->StatusPanel()->Text().toStdString();
    QApplication::processEvents();
    EXPECT_EQ(m_list.Count(), 0);
}

TEST_F(SingleInstanceTest, AStartOnAnotherDisplayOrWithAnotherProgramFolderRunsOnItsOwn) {
    StartFirst();
    TempTree otherHome;
    const struct {
        const char* what;
        QList<QPair<QString, QString>> changes;
    } cases[] = {
        {"another display", {{"DISPLAY", ":92"}}},
        {"a Wayland display", {{"WAYLAND_DISPLAY", "wayland-9"}}},
        {"another program folder", {{"KAVOLIN_HOME", otherHome.Path()}}},
    };
    for (const auto& c : cases) {
        // Each case must begin with this window's socket alone, or the count of two below would
        // prove nothing.
        ASSERT_EQ(Sockets().size(), 1) << c.what;
        // Its own window listens beside this one.
        auto second = StartProgram({QStringLiteral("other.txt")}, c.changes);
        // The wait also ends when the second program does, so a wrong hand-over shows at once and
        // not after twenty seconds. The two checks after it tell which of the two happened.
        EXPECT_TRUE(WaitUntil(
            [&] { return Sockets().size() == 2 || second->state() == QProcess::NotRunning; },
            20000))
            << c.what;
        EXPECT_EQ(second->state(), QProcess::Running) << c.what;
        EXPECT_EQ(Sockets().size(), 2) << c.what;
        // A start on the second window's display goes to it.
        auto third = StartProgram({QStringLiteral("a,b.txt")}, c.changes);
        EXPECT_TRUE(EndsWithZero(*third)) << c.what;
        QApplication::processEvents();
        EXPECT_EQ(m_list.Count(), 0) << c.what << ": nothing came to this window";
        second->terminate();
        if (!second->waitForFinished(5000)) {
            second->kill();
            second->waitForFinished();
        }
        // A program ended by a signal can leave its socket file behind, which would be counted in
        // the next case. Only the socket of this window is kept.
        for (const QString& socket : Sockets()) {
            if (m_runtime.filePath(socket) != SocketPath())
                QFile::remove(m_runtime.filePath(socket));
        }
    }
    // This window's own display and folder still reach it.
    auto same = StartProgram({QStringLiteral("other.txt")});
    EXPECT_TRUE(EndsWithZero(*same));
    EXPECT_TRUE(WaitUntil([&] { return m_list.Count() == 1; }));
}

TEST_F(SingleInstanceTest, TheLockFileIsNeverOpenedThroughALink) {
    // The link sits where the lock file belongs and points to a file that does not exist. Opening
    // the lock through it with the create flag would make "planted" appear, which the last check
    // rules out.
    ASSERT_EQ(::symlink(QFile::encodeName(m_tree.Path("planted")).constData(),
                        QFile::encodeName(SocketPath() + ".lock").constData()),
              0);
    m_window = StartWindow({}, &m_module);
    // False means that nothing was handed over and the caller goes on as an instance of its own.
    EXPECT_FALSE(HandOverOrListen(SocketPath(), QByteArray(), true, m_server));
    EXPECT_FALSE(m_tree.Exists("planted"));
}

TEST_F(SingleInstanceTest, WithDoubleCreatableTwoInstancesRunSideBySide) {
    StartFirst();
    TIniFile ini(Home() + QStringLiteral("/kavolin.ini"));
    // The second program reads this file from the shared KAVOLIN_HOME when it starts, so it has to
    // be written out before StartProgram.
    ini.WriteBool(QStringLiteral("MutexForm"), QStringLiteral("DoubleCreatable"), true);
    ini.UpdateFile();
    auto second = StartProgram({QStringLiteral("other.txt")});
    // This wait is meant to run out: a start that hands over ends by itself, one that stays for
    // the whole 1.5 seconds is running on its own.
    EXPECT_FALSE(WaitUntil([&] { return second->state() == QProcess::NotRunning; }, 1500))
        << "the second instance runs on its own";
    EXPECT_EQ(m_list.Count(), 0) << "nothing was handed over";
    second->kill();
    second->waitForFinished();
}

TEST_F(SingleInstanceTest, PathsWaitWhileACommitIsOpen) {
    StartFirst();
    m_list.Add(m_tree.Path("other.txt"));
    // Index 5 is the end of "other", so the typed 2 makes "other2.txt", and that pending rename is
    // what enables the commit command.
    m_window->Editor()->setCursorPosition(0, 5);
    QTest::keyClicks(m_window->Editor(), QStringLiteral("2"));
    ASSERT_TRUE(m_module.Action(QStringLiteral("ActExeCommit"))->isEnabled());
    // Queued before the command is triggered, because trigger returns only after the dialog
    // closes. The lambda runs inside the dialog's own event loop.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<TFrmCommit*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        auto second = StartProgram({QStringLiteral("a,b.txt")});
        // The start ends with 0 even now: the window answers at once and only puts off adding the
        // path.
        EXPECT_TRUE(EndsWithZero(*second));
        QTest::qWait(50);
        EXPECT_EQ(m_list.Count(), 1) << "held back while the dialog is open";
        // Closing the dialog lets trigger return, and the path held back can then enter the list.
        dialog->reject();
    });
    m_module.Action(QStringLiteral("ActExeCommit"))->trigger();
    ASSERT_TRUE(WaitUntil([&] { return m_list.Count() == 2; }));
    EXPECT_TRUE(ListPaths().contains(m_tree.Path("a,b.txt")));
}

TEST_F(SingleInstanceTest, MessagesOverTheCapOrNotUtf8AreDroppedWithoutHarm) {
    StartFirst();
    // A record begins with eight bytes, the kind and then the length, each a little-endian 32-bit
    // number.
    QByteArray header(8, '\0');
    qToLittleEndian(quint32(irArguments), header.data());
    // The length is one over the cap while only 4096 bytes follow, so the window has to drop the
    // message by its header and not wait for the rest.
    qToLittleEndian(kMaxInstanceRecord + 1, header.data() + 4);
    EXPECT_FALSE(Send(SocketPath(), header + QByteArray(4096, 'x')));
    // Five bytes replace the five of "other", so the length in the header still fits and only the
    // invalid UTF-8 can be the reason for the refusal.
    EXPECT_FALSE(Send(SocketPath(), InstanceRecord(irArguments, m_tree.Path("other.txt"))
                                        .replace("other", "\xff\xfe\xfd\xfc\xfb")));
    QApplication::processEvents();
    EXPECT_EQ(m_list.Count(), 0);
    EXPECT_TRUE(Send(SocketPath(), InstanceRecord(irArguments, m_tree.Path("other.txt"))))
        << "the window still answers";
    EXPECT_TRUE(WaitUntil([&] { return m_list.Count() == 1; }));
}

TEST_F(SingleInstanceTest, TheActivationTokenComesWithThePathsInAnyPieces) {
    StartFirst();
    QLocalSocket socket;
    socket.connectToServer(SocketPath());
    ASSERT_TRUE(socket.waitForConnected(2000));
    socket.write(InstanceRecord(irActivationToken, QStringLiteral("launcher-token")));
    socket.flush();
    // The pauses let the window read each piece by itself, so that it has to put the records
    // together from several reads.
    QTest::qWait(20);
    const QByteArray paths = InstanceRecord(irArguments, m_tree.Path("other.txt"));
    // Five bytes end inside the header, after the kind and one byte of the length, the least
    // convenient place to be cut.
    socket.write(paths.left(5));
    socket.flush();
    QTest::qWait(20);
    socket.write(paths.mid(5));
    socket.flush();
    ASSERT_TRUE(WaitUntil([&] { return m_list.Count() == 1; }));
    EXPECT_EQ(m_window->ActivationToken(), QStringLiteral("launcher-token"));
}

TEST_F(SingleInstanceTest, AConnectionFromAnotherUserIsRefused) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "a second user id needs a test run as root";
    StartFirst();
    const QByteArray socketPath = SocketPath().toLocal8Bit();
    // Let the other user reach the socket, so that only the peer check stands.
    ASSERT_EQ(::chmod(m_runtime.path().toLocal8Bit().constData(), 0777), 0);
    ASSERT_EQ(::chmod(socketPath.constData(), 0777), 0);
    // The message and the address are built before the fork, since allocating memory in the child
    // of a process with threads can hang.
    const QByteArray message = InstanceRecord(irArguments, m_tree.Path("other.txt"));
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    qstrncpy(addr.sun_path, socketPath.constData(), sizeof addr.sun_path);

    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The group is given up before the user, because without root's user id the process may no
    // longer change its group. Status 3 stands for a machine that allows neither and leads to a
    // skip.
    if (child == 0) {
        // Only system calls from here on: nobody's uid, connect, send, and
        // exit 0 when no answer came.
        if (::setgid(65534) != 0 || ::setuid(65534) != 0)
            ::_exit(3);
        // Status 4 fails the test: if the child cannot even connect, the peer check was never
        // reached.
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        if (fd < 0 || ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0)
            ::_exit(4);
        // A failed write counts as refused, as the window may already have closed the connection.
        if (::write(fd, message.constData(), size_t(message.size())) < 0)
            ::_exit(0);
        // read gives 0 when the window closes without a word, which becomes status 0; a single
        // byte received becomes status 1.
        char answer = 0;
        ::_exit(::read(fd, &answer, 1) == 1 ? 1 : 0);
    }
    // WaitUntil may call its condition again after the child was collected, and waitpid would then
    // report an error, so the success is remembered in ended.
    int status = -1;
    bool ended = false;
    ASSERT_TRUE(WaitUntil(
        [&] { return ended = ended || ::waitpid(child, &status, WNOHANG) == child; }, 10000));
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 3)
        GTEST_SKIP() << "the machine gives no second user id";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the other user got an answer";
    QApplication::processEvents();
    EXPECT_EQ(m_list.Count(), 0);
}

TEST_F(SingleInstanceTest, AfterTheRunningInstanceIsKilledTheNextStartRuns) {
    // A real process is needed here, because only a killed one leaves its socket file without any
    // clean-up.
    auto first = StartProgram({});
    ASSERT_TRUE(WaitUntil([&] { return QFileInfo(SocketPath()).exists(); }, 20000));
    first->kill();
    first->waitForFinished();
    ASSERT_TRUE(QFileInfo::exists(SocketPath())) << "the killed instance left its socket";

    // This window starts as the running instance, and the next start hands
    // over to it.
    m_window = StartWindow({}, &m_module);
    // The socket file exists but nobody answers on it, so the call must take the place over: it
    // returns false and leaves m_server listening.
    EXPECT_FALSE(HandOverOrListen(SocketPath(), QByteArray(), true, m_server));
    ASSERT_TRUE(m_server.IsListening());
    m_window->ListenTo(&m_server);
    auto third = StartProgram({QStringLiteral("other.txt")});
    EXPECT_TRUE(EndsWithZero(*third));
    EXPECT_TRUE(WaitUntil([&] { return m_list.Count() == 1; }));
}

} // namespace
} // namespace kvl::test
