/*
 * Runs patterns through a TVbsRegExp object and through the free functions RegExpReplace and
 * RegExpTest, and compares matches, replaced text and errors. The object keeps its pattern and
 * flags between calls, so a test can change one setting and execute again, while the free
 * functions take theirs as arguments on each call. Both ways report a bad pattern or a runaway
 * match by throwing EIllegalRegExpError.
 */
#include "core/search/vbs_reg_exp.h"

#include <gtest/gtest.h>

using namespace kvl;

namespace {

TEST(VbsRegExpExecute, PositionsLengthsAndGroups) {
    TVbsRegExp re;
    re.SetGlobal(true);
    re.SetMultiline(true);
    re.SetPattern("<n[0-9]+?>");
    EXPECT_TRUE(re.Execute("no variable").isEmpty());
    const TMatchCollection m = re.Execute("x<n01>y<n2>");
    ASSERT_EQ(m.size(), 2);
    // Positions count from 1: in x<n01>y<n2> the x is 1, the first match covers 2 to 6, y is 7 and
    // the second match starts at 8.
    EXPECT_EQ(m[0].FirstIndex, 2);
    EXPECT_EQ(m[0].Length, 5);
    EXPECT_EQ(m[1].FirstIndex, 8);
    EXPECT_EQ(m[1].Length, 4);

    // Characters beyond the Basic Multilingual Plane count once.
    re.SetPattern("<n[0-9]+?>");
    const TMatchCollection wide = re.Execute("😀𠀋<n1>😀<n22>");
    ASSERT_EQ(wide.size(), 2);
    // A wide character takes one position although UTF-16 stores it as two units: two of them,
    // then <n1> at 3 to 6, one more at 7, so <n22> starts at 8.
    EXPECT_EQ(wide[0].FirstIndex, 3);
    EXPECT_EQ(wide[1].FirstIndex, 8);
    EXPECT_EQ(wide[1].Length, 5);
    re.SetPattern(".");
    const TMatchCollection chars = re.Execute("😀a");
    ASSERT_EQ(chars.size(), 2);
    EXPECT_EQ(chars[0].Value, "😀");
    EXPECT_EQ(chars[0].Length, 1);
    EXPECT_EQ(chars[1].FirstIndex, 2);
}

TEST(VbsRegExpExecute, AGroupOutsideTheMatchGivesAnEmptyString) {
    TVbsRegExp re;
    re.SetPattern("(a)|(b)");
    const TMatchCollection m = re.Execute("b");
    ASSERT_EQ(m.size(), 1);
    // Group 1 took no part but keeps its slot, so group 2 stays at index 1.
    EXPECT_EQ(m[0].SubMatches, (QStringList{"", "b"}));
}

TEST(VbsRegExpExecute, WithoutGlobalTheFirstMatchOnly) {
    TVbsRegExp re;
    re.SetPattern("a");
    EXPECT_EQ(re.Execute("aaa").size(), 1);
    re.SetGlobal(true);
    EXPECT_EQ(re.Execute("aaa").size(), 3);
    // The component compares case-sensitively.
    EXPECT_FALSE(re.Test("AAA"));
}

struct ReplaceCase {
    const char* subject;
    const char* pattern;
    const char* replacement;
    RegExpFlags flags;
    const char* result;
};

TEST(RegExpReplace, ReferencesAndFlags) {
    const RegExpFlags g = rfGlobal, gm = rfGlobal | rfMultiline;
    // A reference takes two digits only if that group exists: with two groups $12 is $1 followed
    // by 2, with eleven $11 is k. $3 without a third group and a lone $ stay as text. x* matches
    // empty before a, b and c and at the end, which gives four dashes.
    const ReplaceCase cases[] = {
        {"a\nb\nc", "^(.*)$", "<n01>_$1", gm, "<n01>_a\n<n01>_b\n<n01>_c"},
        {"a\nb", "^(.*)$", "[$1]", g, "a\nb"},
        {"ab", "b", "[$0|$&|$$]", g, "a[b|b|$]"},
        {"ab", "(a)(b)", "$2$1$3$", g, "ba$3$"},
        {"ab", "(a)(b)", "$12", g, "a2"},
        {"abcdefghijk", "(a)(b)(c)(d)(e)(f)(g)(h)(i)(j)(k)", "$11$10$1", g, "kja"},
        {"b", "(a)?b", "[$1]", g, "[]"},
        {"aAa", "a", "x", g, "xAx"},
        {"aAa", "a", "x", g | rfIgnoreCase, "xxx"},
        {"aAa", "a", "x", rfIgnoreCase, "xAa"},
        {"abc", "x*", "-", g, "-a-b-c-"},
        {"😀a😀", ".", "<$0>", g, "<😀><a><😀>"},
    };
    for (const ReplaceCase& c : cases) {
        EXPECT_EQ(RegExpReplace(QString::fromUtf8(c.subject), QString::fromUtf8(c.pattern),
                                QString::fromUtf8(c.replacement), c.flags),
                  QString::fromUtf8(c.result))
            << c.subject << " / " << c.pattern << " / " << c.replacement;
    }
    EXPECT_TRUE(RegExpTest("x\nab", "^a", rfMultiline));
    EXPECT_FALSE(RegExpTest("x\nab", "^a", 0));
    EXPECT_TRUE(RegExpTest("ABC", "b", rfIgnoreCase));
    EXPECT_FALSE(RegExpTest("ABC", "b", 0));
}

TEST(RegExpErrors, InvalidPatternAndRunawayMatch) {
    const QString message = QString::fromUtf8("不正な正規表現です");
    try {
        RegExpTest("abc", "(", rfGlobal);
        FAIL() << "no error";
    } catch (const EIllegalRegExpError& e) {
        EXPECT_EQ(e.Message(), message);
        // The engine's own words, and where in the pattern.
        EXPECT_TRUE(e.Reason().contains("parenthesis")) << e.Reason().toStdString();
        // The position counts from 1: the lone parenthesis is character 1, so the error lies just
        // past the end, at 2.
        EXPECT_TRUE(e.Reason().contains("2 文字目")) << e.Reason().toStdString();
    }
    EXPECT_THROW(RegExpReplace("abc", "[a", "x", rfGlobal), EIllegalRegExpError);
    TVbsRegExp re;
    re.SetPattern("a{2,1}");
    EXPECT_THROW(re.Execute("aa"), EIllegalRegExpError);

    // Catastrophic backtracking on a long line ends in the engine's limit.
    const QString line = QString(5000, u'a') + u'!';
    const QString text = "ok\n" + line + "\nok";
    // The final ! keeps the long run of a's from matching, so the engine tries ever more ways to
    // split it. Hitting the limit must throw and not pass for "no match".
    EXPECT_THROW(RegExpReplace(text, "^(a+)+$", "x", rfGlobal | rfMultiline), EIllegalRegExpError);
    EXPECT_THROW(RegExpTest(line, "(a|aa)+$", rfGlobal), EIllegalRegExpError);
    try {
        RegExpTest(line, "(a|aa)+$", rfGlobal);
    } catch (const EIllegalRegExpError& e) {
        EXPECT_EQ(e.Reason(), "照合が正規表現ライブラリの上限を超えました");
    }
    // The instance stays usable afterwards.
    EXPECT_EQ(RegExpReplace("ab", "b", "c", rfGlobal), "ac");
}

} // namespace
