/*
 * Drives the main window with simulated typing and checks the colour given to the text: which
 * style each character gets from the status of its line's entry, and whether the colours stay
 * readable in light and dark palettes. The status tests edit lines and read styles back through
 * the fixture's StyleAt. The palette test reads colours out of Scintilla and rates them by
 * contrast ratio. It changes the application-wide palette, so it has to put the old one back.
 */
#include "ui_fixture.h"

#include "core/model/status.h"
#include "ui/textarea/line_highlighter.h"

#include <QScopeGuard>
#include <cmath>

namespace kvl::test {
namespace {

// The styles the highlighter gave the characters of the lines on screen.
class HighlighterTest : public UiTest {
protected:
    // Scintilla styles text lazily, when it has to paint it, so the repaint and the event run must
    // come before the style byte is read. Without them an edit just made could still show its old
    // style. The style number is turned into its name, so the expectations don't depend on the
    // numbering.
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
    // Return splits the line, so the editor holds one line more than the list has entries.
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

// Colours of the real text area as Scintilla holds them (0xBBGGRR).
QColor StyleColor(QsciScintilla* edit, int message, int style = 0) {
    const long bgr = edit->SendScintilla(message, style);
    // Red sits in the lowest byte: 0xfff8f0 gives red 240, green 248, blue 255.
    return QColor(int(bgr & 0xff), int((bgr >> 8) & 0xff), int((bgr >> 16) & 0xff));
}

// Relative luminance as WCAG defines it, from 0 for black to 1 for white. Each channel is made
// linear before weighting.
double Luminance(const QColor& c) {
    auto channel = [](double v) {
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

double Contrast(const QColor& a, const QColor& b) {
    const double la = Luminance(a), lb = Luminance(b);
    // The lighter colour goes on top, so the argument order doesn't matter. Equal colours give 1,
    // black on white gives 1.05 / 0.05 = 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// A dark palette as a dark desktop theme gives it to the program.
QPalette DarkPalette() {
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(45, 45, 48));
    dark.setColor(QPalette::WindowText, QColor(230, 230, 230));
    // This grey has a luminance of about 0.013, well under the 0.1 limit in the dark checks. Text
    // on it needs about 0.23 to reach a contrast of 4.5.
    dark.setColor(QPalette::Base, QColor(30, 30, 30));
    dark.setColor(QPalette::AlternateBase, QColor(45, 45, 48));
    dark.setColor(QPalette::Text, QColor(220, 220, 220));
    dark.setColor(QPalette::Button, QColor(45, 45, 48));
    dark.setColor(QPalette::ButtonText, QColor(230, 230, 230));
    dark.setColor(QPalette::Highlight, QColor(38, 79, 120));
    dark.setColor(QPalette::HighlightedText, QColor(255, 255, 255));
    return dark;
}

TEST_F(HighlighterTest, EveryLineColourIsReadableInADarkThemeAndKeptInALightOne) {
    TempTree tree({"a.txt"});
    const QPalette light = QApplication::palette();
    {
        auto w = StartWindow({tree.Path()});
        QsciScintilla* edit = w->Editor();
        auto* highlighter = qobject_cast<TMSynLineHighliter*>(edit->lexer());
        const int changing = highlighter->AttributeIndex("Changing");
        EXPECT_EQ(StyleColor(edit, QsciScintillaBase::SCI_STYLEGETFORE, changing),
                  StatusColor(stChanging));
        EXPECT_EQ(StyleColor(edit, QsciScintillaBase::SCI_STYLEGETFORE,
                             highlighter->AttributeIndex("Default")),
                  QColor(128, 0, 128));
        EXPECT_EQ(edit->SendScintilla(QsciScintillaBase::SCI_GETCARETLINEBACK), 0xfff8f0)
            << "the designed (240, 248, 255)";
    }

    QApplication::setPalette(DarkPalette());
    // Runs on early exit too. Windows declared after it are destroyed before the palette is
    // restored.
    auto restore = qScopeGuard([&] { QApplication::setPalette(light); });
    auto check = [&](TFrmMain& w, const char* what) {
        QsciScintilla* edit = w.Editor();
        auto* highlighter = qobject_cast<TMSynLineHighliter*>(edit->lexer());
        for (int style = 0; style < highlighter->AttributeCount(); ++style) {
            const QColor back = StyleColor(edit, QsciScintillaBase::SCI_STYLEGETBACK, style);
            EXPECT_LT(Luminance(back), 0.1) << what << " the paper is the dark base";
            // 4.5 is the WCAG AA minimum for normal text. EXPECT lets the loop go on, so one run
            // names each style that fails.
            EXPECT_GE(Contrast(StyleColor(edit, QsciScintillaBase::SCI_STYLEGETFORE, style), back),
                      4.5)
                << what << " " << highlighter->description(style).toStdString();
        }
        // The current line is painted with its own background, so the styles must be readable on
        // that colour as well.
        const QColor caretLine = StyleColor(edit, QsciScintillaBase::SCI_GETCARETLINEBACK);
        EXPECT_LT(Luminance(caretLine), 0.1) << what << " the current line stays dark";
        for (int style = 0; style < highlighter->AttributeCount(); ++style)
            EXPECT_GE(
                Contrast(StyleColor(edit, QsciScintillaBase::SCI_STYLEGETFORE, style), caretLine),
                4.5)
                << what
                << " on the current line: " << highlighter->description(style).toStdString();
    };
    auto w = StartWindow({tree.Path()});
    check(*w, "started dark");
    w.reset();
    // A theme changed while the window runs.
    QApplication::setPalette(light);
    w = StartWindow({tree.Path()});
    QApplication::setPalette(DarkPalette());
    // Lets the open window handle pending events from the palette change before its colours are
    // read.
    QApplication::processEvents();
    check(*w, "changed to dark");
}

} // namespace
} // namespace kvl::test
