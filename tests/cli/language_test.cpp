/*
 * Checks which language the program's messages come in, mostly by provoking the refusal of an
 * unknown subcommand and looking at its wording. The language can come from the --lang option, the
 * KAVOLIN_LANG variable or the ini file in the runner's home.
 */
#include "cli_runner.h"
#include "temp_tree.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace kvl::test;

namespace {

class Language : public ::testing::Test {
protected:
    // A value in the environment of whoever runs the tests would otherwise decide the language.
    Language() { cli.UnsetEnv("KAVOLIN_LANG"); }
    void SetIni(const QByteArray& text) {
        QFile f(cli.Home() + "/kavolin.ini");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
    // The message for an unknown subcommand, in the language chosen.
    QString Refusal(const QStringList& args) {
        // The options go before the subcommand, so the language must be settled by the time the
        // name is refused.
        TCliResult r = cli.Run(args + QStringList{"nosuch"});
        EXPECT_EQ(r.Code, 2);
        return r.Err;
    }

    TCliRunner cli;
    TempTree tree{{"a.txt"}};
};

TEST_F(Language, JapaneseByDefaultEnglishByOptionEnvironmentOrSetting) {
    EXPECT_TRUE(Refusal({}).contains("不明なサブコマンドです: nosuch"));
    EXPECT_TRUE(Refusal({"--lang", "en"}).contains("Unknown subcommand: nosuch"));
    EXPECT_TRUE(Refusal({"--lang=en"}).contains("Unknown subcommand: nosuch"));
    cli.SetEnv("KAVOLIN_LANG", "en");
    EXPECT_TRUE(Refusal({}).contains("Unknown subcommand: nosuch"));
    // The variable still says "en" here, so this shows that the option outranks it.
    EXPECT_TRUE(Refusal({"--lang", "ja"}).contains("不明なサブコマンドです"));
    // The variable has to go first, so that the English message below can only come from the
    // setting.
    cli.UnsetEnv("KAVOLIN_LANG");
    SetIni("[MainConfig]\nLanguage=en\n");
    EXPECT_TRUE(Refusal({}).contains("Unknown subcommand: nosuch"));
}

TEST_F(Language, StatusNamesStayTheSameInEnglish) {
    // The status word is output for other programs to read, so "Changing" is expected
    // untranslated. The name "b" gains the old extension and becomes b.txt because --ext is not
    // given.
    TCliResult r = cli.Run({"--lang", "en", "check", "--names", "-", tree.Path("a.txt")}, "b\n");
    EXPECT_EQ(r.Code, 0) << r.Err.toStdString();
    EXPECT_EQ(r.Out, "Changing\t" + tree.Path("a.txt") + "\t" + tree.Path("b.txt") + "\n");
    r = cli.Run({"--lang", "en", "list", "--help"});
    EXPECT_TRUE(r.Out.startsWith("Usage: kavolin-cli list [options]")) << r.Out.toStdString();
    EXPECT_TRUE(r.Out.contains("Show the extension in the lines"));
}

TEST_F(Language, AnUnknownLanguageIsReportedAndJapaneseKeptAMissingOneRefused) {
    // Two messages are expected in order: the notice about the language, then the refusal in
    // Japanese.
    TCliResult r = cli.Run({"--lang", "xx", "nosuch"});
    EXPECT_EQ(r.Code, 2);
    EXPECT_TRUE(r.Err.startsWith("言語 xx の翻訳がありません。日本語で表示します。\n"))
        << r.Err.toStdString();
    EXPECT_TRUE(r.Err.contains("不明なサブコマンドです: nosuch"));
    // With no value after it, --lang is an error of its own and nothing goes to standard output.
    r = cli.Run({"--lang"});
    EXPECT_EQ(r.Code, 2);
    EXPECT_TRUE(r.Err.contains("--lang には言語を指定してください")) << r.Err.toStdString();
    EXPECT_EQ(r.Out, "");
}

} // namespace
