/*
 * Starts the main window on three files, brings the editor into a certain state by typing, and
 * judges the colour of each line by counting pixels in a picture of the text area. A test goes
 * from edits to Shot and then hands the picture to ExpectLineColour, which wants enough pixels of
 * the expected colour and almost none of the others. The line positions are computed from the line
 * height, so the text has to be scrolled to the top.
 */
#include "ui_fixture.h"

#include "core/model/status.h"

#include <QDir>
#include <QImage>

namespace kvl::test {
namespace {

// Screenshots of the main window in the states that matter, checked by the
// colours of the text drawn on given lines. With KVL_SCREENSHOT_DIR set, the
// pictures are kept there as PNG files.
class ScreenshotTest : public UiTest {
protected:
    QImage Shot(TFrmMain& w, const QString& name) {
        // The caret of the focused text area is no colour of a line.
        w.Editor()->SendScintilla(QsciScintillaBase::SCI_SETCARETSTYLE,
                                  QsciScintillaBase::CARETSTYLE_INVISIBLE);
        // Paints the editor at once and handles pending events, so that the picture shows the
        // state after the last edit.
        w.Editor()->repaint();
        QApplication::processEvents();
        const QString dir = qEnvironmentVariable("KVL_SCREENSHOT_DIR");
        if (!dir.isEmpty())
            w.grab().save(QDir(dir).filePath(name + QLatin1String(".png")));
        return w.Editor()->viewport()->grab().toImage();
    }

    // Pixels of a text line whose colour is close to the colour.
    static int CountNear(const QImage& image, int line, int lineHeight, const QColor& color) {
        int count = 0;
        for (int y = line * lineHeight; y < (line + 1) * lineHeight && y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                // Sum of the differences in red, green and blue. Against black, (40, 10, 5) gives
                // 55 and counts, while (30, 30, 0) gives 60 and does not. The margin lets in the
                // softened edges of letters.
                const int d = std::abs(c.red() - color.red()) +
                              std::abs(c.green() - color.green()) +
                              std::abs(c.blue() - color.blue());
                if (d < 60)
                    ++count;
            }
        }
        return count;
    }

    // Wants at least 6 pixels of the expected colour and at most 2 of each other colour in the
    // list. The expected colour itself is skipped there.
    void ExpectLineColour(const QImage& image, TFrmMain& w, int line, const QColor& color,
                          const char* what) {
        const int h = w.Editor()->LineHeight();
        EXPECT_GT(CountNear(image, line, h, color), 5) << what << ", line " << line;
        for (const QColor other : {QColor(0, 0, 255), QColor(0, 128, 0), QColor(255, 0, 0),
                                   QColor(128, 0, 128), QColor(0, 0, 0)}) {
            if (other != color)
                EXPECT_LT(CountNear(image, line, h, other), 3)
                    << what << ", line " << line << " has " << other.name().toStdString();
        }
    }

    const QColor kText = QColor(0, 0, 0);
    const QColor kChanging = StatusColor(stChanging);
    const QColor kDouble = StatusColor(stDouble);
    const QColor kCritical = QColor(255, 0, 0);
};

TEST_F(ScreenshotTest, Normal) {
    TempTree tree({"alpha.txt", "beta.txt", "gamma.txt"});
    auto w = StartWindow({tree.Path()});
    const QImage image = Shot(*w, QStringLiteral("normal"));
    for (int line = 0; line < 3; ++line)
        ExpectLineColour(image, *w, line, kText, "unedited");
}

TEST_F(ScreenshotTest, Edited) {
    TempTree tree({"alpha.txt", "beta.txt", "gamma.txt"});
    auto w = StartWindow({tree.Path()});
    // Column 4 is the end of "beta", so the line becomes "beta_new".
    w->Editor()->setCursorPosition(1, 4);
    QTest::keyClicks(w->Editor(), QStringLiteral("_new"));
    w->Editor()->setCursorPosition(0, 0);
    const QImage image = Shot(*w, QStringLiteral("edited"));
    ExpectLineColour(image, *w, 0, kText, "unedited");
    ExpectLineColour(image, *w, 1, kChanging, "renamed");
    ExpectLineColour(image, *w, 2, kText, "unedited");
}

TEST_F(ScreenshotTest, Duplicates) {
    TempTree tree({"alpha.txt", "beta.txt", "gamma.txt"});
    auto w = StartWindow({tree.Path()});
    // Replaces "gamma" and then "alpha", five letters each, by the same name. Both lines have to
    // change colour, including the one that was edited first.
    w->Editor()->setSelection(2, 0, 2, 5);
    QTest::keyClicks(w->Editor(), QStringLiteral("alpha2"));
    w->Editor()->setSelection(0, 0, 0, 5);
    QTest::keyClicks(w->Editor(), QStringLiteral("alpha2"));
    w->Editor()->setCursorPosition(1, 0);
    const QImage image = Shot(*w, QStringLiteral("duplicates"));
    ExpectLineColour(image, *w, 0, kDouble, "duplicate");
    ExpectLineColour(image, *w, 1, kText, "unedited");
    ExpectLineColour(image, *w, 2, kDouble, "duplicate");
}

TEST_F(ScreenshotTest, Mismatch) {
    TempTree tree({"alpha.txt", "beta.txt", "gamma.txt"});
    auto w = StartWindow({tree.Path()});
    // Return at the end of "gamma" adds a fourth line while the list has three files. Lines and
    // files no longer match up, so every line is marked, even the unedited ones.
    w->Editor()->setCursorPosition(2, 5);
    QTest::keyClick(w->Editor(), Qt::Key_Return);
    QTest::keyClicks(w->Editor(), QStringLiteral("extra"));
    w->Editor()->setCursorPosition(0, 0);
    const QImage image = Shot(*w, QStringLiteral("mismatch"));
    for (int line = 0; line < 4; ++line)
        ExpectLineColour(image, *w, line, kCritical, "mismatch");
}

} // namespace
} // namespace kvl::test
