/*
 * Holds the program's --help output against the manual page in the source tree. Subcommands and
 * options are collected from the help text by pattern and then looked up in the page, so a new one
 * that is missing from the page fails the test. Exit codes and environment variables are looked up
 * in both from fixed lists.
 */
#include "cli_runner.h"

#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace kvl::test;

namespace {

QString ManualPage() {
    QFile page(QStringLiteral(KVL_SOURCE_DIR "/data/kavolin-cli.1"));
    EXPECT_TRUE(page.open(QIODevice::ReadOnly));
    return QString::fromUtf8(page.readAll());
}

// What troff shows as the text: "\-" is a minus sign.
QString Roff(const QString& text) {
    // For example, "--move-back" is looked up as "\-\-move\-back".
    return QString(text).replace(u'-', QStringLiteral("\\-"));
}

TEST(Manual, HelpAndManualPageDescribeEverySubcommandOptionAndExitStatus) {
    TCliRunner cli;
    const TCliResult help = cli.Run({"--help"});
    ASSERT_EQ(help.Code, 0);
    const QString page = ManualPage();

    QStringList subcommands;
    // The multiline option lets ^ and $ match at each line, not just at the ends of the whole help
    // text.
    static const QRegularExpression heading(QStringLiteral("^== kavolin-cli (\\S+)$"),
                                            QRegularExpression::MultilineOption);
    for (const auto& m : heading.globalMatch(help.Out))
        subcommands << m.captured(1);
    // If the heading pattern stopped matching, the loop below would run over an empty list and
    // pass; these names prevent that.
    for (const char* name :
         {"list", "check", "logs", "rename", "replace", "rollback", "convert", "recover"})
        EXPECT_TRUE(subcommands.contains(name)) << name;
    for (const QString& name : subcommands) {
        EXPECT_TRUE(page.contains(QStringLiteral(".B ") + Roff(name))) << name.toStdString();
        // Each subcommand's help is the one it prints itself.
        const TCliResult own = cli.Run({name, "--help"});
        EXPECT_EQ(own.Code, 0);
        EXPECT_TRUE(help.Out.contains(own.Out)) << name.toStdString();
    }

    // The lookbehind keeps a match from starting inside a word or a longer run of dashes.
    static const QRegularExpression option(QStringLiteral("(?<![\\w-])--[a-z][a-z-]*"));
    QStringList options;
    for (const auto& m : option.globalMatch(help.Out))
        options << m.captured(0);
    options.removeDuplicates();
    // A lower bound for the same reason: too few matches mean that the pattern no longer fits the
    // help text.
    EXPECT_GE(options.size(), 15);
    for (const QString& o : options)
        EXPECT_TRUE(page.contains(Roff(o))) << o.toStdString();

    for (const char* code : {"0", "1", "2", "3", "4", "5"}) {
        EXPECT_TRUE(help.Out.contains(QStringLiteral("\n  %1  ").arg(code))) << code;
        EXPECT_TRUE(page.contains(QStringLiteral(".TP\n.B %1\n").arg(code))) << code;
    }
    for (const char* variable : {"KAVOLIN_HOME", "KAVOLIN_LANG"}) {
        EXPECT_TRUE(help.Out.contains(variable));
        EXPECT_TRUE(page.contains(QStringLiteral(".B ") + variable));
    }
}

} // namespace
