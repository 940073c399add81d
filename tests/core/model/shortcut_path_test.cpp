/*
 * Checks how a path is followed to the item it finally stands for: plain files and folders give
 * themselves, symbolic links their last target, and desktop launchers the program in their Exec
 * line. The fixture writes launcher files into a temporary tree and turns a thrown error into
 * text, so paths and failures can be compared as plain strings.
 */
#include "core/model/shortcut_path.h"

#include "temp_tree.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QStandardPaths>

using namespace kvl;

namespace {

class ShortcutPathTest : public ::testing::Test {
protected:
    QString Launcher(const char* name, const QByteArray& text) {
        m_tree.MakeFile(QString::fromLatin1(name), text);
        return m_tree.Path(QString::fromLatin1(name));
    }
    // The "error: " prefix keeps a failure from being mistaken for a path, and lets a table row
    // expect either one in the same column.
    QString Resolve(const QString& path) {
        try {
            return ResolveShortcutPath(path);
        } catch (const EShortcutError& e) {
            return QStringLiteral("error: ") + e.Message();
        }
    }

    test::TempTree m_tree{{"bin/editor", "bin/my editor", "plain.txt", "folder/"}};
};

TEST_F(ShortcutPathTest, APlainItemIsItself) {
    EXPECT_EQ(Resolve(m_tree.Path("plain.txt")), m_tree.Path("plain.txt"));
    EXPECT_EQ(Resolve(m_tree.Path("folder")), m_tree.Path("folder"));
}

TEST_F(ShortcutPathTest, ASymbolicLinkIsItsFinalTarget) {
    ASSERT_TRUE(QFile::link(m_tree.Path("bin/editor"), m_tree.Path("one")));
    ASSERT_TRUE(QFile::link(m_tree.Path("one"), m_tree.Path("two")));
    // Two links have to be followed here: two leads to one, and one to bin/editor.
    EXPECT_EQ(Resolve(m_tree.Path("two")), m_tree.Path("bin/editor"));
    // A link can be created although its target does not exist, so the failure must come from
    // resolving it.
    ASSERT_TRUE(QFile::link(m_tree.Path("gone"), m_tree.Path("dangling")));
    EXPECT_EQ(Resolve(m_tree.Path("dangling")), "error: ファイルを変換できません。");
}

TEST_F(ShortcutPathTest, ALauncherIsTheProgramItStarts) {
    const QString editor = m_tree.Path("bin/editor");
    const QString spaced = m_tree.Path("bin/my editor");
    // The expected value is the path as found in PATH; where sh is itself a link, the link's own
    // path is wanted. The check for an empty result stops the test when there is no sh to compare
    // with.
    const QString sh = QStandardPaths::findExecutable("sh");
    ASSERT_FALSE(sh.isEmpty());
    const struct {
        const char* name;
        QByteArray text;
        QString expected;
    } cases[] = {
        {"a.desktop", "[Desktop Entry]\nType=Application\nExec=" + editor.toUtf8() + " %F\n",
         editor},
        {"b.desktop", "[Desktop Entry]\nExec=\"" + spaced.toUtf8() + "\" --new %u\n", spaced},
        // A program without a folder is looked up in PATH.
        {"d.desktop", "[Desktop Entry]\nName=Shell\nExec=sh -c true\n", sh},
        // An Exec line of another group is not the launcher's.
        {"e.desktop",
         "[Desktop Action New]\nExec=/nowhere/else\n[Desktop Entry]\nExec=" + editor.toUtf8() +
             "\n",
         editor},
        {"gone.desktop", "[Desktop Entry]\nExec=/nowhere/program %f\n",
         "error: ファイルを変換できません。"},
        {"noexec.desktop", "[Desktop Entry]\nType=Application\n",
         "error: ファイルを変換できません。"},
    };
    // Arguments and field codes such as %F must not reach the result, and quotes must hold a
    // program name with a space together. A missing program or a missing Exec line is an error.
    for (const auto& c : cases)
        EXPECT_EQ(Resolve(Launcher(c.name, c.text)), c.expected) << c.name;
}

TEST_F(ShortcutPathTest, AFileNamedLikeALauncherWithoutItsGroupIsItself) {
    const QString notes = Launcher("notes.desktop", "just some notes\n");
    EXPECT_EQ(Resolve(notes), notes);
    // A link to a launcher is the launcher's program.
    const QString launcher =
        Launcher("real.desktop", "[Desktop Entry]\nExec=" + m_tree.Path("bin/editor").toUtf8());
    // Both steps combine here: the link leads to the launcher, whose Exec line then leads to the
    // editor. That line also ends the file without a newline and must still be read.
    ASSERT_TRUE(QFile::link(launcher, m_tree.Path("link.desktop")));
    EXPECT_EQ(Resolve(m_tree.Path("link.desktop")), m_tree.Path("bin/editor"));
}

} // namespace
