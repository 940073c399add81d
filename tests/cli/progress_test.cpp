#include "cli_runner.h"
#include "temp_tree.h"

#include <QDir>
#include <QFile>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <unistd.h>

using namespace kvl::test;

namespace {

// A pseudo-terminal whose slave side a child's standard error opens; what
// the child wrote there is read from the master side.
class TTerminal {
public:
    TTerminal() {
        char name[256] = {};
        if (::openpty(&m_master, &m_slave, name, nullptr, nullptr) == 0) {
            Name = QString::fromLocal8Bit(name);
            ::fcntl(m_master, F_SETFL, O_NONBLOCK);
        }
    }
    ~TTerminal() {
        ::close(m_master);
        ::close(m_slave);
    }
    // What was written since the last call (the slave stays open here, so
    // the master reads until nothing is left).
    QByteArray Take() {
        QByteArray shown;
        char buffer[4096];
        ssize_t n;
        while ((n = ::read(m_master, buffer, sizeof buffer)) > 0)
            shown.append(buffer, n);
        return shown;
    }

    QString Name;

private:
    int m_master = -1;
    int m_slave = -1;
};

// A batch of 30 moves, each slowed down by 60 ms so that the batch takes
// longer than the second after which progress shows.
class Progress : public ::testing::Test {
protected:
    Progress() {
        QStringList files;
        for (int i = 0; i < 30; ++i)
            files << QStringLiteral("f%1").arg(i, 2, 10, QChar(u'0'));
        tree.Make(files);
        QFile names(cli.Home() + "/names.txt");
        EXPECT_TRUE(names.open(QIODevice::WriteOnly));
        for (const QString& f : files)
            names.write(("g" + f + "\n").toUtf8());
    }
    TCliResult Run(const QStringList& args) {
        return cli.Run(args, {}, {{"KVL_SHIM_SLOW_RENAME", "60"}}, true);
    }
    QStringList Rename() const {
        return {"rename", "--names", cli.Home() + "/names.txt", tree.Path()};
    }

    TCliRunner cli;
    TempTree tree;
};

TEST_F(Progress, ShowsOnATerminalOnlyAndIsClearedAtTheEnd) {
    TTerminal terminal;
    ASSERT_FALSE(terminal.Name.isEmpty());
    cli.ErrorFile = terminal.Name;
    TCliResult r = Run(Rename());
    EXPECT_EQ(r.Code, 0);
    EXPECT_TRUE(tree.Exists("gf29"));
    QByteArray shown = terminal.Take();
    EXPECT_TRUE(shown.contains("/30 [#")) << shown.toStdString();
    EXPECT_TRUE(shown.contains("%  ")) << shown.toStdString();
    EXPECT_TRUE(shown.contains("/s\x1b[K")) << shown.toStdString();
    EXPECT_TRUE(shown.endsWith("\r\x1b[K")) << shown.toStdString();
    EXPECT_FALSE(r.Out.contains("/30")) << r.Out.toStdString();
    EXPECT_TRUE(r.Out.startsWith("Renamed\t")) << r.Out.toStdString();

    // -q: nothing on the terminal, the rollback done all the same.
    r = Run({"rollback", "-q"});
    EXPECT_EQ(r.Code, 0);
    EXPECT_TRUE(tree.Exists("f29"));
    EXPECT_EQ(terminal.Take(), QByteArray());

    // Standard error no terminal: nothing there either.
    cli.ErrorFile.clear();
    r = Run(Rename());
    EXPECT_EQ(r.Code, 0);
    EXPECT_EQ(r.Err, "");
    EXPECT_TRUE(tree.Exists("gf29"));
}

} // namespace
