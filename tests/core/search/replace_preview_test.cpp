/*
 * Checks the list of changed lines that MakeReplacePreview builds for a search and replace,
 * without renaming anything. A request holds the pattern, the options and an optional selection;
 * the result is compared in a short text form made by Rows. The table cases pass bare lines with
 * an empty file list, while the PreviewWithFiles fixture loads real files so that variables and
 * numbering have entries to draw on. The last test checks the cutting out and merging back of a
 * selection directly.
 */
#include "core/search/replace_preview.h"

#include "core/model/file_list.h"
#include "core/search/user_cancel_exception.h"
#include "support/qt_print.h"
#include "support/temp_tree.h"

#include <gtest/gtest.h>

using namespace kvl;

namespace {

// The rows as "line:old>new" (1-based line numbers, as the dialog shows them).
QStringList Rows(const TReplacePreview& preview) {
    QStringList rows;
    // The two texts are filled in by one arg() call, so a "%3" inside the old text is not taken
    // for a placeholder.
    for (const TFindItem& item : preview.Items)
        rows << QString("%1:%2>%3").arg(item.Line + 1).arg(item.OldText, item.NewText);
    return rows;
}

// One example: the request, the lines it is run on and the rows expected. A line that stays the
// same has no row, so an empty list means that nothing changed.
struct PreviewCase {
    const char* search;
    const char* replacement;
    bool regExp;
    bool caseSensitive;
    QStringList lines;
    QStringList rows;
};

// GoogleTest finds this function by its name and prints the pattern and replacement of a failing
// case instead of raw bytes.
void PrintTo(const PreviewCase& c, std::ostream* os) {
    *os << "'" << c.search << "' -> '" << c.replacement << "'";
}

class Preview : public ::testing::TestWithParam<PreviewCase> {};

// Without file entries no variable expands: the rows show the pattern alone.
TEST_P(Preview, ListsTheChangedLines) {
    const PreviewCase& c = GetParam();
    TReplaceRequest request;
    request.Search = QString::fromUtf8(c.search);
    request.Replacement = QString::fromUtf8(c.replacement);
    request.UseRegExp = c.regExp;
    request.CaseSensitive = c.caseSensitive;
    TKvlFileList list;
    const TReplacePreview preview = MakeReplacePreview(c.lines, request, list, {});
    EXPECT_FALSE(preview.IllegalRegExp);
    EXPECT_EQ(Rows(preview), c.rows);
}

// Without regExp, "*" and "?" are wildcards, other signs such as brackets are literal, <1> is the
// text of the first wildcard and <0> the whole match. A pattern can match several times in a line:
// "(*)" turns "a (1) b (2)" into "a [1] b [2]". With both anchors, "<top>a<last>" changes "aba" to
// "Xba": the start is replaced, the final a stays, and "ab", which does not end in a, has no row.
// "?" takes the emoji as one character although it fills two UTF-16 units.
INSTANTIATE_TEST_SUITE_P(
    Examples, Preview,
    ::testing::Values(
        PreviewCase{
            "(*)", "[<1>]", false, false, {"a (1) b (2)", "none"}, {"1:a (1) b (2)>a [1] b [2]"}},
        PreviewCase{
            "<top>IMG", "photo", false, false, {"img_001", "old_img"}, {"1:img_001>photo_001"}},
        PreviewCase{
            "<top>IMG", "photo", false, true, {"img_001", "IMG_002"}, {"2:IMG_002>photo_002"}},
        PreviewCase{"<last>", "_bak", false, false, {"a", "b"}, {"1:a>a_bak", "2:b>b_bak"}},
        PreviewCase{"<top>", "new_", false, false, {"a"}, {"1:a>new_a"}},
        PreviewCase{"*<last>", "<0>x", false, false, {"ab"}, {"1:ab>abx"}},
        PreviewCase{"a<last>", "X", false, false, {"aba", "ab"}, {"1:aba>abX"}},
        PreviewCase{"<top>a", "X", false, false, {"aba"}, {"1:aba>Xba"}},
        PreviewCase{"<top>a<last>", "X", false, false, {"aba", "ab"}, {"1:aba>Xba"}},
        PreviewCase{"<top>*.<last>", "<1>", false, false, {"a.b."}, {"1:a.b.>ab."}},
        // Both anchors and nothing between them stand for an empty line.
        PreviewCase{"<top><last>", "X", false, false, {"", "a"}, {"1:>X"}},
        PreviewCase{"*", "[<0>]", false, false, {"a", "b"}, {"1:a>[a]", "2:b>[b]"}},
        // A name that ends in blanks is no change where nothing touched it;
        // where the replacement changed the line, its blanks go.
        PreviewCase{"zzz", "y", false, false, {"a  ", "b"}, {}},
        PreviewCase{"a", "c", false, false, {"a  ", "b "}, {"1:a  >c"}},
        PreviewCase{" <last>", "", false, false, {"a ", "b"}, {"1:a >a"}},
        PreviewCase{"?", "[<0>]", false, false, {"😀x"}, {"1:😀x>[😀][x]"}},
        PreviewCase{"^(.*)$", "[$1]", true, false, {"a", "b"}, {"1:a>[a]", "2:b>[b]"}},
        PreviewCase{"A", "x", true, false, {"aA"}, {"1:aA>xx"}},
        PreviewCase{"A", "x", true, true, {"aA"}, {"1:aA>ax"}},
        // Each line is matched on its own: no match spans or removes a line
        // break, so no line moves onto another line's item.
        PreviewCase{"\\s+", "_", true, false, {"a b", "c", "d e"}, {"1:a b>a_b", "3:d e>d_e"}},
        PreviewCase{
            "\\s*\\[[^\\]]*\\]", "", true, false, {"a [draft", "b [x]", "c"}, {"2:b [x]>b"}},
        PreviewCase{"\\nb", "", true, false, {"a", "b", "c"}, {}},
        PreviewCase{"a$", "x", true, false, {"a", "ba", "c"}, {"1:a>x", "2:ba>bx"}}));

// A line break in the result would shift the later lines onto other files' entries, so the whole
// preview is empty and a flag is set instead. Both modes are tried, with CR LF and with a lone LF.
TEST(PreviewErrors, AReplacementThatInsertsALineBreakListsNothing) {
    TKvlFileList list;
    for (const bool regExp : {false, true}) {
        TReplaceRequest request;
        request.Search = regExp ? "(b)" : "b";
        request.Replacement = regExp ? "$1\nx" : "b\r\nx";
        request.UseRegExp = regExp;
        const TReplacePreview preview = MakeReplacePreview({"a ", "b", "c"}, request, list, {});
        EXPECT_TRUE(preview.LineBreakInserted) << regExp;
        EXPECT_TRUE(preview.Items.isEmpty()) << regExp;
        // Where nothing matches, nothing is inserted.
        const TReplacePreview none = MakeReplacePreview({"a ", "c"}, request, list, {});
        // The flag depends on an actual match, not on the replacement text containing a break.
        EXPECT_FALSE(none.LineBreakInserted) << regExp;
        EXPECT_EQ(Rows(none), QStringList()) << regExp;
    }
}

// The counterpart of the "zzz" case in the table above: there the same line keeps its blanks and
// has no row.
TEST(PreviewWindowsStyle, TrailingBlanksGoEvenWhereThePatternDoesNotTouchTheLine) {
    TKvlFileList list(PathStyle::Windows);
    TReplaceRequest request;
    request.Search = "zzz";
    request.Replacement = "y";
    EXPECT_EQ(Rows(MakeReplacePreview({"a  ", "b"}, request, list, {})), QStringList({"1:a  >a"}));
}

TEST(PreviewErrors, AnIllegalRegExpLeavesTheTextAsItIs) {
    TReplaceRequest request;
    request.Search = "(";
    request.Replacement = "x";
    request.UseRegExp = true;
    TKvlFileList list;
    const TReplacePreview preview = MakeReplacePreview({"a(", "b "}, request, list, {});
    EXPECT_TRUE(preview.IllegalRegExp);
    EXPECT_EQ(Rows(preview), QStringList()) << "nothing changed a line";
    // Under Windows rules the trim alone makes a row.
    TKvlFileList windows(PathStyle::Windows);
    // "a(" has no blank at its end, so the second line alone is listed.
    EXPECT_EQ(Rows(MakeReplacePreview({"a(", "b "}, request, windows, {})),
              QStringList({"2:b >b"}));
    // UseRegExp is still set, so this covers an empty regular expression, which must not match at
    // every position.
    request.Search.clear();
    EXPECT_TRUE(MakeReplacePreview({"a "}, request, list, {}).Items.isEmpty());
}

// Gives the tests a list filled from real files. Load comes first, and Run then previews the
// list's current lines; settings made on list or context in between take effect in Run.
class PreviewWithFiles : public ::testing::Test {
protected:
    void Load(const QStringList& names) {
        QStringList paths;
        for (const QString& n : names) {
            tree.Make({n});
            paths << tree.Path(n);
        }
        // The order of names given is the order of the lines, on which the numbering in the tests
        // relies. Until SetShowExt(true) is called, a line shows the name without its extension.
        list.Add(paths.join(u'\n'));
    }
    // The context is passed on as it stands, so a test can set it up before the call.
    TReplacePreview Run(const QString& search, const QString& replacement, bool regExp,
                        std::optional<TTextSelection> selection = std::nullopt) {
        TReplaceRequest request;
        request.Search = search;
        request.Replacement = replacement;
        request.UseRegExp = regExp;
        request.Selection = selection;
        return MakeReplacePreview(list.Lines(), request, list, context);
    }

    test::TempTree tree;
    TKvlFileList list;
    TVariableContext context;
};

TEST_F(PreviewWithFiles, VariablesNumberTheLines) {
    Load({"a", "b", "c"});
    // The digits in <n01> give the first number and its width: 01, 02, 03. <n1> counts 1, 2, 3
    // without padding.
    EXPECT_EQ(Rows(Run("^(.*)$", "<n01>_$1", true)),
              QStringList({"1:a>01_a", "2:b>02_b", "3:c>03_c"}));
    EXPECT_EQ(Rows(Run("*", "<n1>-<0>", false)), QStringList({"1:a>1-a", "2:b>2-b", "3:c>3-c"}));
    // "<top>" alone matches the empty start of a line, so the replacement is inserted and nothing
    // is removed.
    EXPECT_EQ(Rows(Run("<top>", "<file>_", false)), QStringList({"1:a>a_a", "2:b>b_b", "3:c>c_c"}));
}

TEST_F(PreviewWithFiles, ModifiersChangeCaseAndPadNumbersInBothModes) {
    Load({"scan1.JPG", "scan22.Png", "artist - title.txt"});
    // Zero-padding a sub-match; a value that is no number stays.
    EXPECT_EQ(Rows(Run("scan*", "scan<1:0000>", false)),
              QStringList({"1:scan1>scan0001", "2:scan22>scan0022"}));
    // Sub-matches can be used in any order: "artist" is <1> and "title" is <2>, so swapping them
    // gives "Title - Artist". The scan lines have no " - " and are not listed.
    EXPECT_EQ(Rows(Run("* - *", "<2:proper> - <1:proper>", false)),
              QStringList({"3:artist - title>Title - Artist"}));
    // The same <number:modifier> form works on groups of a regular expression. "artist" is no
    // number, so 0000 leaves it alone.
    EXPECT_EQ(Rows(Run("^(\\w+) - (\\w+)$", "<2:upper> <1:0000>", true)),
              QStringList({"3:artist - title>TITLE artist"}));
    // Every extension lower-cased in one replacement, by variable or by group.
    list.SetShowExt(true);
    // The third file already ends in a lower-case .txt, so its result equals the old line and
    // makes no row.
    EXPECT_EQ(Rows(Run("*.*<last>", "<file>.<ext:lower>", false)),
              QStringList({"1:scan1.JPG>scan1.jpg", "2:scan22.Png>scan22.png"}));
    EXPECT_EQ(Rows(Run("\\.([^.]*)$", ".<1:lower>", true)),
              QStringList({"1:scan1.JPG>scan1.jpg", "2:scan22.Png>scan22.png"}));
    // Unknown forms stay as written.
    EXPECT_EQ(Rows(Run("<top>", "<1:big><ext:wide><9:upper>", false)).first(),
              QString("1:scan1.JPG><1:big><ext:wide><9:upper>scan1.JPG"));
}

TEST_F(PreviewWithFiles, ASelectionIsMergedBackIntoItsLines) {
    Load({"abc.txt", "def.txt", "ghi.txt"});
    // From column 2 of line 1 to column 3 of line 2: "bc" CR LF "de".
    TTextSelection selection{0, 2, 1, 3, TTextSelection::TMode::Normal};
    // Lines count from 0 and columns from 1, and the end column is not included. Both b and c
    // become 1, d and e become 2, while the a before and the f after the selection stay. "?" does
    // not match the line break between them.
    EXPECT_EQ(Rows(Run("?", "<n1>", false, selection)), QStringList({"1:abc>a11", "2:def>22f"}));
    // The numbering of a selection starting on line 2 takes line 2's entry.
    TTextSelection second{1, 1, 2, 4, TTextSelection::TMode::Normal};
    // The counter starts at its given value on the first selected line, so def gets 5 and not 6.
    EXPECT_EQ(Rows(Run("*", "<file><n5>", false, second)),
              QStringList({"2:def>def5", "3:ghi>ghi6"}));
    // In column mode the same columns are taken from each line, here the second character: b, e
    // and h.
    TTextSelection column{0, 2, 2, 3, TTextSelection::TMode::Column};
    EXPECT_EQ(Rows(Run("*", "[<0>]", false, column)),
              QStringList({"1:abc>a[b]c", "2:def>d[e]f", "3:ghi>g[h]i"}));
}

TEST_F(PreviewWithFiles, ACancelledQuestionStopsThePreview) {
    Load({"a"});
    // Stands in for a user who closes the question; the exception must pass through
    // MakeReplacePreview to the caller.
    struct Decline : TTimeFormatQuestion {
        QString AskTimeFormat(const QString&) override { throw EUserCancelException(); }
    } decline;
    // Makes the question come up although neither text holds a time variable.
    context.AlwaysAsk = true;
    // The context keeps a plain pointer to the local object, so it may be used only while this
    // test runs.
    context.Question = &decline;
    EXPECT_THROW(Run("a", "b", false), EUserCancelException);
}

TEST(SelectionMerge, Examples) {
    const TTextSelection oneLine{0, 2, 0, 4, TTextSelection::TMode::Normal};
    // Columns 2 up to but not including 4 cover "bc", so X lands between "a" and "de".
    EXPECT_EQ(MergeSelectionText({"abcde"}, oneLine, "X"), "aXde");
    EXPECT_EQ(SelectedText({"abcde"}, oneLine), "bc");
    const TTextSelection twoLines{0, 3, 1, 2, TTextSelection::TMode::Normal};
    // The text before the start on the first line and after the end on the last line is kept: "ab"
    // + "P", then "Q" + "fgh".
    EXPECT_EQ(MergeSelectionText({"abcd", "efgh"}, twoLines, "P\r\nQ"), "abP\r\nQfgh");
    EXPECT_EQ(SelectedText({"abcd", "efgh"}, twoLines), "cd\r\ne");
    // Too few given lines count as empty ones.
    const TTextSelection lines{0, 1, 1, 1, TTextSelection::TMode::Line};
    // Line mode takes whole lines whatever the columns say. Of the two selected lines the first
    // becomes x and the second an empty line, so c keeps its place.
    EXPECT_EQ(MergeSelectionText({"a", "b", "c"}, lines, "x"), "x\r\n\r\nc");
    // A column selection drawn leftwards and over a short line.
    const TTextSelection column{0, 3, 2, 2, TTextSelection::TMode::Column};
    // Start column 3 and end column 2 are put in order, giving the second character. The line "d"
    // is too short and yields an empty line. Columns count whole characters: the emoji before 𠀋 is
    // one column, though it takes two UTF-16 units.
    EXPECT_EQ(SelectedText({"abc", "d", "😀𠀋x"}, column), "b\r\n\r\n𠀋");
    // On the short line the new text is appended, giving "d2".
    EXPECT_EQ(MergeSelectionText({"abc", "d", "😀𠀋x"}, column, "1\r\n2\r\n3"), "a1c\r\nd2\r\n😀3x");
}

} // namespace
