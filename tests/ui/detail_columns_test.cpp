#include "ui_fixture.h"

#include "ui/mainwindow/detail_area.h"

#include <QFile>
#include <QHeaderView>

namespace kvl::test {
namespace {

class DetailColumnsTest : public UiTest {};

TEST_F(DetailColumnsTest, AreasFollowTheHeaderSections) {
    TempTree tree({"a.txt", "b.txt"});
    auto w = StartWindow({tree.Path()});
    QHeaderView* header = w->Header();
    TDetailArea* left = w->LeftArea();
    TDetailArea* right = w->RightArea();
    ASSERT_TRUE(left->isVisible());
    EXPECT_EQ(left->width(), 100) << "名前 and ﾌﾙﾊﾟｽ";
    EXPECT_EQ(w->Editor()->x(), 100);
    EXPECT_EQ(w->Editor()->width(), 300);
    EXPECT_EQ(right->x(), 400);
    EXPECT_EQ(right->width(), 165);
    EXPECT_EQ(left->y(), w->Editor()->y());
    EXPECT_EQ(right->height(), w->Editor()->height());

    header->resizeSection(TFrmMain::siName, 120);
    EXPECT_EQ(left->width(), 170);
    EXPECT_EQ(w->Editor()->x(), 170);
    header->resizeSection(TFrmMain::siEditName, 250);
    EXPECT_EQ(w->Editor()->width(), 250);
    EXPECT_EQ(right->x(), 420);

    // 編集名 first: no left area.
    header->moveSection(header->visualIndex(TFrmMain::siEditName), 0);
    EXPECT_FALSE(left->isVisible());
    EXPECT_EQ(w->Editor()->x(), 0);
    EXPECT_EQ(right->x(), 250);
    EXPECT_EQ(right->width(), 120 + 50 + 165);
    // 編集名 last: a right area of width 0.
    header->moveSection(0, header->count() - 1);
    EXPECT_EQ(right->width(), 0);
    EXPECT_EQ(left->width(), 120 + 50 + 165);

    w->SetDetailVisible(false);
    EXPECT_FALSE(left->isVisible());
    EXPECT_FALSE(right->isVisible());
    EXPECT_EQ(w->Editor()->x(), 0);
}

TEST_F(DetailColumnsTest, ColumnTextsAndAVanishedEntry) {
    TempTree tree({"dir/"});
    tree.MakeFile("data.bin", QByteArray(1234, 'x'));
    auto w = StartWindow({tree.Path()});
    ASSERT_EQ(w->Editor()->text(), QStringLiteral("data\ndir"));
    EXPECT_EQ(w->ColumnText(TFrmMain::siName, 0), QStringLiteral("data.bin"));
    EXPECT_EQ(w->ColumnText(TFrmMain::siFullPath, 0), tree.Path("data.bin"));
    EXPECT_EQ(w->ColumnText(TFrmMain::siSize, 0), QLocale().toString(1234).size() > 4
                                                      ? QLocale().toString(1234)
                                                      : QStringLiteral("1,234"));
    EXPECT_EQ(w->ColumnText(TFrmMain::siSize, 1), QString()) << "no size for a folder";
    EXPECT_FALSE(w->ColumnText(TFrmMain::siLastWrite, 0).isEmpty());
    EXPECT_FALSE(w->ColumnText(TFrmMain::siType, 0).isEmpty());

    ASSERT_TRUE(QFile::remove(tree.Path("data.bin")));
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

TEST_F(DetailColumnsTest, GutterHintsOverIcons) {
    TempTree tree({"dir/"});
    tree.MakeFile("f.txt", QByteArray(10, 'x'));
    auto w = StartWindow({tree.Path()});
    ASSERT_EQ(w->Editor()->text(), QStringLiteral("dir\nf"));
    const int h = w->Editor()->LineHeight();
    EXPECT_EQ(w->GutterHint(QPoint(3, h / 2)).count(QLatin1Char('\n')), 1) << "a folder";
    const QString file = w->GutterHint(QPoint(3, h + h / 2));
    EXPECT_TRUE(file.startsWith(QStringLiteral("f.txt ("))) << file.toStdString();
    EXPECT_TRUE(file.endsWith(QStringLiteral("\n10 Bytes"))) << file.toStdString();
    EXPECT_EQ(w->GutterHint(QPoint(3, 5 * h)), QString()) << "below the last entry";
}

} // namespace
} // namespace kvl::test
