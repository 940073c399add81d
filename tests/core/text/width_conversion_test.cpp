/*
 * Converts texts between half-width and full-width forms and compares the results. Pairs that
 * survive both directions run through one parameterised test; separate tests cover what converts
 * one way only, what stays as it is, and voiced marks. The recurring difficulty is length: a
 * half-width voiced kana is a letter and a mark, its full-width form usually a single character,
 * so positions in the input and the output do not line up.
 */
#include "core/text/width_conversion.h"

#include <gtest/gtest.h>

using namespace kvl;

namespace {

QString S(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// Pairs that convert into each other in both directions.
struct Pair {
    const char* half;
    const char* full;
};

class WidthRoundTrip : public ::testing::TestWithParam<Pair> {};

TEST_P(WidthRoundTrip, ConvertsBothWays) {
    const QString half = S(GetParam().half), full = S(GetParam().full);
    EXPECT_EQ(ToFullWidth(half), full) << GetParam().half;
    EXPECT_EQ(ToHalfWidth(full), half) << GetParam().full;
}

// The pair written in bytes is a character beyond the Basic Multilingual Plane, which must pass
// whole while the letter beside it converts. Its literals are split before the letter because a
// hex escape would otherwise take the "a" as another digit.
INSTANTIATE_TEST_SUITE_P(
    Cases, WidthRoundTrip,
    ::testing::Values(Pair{"abc 123", "ａｂｃ　１２３"}, Pair{"!\"#~AZaz", "！＂＃～ＡＺａｚ"},
                      Pair{"ｱｲｳｴｵﾝｦｰ", "アイウエオンヲー"}, Pair{"｡｢｣､･", "。「」、・"},
                      Pair{"ｧｨｩｪｫｬｭｮｯ", "ァィゥェォャュョッ"},
                      Pair{"ｶﾞｷﾞｸﾞｹﾞｺﾞｻﾞｼﾞｽﾞｾﾞｿﾞ", "ガギグゲゴザジズゼゾ"},
                      Pair{"ﾀﾞﾁﾞﾂﾞﾃﾞﾄﾞｳﾞ", "ダヂヅデドヴ"}, Pair{"ﾊﾞﾋﾞﾌﾞﾍﾞﾎﾞ", "バビブベボ"},
                      Pair{"ﾊﾟﾋﾟﾌﾟﾍﾟﾎﾟ", "パピプペポ"}, Pair{"ﾞﾟ", "゛゜"},
                      Pair{"\xF0\xA0\xAE\xB7"
                           "a",
                           "\xF0\xA0\xAE\xB7"
                           "ａ"},
                      Pair{"ﾃﾞｰﾀ 2009", "データ　２００９"}, Pair{"", ""}));

// "/" and "\\" would make a folder of what stands before them.
TEST(WidthConversion, SolidusAndReverseSolidusStayFullWidthInTheHalfWidthConversions) {
    // Full width converts both signs, but the way back leaves them, so they cannot be Pair
    // entries.
    EXPECT_EQ(ToFullWidth(S("A/B\\C")), S("Ａ／Ｂ＼Ｃ"));
    EXPECT_EQ(ToHalfWidth(S("Ａ／Ｂ＼Ｃ.txt")), S("A／B＼C.txt"));
    EXPECT_EQ(ToHalfWidthAscii(S("Ａ／Ｂ＼Ｃ.txt")), S("A／B＼C.txt"));
}

TEST(WidthConversion, LettersOnlyConversionsLeaveTheOtherKindAlone) {
    const QString mixed = S("ＡＢＣ　１２３！～ｶﾞｷﾞｬｰ｡｢ｶﾀ｣､･ abc");
    EXPECT_EQ(ToHalfWidthAscii(mixed), S("ABC 123!~ｶﾞｷﾞｬｰ｡｢ｶﾀ｣､･ abc"));
    // Only the half-width katakana and their punctuation change here: ｶﾞ becomes the single ガ,
    // while the digits, the wide blank and the plain abc stay.
    EXPECT_EQ(ToFullWidthKana(mixed), S("ＡＢＣ　１２３！～ガギャー。「カタ」、・ abc"));
    EXPECT_EQ(ToHalfWidthAscii(S("データ")), S("データ"));
}

TEST(WidthConversion, MarksWithoutAVoicedFormStaySeparate) {
    // No voiced ア exists to merge into, so the mark becomes the free-standing ゛ and the text keeps
    // two characters.
    EXPECT_EQ(ToFullWidth(S("ｱﾞ")), S("ア゛"));
    EXPECT_EQ(ToFullWidth(S("ｶﾟ")), S("カ゜"));
    EXPECT_EQ(ToFullWidth(S("aﾞ")), S("ａ゛"));
}

TEST(WidthConversion, CharactersWithoutCounterpartStay) {
    // ヵ stays because half-width katakana have no small ka. The last character is a surrogate
    // pair, which must not be split.
    const QString text = S("あ漢字ヵ①\t\n") + QString::fromUcs4(U"\U0001F600");
    EXPECT_EQ(ToHalfWidth(text), text);
    EXPECT_EQ(ToFullWidth(text), text);
}

TEST(WidthConversion, LongTextsConvertWhole) {
    const QString half(3000, u'a');
    const QString full(3000, QChar(0xFF41));
    EXPECT_EQ(ToFullWidth(half), full);
    EXPECT_EQ(ToHalfWidth(full), half);
}

// Names from macOS carry their voiced marks as combining characters
// (U+3099, U+309A) after the letter.
TEST(WidthConversion, DecomposedVoicedLettersBecomeHalfWidthLetterAndMark) {
    struct Case {
        const char* text;
        const char* half;
        const char* full;
    } cases[] = {
        {"\xE3\x82\xAB\xE3\x82\x99", "ｶﾞ", "ガ"}, // カ + U+3099
        {"\xE3\x83\x8F\xE3\x82\x9A", "ﾊﾟ", "パ"}, // ハ + U+309A
        {"ﾊ\xE3\x82\x9A", "ﾊﾟ", "パ"},            // ﾊ + U+309A
        {"ｱ\xE3\x82\x99", "ｱﾞ", "ア゛"},          // no voiced ア
        {"\xE3\x81\x8B\xE3\x82\x99", "\xE3\x81\x8B\xE3\x82\x99",
         "\xE3\x81\x8B\xE3\x82\x99"}, // hiragana か + U+3099 has no half width
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ToHalfWidth(S(c.text)), S(c.half)) << c.text;
        // The way back merges what the first step took apart: カ + U+3099 becomes ｶﾞ and then the
        // single ガ, not the two characters it started from.
        EXPECT_EQ(ToFullWidth(ToHalfWidth(S(c.text))), S(c.full)) << c.text;
    }
    EXPECT_EQ(ToFullWidth(S("ｶﾞ")), S("ガ"));
    // A combining mark directly behind a half-width letter merges as well, without the detour
    // through the half-width mark.
    EXPECT_EQ(ToFullWidth(S("ｶ\xE3\x82\x99")), S("ガ"));
}

} // namespace
