/*
 * Counts, lower-cases and trims text without splitting characters.
 */
#include "core/text/code_points.h"

#include <QChar>

namespace kvl {

qsizetype CharCount(QStringView text) {
    qsizetype count = text.size();
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        // Only a complete pair counts as one; a lone surrogate is a character of its own. "a" plus
        // one pair is 3 units, 2 characters.
        if (text[i].isHighSurrogate() && text[i + 1].isLowSurrogate()) {
            --count;
            ++i;
        }
    }
    return count;
}

TCodePoints LowerCodePoints(TCodePointsView text) {
    TCodePoints result(text);
    for (char32_t& c : result)
        c = QChar::toLower(c);
    return result;
}

QString TrimRightBlanks(const QString& text) {
    qsizetype end = text.size();
    while (end > 0 && text[end - 1].unicode() <= u' ')
        --end;
    return text.left(end);
}

} // namespace kvl
