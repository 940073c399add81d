/*
 * Clicks on header sections drive a sorter, first on a bare header with an empty model and then in
 * the main window with real files. A click goes from the header through the sorter, which keeps
 * the sorted position and direction and can be refused. In the window an accepted click reorders
 * the list, and the editor text follows. The tests also pin what ends a sorted state: an explicit
 * release, an edit of the text and the adding of files.
 */
#include "ui_fixture.h"

#include "core/model/status.h"
#include "ui/mainwindow/header_sorter.h"
#include "ui/widgets/status_panel.h"

#include <QHeaderView>
#include <QSignalSpy>
#include <QStandardItemModel>

namespace kvl::test {
namespace {

class HeaderSortTest : public UiTest {
protected:
    // Clicks the header section at a display position.
    static void ClickSection(QHeaderView* header, int position) {
        // The display position is turned into a logical index first, because the header's position
        // and size queries take logical indexes. Once sections have been moved the two differ, and
        // a click aimed by the wrong one would land on another section.
        const int logical = header->logicalIndex(position);
        const QPoint at(header->sectionViewportPosition(logical) + header->sectionSize(logical) / 2,
                        header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
    }
};

TEST_F(HeaderSortTest, ClicksToggleTheDirectionAndTheMark) {
    QHeaderView header(Qt::Horizontal);
    QStandardItemModel model(0, 3);
    header.setModel(&model);
    header.setSectionsClickable(true);
    header.resize(300, 22);
    header.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&header));
    THeaderSorter sorter;
    sorter.SetActiveControl(&header);
    QSignalSpy changed(&sorter, &THeaderSorter::OnChanged);
    QSignalSpy released(&sorter, &THeaderSorter::OnReleased);

    // A repeated click flips the direction, while a new section starts at sdUp whatever the last
    // one had: 1 goes up, down, up, then 2 starts up again.
    struct Step {
        int position;
        THSDirection direction;
    } steps[] = {{1, sdUp}, {1, sdDown}, {1, sdUp}, {2, sdUp}, {2, sdDown}, {0, sdUp}};
    for (const Step& step : steps) {
        ClickSection(&header, step.position);
        EXPECT_EQ(sorter.Index(), step.position);
        EXPECT_EQ(sorter.Direction(), step.direction);
        EXPECT_TRUE(header.isSortIndicatorShown());
        EXPECT_EQ(header.sortIndicatorSection(), header.logicalIndex(step.position));
        EXPECT_EQ(header.sortIndicatorOrder(),
                  step.direction == sdUp ? Qt::AscendingOrder : Qt::DescendingOrder);
    }
    EXPECT_EQ(changed.count(), int(std::size(steps)));

    sorter.Release();
    EXPECT_EQ(sorter.Index(), -1);
    EXPECT_EQ(sorter.Direction(), sdUnknown);
    EXPECT_FALSE(header.isSortIndicatorShown());
    sorter.Release();
    EXPECT_EQ(released.count(), 2) << "released with nothing sorted still reports";

    // A refused change keeps the state and the mark.
    QObject::connect(&sorter, &THeaderSorter::OnChanging,
                     [](int, THSDirection, bool* allow) { *allow = false; });
    // The sorter was released before, so the kept state is index -1 with no mark.
    ClickSection(&header, 1);
    EXPECT_EQ(sorter.Index(), -1);
    EXPECT_FALSE(header.isSortIndicatorShown());
}

TEST_F(HeaderSortTest, HeaderSortsTheListAndRefusesWhileMismatchedOrEmpty) {
    TempTree tree({"b.txt", "a.txt", "c.txt"});
    auto w = StartWindow({tree.Path()});
    MainConfig().MsgDispInSbar = true;
    ASSERT_EQ(w->Editor()->text(), QStringLiteral("a\nb\nc"));
    // Sizes 3, 1, 2 for a, b, c: sort by サイズ.
    tree.MakeFile("a.txt", "xxx");
    tree.MakeFile("b.txt", "x");
    tree.MakeFile("c.txt", "xx");
    // The entries must be read again after the files are rewritten, or the sort would use the old
    // sizes. Ascending gives b (1), c (2), a (3); the second click gives a, c, b.
    m_list.RefreshAll();
    ClickSection(w->Header(), w->Header()->visualIndex(TFrmMain::siSize));
    EXPECT_EQ(w->Editor()->text(), QStringLiteral("b\nc\na"));
    ClickSection(w->Header(), w->Header()->visualIndex(TFrmMain::siSize));
    EXPECT_EQ(w->Editor()->text(), QStringLiteral("a\nc\nb"));
    EXPECT_TRUE(w->Header()->isSortIndicatorShown());

    // Editing the text gives the sorted order up.
    w->Editor()->setCursorPosition(2, 1);
    // Return adds a fourth line against three entries, so the next header click is refused and the
    // list keeps a, c, b.
    QTest::keyClick(w->Editor(), Qt::Key_Return);
    EXPECT_FALSE(w->Header()->isSortIndicatorShown());
    ClickSection(w->Header(), 0);
    EXPECT_EQ(w->StatusPanel()->Text(), MsgErrorsLeft());
    EXPECT_EQ(m_list.GetTextStr(), QStringLiteral("a\nc\nb")) << "nothing sorted";

    m_list.Clear();
    ClickSection(w->Header(), 0);
    EXPECT_EQ(w->StatusPanel()->Text(), MsgNoFiles());
}

TEST_F(HeaderSortTest, AutoSortOrdersAddedFiles) {
    TempTree tree({"b.txt", "a.txt"});
    auto w = StartWindow({});
    MainConfig().AutoSort = true;
    MainConfig().SortRule = 2;
    tree.MakeFile("b.txt", "x");
    // Added as b, then a, yet shown as a, b.
    w->AddFiles(tree.Path("b.txt"));
    w->AddFiles(tree.Path("a.txt"));
    EXPECT_EQ(w->Editor()->text(), QStringLiteral("a\nb"));
    EXPECT_FALSE(w->Header()->isSortIndicatorShown()) << "the intake releases the sort";
}

} // namespace
} // namespace kvl::test
