// The English translation file against the texts of the code.
#include "temp_tree.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Finished starts as false and is set only when a translation element is read, so a message
// without that element counts as unfinished.
struct TMessage {
    QString Context;
    QString Source;
    QString Translation;
    bool Finished = false;
};

// The messages of a Qt Linguist file. A line break written as a byte element
// (a carriage return) drops out of both texts alike.
QList<TMessage> ReadTs(const QString& path) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    QXmlStreamReader xml(&file);
    QList<TMessage> messages;
    QString context;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const auto name = xml.name();
        if (name == QLatin1String("name")) {
            context = xml.readElementText();
        } else if (name == QLatin1String("message")) {
            // The entry is appended as soon as its start tag is seen; the source and translation
            // elements that follow fill it through last(). This relies on both being nested in a
            // message, since last() on an empty list is not allowed.
            TMessage message;
            message.Context = context;
            messages.append(message);
        } else if (name == QLatin1String("source")) {
            // Without IncludeChildElements a nested element inside the text would raise a reader
            // error.
            messages.last().Source = xml.readElementText(QXmlStreamReader::IncludeChildElements);
        } else if (name == QLatin1String("translation")) {
            const auto type = xml.attributes().value(QLatin1String("type"));
            // Qt Linguist writes a type such as "unfinished" on a translation that is not done,
            // and leaves the attribute out on a finished one.
            messages.last().Finished = type.isEmpty();
            messages.last().Translation =
                xml.readElementText(QXmlStreamReader::IncludeChildElements);
        }
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    return messages;
}

QStringList Placeholders(const QString& text) {
    // Captures the number or "n" without the optional L, so "%L1" and "%1" count as the same
    // placeholder.
    static const QRegularExpression placeholder(QStringLiteral("%L?(\\d{1,2}|n)"));
    QStringList found;
    for (const auto& m : placeholder.globalMatch(text))
        found << m.captured(1);
    // Sorted because a translation may reorder its placeholders: "%2 of %1" and "%1 / %2" both
    // give 1, 2. Repeats are kept, so a placeholder used twice must appear twice in both texts.
    std::sort(found.begin(), found.end());
    return found;
}

// The number of mnemonic marks: an "&" before a character, "&&" being a
// plain ampersand.
int Mnemonics(const QString& text) {
    int count = 0;
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != u'&')
            continue;
        if (text[i + 1] != u'&')
            ++count;
        // Steps over the character after the mark, so a pair is consumed as one. In "A&&&B" the
        // first two are skipped as a pair and the third counts, giving 1.
        ++i;
    }
    return count;
}

std::string Describe(const TMessage& m) {
    return (m.Context + QStringLiteral(": ") + m.Source + QStringLiteral(" -> ") + m.Translation)
        .toStdString();
}

TEST(EnglishTranslation, EveryTextIsTranslatedKeepingPlaceholdersMnemonicsAndEllipses) {
    const QList<TMessage> messages = ReadTs(QStringLiteral(KVL_TS_FILE));
    // A nearly empty list would let the loop below pass without checking much.
    ASSERT_GT(messages.size(), 100);
    for (const TMessage& m : messages) {
        EXPECT_TRUE(m.Finished && !m.Translation.isEmpty()) << Describe(m);
        EXPECT_EQ(Placeholders(m.Translation), Placeholders(m.Source)) << Describe(m);
        EXPECT_EQ(Mnemonics(m.Translation), Mnemonics(m.Source)) << Describe(m);
        EXPECT_EQ(m.Translation.endsWith(QLatin1String("...")),
                  m.Source.endsWith(QLatin1String("...")))
            << Describe(m);
    }
}

// The file holds every text the code has; the command that refreshes it is
// "cmake --build build --target update_translations".
TEST(EnglishTranslation, TheFileHoldsEveryTextOfTheCode) {
    kvl::test::TempTree tree;
    // Written to the temporary folder, so the translation file under test is not touched.
    const QString fresh = tree.Path(QStringLiteral("kavolin_en.ts"));
    QProcess lupdate;
    lupdate.start(QStringLiteral(KVL_LUPDATE),
                  {QStringLiteral("-silent"), QStringLiteral("-locations"), QStringLiteral("none"),
                   QStringLiteral(KVL_SOURCE_DIR "/src"), QStringLiteral("-ts"), fresh});
    // False also when the program could not be started, not just after 60 seconds.
    ASSERT_TRUE(lupdate.waitForFinished(60000));
    ASSERT_EQ(lupdate.exitCode(), 0) << lupdate.readAllStandardError().toStdString();

    // The check goes one way: a text that is in the translation file but no longer in the code
    // does not fail it.
    QSet<std::pair<QString, QString>> present;
    for (const TMessage& m : ReadTs(QStringLiteral(KVL_TS_FILE)))
        present.insert({m.Context, m.Source});
    const QList<TMessage> code = ReadTs(fresh);
    ASSERT_GT(code.size(), 100);
    for (const TMessage& m : code)
        EXPECT_TRUE(present.contains({m.Context, m.Source}))
            << "not in the translation file: " << Describe(m);
}

} // namespace
