/*
 * Checks that DelimitedText writes a list as one text from which ParseDelimitedText gets the same
 * items back. Items with a blank, a control character, a quote or the delimiter are put in quotes,
 * with inner quotes doubled. The reader also takes looser text, and its optional last argument
 * tells whether the text was well formed.
 */
#include "core/text/delimited_list.h"

#include <gtest/gtest.h>

using namespace kvl;

namespace {

struct Written {
    QStringList items;
    QChar delimiter;
    QString text;
};

TEST(DelimitedList, WritesQuotesWhereNeeded) {
    // A single empty item is written as two quotes, because empty text already means an empty
    // list. Between commas an empty item can stay bare, as in "a,,b". With a blank as delimiter it
    // needs the quotes, since several blanks in a row count as one.
    const Written cases[] = {
        {{}, u',', ""},
        {{""}, u',', "\"\""},
        {{"a", "b"}, u',', "a,b"},
        {{"a b", "c"}, u',', "\"a b\",c"},
        {{"a,b"}, u',', "\"a,b\""},
        {{"say \"hi\""}, u',', "\"say \"\"hi\"\"\""},
        {{"a", "", "b"}, u',', "a,,b"},
        {{"tab\tx"}, u',', "\"tab\tx\""},
        {{"C:\\a b\\x", "y"}, u' ', "\"C:\\a b\\x\" y"},
        {{"a", "", "b"}, u' ', "a \"\" b"},
    };
    for (const Written& c : cases)
        EXPECT_EQ(DelimitedText(c.items, c.delimiter), c.text) << c.text.toStdString();
}

TEST(DelimitedList, RoundTrips) {
    const QList<QStringList> lists = {
        {},
        {""},
        {"a"},
        {"a", "b"},
        {"", "a"},
        {"a", ""},
        {"", ""},
        {"a", "", "b"},
        {" lead", "trail ", "in side"},
        {"q\"uote", "\"", "\"\""},
        {"a,b", ",", ",,"},
        {QString::fromUtf8("日本語 テキスト"), QString::fromUcs4(U"\U00020BB7")},
        {"line\nbreak", "ctl\x01"},
    };
    // The same lists go through all three delimiters, because each changes which items need
    // quotes: "a,b" needs them for the comma but not for the semicolon.
    for (QChar delimiter : {QChar(u','), QChar(u' '), QChar(u';')}) {
        for (const QStringList& items : lists) {
            const QString text = DelimitedText(items, delimiter);
            EXPECT_EQ(ParseDelimitedText(text, delimiter), items)
                << "delimiter '" << char(delimiter.unicode()) << "': " << text.toStdString();
        }
    }
}

TEST(DelimitedList, ReadsLooseText) {
    // The text is the input here and the items are the result. Blanks separate items even when the
    // delimiter is a comma, so "a b" gives two. A comma at the end adds an empty item, and a quote
    // left open runs to the end.
    const Written cases[] = {
        {{"a", "b"}, u',', "  a ,  b  "},
        {{"a", "b"}, u',', "a b"},
        {{"a", ""}, u',', "a,"},
        {{"a"}, u',', "a, "},
        {{"", "a"}, u',', ",a"},
        {{"open end"}, u',', "\"open end"},
        {{"x", "y"}, u',', "\"x\"y"},
        {{"a", "b", "c"}, u' ', "a  b\tc"},
        {{}, u',', "   "},
    };
    for (const Written& c : cases)
        EXPECT_EQ(ParseDelimitedText(c.text, c.delimiter), c.items) << c.text.toStdString();
}

TEST(DelimitedList, TellsAWrittenListFromADamagedOne) {
    // Damaged text is still read into items, as shown above, so this flag is the only sign of it.
    // An item after a closing quote needs a delimiter first, and "a b" is no list written with
    // commas. Repeated blanks and tabs are well formed when the delimiter is a blank.
    const struct {
        const char* text;
        QChar delimiter;
        bool wellFormed;
    } cases[] = {
        {"Ctrl+X,Ctrl+Ins", u',', true},
        {"\"Ctrl+,\",\"a \"\"b\"\"\"", u',', true},
        {"\"\"", u',', true},
        {"a,", u',', true},
        {"", u',', true},
        {"a  b\tc", u' ', true},
        {"\"open end", u',', false},
        {"\"x\"y", u',', false},
        {"a b", u',', false},
    };
    for (const auto& c : cases) {
        // Starts as the opposite of the expected answer, so the check fails if the parser leaves
        // it untouched.
        bool wellFormed = !c.wellFormed;
        ParseDelimitedText(QString::fromUtf8(c.text), c.delimiter, &wellFormed);
        EXPECT_EQ(wellFormed, c.wellFormed) << c.text;
    }
}

} // namespace
