/*
 * Converts texts to NFC and NFD and compares the code points. Kana and Latin letters compose or
 * split, while compatibility ideographs must keep their code points, which standard normalisation
 * would replace. Inputs already in the wanted form must come back unchanged.
 */
#include "core/text/normalization.h"

#include <gtest/gtest.h>

using namespace kvl;

namespace {

// Reads up to the terminating zero. UTF-32 literals let a character such as U+2F8A6 stand as one
// unit, without surrogates.
QString U(const char32_t* text) {
    return QString::fromUcs4(text);
}

TEST(Normalization, ComposesAndDecomposesButLeavesCompatibilityIdeographs) {
    const struct {
        const char32_t* text;
        const char32_t* nfc;
        const char32_t* nfd;
    } cases[] = {
        {U"\u30CF\u309A.txt", U"\u30D1.txt", U"\u30CF\u309A.txt"}, // パ
        {U"\u30AC\u30A4\u30C9", U"\u30AC\u30A4\u30C9", U"\u30AB\u3099\u30A4\u30C8\u3099"},
        {U"Cafe\u0301", U"Caf\u00E9", U"Cafe\u0301"},
        // 神 U+FA19 and U+2F8A6 stay; the letters around them are normalised.
        {U"\uFA19\u30CF\u309A\U0002F8A6\u00E9", U"\uFA19\u30D1\U0002F8A6\u00E9",
         U"\uFA19\u30CF\u309A\U0002F8A6e\u0301"},
        {U"\uFAFF\uF900", U"\uFAFF\uF900", U"\uFAFF\uF900"},
        {U"plain ascii", U"plain ascii", U"plain ascii"},
        {U"", U"", U""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ToNfc(U(c.text)), U(c.nfc)) << U(c.text).toStdString();
        EXPECT_EQ(ToNfd(U(c.text)), U(c.nfd)) << U(c.text).toStdString();
    }
    // Without the exception NFC would change the ideograph.
    EXPECT_NE(U(U"\uFA19").normalized(QString::NormalizationForm_C), U(U"\uFA19"));
}

} // namespace
