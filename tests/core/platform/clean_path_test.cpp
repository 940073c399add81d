#include "core/platform/clean_path.h"

#include "temp_tree.h"

#include <gtest/gtest.h>

#include <QFile>

using namespace kvl;

namespace {

// Arguments as a command line gives them, taken from a working folder that
// holds a real folder "sub" and a link "link" to a folder elsewhere.
TEST(CleanPathTest, ArgumentsAreMadeAbsoluteAndCleanedLexically) {
    test::TempTree tree({"work/sub/", "work/a.txt", "elsewhere/inner/"});
    const QString work = tree.Path("work");
    ASSERT_TRUE(QFile::link(tree.Path("elsewhere/inner"), tree.Path("work/link")));
    const struct {
        const char* given;
        QString expected;
    } cases[] = {
        {"a.txt", work + "/a.txt"},
        {"./a.txt", work + "/a.txt"},
        {"sub/../a.txt", work + "/a.txt"},
        {"sub/", work + "/sub"},
        {"sub//./", work + "/sub"},
        {"missing/../a.txt", work + "/a.txt"},
        // Through the link ".." is the target's parent: it stays.
        {"link/../a.txt", work + "/link/../a.txt"},
        {"link/x/..", work + "/link"},
        {"/..", "/"},
        {"/", "/"},
        {"/usr/./lib//", "/usr/lib"},
        {"a b,c.txt", work + "/a b,c.txt"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AbsoluteCleanPath(QString::fromUtf8(c.given), work), c.expected) << c.given;
    EXPECT_EQ(AbsoluteCleanPath(QString(), work), QString()) << "an empty argument names nothing";
}

} // namespace
