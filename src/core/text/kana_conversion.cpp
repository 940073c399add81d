/*
 * Converts between the two kana scripts by shifting code units a fixed distance. The hiragana
 * ranges are the only table: katakana is recognised by shifting back and testing there, and
 * characters outside the ranges are not shifted.
 */
#include "core/text/kana_conversion.h"

#include "core/text/width_conversion.h"

namespace kvl {

namespace {

constexpr char16_t kHiraganaFirst = 0x3041;          // ぁ
constexpr char16_t kHiraganaLast = 0x3096;           // ゖ
constexpr char16_t kHiraganaIterationFirst = 0x309D; // ゝ
constexpr char16_t kHiraganaIterationLast = 0x309E;  // ゞ
// Katakana ァ..ヶ and ヽヾ stand this far after their hiragana.
constexpr char16_t kKanaOffset = 0x60;

bool IsConvertibleHiragana(char16_t c) {
    return (c >= kHiraganaFirst && c <= kHiraganaLast) ||
           (c >= kHiraganaIterationFirst && c <= kHiraganaIterationLast);
}

bool IsConvertibleKatakana(char16_t c) {
    // ア U+30A2 lands on U+3042 and passes; ー U+30FC lands on U+309C, between the two ranges, and
    // stays.
    return c >= kKanaOffset && IsConvertibleHiragana(char16_t(c - kKanaOffset));
}

} // namespace

QString ToHiragana(const QString& text) {
    // The width step must come first, since the loop tests its result.
    QString result = ToFullWidthKana(text);
    for (QChar& ch : result) {
        if (IsConvertibleKatakana(ch.unicode()))
            ch = QChar(char16_t(ch.unicode() - kKanaOffset));
    }
    return result;
}

QString ToKatakana(const QString& text) {
    QString result = text;
    for (QChar& ch : result) {
        if (IsConvertibleHiragana(ch.unicode()))
            ch = QChar(char16_t(ch.unicode() + kKanaOffset));
    }
    return result;
}

} // namespace kvl
