#include "cli_runner.h"
#include "deep_folder.h"
#include "temp_tree.h"

#include <QFile>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

using namespace kvl::test;

namespace {

// kavolin-cli run in a working folder that has no name: one removed after
// the program entered it, or one deeper than a path may be long.
class UnnamedWorkingFolder : public ::testing::Test {
protected:
    // The child makes a folder, enters it and removes it before the program
    // starts.
    void EnterRemovedFolder() {
        const QByteArray gone = QFile::encodeName(tree.Path("gone"));
        cli.InChild = [gone] {
            if (::mkdir(gone.constData(), 0700) != 0 || ::chdir(gone.constData()) != 0 ||
                ::rmdir(gone.constData()) != 0)
                ::_exit(99);
        };
    }

    TempTree tree{{"a.txt"}};
    TCliRunner cli;
};

TEST_F(UnnamedWorkingFolder, EveryRelativeArgumentIsRefusedByName) {
    EnterRemovedFolder();
    // "tmp" and "." taken from the root would name its folder and its items.
    const struct {
        QStringList args;
        QStringList named;
    } cases[] = {
        {{"list", "."}, {"."}},
        {{"list", "tmp"}, {"tmp"}},
        {{"list", tree.Path("a.txt"), "x", "./y"}, {"x", "./y"}},
        {{"check", "--names", "-", "."}, {"."}},
    };
    for (const auto& c : cases) {
        const TCliResult r = cli.Run(c.args, "b\n");
        const std::string what = c.args.join(' ').toStdString();
        EXPECT_EQ(r.Code, 2) << what << "\n" << r.Out.toStdString();
        EXPECT_EQ(r.Out, "") << what;
        for (const QString& name : c.named)
            EXPECT_TRUE(r.Err.contains(" " + name + " ")) << what << ": " << r.Err.toStdString();
        EXPECT_EQ(r.Err.count('\n'), c.named.size()) << what << ": " << r.Err.toStdString();
    }
    // Absolute paths need no working folder.
    const TCliResult r = cli.Run({"list", "--ext", tree.Path("a.txt")});
    EXPECT_EQ(r.Code, 0) << r.Err.toStdString();
    EXPECT_EQ(r.Out, "a.txt\n");
}

TEST_F(UnnamedWorkingFolder, ARenameThereRenamesNothing) {
    EnterRemovedFolder();
    tree.Make({"dir/", "dir/b.txt"});
    // Taken from the root, this relative path would name the tree's folder.
    const QString fromRoot = tree.Path("dir").mid(1);
    const TCliResult r = cli.Run({"convert", "--upper", "--commit", fromRoot});
    EXPECT_EQ(r.Code, 2) << r.Out.toStdString();
    EXPECT_EQ(r.Out, "");
    EXPECT_EQ(tree.List(), QStringList({"a.txt", "dir/", "dir/b.txt"}));
}

TEST_F(UnnamedWorkingFolder, AFolderDeeperThanAPathMayBeLongIsRefused) {
    TDeepFolder deep(tree.Path());
    ASSERT_GE(deep.Fd(), 0);
    ASSERT_TRUE(deep.MakeFile("x.txt"));
    const int fd = deep.Fd();
    cli.InChild = [fd] {
        if (::fchdir(fd) != 0)
            ::_exit(99);
    };
    const TCliResult r = cli.Run({"list", "x.txt"});
    EXPECT_EQ(r.Code, 2) << r.Out.toStdString();
    EXPECT_EQ(r.Out, "");
    EXPECT_TRUE(r.Err.contains(" x.txt ")) << r.Err.toStdString();
}

} // namespace
