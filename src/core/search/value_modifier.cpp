/*
 * Changes a value by its modifier and puts such values into a text. ApplyValueModifier works on
 * one value, and an empty optional from it means an unknown modifier. ExpandModifiedValues goes
 * through the text once, asks the lookup for the name and leaves a form as written when either
 * step yields nothing.
 */
#include "core/search/value_modifier.h"

#include "core/text/case_conversion.h"

#include <algorithm>

namespace kvl {

namespace {

bool IsNumber(const QString& value) {
    return !value.isEmpty() && std::all_of(value.begin(), value.end(), [](QChar c) {
        return (c >= u'0' && c <= u'9') || (c.unicode() >= 0xFF10 && c.unicode() <= 0xFF19);
    });
}

} // namespace

std::optional<QString> ApplyValueModifier(const QString& value, QStringView modifier) {
    if (modifier == u"upper")
        return ToUpperText(value);
    if (modifier == u"lower")
        return ToLowerText(value);
    if (modifier == u"proper")
        return ToProperLine(value);
    // An empty modifier, as in "<1:>", is ruled out first: all_of is true for an empty range and
    // would take it for a run of zeros.
    if (!modifier.isEmpty() &&
        std::all_of(modifier.begin(), modifier.end(), [](QChar c) { return c == u'0'; })) {
        // With "000", "7" becomes "007" and "1234" stays; the size test also keeps the number of
        // zeros added below above zero.
        if (!IsNumber(value) || value.size() >= modifier.size())
            return value;
        // A full-width number is padded with full-width zeros.
        const QChar zero = value[0].unicode() >= 0xFF10 ? QChar(0xFF10) : QChar(u'0');
        return QString(modifier.size() - value.size(), zero) + value;
    }
    return std::nullopt;
}

QString ExpandModifiedValues(const QString& text,
                             const std::function<std::optional<QString>(QStringView name)>& value) {
    QString result;
    qsizetype copied = 0;
    for (qsizetype open = text.indexOf(u'<'); open >= 0; open = text.indexOf(u'<', open + 1)) {
        const qsizetype close = text.indexOf(u'>', open + 1);
        if (close < 0)
            break;
        const QStringView inside = QStringView(text).sliced(open + 1, close - open - 1);
        const qsizetype colon = inside.indexOf(u':');
        // A colon at 0 leaves no name. After "<a" in "<a<ext:upper>" the scan goes on to the inner
        // "<", whose form is then looked up.
        if (colon <= 0 || inside.contains(u'<'))
            continue;
        const std::optional<QString> plain = value(inside.first(colon));
        if (!plain)
            continue;
        const std::optional<QString> modified =
            ApplyValueModifier(*plain, inside.sliced(colon + 1));
        if (!modified)
            continue;
        result += QStringView(text).sliced(copied, open - copied);
        result += *modified;
        copied = close + 1;
        open = close;
    }
    if (copied == 0)
        return text;
    result += QStringView(text).sliced(copied);
    return result;
}

} // namespace kvl
