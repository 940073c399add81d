/*
 * Changes case by the default locale, read anew at each call. The result may differ in length, as
 * "ß" can become "SS".
 */
#include "core/text/case_conversion.h"

#include <QLocale>
#include <QRegularExpression>
#include <QStringList>

namespace kvl {

QString ToUpperText(const QString& text) {
    return QLocale().toUpper(text);
}

QString ToLowerText(const QString& text) {
    return QLocale().toLower(text);
}

QString ToProperLine(const QString& line) {
    const QString lower = ToLowerText(line);
    if (lower.isEmpty())
        return lower;
    const char32_t first = lower.at(0).isHighSurrogate() && lower.size() > 1
                               ? QChar::surrogateToUcs4(lower.at(0), lower.at(1))
                               : lower.at(0).unicode();
    // A surrogate pair must be upper-cased as a whole, so two units are taken.
    const qsizetype firstLength = QChar::requiresSurrogates(first) ? 2 : 1;
    // "A" gives "a", but "AB" gives "Ab".
    if (lower.size() == firstLength && first < 0x80)
        return lower;
    return ToUpperText(lower.left(firstLength)) + lower.mid(firstLength);
}

QString ToProperText(const QString& text) {
    // "\r\n" comes first, or one CR LF would count as two breaks.
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    QStringList lines = text.split(lineBreak);
    for (QString& line : lines)
        line = ToProperLine(line);
    return lines.join(QLatin1Char('\n'));
}

} // namespace kvl
