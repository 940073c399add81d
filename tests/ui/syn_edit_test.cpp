/*
 * Drives a shown text area with key, mouse, clipboard and input method events and compares the
 * whole text afterwards, so that a change on a wrong line shows as well. Tests fill the single
 * m_edit through SetLines, set a normal or a column selection, act on it, and often undo to see
 * that the action was one step. Column selections are read back through Scintilla's rectangular
 * selection messages. Lines and columns count from 0 in selections and in ReplaceLines, but the
 * lines of ClampedPosAt and GutterLineRect count from 1.
 */
#include "ui/textarea/gutter.h"
#include "ui/textarea/kvl_syn_edit.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QTest>

namespace kvl::test {
namespace {

// A shown text area with the lines of a text.
class SynEditTest : public ::testing::Test {
protected:
    SynEditTest() {
        m_edit.resize(400, 300);
        m_edit.show();
        // The mouse and gutter tests turn text positions into pixels and back, and Page Down
        // depends on the visible height, so the widget must be laid out first.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&m_edit));
        m_edit.setFocus();
    }

    void SetLines(const QString& text) { m_edit.SetTextDirect(text); }
    QString Text() const { return m_edit.text(); }
    // 0-based lines and columns of the selection's two ends.
    void ColumnSelection(int& anchorLine, int& anchorCol, int& caretLine, int& caretCol) {
        // Scintilla gives an end as a byte position plus the virtual space behind the line's end.
        // The position is turned into a character index and the space added: column 4 on the line
        // "ab" is index 2 plus 2.
        auto at = [this](long pos, long space, int& line, int& col) {
            int index;
            m_edit.lineIndexFromPosition(int(pos), &line, &index);
            col = index + int(space);
        };
        // The messages below describe a rectangle, so a normal selection is refused before its
        // ends are read.
        ASSERT_TRUE(m_edit.SendScintilla(QsciScintillaBase::SCI_SELECTIONISRECTANGLE));
        at(m_edit.SendScintilla(QsciScintillaBase::SCI_GETRECTANGULARSELECTIONANCHOR),
           m_edit.SendScintilla(QsciScintillaBase::SCI_GETRECTANGULARSELECTIONANCHORVIRTUALSPACE),
           anchorLine, anchorCol);
        at(m_edit.SendScintilla(QsciScintillaBase::SCI_GETRECTANGULARSELECTIONCARET),
           m_edit.SendScintilla(QsciScintillaBase::SCI_GETRECTANGULARSELECTIONCARETVIRTUALSPACE),
           caretLine, caretCol);
    }
    void ExpectColumnSelection(int anchorLine, int anchorCol, int caretLine, int caretCol) {
        int al, ac, cl, cc;
        ColumnSelection(al, ac, cl, cc);
        EXPECT_EQ(al, anchorLine);
        EXPECT_EQ(ac, anchorCol);
        EXPECT_EQ(cl, caretLine);
        EXPECT_EQ(cc, caretCol);
    }

    TKvlSynEdit m_edit;
};

TEST_F(SynEditTest, ReplacedLinesAreOneEditAndOneUndoStep) {
    SetLines(QStringLiteral("a\nb\n😀c\nd\ne"));
    int changes = 0;
    QObject::connect(&m_edit, &TMSynEdit::OnChange, [&] { ++changes; });
    m_edit.ReplaceLines({{3, QStringLiteral("D𠀋")}, {1, QStringLiteral("")}});
    EXPECT_EQ(Text(), QStringLiteral("a\n\n😀c\nD𠀋\ne"));
    EXPECT_EQ(changes, 1);
    // A line outside the text changes nothing.
    m_edit.ReplaceLines({{0, QStringLiteral("x")}, {5, QStringLiteral("y")}});
    EXPECT_EQ(changes, 1);
    m_edit.undo();
    EXPECT_EQ(Text(), QStringLiteral("a\nb\n😀c\nd\ne"));

    // The undo brings the selection back, also by its key.
    m_edit.setSelection(0, 1, 2, 1);
    m_edit.ReplaceLines({{4, QStringLiteral("E")}});
    // The caret is moved away first, so the old selection can only come back through the undo.
    m_edit.setCursorPosition(4, 1);
    QTest::keyClick(&m_edit, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Text(), QStringLiteral("a\nb\n😀c\nd\ne"));
    int l1, c1, l2, c2;
    m_edit.getSelection(&l1, &c1, &l2, &c2);
    EXPECT_EQ(QList<int>({l1, c1, l2, c2}), QList<int>({0, 1, 2, 1}));
}

// The examples count columns and lines from 1: column 3 is index 2 here, lines 2 to 4 are 1 to 3.
TEST_F(SynEditTest, TypingGoesIntoEveryLineOfAColumnSelectionAndUndoesAtOnce) {
    SetLines(QStringLiteral("l1\nabcd\nefgh\nij\nlast"));
    // Zero width at column 2, which is also the end of "ij", so this line gets the text at its
    // end.
    m_edit.SetColumnSelection(1, 2, 3, 2);
    int changes = 0;
    QObject::connect(&m_edit, &TMSynEdit::OnChange, [&] { ++changes; });
    QTest::keyClicks(&m_edit, QStringLiteral("x"));
    EXPECT_EQ(Text(), QStringLiteral("l1\nabxcd\nefxgh\nijx\nlast"));
    // The selection moves behind the typed character and stays zero wide, which is why the next
    // key lands after the x on each line.
    ExpectColumnSelection(1, 3, 3, 3);
    EXPECT_EQ(changes, 1) << "one keystroke is one change of the text";

    QTest::keyClicks(&m_edit, QStringLiteral("y"));
    EXPECT_EQ(Text(), QStringLiteral("l1\nabxycd\nefxygh\nijxy\nlast"));
    // Each undo takes back one keystroke on all three lines together.
    m_edit.undo();
    EXPECT_EQ(Text(), QStringLiteral("l1\nabxcd\nefxgh\nijx\nlast"));
    m_edit.undo();
    EXPECT_EQ(Text(), QStringLiteral("l1\nabcd\nefgh\nij\nlast"));
}

TEST_F(SynEditTest, ColumnModeSelectsRectanglesWithShiftAndTheCaretKeys) {
    SetLines(QStringLiteral("abcd\nefgh\nijkl"));
    m_edit.SetSelectionMode(TSelectionMode::Column);
    m_edit.setCursorPosition(0, 1);
    QTest::keyClick(&m_edit, Qt::Key_Down, Qt::ShiftModifier);
    QTest::keyClick(&m_edit, Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(m_edit.SelectionMode(), TSelectionMode::Column);
    QTest::keyClicks(&m_edit, QStringLiteral("|"));
    EXPECT_EQ(Text(), QStringLiteral("a|bcd\ne|fgh\ni|jkl"));

    m_edit.SetSelectionMode(TSelectionMode::Normal);
    m_edit.setCursorPosition(0, 0);
    // Back in normal mode the same keys must not bring the column mode back.
    QTest::keyClick(&m_edit, Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(m_edit.SelectionMode(), TSelectionMode::Normal);
}

TEST_F(SynEditTest, MouseDragsAreRectanglesWithAltOrInColumnMode) {
    SetLines(QStringLiteral("abcd\nefgh\nijkl\nmnop"));
    QWidget* view = m_edit.viewport();
    auto point = [this](int line, int col) {
        const long pos = m_edit.positionFromLineIndex(line, col);
        // The two messages take the position as their second argument, hence the 0 before it. Two
        // pixels are added to y so that the point lies inside the row and not on its upper edge.
        return QPoint(int(m_edit.SendScintilla(QsciScintillaBase::SCI_POINTXFROMPOSITION, 0, pos)),
                      int(m_edit.SendScintilla(QsciScintillaBase::SCI_POINTYFROMPOSITION, 0, pos)) +
                          2);
    };
    auto drag = [&](Qt::KeyboardModifiers mods, int fromLine, int toLine) {
        const QPoint from = point(fromLine, 1), to = point(toLine, 3);
        QTest::mousePress(view, Qt::LeftButton, mods, from);
        for (int step = 1; step <= 3; ++step) { // a hand moves the mouse in steps
            // The steps lie at one third, two thirds and the full way, so the last move already
            // reaches the point of release.
            const QPoint at = from + (to - from) * step / 3;
            // A move has no button of its own but reports the left one as held, which is what
            // makes it a drag.
            QMouseEvent move(QEvent::MouseMove, at, view->mapToGlobal(at), Qt::NoButton,
                             Qt::LeftButton, mods);
            QApplication::sendEvent(view, &move);
        }
        QTest::mouseRelease(view, Qt::LeftButton, mods, to);
    };
    drag(Qt::AltModifier, 0, 2);
    ExpectColumnSelection(0, 1, 2, 3);
    m_edit.SetSelectionMode(TSelectionMode::Column);
    drag(Qt::NoModifier, 3, 1); // from outside the selection: no drag of its text
    ExpectColumnSelection(3, 1, 1, 3);
    QTest::keyClicks(&m_edit, QStringLiteral("-"));
    EXPECT_EQ(Text(), QStringLiteral("abcd\ne-fgh\ni-jkl\nm-nop"));
    m_edit.SetSelectionMode(TSelectionMode::Normal);
    m_edit.setCursorPosition(0, 0);
    drag(Qt::NoModifier, 0, 1);
    EXPECT_FALSE(m_edit.SendScintilla(QsciScintillaBase::SCI_SELECTIONISRECTANGLE));
}

TEST_F(SynEditTest, EveryShiftSelectionIsARectangleInColumnMode) {
    SetLines(QStringLiteral("abc\ndef\nghi\njkl"));
    m_edit.SetSelectionMode(TSelectionMode::Column);
    // The first two cases draw the same rectangle from opposite corners, so the x lands at column
    // 0 either way. Page Down reaches the last line of so short a text and keeps column 1. The
    // last case stays within one line, where the typed x replaces the selected "ef" instead of
    // going in before it.
    const struct {
        int line, col;
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        const char* typed;
    } cases[] = {
        {0, 0, Qt::Key_End, Qt::ControlModifier | Qt::ShiftModifier, "xabc\nxdef\nxghi\nxjkl"},
        {3, 3, Qt::Key_Home, Qt::ControlModifier | Qt::ShiftModifier, "xabc\nxdef\nxghi\nxjkl"},
        {0, 1, Qt::Key_PageDown, Qt::ShiftModifier, "axbc\ndxef\ngxhi\njxkl"},
        {1, 1, Qt::Key_Right, Qt::ControlModifier | Qt::ShiftModifier, "abc\ndx\nghi\njkl"},
    };
    for (const auto& c : cases) {
        SetLines(QStringLiteral("abc\ndef\nghi\njkl"));
        m_edit.setCursorPosition(c.line, c.col);
        QTest::keyClick(&m_edit, c.key, c.mods);
        QTest::keyClicks(&m_edit, QStringLiteral("x"));
        // A normal selection over several lines would be replaced together with its line breaks,
        // which the line count shows.
        EXPECT_EQ(m_edit.lines(), 4) << c.typed;
        EXPECT_EQ(Text(), QString::fromUtf8(c.typed)) << c.typed;
    }
    // Select all, then type: still one line per line.
    SetLines(QStringLiteral("abc\ndef"));
    m_edit.selectAll();
    QTest::keyClicks(&m_edit, QStringLiteral("x"));
    EXPECT_EQ(Text(), QStringLiteral("xabc\nxdef"));
}

TEST_F(SynEditTest, ShortLinesGetTheTextAtTheirEnd) {
    SetLines(QStringLiteral("abcdef\nab\nabcdef"));
    // "ab" ends before column 4, so its Z goes to index 2. No blanks are filled in to reach the
    // column.
    m_edit.SetColumnSelection(0, 4, 2, 4);
    QTest::keyClicks(&m_edit, QStringLiteral("Z"));
    EXPECT_EQ(Text(), QStringLiteral("abcdZef\nabZ\nabcdZef"));
}

TEST_F(SynEditTest, TypingIntoAWideSelectionKeepsItsWidth) {
    SetLines(QStringLiteral("abcd\nefgh"));
    m_edit.SetColumnSelection(0, 1, 1, 3);
    QTest::keyClicks(&m_edit, QStringLiteral("-"));
    EXPECT_EQ(Text(), QStringLiteral("a-bcd\ne-fgh"));
    // Both edges move by the one typed character, from 1 and 3 to 2 and 4, so the same characters
    // stay selected.
    ExpectColumnSelection(0, 2, 1, 4);
}

TEST_F(SynEditTest, BackspaceAndDeleteInAZeroWidthSelection) {
    struct Case {
        Qt::Key key;
        QString expected;
        // The column of both ends after the key: Backspace moves them from 2 to 1, Delete leaves
        // them at 2, even though "l" gave up no character.
        int caretCol;
    } cases[] = {
        // Backspace removes the character before column 3; "l" has none.
        {Qt::Key_Backspace, QStringLiteral("top\nacd\nl\negh\nend"), 1},
        // Delete removes the character at column 3; "l" has none.
        {Qt::Key_Delete, QStringLiteral("top\nabd\nl\nefh\nend"), 2},
    };
    for (const Case& c : cases) {
        SetLines(QStringLiteral("top\nabcd\nl\nefgh\nend"));
        m_edit.SetColumnSelection(1, 2, 3, 2);
        QTest::keyClick(&m_edit, c.key);
        EXPECT_EQ(Text(), c.expected);
        ExpectColumnSelection(1, c.caretCol, 3, c.caretCol);
        // One undo restores all lines, so the key must have been a single step across the whole
        // selection.
        m_edit.undo();
        EXPECT_EQ(Text(), QStringLiteral("top\nabcd\nl\nefgh\nend"));
    }
}

TEST_F(SynEditTest, BackspaceAtTheFirstColumnJoinsNoLines) {
    SetLines(QStringLiteral("ab\ncd\nef"));
    // At column 0 an ordinary Backspace would join the line to the one above. In a column
    // selection there is nothing to the left to remove, so the text stays as it is.
    m_edit.SetColumnSelection(1, 0, 2, 0);
    QTest::keyClick(&m_edit, Qt::Key_Backspace);
    EXPECT_EQ(Text(), QStringLiteral("ab\ncd\nef"));
}

TEST_F(SynEditTest, DeleteInAWideSelectionDeletesTheBlockOnly) {
    SetLines(QStringLiteral("abcde\nfghij\nklmno"));
    // The right column is not included: columns 1 to 3 take two characters, so "abcde" becomes
    // "ade".
    m_edit.SetColumnSelection(0, 1, 2, 3);
    QTest::keyClick(&m_edit, Qt::Key_Delete);
    EXPECT_EQ(Text(), QStringLiteral("ade\nfij\nkno"));
    // With the block gone the selection closes to zero width at its left edge, ready for typing
    // into the same lines.
    ExpectColumnSelection(0, 1, 2, 1);
}

TEST_F(SynEditTest, PasteOfOneLineGoesIntoEveryLine) {
    SetLines(QStringLiteral("abc\ndef\nghi"));
    QApplication::clipboard()->setText(QStringLiteral("ab"));
    m_edit.SetColumnSelection(0, 1, 2, 1);
    m_edit.paste();
    EXPECT_EQ(Text(), QStringLiteral("aabbc\ndabef\ngabhi"));
    // The two pasted characters move the zero-width selection from column 1 to 3.
    ExpectColumnSelection(0, 3, 2, 3);
    m_edit.undo();
    EXPECT_EQ(Text(), QStringLiteral("abc\ndef\nghi"));
}

TEST_F(SynEditTest, PasteOfSeveralLinesIsTheEditorsOwn) {
    SetLines(QStringLiteral("abc\ndef"));
    QApplication::clipboard()->setText(QStringLiteral("1\n2"));
    // No column selection here: the clipboard text goes in at the caret with its line break, and
    // the rest of the document moves down one line.
    m_edit.setCursorPosition(0, 3);
    m_edit.paste();
    EXPECT_EQ(Text(), QStringLiteral("abc1\n2\ndef"));
}

TEST_F(SynEditTest, WideCharactersAndSurrogatePairsAreOneColumn) {
    SetLines(QStringLiteral("日本語\n𠀋𠀋𠀋"));
    m_edit.SetColumnSelection(0, 1, 1, 1);
    QTest::keyClicks(&m_edit, QStringLiteral("x"));
    EXPECT_EQ(Text(), QStringLiteral("日x本語\n𠀋x𠀋𠀋"));
}

TEST_F(SynEditTest, InputMethodTextGoesIntoEveryLineAndEndsALineWithNoBlank) {
    SetLines(QStringLiteral("abc\nde\nfg"));
    m_edit.setCursorPosition(0, 3);
    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("名前"));
    QApplication::sendEvent(&m_edit, &commit);
    EXPECT_EQ(Text(), QStringLiteral("abc名前\nde\nfg"));

    m_edit.SetColumnSelection(1, 1, 2, 1);
    // Preedit text is provisional. It is shown while composing and must be gone once the commit
    // arrives, so it appears in no expected text.
    QInputMethodEvent preedit(QStringLiteral("か"), {});
    QApplication::sendEvent(&m_edit, &preedit);
    QInputMethodEvent commit2;
    commit2.setCommitString(QStringLiteral("仮"));
    QApplication::sendEvent(&m_edit, &commit2);
    // The commit goes to column 1 of both selected lines, just as a typed character would.
    EXPECT_EQ(Text(), QStringLiteral("abc名前\nd仮e\nf仮g"));
}

TEST_F(SynEditTest, MergeSelectionText) {
    SetLines(QStringLiteral("abcde"));
    m_edit.setSelection(0, 1, 0, 3);
    EXPECT_EQ(m_edit.MergeSelectionText(QStringLiteral("X")), QStringLiteral("aXde"));

    SetLines(QStringLiteral("abcd\nefgh\nlast"));
    // The selection runs from after "ab" to after "e", so what surrounds it is "ab" and "fgh". The
    // given line break stays between P and Q, and \r\n comes out as \n.
    m_edit.setSelection(0, 2, 1, 1);
    EXPECT_EQ(m_edit.MergeSelectionText(QStringLiteral("P\r\nQ")),
              QStringLiteral("abP\nQfgh\nlast"));
    EXPECT_EQ(m_edit.MergeSelectionText(QStringLiteral("P\nQ")), QStringLiteral("abP\nQfgh\nlast"))
        << "any line break separates the given lines";

    // A column selection drawn leftwards; missing lines become empty.
    m_edit.SetColumnSelection(0, 3, 1, 1);
    EXPECT_EQ(m_edit.MergeSelectionText(QStringLiteral("1")), QStringLiteral("a1d\neh\nlast"));
    EXPECT_TRUE(m_edit.text() == QStringLiteral("abcd\nefgh\nlast")) << "the text stays";

    // Trailing blanks and line breaks of the result go.
    m_edit.setSelection(2, 0, 2, 4);
    // Replacing "last" with blanks and a break leaves only trailing white space after "efgh", and
    // the break before it is cut off too.
    EXPECT_EQ(m_edit.MergeSelectionText(QStringLiteral("  \n")), QStringLiteral("abcd\nefgh"));
}

TEST_F(SynEditTest, GutterClicksSelectLines) {
    SetLines(QStringLiteral("zero\none\ntwo\nthree\nfour"));
    QWidget* gutter = m_edit.Gutter();
    const int h = m_edit.LineHeight();
    auto rowY = [h](int line) {
        return line * h + h / 2;
    };
    auto selection = [this] {
        int l1, i1, l2, i2;
        m_edit.getSelection(&l1, &i1, &l2, &i2);
        return QList<int>{l1, i1, l2, i2};
    };

    QTest::mouseClick(gutter, Qt::LeftButton, {}, QPoint(5, rowY(1)));
    // The whole line is selected without its line break: "one" gives columns 0 to 3.
    EXPECT_EQ(selection(), (QList<int>{1, 0, 1, 3}));

    m_edit.setSelection(1, 1, 3, 2);
    QTest::mouseClick(gutter, Qt::LeftButton, {}, QPoint(5, rowY(2)));
    EXPECT_EQ(selection(), (QList<int>{1, 1, 3, 2})) << "a click inside keeps the selection";

    QTest::mouseClick(gutter, Qt::LeftButton, Qt::ShiftModifier, QPoint(5, rowY(0)));
    EXPECT_EQ(selection(), (QList<int>{0, 0, 3, 2})) << "Shift above: from that line's start";

    m_edit.setSelection(1, 1, 2, 1);
    QTest::mouseClick(gutter, Qt::LeftButton, Qt::ShiftModifier, QPoint(5, rowY(4)));
    EXPECT_EQ(selection(), (QList<int>{1, 1, 4, 4})) << "Shift below: to that line's end";

    QTest::mouseClick(gutter, Qt::LeftButton, {}, QPoint(5, rowY(0)));
    EXPECT_EQ(selection(), (QList<int>{0, 0, 0, 4}));
}

TEST_F(SynEditTest, GutterDoubleClickAndDragStart) {
    SetLines(QStringLiteral("zero\none"));
    QWidget* gutter = m_edit.Gutter();
    int doubleClicks = 0, drags = 0;
    QObject::connect(&m_edit, &TKvlSynEdit::OnGutterDblClick, [&] { ++doubleClicks; });
    QObject::connect(&m_edit, &TKvlSynEdit::OnGutterPrepareDrag, [&] { ++drags; });
    QTest::mouseDClick(gutter, Qt::LeftButton, {}, QPoint(5, 3));
    EXPECT_EQ(doubleClicks, 1);

    const QPoint start(5, 3);
    QTest::mousePress(gutter, Qt::LeftButton, {}, start);
    // One pixel from the press is still a click with an unsteady hand and must start no drag.
    QMouseEvent small(QEvent::MouseMove, start + QPoint(0, 1), gutter->mapToGlobal(start),
                      Qt::NoButton, Qt::LeftButton, {});
    QApplication::sendEvent(gutter, &small);
    EXPECT_EQ(drags, 0) << "less than the drag distance";
    // Moving by exactly the start distance is enough; it need not be exceeded.
    const QPoint far = start + QPoint(0, QApplication::startDragDistance());
    QMouseEvent move(QEvent::MouseMove, far, gutter->mapToGlobal(far), Qt::NoButton, Qt::LeftButton,
                     {});
    QApplication::sendEvent(gutter, &move);
    EXPECT_EQ(drags, 1);
    // Further moves with the button still held must not report the drag again.
    QApplication::sendEvent(gutter, &move);
    EXPECT_EQ(drags, 1) << "one drag per press";
    QTest::mouseRelease(gutter, Qt::LeftButton, {}, far);
}

TEST_F(SynEditTest, ClampedPosAtAndGutterLineRect) {
    SetLines(QStringLiteral("abc\n\nxy"));
    const int h = m_edit.LineHeight();
    // The point lies far to the right of "abc", so the column is held back to the last character.
    // Char counts from 1 here.
    const TBufferCoord past = m_edit.ClampedPosAt(m_edit.viewport()->width() - 5, h / 2);
    EXPECT_EQ(past.Line, 1);
    EXPECT_EQ(past.Char, 3) << "the last character of 'abc'";
    // The middle of the second row. With no character to hold back to, Char is 0, a value no real
    // character has.
    EXPECT_EQ(m_edit.ClampedPosAt(200, h + h / 2).Char, 0) << "an empty line";
    EXPECT_EQ(m_edit.GutterLineRect(2), QRect(0, h, m_edit.GutterWidth(), h));
}

// While no assistive technology listens the text area's accessible
// interface leaves the text out; once one starts, the text area gets one
// that reads its text and follows its caret.
TEST_F(SynEditTest, TheAccessibleTextFollowsAnAssistiveTechnology) {
    SetLines(QStringLiteral("ab\ncd"));
    // The first half means something only while accessibility is off, and this state belongs to
    // the whole process.
    ASSERT_FALSE(QAccessible::isActive());
    QAccessibleInterface* plain = QAccessible::queryAccessibleInterface(&m_edit);
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->role(), QAccessible::EditableText);
    EXPECT_FALSE(plain->textInterface());

    QAccessible::setActive(true);
    // The interface is fetched again and plain is not used from here on, since switching on
    // replaces the object behind it.
    QAccessibleInterface* reading = QAccessible::queryAccessibleInterface(&m_edit);
    ASSERT_TRUE(reading && reading->textInterface());
    EXPECT_EQ(reading->textInterface()->text(0, 5), QStringLiteral("ab\ncd"));
    m_edit.setCursorPosition(1, 2);
    QApplication::processEvents();
    // The offset counts the line break: two characters of "ab", the break, and two of "cd" make 5.
    EXPECT_EQ(reading->textInterface()->cursorPosition(), 5);
    // Switched off again so that later tests in the same process begin in the state checked above.
    QAccessible::setActive(false);
}

} // namespace
} // namespace kvl::test
