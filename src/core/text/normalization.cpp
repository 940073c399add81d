#include "core/text/normalization.h"

#include <algorithm>

namespace kvl {

bool IsCompatibilityIdeograph(char32_t c) {
    return (c >= 0xF900 && c <= 0xFAFF) || (c >= 0x2F800 && c <= 0x2FA1F);
}

namespace {

// The text normalised piece by piece between the compatibility ideographs,
// which are copied as they are. They are starters that compose with
// nothing, so normalising the pieces apart gives what normalising the whole
// would, but for them.
QString NormalizedKeeping(const QString& text, QString::NormalizationForm form) {
    // Within ASCII every form is the text itself.
    if (std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; }))
        return text;
    QString result;
    result.reserve(text.size());
    qsizetype start = 0;
    for (qsizetype at = 0; at < text.size();) {
        char32_t c = text[at].unicode();
        qsizetype length = 1;
        if (text[at].isHighSurrogate() && at + 1 < text.size() && text[at + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(text[at], text[at + 1]);
            length = 2;
        }
        if (IsCompatibilityIdeograph(c)) {
            result += QStringView(text).sliced(start, at - start).toString().normalized(form);
            result += QStringView(text).sliced(at, length);
            start = at + length;
        }
        at += length;
    }
    if (start == 0)
        return text.normalized(form);
    result += QStringView(text).sliced(start).toString().normalized(form);
    return result;
}

} // namespace

QString ToNfc(const QString& text) {
    return NormalizedKeeping(text, QString::NormalizationForm_C);
}

QString ToNfd(const QString& text) {
    return NormalizedKeeping(text, QString::NormalizationForm_D);
}

} // namespace kvl
