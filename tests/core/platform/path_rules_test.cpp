/*
 * Checks the path functions as pure text rules: no test touches the disk, so Windows paths can be
 * tested on any system. A table of cases runs through the three functions that split a path, and
 * plain tests cover roots, depth, comparison and joining under both styles.
 */
#include "core/platform/path_rules.h"

#include <gtest/gtest.h>

using namespace kvl;

namespace {

struct PartCase {
    PathStyle style;
    const char* path;
    const char* folder;
    const char* name;
    const char* ext;
};

class PathParts : public ::testing::TestWithParam<PartCase> {};

TEST_P(PathParts, SplitsFolderNameAndExtension) {
    const PartCase& c = GetParam();
    QString p = QString::fromUtf8(c.path);
    EXPECT_EQ(FolderPart(p, c.style), QString::fromUtf8(c.folder)) << c.path;
    EXPECT_EQ(NamePart(p, c.style), QString::fromUtf8(c.name)) << c.path;
    EXPECT_EQ(ExtensionPart(p, c.style), QString::fromUtf8(c.ext)) << c.path;
}

// The styles differ in three ways here. The folder of a file at the root keeps its backslash in
// "C:\" but is empty for "/x.txt". A name such as .profile is all extension under Windows rules
// and has none under Posix rules, where leading dots do not start one. Backslash and colon are
// ordinary characters in a Posix name.
INSTANTIATE_TEST_SUITE_P(
    Cases, PathParts,
    ::testing::Values(
        PartCase{PathStyle::Windows, "C:\\a\\b\\f.txt", "C:\\a\\b", "f.txt", ".txt"},
        PartCase{PathStyle::Windows, "C:\\x.txt", "C:\\", "x.txt", ".txt"},
        PartCase{PathStyle::Windows, "\\\\srv\\share\\x", "\\\\srv\\share", "x", ""},
        PartCase{PathStyle::Windows, "C:x.b", "C:", "x.b", ".b"},
        PartCase{PathStyle::Windows, "D:\\a.b\\c", "D:\\a.b", "c", ""},
        PartCase{PathStyle::Windows, "C:\\d\\.profile", "C:\\d", ".profile", ".profile"},
        PartCase{PathStyle::Windows, "C:\\d\\archive.tar.gz", "C:\\d", "archive.tar.gz", ".gz"},
        PartCase{PathStyle::Posix, "/a/b/f.txt", "/a/b", "f.txt", ".txt"},
        PartCase{PathStyle::Posix, "/x.txt", "", "x.txt", ".txt"},
        PartCase{PathStyle::Posix, "/a.b/c", "/a.b", "c", ""},
        PartCase{PathStyle::Posix, "/h/.profile", "/h", ".profile", ""},
        PartCase{PathStyle::Posix, "/h/.config.bak", "/h", ".config.bak", ".bak"},
        PartCase{PathStyle::Posix, "/h/..x", "/h", "..x", ""},
        PartCase{PathStyle::Posix, "/h/...", "/h", "...", ""},
        PartCase{PathStyle::Posix, "/h/a.", "/h", "a.", "."},
        PartCase{PathStyle::Posix, "/h/a\\b:c.d", "/h", "a\\b:c.d", ".d"}));

TEST(PathRules, RootsDepthAndParent) {
    const auto W = PathStyle::Windows, P = PathStyle::Posix;
    EXPECT_TRUE(IsRootPath("C:\\", W));
    EXPECT_TRUE(IsRootPath("C:", W));
    EXPECT_TRUE(IsRootPath("\\\\srv\\share", W));
    EXPECT_TRUE(IsRootPath("", W));
    EXPECT_FALSE(IsRootPath("C:\\a", W));
    EXPECT_TRUE(IsRootPath("/", P));
    EXPECT_TRUE(IsRootPath("", P));
    EXPECT_FALSE(IsRootPath("/a", P));

    // The expected depth equals the number of separators after the leading ones: "\\srv\share\x"
    // has two behind its opening pair, and "/a/b.txt" has one behind its first slash. The same
    // file is thus one level deeper under a drive letter.
    EXPECT_EQ(PathDepth("C:\\a\\b.txt", W), 2);
    EXPECT_EQ(PathDepth("\\\\srv\\share\\x", W), 2);
    EXPECT_EQ(PathDepth("C:\\x", W), 1);
    EXPECT_EQ(PathDepth("/a/b.txt", P), 1);
    EXPECT_EQ(PathDepth("/x", P), 0);

    EXPECT_EQ(ParentFolderName("C:\\x.txt", W), "");
    EXPECT_EQ(ParentFolderName("C:\\a\\x.txt", W), "a");
    EXPECT_EQ(ParentFolderName("/a/b/x.txt", P), "b");
    EXPECT_EQ(ParentFolderName("/x.txt", P), "");
}

TEST(PathRules, ComparisonFollowsStyle) {
    EXPECT_TRUE(PathsEqual("C:\\Dir\\A.TXT", "c:\\dir\\a.txt", PathStyle::Windows));
    EXPECT_FALSE(PathsEqual("/Dir/A.TXT", "/dir/a.txt", PathStyle::Posix));
    // The separator is added after a bare drive, since "C:x.txt" would mean a file in the drive's
    // current folder.
    EXPECT_EQ(JoinPath("C:", "x.txt", PathStyle::Windows), "C:\\x.txt");
    // An empty folder stands for the Posix root, so joining undoes what FolderPart gives for a
    // file there.
    EXPECT_EQ(JoinPath("", "x", PathStyle::Posix), "/x");
}

} // namespace
