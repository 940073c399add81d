/*
 * Checks that the text area, the header and the two drawn detail areas beside the text stay in
 * step. The header is the source of the geometry: the section of the edited name gives the text
 * its place and width, and the sections before and after it belong to the left and the right area.
 * The areas show bitmaps, so several tests take a picture, have the area drawn again and expect
 * the same picture. Events are processed before such checks, because layout and drawing follow a
 * resize or scroll later.
 */
#include "ui_fixture.h"

#include "ui/mainwindow/detail_area.h"

#include <QFile>
#include <QHeaderView>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QStyle>
#include <QStyleOptionHeader>
#include <QTimer>

namespace kvl::test {
namespace {

class DetailColumnsTest : public UiTest {};

TEST_F(DetailColumnsTest, AreasFollowTheHeaderSections) {
    TempTree tree({"a.txt", "b.txt"});
    auto w = StartWindow({tree.Path()});
    QHeaderView* header = w->Header();
    TDetailArea* left = w->LeftArea();
    TDetailArea* right = w->RightArea();
    // If the edited name starts at 150 and is 300 wide in a header 615 long, the left area is 150
    // wide, the text starts at 150, and the right area starts at 450 and is 165 wide.
    auto expectAreasUnderSections = [&](const char* what) {
        const int edit = TFrmMain::siEditName;
        EXPECT_EQ(left->width(), header->sectionPosition(edit)) << what;
        // A hidden left area takes no room, so the text then starts at 0 whatever the header says.
        EXPECT_EQ(w->Editor()->x(), left->isVisible() ? header->sectionPosition(edit) : 0) << what;
        EXPECT_EQ(w->Editor()->width(), header->sectionSize(edit)) << what;
        EXPECT_EQ(right->x(), w->Editor()->x() + w->Editor()->width()) << what;
        EXPECT_EQ(right->width(),
                  header->length() - header->sectionPosition(edit) - header->sectionSize(edit))
            << what;
    };
    ASSERT_TRUE(left->isVisible());
    expectAreasUnderSections("at start");
    EXPECT_EQ(left->y(), w->Editor()->y());
    EXPECT_EQ(right->height(), w->Editor()->height());

    header->resizeSection(TFrmMain::siName, 120);
    expectAreasUnderSections("名前 wider");
    header->resizeSection(TFrmMain::siEditName, 250);
    expectAreasUnderSections("編集名 narrower");

    // 編集名 first: no left area.
    header->moveSection(header->visualIndex(TFrmMain::siEditName), 0);
    // The section was moved by its place on screen, which visualIndex finds from its fixed id.
    // Nothing stands before it now, so the left area is hidden instead of shown with no width.
    EXPECT_FALSE(left->isVisible());
    expectAreasUnderSections("編集名 first");
    // 編集名 last: a right area of width 0.
    header->moveSection(0, header->count() - 1);
    EXPECT_EQ(right->width(), 0);
    expectAreasUnderSections("編集名 last");

    w->SetDetailVisible(false);
    // Hiding the details removes both areas, and the text moves to the left edge.
    EXPECT_FALSE(left->isVisible());
    EXPECT_FALSE(right->isVisible());
    EXPECT_EQ(w->Editor()->x(), 0);
}

// The column of the edited name absorbs spare width, so the header fills the view as long as there
// is room. When there is none, that column stops shrinking and the header becomes longer than the
// view.
TEST_F(DetailColumnsTest, TheTextTakesTheSpareWidthAndTheColumnsFitTheirTexts) {
    TempTree tree({"a.txt"});
    auto w = StartWindow({tree.Path()});
    QHeaderView* header = w->Header();
    const int edit = TFrmMain::siEditName;
    auto fills = [&] {
        return header->length() == w->findChild<QScrollArea*>()->viewport()->width();
    };
    w->resize(1400, 600);
    QApplication::processEvents();
    EXPECT_TRUE(fills()) << header->length();
    const int wide = header->sectionSize(edit);
    // Another column taking width takes it from the text's spare width.
    header->resizeSection(TFrmMain::siType, header->sectionSize(TFrmMain::siType) + 40);
    // The 40 pixels given to the type column come out of the text's column, so the total stays the
    // same.
    EXPECT_EQ(header->sectionSize(edit), wide - 40);
    EXPECT_TRUE(fills());
    // A narrow window: the text keeps its own width, the rest scrolls.
    w->resize(500, 600);
    QApplication::processEvents();
    // The window of 500 is too narrow for the six columns. The text keeps 300 and does not shrink
    // further to make them fit.
    EXPECT_EQ(header->sectionSize(edit), 300);
    EXPECT_GT(header->length(), 500);

    // Every caption fits with the sort mark; the date and the type fit too.
    for (int id = 0; id < header->count(); ++id) {
        // Asks the style for the size of a section with this caption and a sort mark, so that a
        // column does not become too narrow once it is sorted by.
        QStyleOptionHeader option;
        option.initFrom(header);
        option.text = header->model()->headerData(id, Qt::Horizontal).toString();
        option.sortIndicator = QStyleOptionHeader::SortDown;
        EXPECT_GE(header->sectionSize(id),
                  header->style()
                      ->sizeFromContents(QStyle::CT_HeaderSection, &option, QSize(), header)
                      .width())
            << id;
    }
    const QFontMetrics metrics(w->RightArea()->font());
    EXPECT_GT(header->sectionSize(TFrmMain::siLastWrite),
              metrics.horizontalAdvance(w->ColumnText(TFrmMain::siLastWrite, 0)));
    EXPECT_GT(header->sectionSize(TFrmMain::siType),
              metrics.horizontalAdvance(w->ColumnText(TFrmMain::siType, 0)));

    // Without the details only the text's own caption shows, over the text.
    const int typeWidth = header->sectionSize(TFrmMain::siType);
    w->SetDetailVisible(false);
    QApplication::processEvents();
    // The section of the edited name is the one left visible, and it is as wide as the text below
    // it.
    for (int id = 0; id < header->count(); ++id)
        EXPECT_EQ(header->isSectionHidden(id), id != edit) << id;
    EXPECT_EQ(header->sectionSize(edit), w->Editor()->width());
    w->SetDetailVisible(true);
    EXPECT_FALSE(header->isSectionHidden(TFrmMain::siType));
    // The width from before hiding must come back; a hidden section reports a size of 0, so it has
    // to be remembered.
    EXPECT_EQ(header->sectionSize(TFrmMain::siType), typeWidth);
}

TEST_F(DetailColumnsTest, ColumnTextsAndAVanishedEntry) {
    TempTree tree({"dir/"});
    tree.MakeFile("data.bin", QByteArray(1234, 'x'));
    auto w = StartWindow({tree.Path()});
    // The file and the folder are sorted together by name, so the file is row 0 and the folder row
    // 1 in the checks below.
    ASSERT_EQ(w->Editor()->text(), QStringLiteral("data\ndir"));
    EXPECT_EQ(w->ColumnText(TFrmMain::siName, 0), QStringLiteral("data.bin"));
    EXPECT_EQ(w->ColumnText(TFrmMain::siFullPath, 0), tree.Path("data.bin"));
    // A locale that groups digits writes 1234 with five characters or more, and that text is
    // expected. One without grouping gives the four characters "1234", and then "1,234" is
    // expected instead.
    EXPECT_EQ(w->ColumnText(TFrmMain::siSize, 0), QLocale().toString(1234).size() > 4
                                                      ? QLocale().toString(1234)
                                                      : QStringLiteral("1,234"));
    EXPECT_EQ(w->ColumnText(TFrmMain::siSize, 1), QString()) << "no size for a folder";
    EXPECT_FALSE(w->ColumnText(TFrmMain::siLastWrite, 0).isEmpty());
    EXPECT_FALSE(w->ColumnText(TFrmMain::siType, 0).isEmpty());

    ASSERT_TRUE(QFile::remove(tree.Path("data.bin")));
    // The entry stays in the list after its file is gone. Refreshing makes the columns read from
    // disk show "-", while name and path are still known and keep their texts.
    m_list.RefreshAll();
    for (int id : {TFrmMain::siSize, TFrmMain::siLastWrite, TFrmMain::siType})
        EXPECT_EQ(w->ColumnText(id, 0), QStringLiteral("-")) << id;
    EXPECT_EQ(w->ColumnText(TFrmMain::siName, 0), QStringLiteral("data.bin"));
    EXPECT_EQ(w->ColumnText(TFrmMain::siFullPath, 0), tree.Path("data.bin"));
}

TEST_F(DetailColumnsTest, AreasAreRedrawnForTheTopLineWhenTheTextScrolls) {
    TempTree tree;
    QStringList names;
    for (int i = 0; i < 200; ++i)
        names.append(QStringLiteral("file%1.txt").arg(i, 3, 10, QLatin1Char('0')));
    tree.Make(names);
    auto w = StartWindow({tree.Path()});
    w->DrawLeftArea();
    const QImage before = w->LeftArea()->Bitmap().toImage();
    w->Editor()->SendScintilla(QsciScintillaBase::SCI_SETFIRSTVISIBLELINE, 50);
    QApplication::processEvents();
    EXPECT_EQ(w->Editor()->TopLine(), 51);
    // The picture is taken before the area is drawn by hand, so it is what scrolling alone
    // produced. It must differ from the first picture and equal the redrawn one.
    const QImage scrolled = w->LeftArea()->Bitmap().toImage();
    EXPECT_NE(scrolled, before);
    // What the area shows is what drawing it for the new top line gives.
    w->DrawLeftArea();
    EXPECT_EQ(w->LeftArea()->Bitmap().toImage(), scrolled);
    w->Editor()->SendScintilla(QsciScintillaBase::SCI_SETFIRSTVISIBLELINE, 0);
    QApplication::processEvents();
    EXPECT_EQ(w->Editor()->TopLine(), 1);
    const QImage back = w->LeftArea()->Bitmap().toImage();
    w->DrawLeftArea();
    EXPECT_EQ(w->LeftArea()->Bitmap().toImage(), back);
    EXPECT_NE(back, scrolled);
}

// The areas are drawn for the rows the text shows; where the text area was
// laid out while the window was hidden (as it is behind the question asked
// before many files are added at the start), the rows it shows are known only
// once it is shown.
TEST_F(DetailColumnsTest, AreasShowEveryVisibleRowOnceTheWindowIsShown) {
    TempTree tree;
    QStringList names;
    // 1001 files are enough to bring up the question, which blocks the start until the timer
    // answers it.
    for (int i = 0; i < 1001; ++i)
        names.append(QStringLiteral("file%1.txt").arg(i, 4, 10, QLatin1Char('0')));
    tree.Make(names);
    bool asked = false;
    QTimer::singleShot(0, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            asked = true;
            box->button(QMessageBox::Ok)->click();
        }
    });
    auto w = StartWindow({tree.Path()});
    ASSERT_TRUE(asked);
    ASSERT_EQ(m_list.Count(), 1001);
    // Takes both pictures first and draws afterwards. If a row had been missing on screen, the new
    // drawing would differ.
    auto expectAreasAsDrawnNow = [&](const char* what) {
        QApplication::processEvents();
        const QImage left = w->LeftArea()->Bitmap().toImage();
        const QImage right = w->RightArea()->Bitmap().toImage();
        w->DrawLeftArea();
        w->DrawRightArea();
        EXPECT_EQ(w->LeftArea()->Bitmap().toImage(), left) << what;
        EXPECT_EQ(w->RightArea()->Bitmap().toImage(), right) << what;
    };
    expectAreasAsDrawnNow("at start");
    w->hide();
    // The height changes while the window is hidden, so more rows fit than the areas were last
    // drawn for.
    w->resize(w->width(), w->height() + 200);
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    expectAreasAsDrawnNow("shown again, taller");
}

TEST_F(DetailColumnsTest, StartShowsTheFirstLineAtTheTop) {
    TempTree tree;
    QStringList names;
    // Fifty lines are more than a scroll position at the end of the text would hide, so a start
    // that does not show the first line is noticed.
    for (int i = 0; i < 50; ++i)
        names.append(QStringLiteral("s%1.txt").arg(i, 2, 10, QLatin1Char('0')));
    tree.Make(names);
    auto w = StartWindow({tree.Path()});
    QApplication::processEvents();
    EXPECT_EQ(w->Editor()->TopLine(), 1);
}

TEST_F(DetailColumnsTest, GutterHintsOverIcons) {
    TempTree tree({"dir/"});
    tree.MakeFile("f.txt", QByteArray(10, 'x'));
    auto w = StartWindow({tree.Path()});
    ASSERT_EQ(w->Editor()->text(), QStringLiteral("dir\nf"));
    // Half a line height is the middle of row 0, one and a half the middle of row 1, and five lie
    // below the two entries. The horizontal position of 3 is over the icons.
    const int h = w->Editor()->LineHeight();
    // One line break means two lines of text; the hint for a folder has no line with a size.
    EXPECT_EQ(w->GutterHint(QPoint(3, h / 2)).count(QLatin1Char('\n')), 1) << "a folder";
    const QString file = w->GutterHint(QPoint(3, h + h / 2));
    EXPECT_TRUE(file.startsWith(QStringLiteral("f.txt ("))) << file.toStdString();
    EXPECT_TRUE(file.endsWith(QStringLiteral("\n10 Bytes"))) << file.toStdString();
    EXPECT_EQ(w->GutterHint(QPoint(3, 5 * h)), QString()) << "below the last entry";
}

// On a first start the name columns fit the first files' names, within a
// cap; a stored layout keeps its widths.
TEST_F(DetailColumnsTest, TheNameColumnsFitTheFirstFilesUnlessALayoutIsStored) {
    const QString typical = "IMG_20260101_123456.jpg";
    TempTree tree({typical, QString(120, u'x') + ".txt"});
    {
        // The block ends the first window before the ini is written, so nothing it stores on
        // closing can overwrite the widths put there.
        auto w = StartWindow({tree.Path(typical)});
        const QFontMetrics metrics(w->RightArea()->font());
        EXPECT_GT(w->Header()->sectionSize(TFrmMain::siName), metrics.horizontalAdvance(typical));
        EXPECT_GT(w->Header()->sectionSize(TFrmMain::siFullPath), 50);
        ASSERT_TRUE(w->close());
    }
    QFile ini(Home() + "/kavolin.ini");
    // Opening for writing empties the file, so the stored layout is all that the second window
    // finds in it.
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[FrmMain]\nHdrMain_ColsWidth=70,80,300,50,65,50\n");
    ini.close();
    auto stored = StartWindow({tree.Path(QString(120, u'x') + ".txt")});
    // The file has a name of 124 characters, far wider than 70 pixels, so this width can come from
    // the stored layout alone.
    EXPECT_EQ(stored->Header()->sectionSize(TFrmMain::siName), 70);
    EXPECT_EQ(stored->Header()->sectionSize(TFrmMain::siFullPath), 80);
}

} // namespace
} // namespace kvl::test
