#include "core/text/case_conversion.h"

#include "qt_print.h"

#include <gtest/gtest.h>

using namespace kvl;

TEST(CaseConversionTest, ProperLine) {
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"aBC", "Abc"},     {"A", "a"},           // one single-byte character stays lower-case
        {"", ""},           {"ｂＣＤ", "Ｂｃｄ"}, // full-width letters are converted whole
        {"Ａ", "Ａ"},                             // a single double-byte character is capitalised
        {"éCOLE", "École"}, {"1ABC", "1abc"},
        {"𝐀x", "𝐀x"}, // a surrogate pair is one character and not split
    };
    for (const auto& c : cases)
        EXPECT_EQ(ToProperLine(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
}

TEST(CaseConversionTest, ProperTextWorksLineByLine) {
    EXPECT_EQ(ToProperText("hELLO wORLD\r\nsECOND\nx"), QString("Hello world\nSecond\nx"));
}

TEST(CaseConversionTest, UpperAndLowerCoverDoubleByteLetters) {
    EXPECT_EQ(ToUpperText(QString::fromUtf8("abcｘｙ αβ")), QString::fromUtf8("ABCＸＹ ΑΒ"));
    EXPECT_EQ(ToLowerText(QString::fromUtf8("ABCＸＹ ΑΒ")), QString::fromUtf8("abcｘｙ αβ"));
}
