#pragma once

#include <QString>

namespace kvl {

// Hiragana and katakana into each other: ぁ..ゖ <-> ァ..ヶ (ゔ <-> ヴ and the small
// ゕゖ <-> ヵヶ among them) and the iteration marks ゝゞ <-> ヽヾ. Katakana without
// a hiragana form (ヷ..ヺ), the prolonged sound mark ー and every other character
// stay as they are. ToHiragana takes half-width katakana through their
// full-width forms (ｶﾞ -> が); ToKatakana leaves them half-width.
QString ToHiragana(const QString& text);
QString ToKatakana(const QString& text);

} // namespace kvl
