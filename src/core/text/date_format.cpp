/*
 * Expands a date pattern in one pass from left to right. Each step consumes a quoted text, a
 * single non-letter or a run of one letter, and the letter of the latest run is remembered to tell
 * minutes from months.
 */
#include "core/text/date_format.h"

namespace kvl {

namespace {

bool IsAsciiLetter(QChar c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

// The number, with a leading zero below 10 when padded.
QString Number(int value, bool padded) {
    return padded ? QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'))
                  : QString::number(value);
}

} // namespace

QString FormatDateTime(const QString& pattern, const QDateTime& dateTime) {
    const QDate date = dateTime.date();
    const QTime time = dateTime.time();
    QString result;
    // The last letter of the pattern outside quotes, upper-cased; an "m" run
    // right after an hour token (only non-letters between) means minutes.
    QChar lastLetter;
    qsizetype i = 0;
    while (i < pattern.size()) {
        const QChar c = pattern[i];
        if (c == u'"' || c == u'\'') {
            qsizetype close = pattern.indexOf(c, i + 1);
            // An unclosed quote extends to the end of the pattern. Quoted letters leave lastLetter
            // alone, so the "mm" in hh"h"mm still means minutes.
            if (close < 0)
                close = pattern.size();
            result += QStringView(pattern).mid(i + 1, close - i - 1);
            i = close + 1;
            continue;
        }
        if (!IsAsciiLetter(c)) {
            result += c;
            ++i;
            continue;
        }
        qsizetype run = 1;
        // Case is ignored within a run, so "Mm" is one token of length 2.
        while (i + run < pattern.size() && pattern[i + run].toUpper() == c.toUpper())
            ++run;
        const QChar letter = c.toUpper();
        const bool padded = run == 2;
        QString piece;
        if (letter == u'Y' && run <= 4) {
            // A single "y" also gives two digits: 2009 % 100 is 9, written "09".
            piece = run <= 2 ? Number(date.year() % 100, true)
                             : QStringLiteral("%1").arg(date.year(), 4, 10, QLatin1Char('0'));
        } else if (run <= 2) {
            switch (letter.unicode()) {
            case u'M':
                // In "yymmdd" the run before is Y, giving the month; in "hhmmss" it is H, giving
                // the minute.
                piece = Number(lastLetter == u'H' ? time.minute() : date.month(), padded);
                break;
            case u'D':
                piece = Number(date.day(), padded);
                break;
            case u'H':
                piece = Number(time.hour(), padded);
                break;
            case u'N':
                piece = Number(time.minute(), padded);
                break;
            case u'S':
                piece = Number(time.second(), padded);
                break;
            default:
                piece = pattern.mid(i, run);
            }
        } else {
            piece = pattern.mid(i, run);
        }
        result += piece;
        // Letters copied as they are count too, so in "h a m" the "m" is the month.
        lastLetter = letter;
        i += run;
    }
    return result;
}

} // namespace kvl
