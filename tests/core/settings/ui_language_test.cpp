/*
 * Checks how the language of the interface is chosen. TakeLanguageOption cuts a leading --lang
 * option out of the arguments, and UiLanguage takes that option first, then the variable
 * KAVOLIN_LANG, then the Language key of the settings file.
 */
#include "core/settings/ui_language.h"

#include "temp_tree.h"

#include <gtest/gtest.h>

using namespace kvl;

namespace {

TEST(UiLanguage, TheLanguageOptionIsTakenOnlyRightAfterTheProgram) {
    struct Case {
        QStringList args;
        bool ok;
        QString language;
        QStringList rest;
    };
    const QList<Case> cases = {
        {{"kavolin"}, true, "", {"kavolin"}},
        {{"kavolin", "--lang", "en", "/a"}, true, "en", {"kavolin", "/a"}},
        {{"kavolin", "--lang=en", "/a"}, true, "en", {"kavolin", "/a"}},
        // Anywhere else it is a path (or a subcommand's argument).
        {{"kavolin", "/a", "--lang", "en"}, true, "", {"kavolin", "/a", "--lang", "en"}},
        {{"kavolin", "--lang"}, false, "", {"kavolin"}},
        {{"kavolin", "--lang="}, false, "", {"kavolin"}},
    };
    for (const Case& c : cases) {
        // Both arguments are changed in place, hence the copy. The option is removed even when its
        // value is missing: "--lang" alone returns false and leaves just the program.
        QStringList args = c.args;
        QString language;
        EXPECT_EQ(TakeLanguageOption(args, language), c.ok) << c.args.join(' ').toStdString();
        EXPECT_EQ(language, c.language);
        EXPECT_EQ(args, c.rest);
    }
}

TEST(UiLanguage, OptionThenEnvironmentThenSetting) {
    test::TempTree tree;
    tree.MakeFile("kavolin.ini", "[MainConfig]\nLanguage=de\n");
    // Leads the lookup to the temporary folder, so the settings of the user running the test play
    // no part.
    qputenv("KAVOLIN_HOME", tree.Path().toUtf8());
    // A value inherited from the shell would win over the setting.
    qunsetenv("KAVOLIN_LANG");
    EXPECT_EQ(UiLanguage(""), "de");
    qputenv("KAVOLIN_LANG", "fr");
    EXPECT_EQ(UiLanguage(""), "fr");
    EXPECT_EQ(UiLanguage("en"), "en");
    qunsetenv("KAVOLIN_LANG");
    tree.MakeFile("kavolin.ini", "[MainConfig]\nLanguage=\n");
    EXPECT_EQ(UiLanguage(""), "");
    // The environment belongs to the whole process and would outlive the temporary folder.
    qunsetenv("KAVOLIN_HOME");
}

} // namespace
