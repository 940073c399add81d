#include "core/platform/program_folder.h"

#include "temp_tree.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <optional>

using namespace kvl;

namespace {

// Sets or clears an environment variable for one test and restores it after.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::optional<QString>& value) : m_name(name) {
        if (qEnvironmentVariableIsSet(name))
            m_old = qEnvironmentVariable(name);
        if (value)
            qputenv(name, value->toUtf8());
        else
            qunsetenv(name);
    }
    ~ScopedEnv() {
        if (m_old)
            qputenv(m_name, m_old->toUtf8());
        else
            qunsetenv(m_name);
    }

private:
    const char* m_name;
    std::optional<QString> m_old;
};

TEST(ProgramFolder, KavolinHomeComesFirstAndIsCreated) {
    test::TempTree tree;
    ScopedEnv home("KAVOLIN_HOME", tree.Path("home/sub"));
    EXPECT_EQ(ProgramFolder(), tree.Path("home/sub"));
    EXPECT_TRUE(QFileInfo(tree.Path("home/sub")).isDir());
    EXPECT_EQ(IniFilePath(), tree.Path("home/sub/kavolin.ini"));
    EXPECT_EQ(WorkFilePath(), tree.Path("home/sub/kvl_work.txt"));
}

TEST(ProgramFolder, RelativeKavolinHomeIsMadeAbsolute) {
    test::TempTree tree;
    const QString oldCwd = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(tree.Path()));
    ScopedEnv home("KAVOLIN_HOME", QStringLiteral("rel/"));
    const QString folder = ProgramFolder();
    QDir::setCurrent(oldCwd);
    EXPECT_EQ(folder, QFileInfo(tree.Path("rel")).canonicalFilePath());
}

// The test program's folder is writable but holds no portable marker: the
// user's configuration folder is chosen, an empty KAVOLIN_HOME counting as
// unset. (The marker's effect is tested on a copy of kavolin-cli.)
TEST(ProgramFolder, WithoutKavolinHomeOrMarkerTheUsersConfigFolder) {
    for (const std::optional<QString>& value :
         {std::optional<QString>(), std::optional(QString())}) {
        test::TempTree tree;
        ScopedEnv home("KAVOLIN_HOME", value);
        ScopedEnv config("XDG_CONFIG_HOME", tree.Path("config"));
        EXPECT_EQ(ProgramFolder(), tree.Path("config/kavolin"));
        EXPECT_TRUE(QFileInfo(tree.Path("config/kavolin")).isDir());
        EXPECT_EQ(IniFilePath(), tree.Path("config/kavolin/kavolin.ini"));
        EXPECT_TRUE(IsInstalledProgramFolder());
    }
}

// An installed program's work file is a runtime file: in the user's runtime
// folder, else in a private folder of the cache; a program folder of its own
// keeps it.
TEST(ProgramFolder, TheWorkFileOfAnInstalledProgramIsARuntimeFile) {
    test::TempTree tree({"run/"});
    ScopedEnv home("KAVOLIN_HOME", std::nullopt);
    ScopedEnv config("XDG_CONFIG_HOME", tree.Path("config"));
    ScopedEnv cache("XDG_CACHE_HOME", tree.Path("cache"));
    {
        ScopedEnv runtime("XDG_RUNTIME_DIR", tree.Path("run"));
        EXPECT_EQ(WorkFilePath(), tree.Path("run/kvl_work.txt"));
    }
    {
        ScopedEnv runtime("XDG_RUNTIME_DIR", std::nullopt);
        EXPECT_EQ(WorkFilePath(), tree.Path("cache/kavolin/kvl_work.txt"));
        EXPECT_EQ(QFileInfo(tree.Path("cache/kavolin")).permissions() & 0x0077, 0)
            << "private to the user";
    }
    ScopedEnv own("KAVOLIN_HOME", tree.Path("home"));
    EXPECT_FALSE(IsInstalledProgramFolder());
    EXPECT_EQ(WorkFilePath(), tree.Path("home/kvl_work.txt"));
}

} // namespace
