#include "core/text/kana_conversion.h"
#include "core/text/width_conversion.h"

#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>

using namespace kvl;

namespace {

QString S(const char* utf8) {
    return QString::fromUtf8(utf8);
}

TEST(KanaConversion, BothWaysAndWhatStays) {
    const struct {
        const char* text;
        const char* hiragana;
        const char* katakana;
    } cases[] = {
        {"しゃしん_ヴィデオ", "しゃしん_ゔぃでお", "シャシン_ヴィデオ"},
        {"ゕゖヵヶゝゞヽヾ", "ゕゖゕゖゝゞゝゞ", "ヵヶヵヶヽヾヽヾ"},
        // No hiragana for ヷ..ヺ; the prolonged sound mark and kanji stay.
        {"ヷヸヹヺー漢字abc", "ヷヸヹヺー漢字abc", "ヷヸヹヺー漢字abc"},
        // Half-width katakana reach hiragana through their full-width forms.
        {"ｶﾞｲﾄﾞ ﾊﾟｰﾄ1", "がいど ぱーと1", "ｶﾞｲﾄﾞ ﾊﾟｰﾄ1"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ToHiragana(S(c.text)), S(c.hiragana)) << c.text;
        EXPECT_EQ(ToKatakana(S(c.text)), S(c.katakana)) << c.text;
    }
}

// The conversions agree with nkf's --hiragana and --katakana on every kana
// and on half-width katakana, but for two differences made on purpose: nkf
// leaves the small ゕゖ / ヵヶ as they are, and its --katakana turns half-width
// katakana into full width, which a rename of katakana does not ask for.
TEST(KanaConversion, AgreesWithNkfButForTheSmallKaKeAndHalfWidth) {
    const QString nkf = QStandardPaths::findExecutable(QStringLiteral("nkf"));
    if (nkf.isEmpty())
        GTEST_SKIP() << "nkf is not installed";
    QString corpus;
    for (char16_t c = 0x3041; c < 0x3100; ++c)
        corpus += QChar(c);
    for (char16_t c = 0xFF61; c < 0xFFA0; ++c)
        corpus += QChar(c);
    corpus += S(" ｶﾞｷﾞﾊﾟﾎﾟｳﾞ abcABC 123 漢字 写真_ﾃｽﾄ.jpg ファイル名_ふぁいる");
    auto runNkf = [&](const char* option) {
        QProcess p;
        p.start(nkf, {QStringLiteral("-w"), QString::fromLatin1(option)});
        p.write(corpus.toUtf8());
        p.closeWriteChannel();
        p.waitForFinished();
        return QString::fromUtf8(p.readAllStandardOutput());
    };
    auto explained = [](QString text) {
        return ToFullWidthKana(text).replace(u'ゕ', u'ヵ').replace(u'ゖ', u'ヶ');
    };
    EXPECT_EQ(explained(ToHiragana(corpus)), explained(runNkf("--hiragana")));
    EXPECT_EQ(explained(ToKatakana(corpus)), explained(runNkf("--katakana")));
}

} // namespace
