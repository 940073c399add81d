#pragma once

#include <QString>

namespace kvl {

// The text in Unicode normalisation form C (composed: ハ + U+309A -> パ) or D
// (decomposed), except that the CJK compatibility ideographs (U+F900..U+FAFF,
// U+2F800..U+2FA1F) stay as they are: their canonical forms are other
// ideographs (神 U+FA19 would become 神 U+795E), which would change a name
// that only looks unchanged. macOS leaves them alike.
QString ToNfc(const QString& text);
QString ToNfd(const QString& text);

// Whether the character is a CJK compatibility ideograph.
bool IsCompatibilityIdeograph(char32_t c);

} // namespace kvl
