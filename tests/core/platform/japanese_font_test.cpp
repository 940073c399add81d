#include "core/platform/japanese_font.h"

#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

using namespace kvl;

// The family is fontconfig's own answer, the one fc-match gives, and it
// covers Japanese (the deps script installs a Japanese font).
TEST(JapaneseFont, FontconfigChoosesTheMonospaceFamily) {
    const QString fcMatch = QStandardPaths::findExecutable(QStringLiteral("fc-match"));
    if (fcMatch.isEmpty())
        GTEST_SKIP() << "fc-match is not installed";
    QProcess query;
    query.start(fcMatch, {QStringLiteral("-f"), QStringLiteral("%{family[0]}\n%{lang}"),
                          QStringLiteral("monospace:lang=ja")});
    ASSERT_TRUE(query.waitForFinished());
    const QStringList answer = QString::fromUtf8(query.readAllStandardOutput()).split(u'\n');
    ASSERT_EQ(answer.size(), 2);
    ASSERT_TRUE(answer[1].split(u'|').contains(QStringLiteral("ja"))) << qPrintable(answer[1]);
    EXPECT_EQ(JapaneseMonospaceFamily(), answer[0]);
}
