/*
 * Checks how TStringAnalyzer splits a line into a tree of values, separators and bracket blocks,
 * following the definitions it was given. Definitions come first, from AddLine or from a file, and
 * SetText then builds the tree under Line. GetText joins the tree back into text, while
 * GetPosition, ChildAt and FindInnermostElement relate elements to columns of the line. The
 * fixture starts with the built-in Windows definitions; the later tests fill or leave empty an
 * analyzer of their own.
 */
#include "core/text/bracket_analyzer.h"

#include "support/qt_print.h"
#include "support/temp_tree.h"

#include <gtest/gtest.h>

using namespace kvl;

namespace {

// The tree in a compact form: 'value', <separator>, open{children}close with
// "+" for a trailing space.
QString Describe(const TStringElementList& children) {
    QStringList parts;
    for (const auto& child : children) {
        if (auto v = dynamic_cast<const TStringValue*>(child.get())) {
            parts << "'" + v->Value + "'";
        } else if (auto c = dynamic_cast<const TStringConnector*>(child.get())) {
            parts << "<" + c->Definition->Text + ">";
        } else if (auto b = dynamic_cast<const TStringBlock*>(child.get())) {
            // Blocks are described from the inside out by recursion, so nesting shows as nested
            // braces.
            parts << b->Definition->OpenText() + "{" + Describe(b->Children) + "}" +
                         b->Definition->CloseText() + (b->HasTrailingSpace ? "+" : "");
        }
    }
    return parts.join(u' ');
}

class BracketAnalyzer : public ::testing::Test {
protected:
    BracketAnalyzer() {
        // Has to come before any SetText, which splits by the definitions present at that time.
        for (const QString& line : DefaultDefinitionLines(PathStyle::Windows))
            analyzer.Definitions.AddLine(line);
        analyzer.SetCanHasSuffBlank(true);
    }
    QString Parse(const QString& text) {
        analyzer.SetText(text);
        // Besides giving the tree, each parse proves that no character was lost or added on the
        // way.
        EXPECT_EQ(analyzer.GetText(), text);
        return Describe(analyzer.Line->Children);
    }
    // The element stays owned by the line; the pointer is only borrowed.
    TStringElement* Child(int i) { return analyzer.Line->Children[size_t(i)].get(); }

    TStringAnalyzer analyzer;
};

TEST_F(BracketAnalyzer, ParsesTheExamples) {
    // A bracket without its partner is plain text. In "(a[b)c]" the round pair closes first, so
    // the "[" inside finds no partner within the block and the "]" outside has none either. In "a
    // - b" the three characters " - " are one separator, not a dash between two blank ones.
    const struct {
        const char* text;
        const char* tree;
    } cases[] = {
        {"a(bc(d)e)f", "'a' ({'bc' ({'d'}) 'e'}) 'f'"},
        {"x (1) y", "'x' < > ({'1'})+ 'y'"},
        {"a(b", "'a(b'"},
        {"a)b", "'a)b'"},
        {"(a[b)c]", "({'a[b'}) 'c]'"},
        {"C:\\dir\\file.txt", "'C:' <\\> 'dir' <\\> 'file' <.> 'txt'"},
        {"a - b", "'a' < - > 'b'"},
        {"【資料】 report_v2.txt", "【{'資料'}】+ 'report' <_> 'v2' <.> 'txt'"},
        {"((a))", "({({'a'})})"},
        {"", ""},
        {"𠀋(😀)x", "'𠀋' ({'😀'}) 'x'"},
        {"😀(", "'😀('"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Parse(QString::fromUtf8(c.text)), QString::fromUtf8(c.tree)) << c.text;
}

TEST_F(BracketAnalyzer, TrailingSpaceOnlyWithCanHasSuffBlank) {
    // Without the flag the blank after the block is a separator of its own, so the line has five
    // children and not four as in the examples above.
    analyzer.SetCanHasSuffBlank(false);
    EXPECT_EQ(Parse("x (1) y"), "'x' < > ({'1'}) < > 'y'");
}

TEST_F(BracketAnalyzer, EqualBracketsCloseAtTheNextOccurrence) {
    // The tab divides the opening from the closing text, which are the same here. Such brackets
    // cannot nest: the second quote closes the block, and the third opens a new one.
    analyzer.Definitions.AddLine("\"\t\"");
    EXPECT_EQ(Parse("\"a\"\"b\""), "\"{'a'}\" \"{'b'}\"");
}

TEST_F(BracketAnalyzer, ChangingAKindKeepsTheRestOfTheLine) {
    Parse("Song (2009).mp3");
    // The children are 'Song', the blank and then the block, hence index 2.
    auto block = dynamic_cast<TStringBlock*>(Child(2));
    ASSERT_NE(block, nullptr);
    // The text is put together from the tree, so pointing the block at another definition changes
    // both brackets and nothing else. The cast is right only because the second definition is a
    // bracket pair.
    block->Definition = static_cast<TStringBlockBase*>(analyzer.Definitions.Items(1));
    EXPECT_EQ(analyzer.GetText(), "Song [2009].mp3");
    EXPECT_EQ(block->ChildrenText(), "2009");
}

TEST_F(BracketAnalyzer, PositionsAndChildren) {
    Parse("a(bc(d)e)f");
    auto outer = dynamic_cast<TStringBlock*>(Child(1));
    ASSERT_NE(outer, nullptr);
    // Positions start at 1 and count from the start of the line, even for elements deep inside:
    // "(" stands at 2, the inner block at 5, its "d" at 6 and "f" at 10.
    EXPECT_EQ(TStringAnalyzer::GetPosition(analyzer.Line.get()), 1);
    EXPECT_EQ(TStringAnalyzer::GetPosition(outer), 2);
    EXPECT_EQ(TStringAnalyzer::GetPosition(Child(2)), 10);
    // The column is one of the whole line too, not one within the block: 4 is the "c" of "bc".
    TStringElement* bc = TStringAnalyzer::ChildAt(outer, 4);
    ASSERT_NE(bc, nullptr);
    EXPECT_EQ(bc->GetText(), "bc");
    auto inner = dynamic_cast<TStringBlock*>(TStringAnalyzer::ChildAt(outer, 6));
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(TStringAnalyzer::GetPosition(inner), 5);
    EXPECT_EQ(TStringAnalyzer::ChildAt(inner, 6)->GetText(), "d");
    EXPECT_EQ(TStringAnalyzer::GetPosition(inner->Children[0].get()), 6);
    // The closing bracket of a block belongs to no child.
    EXPECT_EQ(TStringAnalyzer::ChildAt(outer, 9), nullptr);
    // Just after the end of the line: the last child.
    EXPECT_EQ(TStringAnalyzer::ChildAt(analyzer.Line.get(), 11), Child(2));
    EXPECT_EQ(TStringAnalyzer::ChildAt(analyzer.Line.get(), 12), nullptr);

    // Inside a block the search ends at the block and does not go down to the value: column 4 lies
    // in "bc" but gives the outer block, and 6 gives "(d)". Only at the top level is a value
    // itself the answer. A closing bracket, as at 9, belongs to its block.
    const struct {
        qsizetype column;
        const char* text;
    } innermost[] = {{1, "a"},        {2, "(bc(d)e)"}, {4, "(bc(d)e)"}, {6, "(d)"},
                     {8, "(bc(d)e)"}, {9, "(bc(d)e)"}, {10, "f"},       {11, "f"}};
    for (const auto& c : innermost) {
        TStringElement* e = FindInnermostElement(analyzer.Line.get(), c.column);
        ASSERT_NE(e, nullptr) << c.column;
        EXPECT_EQ(e->GetText(), c.text) << c.column;
    }
    EXPECT_EQ(FindInnermostElement(analyzer.Line.get(), 12), nullptr);
}

TEST_F(BracketAnalyzer, WideCharactersCountOnce) {
    Parse("𠀋(😀) x");
    // Columns count whole characters, not UTF-16 units. The first character takes two units but
    // one column, so the block starts at 2. With the emoji at 3, the bracket at 4 and the blank at
    // 5, "x" stands at 6.
    EXPECT_EQ(TStringAnalyzer::GetPosition(Child(1)), 2);
    EXPECT_EQ(TStringAnalyzer::GetPosition(Child(2)), 6);
    TStringElement* e = FindInnermostElement(analyzer.Line.get(), 3);
    ASSERT_NE(e, nullptr);
    // The trailing blank belongs to the block and is part of its text.
    EXPECT_EQ(e->GetText(), "(😀) ");
    // Column 7 is just past the end and still leads to the last child.
    EXPECT_EQ(TStringAnalyzer::ChildAt(analyzer.Line.get(), 7), Child(2));
}

TEST(BracketAnalyzerDefinitions, WithoutDefinitionsTheLineIsOneValue) {
    TStringAnalyzer analyzer;
    analyzer.SetText("a(b)c");
    ASSERT_EQ(analyzer.Line->Children.size(), 1u);
    EXPECT_EQ(analyzer.Line->Children[0]->GetText(), "a(b)c");
}

TEST(BracketAnalyzerDefinitions, AnElementMadeByHandHasNoAnalyzer) {
    // Made without a parent, so there is no path up to an analyzer.
    TStringValue value(nullptr, "x");
    try {
        value.GetAnalyzer();
        FAIL() << "no error";
    } catch (const EStringAnalyzerError& e) {
        EXPECT_EQ(e.Message(), QString::fromUtf8("手動で生成されたオブジェクトであるため "
                                                 "TStringAnalyzer を取得できません。"));
    }
    TStringLine line(nullptr);
    // Setting the text of a line means parsing it, which needs the definitions of an analyzer.
    EXPECT_THROW(line.SetText("a"), EStringAnalyzerError);
    TStringAnalyzer analyzer;
    analyzer.SetText("x");
    EXPECT_EQ(analyzer.Line->Children[0]->GetAnalyzer(), &analyzer);
}

TEST(BracketAnalyzerDefinitions, WritesTheBuiltInFileWhenMissing) {
    test::TempTree tree;
    const QString file = tree.Path("Separator.txt");
    TStringAnalyzer analyzer;
    analyzer.LoadOrCreateDefinitions(file, PathStyle::Posix);
    // One definition per line, ended by CR and LF, in UTF-8. A line with a tab is a bracket pair,
    // one without is a separator. Nine pairs and five separators make the 14 counted below.
    EXPECT_EQ(QString::fromUtf8(tree.Read("Separator.txt")),
              QString::fromUtf8("(\t)\r\n[\t]\r\n{\t}\r\n（\t）\r\n「\t」\r\n［\t］\r\n【\t】\r\n"
                                "『\t』\r\n｛\t｝\r\n.\r\n - \r\n_\r\n \r\n/\r\n"));
    ASSERT_EQ(analyzer.Definitions.Count(), 14);
    auto first = dynamic_cast<TStringBlockBase*>(analyzer.Definitions.Items(0));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->OpenText(), "(");
    EXPECT_EQ(first->CloseText(), ")");
    analyzer.SetText("/home/a_b.txt");
    EXPECT_EQ(Describe(analyzer.Line->Children), "</> 'home' </> 'a' <_> 'b' <.> 'txt'");
    // Loading again appends; the definitions already there stay.
    EXPECT_TRUE(analyzer.LoadDefinitions(file));
    // The 14 lines are added to the 14 already there, so loading the same file twice doubles each
    // definition.
    EXPECT_EQ(analyzer.Definitions.Count(), 28);
}

TEST(BracketAnalyzerDefinitions, AnExistingFileIsReadNotReplaced) {
    test::TempTree tree;
    const QByteArray content = "<\t>\r\n\r\n-\r\n";
    tree.MakeFile("Separator.txt", content);
    TStringAnalyzer analyzer;
    analyzer.LoadOrCreateDefinitions(tree.Path("Separator.txt"), PathStyle::Posix);
    EXPECT_EQ(tree.Read("Separator.txt"), content);
    // The bracket pair, the empty line and the dash make three; the line break at the end starts
    // no fourth.
    ASSERT_EQ(analyzer.Definitions.Count(), 3);
    // The empty line is a separator that never occurs.
    analyzer.SetText("a<b>-c");
    EXPECT_EQ(Describe(analyzer.Line->Children), "'a' <{'b'}> <-> 'c'");
}

TEST(BracketAnalyzerDefinitions, UnwritableFolderFallsBackToTheBuiltIns) {
    TStringAnalyzer analyzer;
    // The file can be neither read nor created here, yet the analyzer must end up usable and the
    // call must not throw.
    analyzer.LoadOrCreateDefinitions("/nonexistent-folder/Separator.txt", PathStyle::Posix);
    EXPECT_EQ(analyzer.Definitions.Count(), 14);
}

} // namespace
