#include "ui_fixture.h"

#include "core/model/status.h"
#include "ui/textarea/line_highlighter.h"

namespace kvl::test {
namespace {

// The styles the highlighter gave the characters of the lines on screen.
class HighlighterTest : public UiTest {
protected:
    QString StyleAt(TFrmMain& w, int line, int index) {
        w.Editor()->repaint();
        QApplication::processEvents();
        auto* highlighter = qobject_cast<TMSynLineHighliter*>(w.Editor()->lexer());
        const long pos = w.Editor()->positionFromLineIndex(line, index);
        return highlighter->description(
            int(w.Editor()->SendScintilla(QsciScintillaBase::SCI_GETSTYLEAT, pos)));
    }
};

TEST_F(HighlighterTest, LinesTakeTheStatusOfTheirEntryAndSeparatorsTheMarkStyle) {
    TempTree tree({"a.txt", "b.txt", "sub/"});
    auto w = StartWindow({tree.Path()});
    EXPECT_EQ(StyleAt(*w, 0, 0), QStringLiteral("None"));

    // A line that moves its item into a folder: the separator is a mark.
    w->Editor()->setCursorPosition(0, 0);
    QTest::keyClicks(w->Editor(), QStringLiteral("sub/"));
    ASSERT_EQ(m_list.GetEntry(0)->Status, stChanging);
    EXPECT_EQ(StyleAt(*w, 0, 0), QStringLiteral("Changing"));
    EXPECT_EQ(StyleAt(*w, 0, 3), QStringLiteral("ChangingMark"));
    EXPECT_EQ(StyleAt(*w, 1, 0), QStringLiteral("None"));

    // Every line is a critical error while the line count differs, marks too.
    w->Editor()->setCursorPosition(2, 3);
    QTest::keyClick(w->Editor(), Qt::Key_Return);
    ASSERT_TRUE(m_list.LineCountMismatch());
    EXPECT_EQ(StyleAt(*w, 0, 0), QStringLiteral("CriticalError"));
    EXPECT_EQ(StyleAt(*w, 0, 3), QStringLiteral("CriticalError"));
    EXPECT_EQ(StyleAt(*w, 2, 0), QStringLiteral("CriticalError"));
}

TEST_F(HighlighterTest, ADuplicatePartnerChangesColourWithoutBeingEdited) {
    TempTree tree({"a.txt", "b.txt", "c.txt"});
    auto w = StartWindow({tree.Path()});
    w->Editor()->setSelection(2, 0, 2, 1);
    QTest::keyClicks(w->Editor(), QStringLiteral("z"));
    EXPECT_EQ(StyleAt(*w, 0, 0), QStringLiteral("None"));
    w->Editor()->setSelection(0, 0, 0, 1);
    QTest::keyClicks(w->Editor(), QStringLiteral("z"));
    EXPECT_EQ(StyleAt(*w, 0, 0), QStringLiteral("Double"));
    EXPECT_EQ(StyleAt(*w, 2, 0), QStringLiteral("Double"));
    // Undoing one of them frees the other.
    w->Editor()->undo();
    EXPECT_EQ(StyleAt(*w, 0, 0), QStringLiteral("None"));
    EXPECT_EQ(StyleAt(*w, 2, 0), QStringLiteral("Changing"));
}

} // namespace
} // namespace kvl::test
