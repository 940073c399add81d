/*
 * Checks the helpers for handing a text file to an outside editor: writing it so that only its
 * owner can read it, telling from a stamp whether it was saved again, and building the editor's
 * argument list. The file tests use real files in a TempTree and look at permissions and file type
 * as well as content. The argument test works on strings alone.
 */
#include "core/platform/work_file.h"

#include "temp_tree.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace kvl;
using kvl::test::TempTree;

namespace {

// Uses lstat() so that a link is reported as a link and not as the file behind it. A failure gives
// 0, which matches no expected mode.
mode_t ModeOf(const QString& path) {
    struct stat st;
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode : 0;
}

// Sets the modification time of a file to an exact value.
void SetModified(const QString& path, const timespec& when) {
    // The first entry is the access time and the second the modification time; both get the same
    // value.
    const timespec times[2] = {when, when};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
}

TEST(WritePrivateFile, OnlyTheOwnerMayReadTheFile) {
    TempTree tree({"old.txt"});
    // The old file starts out readable by everyone (0644), so the 0600 expected below shows that
    // existing permissions are not kept.
    ASSERT_TRUE(QFile::setPermissions(tree.Path("old.txt"), QFile::ReadOwner | QFile::WriteOwner |
                                                                QFile::ReadOther |
                                                                QFile::ReadGroup));
    for (const QString& name : {QStringLiteral("new.txt"), QStringLiteral("old.txt")}) {
        EXPECT_EQ(WritePrivateFile(tree.Path(name), "a\nb\n"), QString());
        EXPECT_EQ(tree.Read(name), "a\nb\n");
        EXPECT_EQ(ModeOf(tree.Path(name)), mode_t(S_IFREG | 0600)) << name.toStdString();
    }
    EXPECT_EQ(tree.List(), QStringList({"new.txt", "old.txt"})) << "no file left beside";
}

TEST(WritePrivateFile, NeverWritesThroughALink) {
    TempTree tree({"victim.txt"});
    tree.MakeFile("victim.txt", "keep");
    ASSERT_EQ(::symlink(QFile::encodeName(tree.Path("victim.txt")).constData(),
                        QFile::encodeName(tree.Path("work.txt")).constData()),
              0);
    EXPECT_EQ(WritePrivateFile(tree.Path("work.txt"), "text"), QString());
    EXPECT_EQ(tree.Read("victim.txt"), "keep");
    // S_IFREG shows that the link itself gave way to a regular file, while its former target kept
    // its content.
    EXPECT_EQ(ModeOf(tree.Path("work.txt")), mode_t(S_IFREG | 0600));
    EXPECT_EQ(tree.Read("work.txt"), "text");
}

TEST(WritePrivateFile, AFailureSaysWhyAndLeavesNothing) {
    TempTree tree({"dir/"});
    // An empty string means success, so a failure has to return some text.
    EXPECT_FALSE(WritePrivateFile(tree.Path("missing/work.txt"), "x").isEmpty());
    EXPECT_FALSE(WritePrivateFile(tree.Path("dir"), "x").isEmpty()) << "a folder is not replaced";
    EXPECT_EQ(tree.List(), QStringList({"dir/"}));
}

TEST(ReadFileStamp, TellsEverySaveApart) {
    TempTree tree({"dir/"});
    EXPECT_FALSE(ReadFileStamp(tree.Path("missing")).has_value());
    // A folder has no stamp, just like a missing file.
    EXPECT_FALSE(ReadFileStamp(tree.Path("dir")).has_value());

    const timespec when{1700000000, 123456789};
    tree.MakeFile("f.txt", "abc");
    SetModified(tree.Path("f.txt"), when);
    const std::optional<TFileStamp> first = ReadFileStamp(tree.Path("f.txt"));
    ASSERT_TRUE(first.has_value());
    // Seconds times 1,000,000,000 plus the nanoseconds: 1700000000 and 123456789 join into one
    // number with no rounding.
    EXPECT_EQ(first->ModifiedNs, 1700000000123456789LL);
    EXPECT_EQ(ReadFileStamp(tree.Path("f.txt")), first);

    // The same time to the nanosecond: a new size, or a new file renamed over
    // the old one with the same content, is still another save.
    tree.MakeFile("f.txt", "abcd");
    // Without setting the time back, the new time alone could make the stamps differ and the size,
    // now 4 instead of 3, would go untested.
    SetModified(tree.Path("f.txt"), when);
    EXPECT_NE(ReadFileStamp(tree.Path("f.txt")), first);
    // Made while f.txt still exists, so the two are separate files on the disk and cannot share an
    // inode number.
    tree.MakeFile("g.txt", "abc");
    SetModified(tree.Path("g.txt"), when);
    ASSERT_TRUE(QFile::exists(tree.Path("g.txt")));
    ASSERT_EQ(::rename(QFile::encodeName(tree.Path("g.txt")).constData(),
                       QFile::encodeName(tree.Path("f.txt")).constData()),
              0);
    const std::optional<TFileStamp> replaced = ReadFileStamp(tree.Path("f.txt"));
    EXPECT_EQ(replaced->Size, first->Size);
    EXPECT_EQ(replaced->ModifiedNs, first->ModifiedNs);
    // Size and time are equal by now, so the stamp must hold something more that tells the two
    // files apart.
    EXPECT_NE(replaced, first);
}

TEST(EditorArguments, TheFileIsAlwaysOneArgument) {
    // Blanks, both kinds of quotes and shell syntax in one path: any splitting or expanding of the
    // inserted path would change the list.
    const QString file = QStringLiteral("/tmp/-a b/it's \"q\" $(touch x) `y`/kvl_work.txt");
    struct Case {
        QString argumentTemplate;
        QStringList arguments;
    };
    // A star is replaced by the path, also inside a longer argument. An empty template stands for
    // the file alone, while "--new", having no star, passes no file. Quotes in the template group
    // words and are dropped, so "a b" becomes one argument.
    const Case cases[] = {
        {"", {file}},
        {"*", {file}},
        {"\"*\"", {file}},
        {"-n *", {"-n", file}},
        {"--line=1 --file=* --wait", {"--line=1", "--file=" + file, "--wait"}},
        {"\"a b\" *:1", {"a b", file + ":1"}},
        {"--new", {"--new"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(EditorArguments(c.argumentTemplate, file), c.arguments)
            << c.argumentTemplate.toStdString();
}

} // namespace
