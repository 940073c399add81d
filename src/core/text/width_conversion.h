#pragma once

#include <QString>

namespace kvl {

// Full- and half-width conversion as the Japanese locale maps it:
// printable ASCII U+0021..U+007E <-> U+FF01..U+FF5E, the space <-> U+3000, and
// half-width katakana U+FF61..U+FF9F <-> full-width katakana and punctuation.
// A half-width letter followed by the voiced mark (U+FF9E) or the semi-voiced
// mark (U+FF9F) becomes one voiced full-width letter (ｶﾞ -> ガ, ﾊﾟ -> パ) and
// back. Decomposed input is taken the same way: a half-width letter followed
// by the combining mark U+3099 or U+309A becomes the voiced full-width letter,
// and such a mark after a letter ToHalfWidth makes half width becomes the
// half-width mark (カ + U+3099 -> ｶﾞ). The full-width ／ and ＼ stay full width
// in both half-width conversions, since "/" and "\\" separate folders.
// Characters without a counterpart stay as they are. Texts of any length.
QString ToFullWidth(const QString& text);
QString ToHalfWidth(const QString& text);
// ToFullWidth of the half-width katakana and punctuation U+FF61..U+FF9F
// alone (voiced marks composed, ｡｢｣､･ｰ to 。「」、・ー); ASCII and the space
// stay as they are.
QString ToFullWidthKana(const QString& text);
// ToHalfWidth of the full-width ASCII letters, digits and symbols and the
// ideographic space alone (／ and ＼ excepted); kana stay as they are.
QString ToHalfWidthAscii(const QString& text);

} // namespace kvl
