/*
 * Holds the string helpers to shared conventions: positions start at 1 and count code points, not
 * UTF-16 units, and 0 means nothing was found. Piece and list indexes start at 0 instead. An empty
 * search text or separator matches nothing, so splitting by it leaves the text whole. Larger tests
 * run a table of cases through one helper and print the text of a failing case; characters outside
 * the basic plane are mixed in to expose code that counts UTF-16 units.
 */
#include "core/text/str_utils.h"

#include <gtest/gtest.h>

using namespace kvl;

namespace {

// U+20BB7, one character held as a surrogate pair.
const QString kWide = QString::fromUcs4(U"\U00020BB7");

QString S(const char* utf8) {
    return QString::fromUtf8(utf8);
}

TEST(StrUtils, PosFromFindsAtOrAfterStart) {
    // A start of 0 acts like 1, and a start past the end gives 0. In the case with two wide
    // characters "b" is the sixth UTF-16 unit but the fourth character, so 4 is expected.
    struct Case {
        QString sub, text;
        int start, expected;
    } cases[] = {
        {"b", "abcb", 1, 2},      {"b", "abcb", 3, 4},
        {"b", "abcb", 4, 4},      {"b", "abcb", 5, 0},
        {"a", "abc", 0, 1},       {"", "abc", 1, 0},
        {"B", "abcb", 1, 0},      {"b", kWide + "a" + kWide + "b", 1, 4},
        {"a", kWide + "a", 2, 2}, {kWide, "x" + kWide, 1, 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PosFrom(c.sub, c.text, c.start), c.expected)
            << c.sub.toStdString() << " in " << c.text.toStdString();
}

TEST(StrUtils, NoMatchInsideASurrogatePair) {
    const QString text = "a" + kWide + kWide;
    // Each half of the pair, and the low-high sequence where the two wide characters meet, does
    // occur in the UTF-16 units. A plain unit search would therefore match and cut a character in
    // two.
    const QString high(kWide[0]), low(kWide[1]);
    EXPECT_EQ(PosFrom(low, text, 1), 0);
    EXPECT_EQ(PosFrom(high, text, 1), 0);
    EXPECT_EQ(PosFrom(low + high, text, 1), 0);
    EXPECT_EQ(LastPos(low, text), 0);
    EXPECT_TRUE(PositionsOf(text, low).isEmpty());
    EXPECT_EQ(RemoveSuffix(text, low), text);
    EXPECT_EQ(SplitText(text, low), QStringList{text});
}

TEST(StrUtils, PosFromIgnoreCase) {
    EXPECT_EQ(PosFromIgnoreCase("B", "abcb", 1), 2);
    EXPECT_EQ(PosFromIgnoreCase("B", "abcb", 3), 4);
    // The wide character counts once, so "xy" starts at 3 although it is the fourth UTF-16 unit.
    EXPECT_EQ(PosFromIgnoreCase("XY", kWide + "axy", 1), 3);
    // Double-byte letters have letter case too.
    EXPECT_EQ(PosFromIgnoreCase(S("ｂ"), S("ＡＢ"), 1), 2);
    EXPECT_EQ(PosFromIgnoreCase("z", "abc", 1), 0);
}

TEST(StrUtils, LastPos) {
    EXPECT_EQ(LastPos("\\", "C:\\dir\\file"), 7);
    // The result is where the last match begins, not where it ends: the second "ab" of "abab"
    // starts at 3.
    EXPECT_EQ(LastPos("ab", "abab"), 3);
    EXPECT_EQ(LastPos("ab", "ab"), 1);
    EXPECT_EQ(LastPos("x", "abc"), 0);
    EXPECT_EQ(LastPos("", "abc"), 0);
    EXPECT_EQ(LastPos("a", kWide + "a" + kWide), 2);
}

TEST(StrUtils, PositionsOfAndCount) {
    // Matches do not overlap: after the match at 1 the search goes on at 3, so "aaa" yields only
    // one. The text comes first here, whereas PosFrom and CountOccurrences take the sought text
    // first.
    EXPECT_EQ(PositionsOf("aaaa", "aa"), (TIntegerList{1, 3}));
    EXPECT_EQ(PositionsOf("aaa", "aa"), (TIntegerList{1}));
    EXPECT_EQ(PositionsOf("a,b,", ","), (TIntegerList{2, 4}));
    EXPECT_EQ(PositionsOf(kWide + "," + kWide + kWide + ",", ","), (TIntegerList{2, 5}));
    EXPECT_TRUE(PositionsOf("abc", "").isEmpty());
    EXPECT_TRUE(PositionsOf("", ",").isEmpty());

    EXPECT_EQ(CountOccurrences(",", "a,b,c", 1), 2);
    EXPECT_EQ(CountOccurrences(",", "a,b,c", 3), 1);
    // Counting from 2 matches characters 2 and 3, which leaves a single "a" and so gives 1.
    EXPECT_EQ(CountOccurrences("aa", "aaaa", 2), 1);
    EXPECT_EQ(CountOccurrences(",", kWide + ",", 2), 1);
    EXPECT_EQ(CountOccurrences(",", "a,b", 10), 0);
    EXPECT_EQ(CountOccurrences("", "abc", 1), 0);
}

TEST(StrUtils, TextBetween) {
    // An empty start marker means from the beginning and an empty end marker means to the end, but
    // a marker that is given and not found yields an empty result. The end is looked for after the
    // start, so the leading "]" of "]a[b]" is passed over.
    struct Case {
        QString text, start, end, expected;
    } cases[] = {
        {"(\t)", "", "\t", "("},    {"(\t)", "\t", "", ")"}, {"[x]", "[", "]", "x"},
        {"]a[b]", "[", "]", "b"},   {"abc", "z", "", ""},    {"abc", "", "z", ""},
        {"abc", "", "", "abc"},     {"a[b", "[", "]", ""},   {"", "", "", ""},
        {"<<x>>", "<<", ">>", "x"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TextBetween(c.text, c.start, c.end), c.expected) << c.text.toStdString();
}

TEST(StrUtils, SplitTextAndPieces) {
    // A separator at the end adds no empty piece, while leading and doubled ones do: "a,b," has
    // two pieces and ",a" has two, the first empty. An empty text has no pieces at all.
    struct Case {
        QString text, separator;
        QStringList pieces;
    } cases[] = {
        {"a,b,", ",", {"a", "b"}},
        {",a", ",", {"", "a"}},
        {"a,,b", ",", {"a", "", "b"}},
        {"", ",", {}},
        {",", ",", {""}},
        {"abc", "", {"abc"}},
        {"", "", {}},
        {"a::b::", "::", {"a", "b"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SplitText(c.text, c.separator), c.pieces) << c.text.toStdString();
        // Counting and fetching single pieces must agree with the full split, or loops from 0 to
        // PieceCount would miss or invent pieces.
        EXPECT_EQ(PieceCount(c.text, c.separator), c.pieces.size()) << c.text.toStdString();
        for (int k = 0; k < c.pieces.size(); ++k)
            EXPECT_EQ(PieceOf(c.text, k, c.separator), c.pieces[k]);
    }
    // An index past the last piece gives an empty text, the same as a piece that is empty.
    EXPECT_EQ(PieceOf("a,b", 5, ","), "");
}

TEST(StrUtils, RemoveSuffix) {
    EXPECT_EQ(RemoveSuffix("dir\\", "\\"), "dir");
    EXPECT_EQ(RemoveSuffix("dir", "\\"), "dir");
    // Letter case matters here, so ".TXT" is not removed.
    EXPECT_EQ(RemoveSuffix("a.txt", ".TXT"), "a.txt");
    EXPECT_EQ(RemoveSuffix("a.txt", ".txt"), "a");
    EXPECT_EQ(RemoveSuffix("abc", ""), "abc");
}

TEST(StrUtils, JoinTextsWritesNoSeparatorWhileEmpty) {
    // The separator depends on whether the result so far is empty, not on the item's index.
    // Leading empty items thus vanish, and joining does not undo SplitText: ",a" splits into ""
    // and "a", which join to "a".
    EXPECT_EQ(JoinTexts({"", "a"}, ","), "a");
    EXPECT_EQ(JoinTexts({"a", "", "b"}, ","), "a,,b");
    EXPECT_EQ(JoinTexts({"", "", "a", ""}, ","), "a,");
    EXPECT_EQ(JoinTexts({}, ","), "");
    EXPECT_EQ(JoinTexts({"a", "b"}, "\r\n"), "a\r\nb");
}

TEST(StrUtils, Tokenize) {
    // Separators are tokens themselves. With keepEmpty the empty texts around them are kept too,
    // so "*a**" gives seven tokens instead of four; an empty text gives one token instead of none.
    // An empty separator in the list is ignored.
    struct Case {
        QString text;
        QStringList separators;
        bool keepEmpty;
        QStringList tokens;
    } cases[] = {
        {"a*b?", {"*", "?"}, false, {"a", "*", "b", "?"}},
        {"*a**", {"*"}, false, {"*", "a", "*", "*"}},
        {"*a**", {"*"}, true, {"", "*", "a", "*", "", "*", ""}},
        // Found ignoring case, appended as listed.
        {"xAndy", {"and"}, false, {"x", "and", "y"}},
        // On a tie the separator listed first wins.
        {"xaby", {"ab", "a"}, false, {"x", "ab", "y"}},
        {"xaby", {"a", "ab"}, false, {"x", "a", "by"}},
        // The earliest occurrence wins over the order of the list.
        {"1-2+3", {"+", "-"}, false, {"1", "-", "2", "+", "3"}},
        {"abc", {}, false, {"abc"}},
        {"abc", {""}, false, {"abc"}},
        {"", {"*"}, false, {}},
        {"", {"*"}, true, {""}},
        {kWide + "*" + kWide, {"*"}, false, {kWide, "*", kWide}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Tokenize(c.text, c.separators, c.keepEmpty), c.tokens) << c.text.toStdString();
}

TEST(StrUtils, SortStringListIsStableOrdinalAndKeepsObjects) {
    // The numbers record the original order: equal texts must keep it, as "a" does with 1 before
    // 4, and each number must travel with its text.
    QList<std::pair<QString, int>> list = {
        {"b", 0}, {"a", 1}, {"B", 2}, {"b", 3}, {"a", 4}, {S("Ａ"), 5}, {kWide, 6}, {"", 7},
    };
    SortStringList(list, 0, list.size());
    const QList<std::pair<QString, int>> expected = {
        {"", 7}, {"B", 2}, {"a", 1}, {"a", 4}, {"b", 0}, {"b", 3}, {S("Ａ"), 5}, {kWide, 6},
    };
    EXPECT_EQ(list, expected);
}

TEST(StrUtils, SortStringListSortsOnlyTheRange) {
    QList<std::pair<QString, int>> list = {{"z", 0}, {"c", 1}, {"b", 2}, {"a", 3}, {"0", 4}};
    // Only indexes 1 to 3 are sorted; "z" and "0" stay although they are out of order with the
    // rest.
    SortStringList(list, 1, 3);
    const QList<std::pair<QString, int>> expected = {
        {"z", 0}, {"a", 3}, {"b", 2}, {"c", 1}, {"0", 4}};
    EXPECT_EQ(list, expected);
    // A range reaching past the end stops at the last entry, so just "c" and "0" are sorted.
    SortStringList(list, 3, 100);
    EXPECT_EQ(list[3].first, "0");
}

TEST(StrUtils, CompareOrdinalIsCodePointOrder) {
    // U+FF21 comes before U+20BB7 although its UTF-16 unit is larger.
    EXPECT_LT(CompareOrdinal(S("Ａ"), kWide), 0);
    // By UTF-16 units the order would be reversed, since the wide character begins with the
    // surrogate 0xD842, which is below 0xFF21.
    EXPECT_GT(CompareOrdinal(kWide, S("Ａ")), 0);
    // A text that is a prefix of another sorts before it.
    EXPECT_LT(CompareOrdinal(u"ab", u"abc"), 0);
    EXPECT_EQ(CompareOrdinal(u"abc", u"abc"), 0);
    EXPECT_LT(CompareOrdinal(u"Z", u"a"), 0);
}

} // namespace
