/*
 * Joins strings into one delimited line and splits such a line again. Characters up to U+0020 are
 * blanks: the reader skips them around items, so the writer quotes items containing them. Quotes
 * inside a quoted item are doubled.
 */
#include "core/text/delimited_list.h"

namespace kvl {

namespace {

constexpr QChar kQuote = u'"';

bool IsBlank(QChar c) {
    return c.unicode() <= 0x20;
}

bool NeedsQuotes(const QString& item, QChar delimiter) {
    // Between commas an empty item shows as a gap, as in "a,,b". Blank delimiters in a row would
    // be skipped together, so there it needs quotes.
    if (item.isEmpty())
        return IsBlank(delimiter);
    for (QChar c : item) {
        if (IsBlank(c) || c == kQuote || c == delimiter)
            return true;
    }
    return false;
}

QString Quoted(QString item) {
    item.replace(kQuote, QStringLiteral("\"\""));
    return kQuote + item + kQuote;
}

} // namespace

QString DelimitedText(const QStringList& items, QChar delimiter) {
    // Unquoted, a single empty item would look the same as an empty list.
    if (items.size() == 1 && items.front().isEmpty())
        return QStringLiteral("\"\"");
    QString text;
    for (qsizetype k = 0; k < items.size(); ++k) {
        if (k > 0)
            text += delimiter;
        text += NeedsQuotes(items[k], delimiter) ? Quoted(items[k]) : items[k];
    }
    return text;
}

QStringList ParseDelimitedText(const QString& text, QChar delimiter, bool* wellFormed) {
    bool complete = true;
    QStringList items;
    const qsizetype n = text.size();
    qsizetype i = 0;
    auto skipBlanks = [&] {
        while (i < n && IsBlank(text[i]))
            ++i;
    };
    skipBlanks();
    while (i < n) {
        QString item;
        if (text[i] == kQuote) {
            ++i;
            bool closed = false;
            while (i < n) {
                if (text[i] == kQuote) {
                    // Two quotes in a row stand for one, so "a""b" reads as a"b; a single one ends
                    // the item.
                    if (i + 1 < n && text[i + 1] == kQuote) {
                        item += kQuote;
                        i += 2;
                        continue;
                    }
                    ++i;
                    closed = true;
                    break;
                }
                item += text[i++];
            }
            complete = complete && closed;
        } else {
            qsizetype begin = i;
            while (i < n && !IsBlank(text[i]) && text[i] != delimiter)
                ++i;
            item = text.mid(begin, i - begin);
        }
        items.append(item);
        const qsizetype itemEnd = i;
        skipBlanks();
        // A blank delimiter is among the blanks just skipped.
        const bool blankDelimited = IsBlank(delimiter) && i > itemEnd;
        if (i < n && text[i] == delimiter) {
            ++i;
            // A delimiter at the very end announces one more, empty item: "a," gives "a" and "".
            if (i == n)
                items.append(QString());
            skipBlanks();
        } else if (i < n && !blankDelimited) {
            // Something follows the item without a delimiter, as in "a b" split at commas. Both
            // items are kept, and only the flag reports it.
            complete = false;
        }
    }
    if (wellFormed)
        *wellFormed = complete;
    return items;
}

} // namespace kvl
