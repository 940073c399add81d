/*
 * Checks that ReadmeFile works out the manual's path from the program's folder, following a link
 * in a build tree and otherwise naming the installed place.
 */
#include "core/platform/readme_file.h"

#include "temp_tree.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace kvl;

TEST(ReadmeFile, InstalledCopyBesideTheBinFolder) {
    test::TempTree tree({"usr/bin/", "usr/share/doc/kavolin/README.md"});
    EXPECT_EQ(ReadmeFile(tree.Path("usr/bin")), tree.Path("usr/share/doc/kavolin/README.md"));
}

TEST(ReadmeFile, BuildTreeLinkNamesTheSourceCopy) {
    test::TempTree tree({"source/README.md", "build/src/app/"});
    ASSERT_TRUE(QFile::link(tree.Path("source/README.md"), tree.Path("build/src/app/README.md")));
    // The answer is the link's target, not the link's own path.
    EXPECT_EQ(ReadmeFile(tree.Path("build/src/app")), tree.Path("source/README.md"));
}

TEST(ReadmeFile, NeitherFoundNamesTheInstalledPlace) {
    test::TempTree tree({"usr/bin/"});
    // The path is returned although no file exists there.
    EXPECT_EQ(ReadmeFile(tree.Path("usr/bin")), tree.Path("usr/share/doc/kavolin/README.md"));
}
