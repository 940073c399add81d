// The main window's rules around the text area's editing commands and its
// double-click, driven by real key and mouse events.
#include "action_fixture.h"

#include <QClipboard>
#include <QInputMethodEvent>

using namespace kvl;
using namespace kvl::test;

namespace {

// The ends of a selection: 0-based lines and columns; a column selection
// counts columns into the virtual space past a line's end.
struct TEnds {
    bool column;
    int anchorLine, anchorCol, caretLine, caretCol;
    // Memberwise, so a column selection never equals a normal one with the same four numbers; rows
    // that expect the mode to change depend on that.
    bool operator==(const TEnds&) const = default;
};

// Lets a failed EXPECT_EQ on two TEnds print readable ends, such as "column 0:1 - 2:3", instead of
// raw bytes.
std::ostream& operator<<(std::ostream& out, const TEnds& e) {
    return out << (e.column ? "column " : "normal ") << e.anchorLine << ":" << e.anchorCol << " - "
               << e.caretLine << ":" << e.caretCol;
}

// Drives one main window and its text area through real events and reads the outcome back from the
// editor. The tests set MainConfig(), put the text in place, choose the mode and only then make
// the selection, since SetLines moves the caret to the start and drops whatever was selected.
class EditorEventsTest : public ActionTest {
protected:
    // Three unedited entries whose lines then read as the given texts.
    void StartWithLines(const QStringList& lines) {
        Start({"a.txt", "b.txt", "c.txt"});
        edit->setFocus();
        SetLines(lines);
    }
    // Replaces the text through the editor as a user's edit would, so the window's list follows
    // it. Give as many lines as the list has entries: with another count the editing commands are
    // disabled, and SetColumnMode can't trigger its action.
    void SetLines(const QStringList& lines) {
        edit->selectAll();
        edit->replaceSelectedText(lines.join('\n'));
        edit->setCursorPosition(0, 0);
    }
    void SetColumnMode(bool on) {
        // trigger() toggles the action, so it is called only when the state differs; a second call
        // with the same value changes nothing.
        if (Act("ActBlockSelecting")->isChecked() != on)
            Act("ActBlockSelecting")->trigger();
    }

    // Reads the selection straight from Scintilla. A rectangle has its own anchor and caret, each
    // a text position plus a count of virtual columns, while a normal selection lies wholly within
    // the text.
    TEnds Ends() const {
        auto at = [this](long pos, long space, int& line, int& col) {
            int index;
            edit->lineIndexFromPosition(int(pos), &line, &index);
            // On the one-character line "e", a corner at column 3 is reported as index 1 plus 2
            // virtual columns.
            col = index + int(space);
        };
        TEnds e{};
        e.column = edit->SendScintilla(QsciScintillaBase::SCI_SELECTIONISRECTANGLE) != 0;
        if (e.column) {
            at(edit->SendScintilla(QsciScintillaBase::SCI_GETRECTANGULARSELECTIONANCHOR),
               edit->SendScintilla(
                   QsciScintillaBase::SCI_GETRECTANGULARSELECTIONANCHORVIRTUALSPACE),
               e.anchorLine, e.anchorCol);
            at(edit->SendScintilla(QsciScintillaBase::SCI_GETRECTANGULARSELECTIONCARET),
               edit->SendScintilla(QsciScintillaBase::SCI_GETRECTANGULARSELECTIONCARETVIRTUALSPACE),
               e.caretLine, e.caretCol);
        } else {
            at(edit->SendScintilla(QsciScintillaBase::SCI_GETANCHOR), 0, e.anchorLine, e.anchorCol);
            at(edit->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS), 0, e.caretLine,
               e.caretCol);
        }
        return e;
    }

    // A point in the viewport on a character of a line: its left or right
    // half.
    QPoint PointOn(int line, int index, bool rightHalf = false) const {
        // Takes the character's left edge from its own position and its right edge from the next
        // one, so index must lie before the end of the line.
        const long pos = edit->positionFromLineIndex(line, index);
        const long next = edit->positionFromLineIndex(line, index + 1);
        const int x0 = int(edit->SendScintilla(QsciScintillaBase::SCI_POINTXFROMPOSITION, 0, pos));
        const int x1 = int(edit->SendScintilla(QsciScintillaBase::SCI_POINTXFROMPOSITION, 0, next));
        const int y = int(edit->SendScintilla(QsciScintillaBase::SCI_POINTYFROMPOSITION, 0, pos));
        // Aims a quarter of the width in from the chosen edge, clear of the middle where the
        // nearest character boundary changes. With edges at 40 and 48 the points are 42 and 46,
        // which fall to the boundaries before and after the character.
        return QPoint(rightHalf ? x1 - (x1 - x0) / 4 : x0 + (x1 - x0) / 4,
                      y + edit->LineHeight() / 2);
    }

    // A double-click as the platform delivers it: press, release, the
    // double-click press, release.
    void DoubleClick(const QPoint& at, Qt::KeyboardModifiers modifiers = {}) {
        QWidget* view = edit->viewport();
        QTest::mouseClick(view, Qt::LeftButton, modifiers, at);
        QTest::mouseDClick(view, Qt::LeftButton, modifiers, at);
        QTest::mouseRelease(view, Qt::LeftButton, modifiers, at);
    }
};

// One row of the typing table: the setting, mode, text and selection to start from, what is typed,
// and the lines and selection that must result.
struct TTypingCase {
    const char* name;
    // Goes to MainConfig().ColInsSelDel. When true, typing removes the selected block first; when
    // false, the text goes in at the block's left edge and the block stays.
    bool colInsSelDel;
    bool columnMode;
    QStringList lines;
    TEnds selection; // the selection before typing
    bool ime;        // committed by the input method rather than typed
    const char* text;
    QStringList expected;
    // Typing "x" over columns 1 to 3 leaves a zero-width column selection at 2, and "xy" at 3.
    // With colInsSelDel off the block merely moves right by one, from 1-3 to 2-4.
    TEnds after;
};

TEST_F(EditorEventsTest, TypingIntoAColumnSelection) {
    const QStringList abc{"abcd", "efgh", "ijkl"};
    // clang-format off
    const TTypingCase cases[] = {
        {"replaces the block in every line",
         true, true, abc, {true, 0, 1, 2, 3}, false, "x",
         {"axd", "exh", "ixl"}, {true, 0, 2, 2, 2}},
        {"further typing goes on in every line",
         true, true, abc, {true, 0, 1, 2, 3}, false, "xy",
         {"axyd", "exyh", "ixyl"}, {true, 0, 3, 2, 3}},
        {"a selection drawn upwards keeps its caret on the first line",
         true, true, abc, {true, 2, 3, 0, 1}, false, "x",
         {"axd", "exh", "ixl"}, {true, 2, 2, 0, 2}},
        {"a short line keeps what lies left of the block",
         true, true, {"abcd", "e", "ijkl"}, {true, 0, 1, 2, 3}, false, "x",
         {"axd", "ex", "ixl"}, {true, 0, 2, 2, 2}},
        {"a zero-width selection only inserts",
         true, true, abc, {true, 0, 2, 2, 2}, false, "x",
         {"abxcd", "efxgh", "ijxkl"}, {true, 0, 3, 2, 3}},
        // The editor types over it and leaves the caret alone.
        {"a block on one line",
         true, true, abc, {true, 0, 1, 0, 3}, false, "x",
         {"axd", "efgh", "ijkl"}, {false, 0, 2, 0, 2}},
        {"input-method text replaces the block too",
         true, true, abc, {true, 0, 1, 2, 3}, true, "名前",
         {"a名前d", "e名前h", "i名前l"}, {true, 0, 3, 2, 3}},
        {"off: the block stays behind the typed text",
         false, true, abc, {true, 0, 1, 2, 3}, false, "x",
         {"axbcd", "exfgh", "ixjkl"}, {true, 0, 2, 2, 4}},
        {"a normal selection is replaced as ever",
         true, false, abc, {false, 1, 1, 1, 3}, false, "x",
         {"abcd", "exh", "ijkl"}, {false, 1, 2, 1, 2}},
    };
    // clang-format on
    StartWithLines(abc);
    // The rows share one window, so each sets the option, text, mode and selection anew and takes
    // nothing over from the row before.
    for (const auto& c : cases) {
        MainConfig().ColInsSelDel = c.colInsSelDel;
        SetLines(c.lines);
        SetColumnMode(c.columnMode);
        const TEnds& s = c.selection;
        if (s.column)
            edit->SetColumnSelection(s.anchorLine, s.anchorCol, s.caretLine, s.caretCol);
        else
            edit->setSelection(s.anchorLine, s.anchorCol, s.caretLine, s.caretCol);
        if (c.ime) {
            // An input method delivers its text as one commit event without key presses, so this
            // path has to replace the block separately from the key handling.
            QInputMethodEvent commit;
            commit.setCommitString(QString::fromUtf8(c.text));
            QApplication::sendEvent(edit, &commit);
        } else {
            QTest::keyClicks(edit, QString::fromUtf8(c.text));
        }
        EXPECT_EQ(Lines(), c.expected) << c.name;
        EXPECT_EQ(Ends(), c.after) << c.name;
        // The list must have received the same edit, not just the text area.
        EXPECT_EQ(window->FileList().Lines(), c.expected) << c.name;
        // Fails if handling the input leaves repainting of the text area switched off.
        EXPECT_TRUE(edit->updatesEnabled()) << c.name;
        // "xy" arrives as two key presses, so one undo isn't expected to restore the text.
        // Committed text is a single event whatever its length; it needs its own condition because
        // qstrlen counts bytes, and "名前" has six in UTF-8.
        if (qstrlen(c.text) == 1 || c.ime) {
            // Removing the block and inserting the text in every line must come back together, or
            // a half-edited text would show here.
            edit->undo();
            EXPECT_EQ(Lines(), c.lines) << c.name << ": one undo step";
        }
    }
}

// One row of the release table. Every row starts from the same text and the same zero-width column
// selection, so only the setting and the key differ.
struct TReleaseCase {
    const char* name;
    bool releaseAtDel;
    int key; // with modifiers; 0: the paste command
    QStringList expected;
    bool released; // back in normal selection mode, only the caret left
};

TEST_F(EditorEventsTest, DeletingOrPastingLeavesColumnMode) {
    const QStringList abc{"abcd", "efgh", "ijkl"};
    // Word and line deletes act on the caret line only, as the editor does
    // them.
    // clang-format off
    const TReleaseCase cases[] = {
        {"Delete", true, Qt::Key_Delete, {"abd", "efh", "ijl"}, true},
        {"Backspace", true, Qt::Key_Backspace, {"acd", "egh", "ikl"}, true},
        {"delete word", true, Qt::CTRL | Qt::Key_Delete, {"abcd", "efgh", "ij"}, true},
        {"delete previous word", true, Qt::CTRL | Qt::Key_Backspace, {"abcd", "efgh", "kl"}, true},
        {"delete to line start", true, Qt::CTRL | Qt::SHIFT | Qt::Key_Backspace,
         {"abcd", "efgh", "kl"}, true},
        {"delete to line end", true, Qt::CTRL | Qt::SHIFT | Qt::Key_Delete,
         {"abcd", "efgh", "ij"}, true},
        {"delete line", true, Qt::CTRL | Qt::SHIFT | Qt::Key_L, {"abcd", "efgh", ""}, true},
        {"paste", true, 0, {"abZcd", "efZgh", "ijZkl"}, true},
        {"typing stays in column mode", true, Qt::Key_X, {"abxcd", "efxgh", "ijxkl"}, false},
        {"off: Delete", false, Qt::Key_Delete, {"abd", "efh", "ijl"}, false},
        {"off: paste", false, 0, {"abZcd", "efZgh", "ijZkl"}, false},
    };
    // clang-format on
    StartWithLines(abc);
    QApplication::clipboard()->setText("Z");
    for (const auto& c : cases) {
        MainConfig().ColModeReleaseAtDel = c.releaseAtDel;
        SetLines(abc);
        // Rows that release leave the mode off and the others leave it on; this brings both back
        // to the same start.
        SetColumnMode(true);
        // A zero-width column selection at column 2, the caret on the last
        // line.
        edit->SetColumnSelection(0, 2, 2, 2);
        if (c.key == 0) {
            QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
        } else {
            // The table packs key and modifiers into one int, while keyClick takes them
            // separately.
            const QKeyCombination key = QKeyCombination::fromCombined(c.key);
            QTest::keyClick(edit, key.key(), key.keyboardModifiers());
        }
        EXPECT_EQ(Lines(), c.expected) << c.name;
        // The action's check mark and the editor's own mode are separate states, so both are
        // checked; they must change together.
        EXPECT_EQ(Act("ActBlockSelecting")->isChecked(), !c.released) << c.name;
        EXPECT_EQ(edit->SelectionMode() == TSelectionMode::Column, !c.released) << c.name;
        if (c.released) {
            const TEnds e = Ends();
            EXPECT_FALSE(e.column) << c.name;
            // Where the caret ends up differs between the deletes, so only an empty selection is
            // required: anchor and caret at the same place.
            EXPECT_EQ(e.anchorLine, e.caretLine) << c.name;
            EXPECT_EQ(e.anchorCol, e.caretCol) << c.name;
        }
    }
}

TEST_F(EditorEventsTest, DeletingABlockInColumnModeEndsInNormalMode) {
    StartWithLines({"abcd", "efgh", "ijkl"});
    MainConfig().ColModeReleaseAtDel = true;
    SetColumnMode(true);
    // One line more than the list has entries: the editing commands are
    // disabled, ActBlockSelecting with them.
    edit->append("\nextra");
    // Without the disabled action this test would merely repeat the table above. A disabled action
    // ignores trigger(), so leaving column mode must not depend on it. That is also why the mode
    // is switched on before the extra line is appended.
    ASSERT_FALSE(Act("ActBlockSelecting")->isEnabled());
    edit->SetColumnSelection(0, 1, 2, 3);
    QTest::keyClick(edit, Qt::Key_Delete);
    EXPECT_EQ(Lines(), QStringList({"ad", "eh", "il", "extra"}));
    EXPECT_FALSE(Act("ActBlockSelecting")->isChecked());
    // A drag now selects a stream of text again.
    edit->setSelection(0, 1, 2, 1);
    EXPECT_EQ(edit->SelectionMode(), TSelectionMode::Normal);
}

// One row of the double-click table: the setting, the place clicked, the modifiers held and the
// text that must end up selected.
struct TDblClickCase {
    const char* name;
    // Goes to MainConfig().DblClickSelection. In the rows, 0 selects the innermost bracketed block
    // with its brackets, 1 only what is inside them, 2 the whole line; 3 and the unlisted 7 leave
    // the editor's own word.
    int rule;
    // An index at or past the line's length, such as 30 on a line of 11 characters, means a click
    // in the empty space to its right.
    int line, index;
    // Decides which side of the character the click falls to: the right half of the "]" at index 8
    // lands behind the bracket, and "[c]" must still be found.
    bool rightHalf;
    Qt::KeyboardModifiers modifiers;
    const char* selected; // nullptr: what the editor itself selects
};

TEST_F(EditorEventsTest, DoubleClickSelectsByTheSetting) {
    const TDblClickCase cases[] = {
        {"outer block", 0, 0, 4, false, {}, "(ab [c]) "},
        {"outer, innermost block", 0, 0, 7, false, {}, "[c]"},
        {"outer, right half of a bracket", 0, 0, 8, true, {}, "[c]"},
        {"outer, past the end of the line", 0, 1, 30, false, {}, "[r]"},
        {"inner block", 1, 0, 4, false, {}, "ab [c]"},
        {"inner, innermost block", 1, 1, 4, false, {}, "q"},
        {"whole line", 2, 0, 4, false, {}, "x (ab [c]) y"},
        {"editor's own word", 3, 0, 4, false, {}, "ab"},
        {"a value outside the list is the editor's own", 7, 0, 4, false, {}, "ab"},
        {"with Shift", 2, 0, 4, false, Qt::ShiftModifier, nullptr},
        {"with Ctrl", 0, 0, 4, false, Qt::ControlModifier, nullptr},
        {"with Alt", 1, 0, 4, false, Qt::AltModifier, nullptr},
    };
    const QStringList lines{"x (ab [c]) y", "(p [q]) [r]", "last"};
    StartWithLines(lines);
    auto selectedBy = [&](const TDblClickCase& c, int rule) {
        MainConfig().DblClickSelection = rule;
        // A click elsewhere first, so that no double-click continues into a
        // triple-click.
        QTest::mouseClick(edit->viewport(), Qt::LeftButton, {}, PointOn(2, 0));
        // PointOn needs a real character, so a click past the end takes its height from the line's
        // first character and its x from near the viewport's right edge.
        const QPoint at = c.index < edit->LineChars(c.line)
                              ? PointOn(c.line, c.index, c.rightHalf)
                              : QPoint(edit->viewport()->width() - 5, PointOn(c.line, 0).y());
        DoubleClick(at, c.modifiers);
        return edit->selectedText();
    };
    for (const auto& c : cases) {
        // With a modifier held the setting must not apply. The expected text is therefore what the
        // same click with the same modifiers selects under rule 3, measured in a run of its own
        // just before the row's rule is tried.
        const QString expected = c.selected ? QString::fromUtf8(c.selected) : selectedBy(c, 3);
        EXPECT_EQ(selectedBy(c, c.rule), expected) << c.name;
        EXPECT_EQ(Lines(), lines) << c.name;
    }
}

TEST_F(EditorEventsTest, ASingleClickOnlyPlacesTheCaret) {
    StartWithLines({"x (ab [c]) y", "b", "c"});
    // Under the whole-line rule, a single click mistaken for a double-click would select the line,
    // so the empty selection below is a real check.
    MainConfig().DblClickSelection = 2;
    QTest::mouseClick(edit->viewport(), Qt::LeftButton, {}, PointOn(0, 4));
    EXPECT_TRUE(edit->selectedText().isEmpty());
    EXPECT_EQ(Ends(), (TEnds{false, 0, 4, 0, 4}));
}

// The parameter is the value of ColModeReleaseAtClose; the test runs once with it off and once
// with it on.
class CloseInColumnMode : public EditorEventsTest, public ::testing::WithParamInterface<bool> {};

TEST_P(CloseInColumnMode, LeavesColumnModeOnlyWhenSet) {
    const bool release = GetParam();
    StartWithLines({"a", "b", "c"});
    MainConfig().ColModeReleaseAtClose = release;
    SetColumnMode(true);
    // Closing only hides the window here: the action and the text area are still read afterwards,
    // so the window object has to outlive close().
    window->close();
    EXPECT_EQ(Act("ActBlockSelecting")->isChecked(), !release);
    EXPECT_EQ(edit->SelectionMode() == TSelectionMode::Column, !release);
}

INSTANTIATE_TEST_SUITE_P(ColModeReleaseAtClose, CloseInColumnMode, ::testing::Bool());

} // namespace
