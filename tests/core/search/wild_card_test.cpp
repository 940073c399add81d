/*
 * Tests matching and replacing with the wildcards * and ?, where each wildcard yields a submatch
 * that a replacement can refer to by number. TWildCard holds the pattern and its settings as plain
 * members, and Execute and Replace work from their current values. The free functions
 * WildcardFind, WildcardContains and WildcardSubMatches take everything as arguments. Positions
 * start at 1 and count whole characters throughout. The larger tables run as parameterized tests,
 * so each row passes or fails by itself.
 */
#include "core/search/wild_card.h"

#include <gtest/gtest.h>

using namespace kvl;

namespace {

struct ExpectedMatch {
    // Counted from 1, in characters.
    qsizetype pos;
    const char* value;
    QStringList subMatches;
};

struct ExecuteCase {
    const char* pattern;
    const char* subject;
    QList<ExpectedMatch> matches;
    bool ignoreCase = true;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ExecuteCase. Without it a failing row would be shown as raw bytes.
void PrintTo(const ExecuteCase& c, std::ostream* os) {
    *os << "'" << c.pattern << "' on '" << c.subject << "'";
}

class WildExecute : public ::testing::TestWithParam<ExecuteCase> {};

TEST_P(WildExecute, FindsEveryMatchWithItsSubMatches) {
    const ExecuteCase& c = GetParam();
    TWildCard w;
    w.Pattern = QString::fromUtf8(c.pattern);
    w.IgnoreCase = c.ignoreCase;
    w.Global = true;
    const TWildMatches got = w.Execute(QString::fromUtf8(c.subject));
    // Must be an ASSERT, because the loop uses one index for both lists.
    ASSERT_EQ(got.size(), c.matches.size());
    for (qsizetype i = 0; i < got.size(); ++i) {
        const QString value = QString::fromUtf8(c.matches[i].value);
        EXPECT_EQ(got[i].FirstIndex, c.matches[i].pos) << i;
        EXPECT_EQ(got[i].Value, value) << i;
        // Converting to UTF-32 gives the number of characters; value.size() would count 😀 as two.
        EXPECT_EQ(got[i].Length, value.toStdU32String().size()) << i;
        EXPECT_EQ(got[i].SubMatches, c.matches[i].subMatches) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Examples, WildExecute,
    ::testing::Values(
        ExecuteCase{"*", "abc", {{1, "abc", {"abc"}}}}, ExecuteCase{"*", "", {}},
        ExecuteCase{"", "abc", {}}, ExecuteCase{"a*", "xabc", {{2, "abc", {"bc"}}}},
        ExecuteCase{"*b", "aab", {{1, "aab", {"aa"}}}},
        ExecuteCase{"a*b", "xaxbxb", {{2, "axb", {"x"}}}},
        ExecuteCase{"*_*", "a_b_c", {{1, "a_b_c", {"a", "b_c"}}}},
        ExecuteCase{"a?c", "abcadc", {{1, "abc", {"b"}}, {4, "adc", {"d"}}}},
        ExecuteCase{"?", "abc", {{1, "a", {"a"}}, {2, "b", {"b"}}, {3, "c", {"c"}}}},
        ExecuteCase{"??", "abc", {{1, "ab", {"a", "b"}}}},
        ExecuteCase{"*a", "xaya", {{1, "xa", {"x"}}, {3, "ya", {"y"}}}},
        ExecuteCase{"(*)", "name (2) x (3)", {{6, "(2)", {"2"}}, {12, "(3)", {"3"}}}},
        ExecuteCase{"aa?c", "aaaxc", {}}, ExecuteCase{"ab?d", "ababxd", {{3, "abxd", {"x"}}}},
        ExecuteCase{"x*a?", "xxa", {}}, ExecuteCase{"a**b", "axb", {{1, "axb", {"", "x"}}}},
        ExecuteCase{"??*", "abc", {{1, "abc", {"a", "b", "c"}}}},
        ExecuteCase{"A*", "xabc", {}, false}, ExecuteCase{"A*", "xaBc", {{2, "aBc", {"Bc"}}}},
        ExecuteCase{"*X*", "axbXc", {{1, "axbXc", {"a", "bXc"}}}},
        // A "?" absorbed by the reduction may find no character left: the
        // "*" before it takes nothing and the "?" yields an empty string.
        ExecuteCase{"a*?", "a", {{1, "a", {"", ""}}}},
        ExecuteCase{"x*?y", "xy", {{1, "xy", {"", "y"}}}},
        ExecuteCase{"*?*", "ab", {{1, "ab", {"", "a", "b"}}}},
        // Characters beyond the Basic Multilingual Plane are one character each.
        ExecuteCase{"?", "😀𠀋", {{1, "😀", {"😀"}}, {2, "𠀋", {"𠀋"}}}},
        ExecuteCase{"a?c", "😀a𠀋c", {{2, "a𠀋c", {"𠀋"}}}},
        ExecuteCase{"(*)", "𠀋(😀) (x)", {{2, "(😀)", {"😀"}}, {6, "(x)", {"x"}}}}));

TEST(WildExecute, WithoutGlobalOnlyTheFirstMatch) {
    TWildCard w;
    w.Pattern = "a?";
    const TWildMatches got = w.Execute("abacad");
    ASSERT_EQ(got.size(), 1);
    EXPECT_EQ(got[0].Value, "ab");
}

TEST(WildExecute, SharedInstanceKeepsItsSettings) {
    // Each call hands out the same object, so settings made through one call apply to the next.
    // They are not reset here, so other users of the shared instance should set what they need.
    SharedWildCard().Pattern = "b";
    SharedWildCard().Global = true;
    EXPECT_EQ(SharedWildCard().Execute("abcb").size(), 2);
    EXPECT_EQ(SharedWildCard().Pattern, "b");
}

struct ReplaceCase {
    const char* pattern;
    const char* replacement;
    const char* subject;
    const char* result;
};

class WildReplace : public ::testing::TestWithParam<ReplaceCase> {};

// Global is not set here, yet all matches are replaced: Replace does not depend on it, unlike
// Execute.
TEST_P(WildReplace, ReplacesEveryMatchAndExpandsReferences) {
    const ReplaceCase& c = GetParam();
    TWildCard w;
    w.Pattern = QString::fromUtf8(c.pattern);
    w.IgnoreCase = true;
    // The %d stands for the number of the submatch, so this format makes <1> the first one; <0> is
    // the whole match.
    w.SubMatchFormat = "<%d>";
    EXPECT_EQ(w.Replace(QString::fromUtf8(c.subject), QString::fromUtf8(c.replacement)),
              QString::fromUtf8(c.result));
}

// In ab-cd-ef the first * ends at the first hyphen, so <1> is ab and <2> is cd-ef, which gives
// cd-ef-ab. Text outside the matches is copied as it is.
INSTANTIATE_TEST_SUITE_P(
    Examples, WildReplace,
    ::testing::Values(ReplaceCase{"*.txt", "<1>_old.txt", "file.txt", "file_old.txt"},
                      ReplaceCase{"*-*", "<2>-<1>", "ab-cd-ef", "cd-ef-ab"},
                      ReplaceCase{"a", "aa", "aba", "aabaa"}, ReplaceCase{"a", "", "banana", "bnn"},
                      ReplaceCase{"?", "[<0>]", "abc", "[a][b][c]"},
                      ReplaceCase{"(*)", "[<1>]", "a (1) b (2)", "a [1] b [2]"},
                      // A reference past the last value stays as written.
                      ReplaceCase{"(*)", "<2><1>", "(x)", "<2>x"},
                      // Case is ignored in matching but kept in the values.
                      ReplaceCase{"IMG*", "photo<1>", "img_01", "photo_01"},
                      ReplaceCase{"*", "", "abc", ""}, ReplaceCase{"x", "y", "", ""},
                      ReplaceCase{"?", "<0><0>", "😀a", "😀😀aa"}));

TEST(WildReplace, InsertedTextIsNotSearchedAgain) {
    TWildCard w;
    w.Pattern = "a";
    // The default format applies here, in which $0 is the match. Each a becomes aa, four in total;
    // searching the inserted text as well would find a new a every time.
    EXPECT_EQ(w.Replace("aa", "$0a"), "aaaa");
}

TEST(WildReplace, ChangedSettingsTakeEffectOnTheNextUse) {
    TWildCard w;
    w.SubMatchFormat = "<%d>";
    w.Pattern = "A*c";
    EXPECT_EQ(w.Replace("xAbc ac", "[<1>]"), "x[b] ac");
    // Matching starts out case-sensitive, so the lowercase ac was skipped above. Now it matches
    // with nothing between a and c, which leaves [].
    w.IgnoreCase = true;
    EXPECT_EQ(w.Replace("xAbc ac", "[<1>]"), "x[b] []");
    // The copy must keep the pattern A*c and the ignored case, whatever is done to w afterwards,
    // including any state derived from the pattern.
    const TWildCard copy = w;
    w.Pattern = "b*_*";
    EXPECT_EQ(w.Replace("ab1_2", "[<1>|<2>]"), "a[1|2]");
    EXPECT_EQ(copy.Replace("xAbc", "[<1>]"), "x[b]");
    w.Pattern = "?c";
    EXPECT_EQ(w.Execute("abcC").first().SubMatches, QStringList{"b"});
    w.IgnoreCase = false;
    // With case respected again, the C at position 2 no longer matches; only the final bc does,
    // and it is replaced by b.
    EXPECT_EQ(w.Replace("bCbc", "<1>"), "bCb");
}

struct FindCase {
    const char* pattern;
    const char* text;
    qsizetype start;
    // Position and length of the match; {0, 0} means none, which is unambiguous because positions
    // start at 1.
    TWildSpan span;
};

TEST(WildcardFind, PositionsAndStart) {
    // The start is counted from 1 as well. A start behind the last character finds nothing, even
    // for *, and neither does an empty pattern. Searching from inside the text works on the rest
    // alone: * on abc from 2 gives {2, 2}.
    const FindCase cases[] = {
        {"b", "abcb", 1, {2, 1}}, {"b", "abcb", 3, {4, 1}}, {"b", "abcb", 5, {0, 0}},
        {"*", "abc", 2, {2, 2}},  {"*", "abc", 4, {0, 0}},  {"", "abc", 1, {0, 0}},
        {"B", "abc", 1, {0, 0}},  {"?b", "bb", 1, {1, 2}},  {"a*c", "abcbc", 1, {1, 3}},
        {"c", "😀😀c", 1, {3, 1}},  {"?", "😀x", 2, {2, 1}},   {"*", "", 1, {0, 0}},
    };
    for (const FindCase& c : cases) {
        EXPECT_EQ(WildcardFind(QString::fromUtf8(c.pattern), QString::fromUtf8(c.text), c.start),
                  c.span)
            << c.pattern << " on " << c.text << " from " << c.start;
    }
    EXPECT_TRUE(WildcardContains("*.txt", "a.txt"));
    EXPECT_FALSE(WildcardContains("*.txt", "a.TXT"));
}

// Here a ? behind a * still gets its own character: ?*? splits abcd into a, bc and d. Execute
// treats that order differently, with x*?y on xy giving an empty string and y.
TEST(WildcardSubMatches, FollowsThePatternAsWritten) {
    EXPECT_EQ(WildcardSubMatches("?*?", "abcd"), (QStringList{"a", "bc", "d"}));
    EXPECT_EQ(WildcardSubMatches("*-*", "ab-cd-ef"), (QStringList{"ab", "cd-ef"}));
    // Ignoring case, the X already fits the small x, so the split comes earlier than in the
    // case-sensitive call below.
    EXPECT_EQ(WildcardSubMatches("*X*", "axbXc", true), (QStringList{"a", "bXc"}));
    EXPECT_EQ(WildcardSubMatches("*X*", "axbXc", false), (QStringList{"axb", "c"}));
    EXPECT_EQ(WildcardSubMatches("abc", "abc"), QStringList());
}

TEST(ExpandReferences, SingleMatchAndFormat) {
    TWildMatch m;
    m.Value = "(2)";
    m.SubMatches = {"2"};
    // The match is filled in by hand, with only the fields the expansion needs. It has one
    // submatch, so <2> has no value and stays as written.
    EXPECT_EQ(ExpandReferences("<0>=<1>,<2>", m, "<%d>"), "(2)=2,<2>");
    EXPECT_EQ(ExpandReferences("$1$0", m, "$%d"), "2(2)");
}

} // namespace
