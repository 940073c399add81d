/*
 * Round-trips the main window's layout through kavolin.ini. A test opens the window, changes it or
 * writes the file by hand first, closes it, then reads the saved values or opens the window again
 * and compares. Open() puts the global settings and font back to their defaults, so a value seen
 * after reopening is not just left over in memory. Close() has to come between a change and its
 * check, as the tests look for the saved values once the window has closed. The helpers share one
 * module and one window, so each reopening replaces both.
 */
#include "ui_fixture.h"

#include "core/settings/ini_file.h"
#include "ui/mainwindow/action_module.h"
#include "ui/mainwindow/toolbar.h"
#include "ui/mainwindow/tree_frame.h"
#include "ui/settings/cool_bar.h"

#include <QAction>
#include <QFile>
#include <QHeaderView>
#include <QScreen>
#include <QSplitter>
#include <QStatusBar>
#include <Qsci/qscilexer.h>

namespace kvl::test {
namespace {

// The main window closed and opened again as a new start of the program
// would: the settings record and the font begin from their designed values.
class LayoutTest : public UiTest {
protected:
    // The reference points into m_window and dangles after the next Close(), which is why the
    // tests bind a new name when they reopen. Call Close() first: assigning m_module here would
    // otherwise destroy the old module while the old window still exists.
    TFrmMain& Open() {
        MainConfig() = TMainConfig();
        MainFont() = TMainFont();
        m_module = std::make_unique<TDtmAction>();
        m_window = StartWindow({m_tree.Path("a.txt"), m_tree.Path("b.txt")}, m_module.get());
        return *m_window;
    }
    // ASSERT_TRUE returns from this helper only. If the window refuses to close, both objects stay
    // and the calling test carries on with its next line.
    void Close() {
        ASSERT_TRUE(m_window->close());
        // The window goes before the module whose pointer it was given.
        m_window.reset();
        m_module.reset();
    }
    QAction* Act(const char* name) const { return m_module->Action(QString::fromLatin1(name)); }
    // WriteOnly truncates, so the text becomes the whole file. Call it while no window is open and
    // before the Open() that should read it, because closing a window writes its own values.
    void WriteIni(const QByteArray& text) {
        QFile ini(Home() + QStringLiteral("/kavolin.ini"));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write(text);
    }
    TIniFile Ini() const { return TIniFile(Home() + QStringLiteral("/kavolin.ini")); }
    // Five rounds of at least 10 ms each. One round may not do, since handling a resize or a state
    // change can post further layout events.
    static void Settle() {
        for (int i = 0; i < 5; ++i) {
            QApplication::processEvents();
            QTest::qWait(10);
        }
    }

    // Members are destroyed in reverse order: window, module, then the folder with the files.
    // Tests that end without Close() rely on this.
    TempTree m_tree{{"a.txt", "b.txt"}};
    std::unique_ptr<TDtmAction> m_module;
    std::unique_ptr<TFrmMain> m_window;
};

TEST_F(LayoutTest, BoundsAndTheMaximizedStateComeBack) {
    TFrmMain& w = Open();
    w.resize(640, 480);
    w.move(40, 30);
    Settle();
    // Read back instead of assuming 40,30, since the platform has the last word on where a window
    // goes.
    const QPoint pos = w.pos();
    Close();

    TFrmMain& again = Open();
    EXPECT_EQ(again.size(), QSize(640, 480));
    EXPECT_EQ(again.pos(), pos);
    // Resized, then maximized: the resized bounds are the ones to go back to.
    again.resize(600, 420);
    Settle();
    again.showMaximized();
    Settle();
    ASSERT_TRUE(again.isMaximized());
    Close();
    EXPECT_EQ(Ini().ReadInteger("FrmMain", "WindowState", -1), 2);
    // The width saved is the normal 600, not that of the maximized window; without it showNormal()
    // below could not return to 600 x 420. The default -1 makes a missing key fail the check.
    EXPECT_EQ(Ini().ReadInteger("FrmMain", "Width", -1), 600);

    TFrmMain& maximized = Open();
    Settle();
    EXPECT_TRUE(maximized.isMaximized());
    maximized.showNormal();
    Settle();
    EXPECT_EQ(maximized.size(), QSize(600, 420));
    EXPECT_EQ(maximized.pos(), pos);
}

TEST_F(LayoutTest, TheHeaderKeepsItsOrderAndWidths) {
    TFrmMain& w = Open();
    QHeaderView* header = w.Header();
    // "サイズ" dragged to the front and widened.
    header->moveSection(header->visualIndex(TFrmMain::siSize), 0);
    header->resizeSection(TFrmMain::siSize, 77);
    header->resizeSection(TFrmMain::siEditName, 310);
    w.resize(1300, 600);       // the text's section fills the window beyond its 310
    w.SetDetailVisible(false); // and the other sections are hidden
    Close();
    // The list holds logical indexes in visual order: moving section 3 to the front turns
    // 0,1,2,3,4,5 into 3,0,1,2,4,5. The widths follow the same order, so position 0 is siSize and
    // position 3 is siEditName.
    EXPECT_EQ(Ini().ReadString("FrmMain", "HdrMain_ColsOrder", ""), "3,0,1,2,4,5");
    const QStringList widths = Ini().ReadString("FrmMain", "HdrMain_ColsWidth", "").split(',');
    ASSERT_EQ(widths.size(), 6);
    EXPECT_EQ(widths[0], "77");
    EXPECT_EQ(widths[3], "310") << "its own width, not what it took to fill";
    EXPECT_FALSE(widths.contains("0")) << "hidden sections keep their widths";

    TFrmMain& again = Open();
    EXPECT_EQ(again.Header()->logicalIndex(0), int(TFrmMain::siSize));
    // Qt reports a size of 0 for a hidden section, so 77 also shows that this column is visible
    // again.
    EXPECT_EQ(again.Header()->sectionSize(TFrmMain::siSize), 77);
    EXPECT_EQ(again.Header()->logicalIndex(3), int(TFrmMain::siEditName));
}

TEST_F(LayoutTest, TheTreeKeepsItsWidth) {
    TFrmMain& w = Open();
    Settle();
    QList<int> sizes = w.SplTree()->sizes();
    // The other pane takes up the difference, so the total stays the same and the splitter has
    // nothing to redistribute: 200 and 600 would become 230 and 570. This line must run first,
    // while sizes[0] still holds the old width.
    sizes[1] += sizes[0] - 230;
    sizes[0] = 230;
    w.SplTree()->setSizes(sizes);
    Close();
    EXPECT_EQ(Ini().ReadInteger("FrmMain", "TreeFrame_Width", -1), 230);
    TFrmMain& again = Open();
    Settle();
    EXPECT_EQ(again.TreeFrame()->width(), 230);
}

TEST_F(LayoutTest, ViewTogglesToolbarAndFontComeBackWithTheirEffects) {
    TFrmMain& w = Open();
    for (const char* name : {"ActExtEditable", "ActAllFullPath", "ActViwDetail",
                             "ActStatusBarVisible", "ActToolBarVisible", "ActViwTree"})
        Act(name)->trigger();
    // Set on the global record alone. Open() resets that record, so the name and size checked
    // after reopening have to come from the file.
    MainFont().Name = QStringLiteral("Noto Sans CJK JP");
    MainFont().Size = 13;
    EXPECT_EQ(LineText(w.Editor(), 0), m_tree.Path("a.txt"));
    Close();
    EXPECT_EQ(Ini().ReadString("FrmMainConfig", "MainFont_Name", ""), "Noto Sans CJK JP");
    EXPECT_EQ(Ini().ReadInteger("FrmMainConfig", "MainFont_Size", 0), 13);
    // The default is true, so a key that was not written fails here instead of passing as hidden.
    EXPECT_FALSE(Ini().ReadBool("FrmMain", "ActStatusBarVisible", true));

    TFrmMain& again = Open();
    EXPECT_TRUE(Act("ActExtEditable")->isChecked());
    EXPECT_TRUE(Act("ActAllFullPath")->isChecked());
    EXPECT_FALSE(Act("ActViwDetail")->isChecked());
    EXPECT_FALSE(Act("ActViwTree")->isChecked());
    // Each handler has run: the lines show full paths with extensions, and
    // the status bar, the toolbar and the detail columns are hidden.
    EXPECT_EQ(LineText(again.Editor(), 0), m_tree.Path("a.txt"));
    EXPECT_EQ(LineText(again.Editor(), 1), m_tree.Path("b.txt"));
    EXPECT_FALSE(again.DetailVisible());
    EXPECT_TRUE(again.statusBar()->isHidden());
    EXPECT_TRUE(m_module->TbrMain()->isHidden());
    ASSERT_NE(again.Editor()->lexer(), nullptr);
    EXPECT_EQ(again.Editor()->lexer()->font(0).family(), QStringLiteral("Noto Sans CJK JP"));
    EXPECT_EQ(again.Editor()->lexer()->font(0).pointSize(), 13);
}

TEST_F(LayoutTest, TheCoolBarBandsKeepTheirOrderRowsAndWidths) {
    // Band 0 is the toolbar (ID 1) and band 1 the menu (ID 0) with a break before it, which gives
    // two rows with the toolbar on top, the reverse of the designed order.
    WriteIni("[FrmMain]\nCbrMain_Band0ID=1\nCbrMain_Band0Width=300\nCbrMain_Band0Break=0\n"
             "CbrMain_Band1ID=0\nCbrMain_Band1Width=200\nCbrMain_Band1Break=1\n");
    TFrmMain& w = Open();
    Settle();
    TCoolBand* menu = m_module->MenuBand();
    TCoolBand* tools = m_module->TbrMain();
    EXPECT_LT(tools->geometry().top(), menu->geometry().top()) << "the toolbar's row comes first";
    EXPECT_TRUE(w.toolBarBreak(menu));
    Close();
    EXPECT_EQ(Ini().ReadInteger("FrmMain", "CbrMain_Band0ID", -1), 1);
    EXPECT_EQ(Ini().ReadInteger("FrmMain", "CbrMain_Band1ID", -1), 0);
    EXPECT_TRUE(Ini().ReadBool("FrmMain", "CbrMain_Band1Break", false));

    // Both on one row: the first band's width places the second.
    WriteIni("[FrmMain]\nCbrMain_Band0ID=0\nCbrMain_Band0Width=400\nCbrMain_Band0Break=0\n"
             "CbrMain_Band1ID=1\nCbrMain_Band1Width=200\nCbrMain_Band1Break=0\n");
    Open();
    Settle();
    // The menu band comes first with width 400, so the toolbar starts exactly 400 to its right.
    // Measuring the distance leaves out whatever margin stands before the menu.
    EXPECT_EQ(m_module->TbrMain()->x() - m_module->MenuBand()->x(), 400);
    Close();
    EXPECT_EQ(Ini().ReadInteger("FrmMain", "CbrMain_Band0Width", -1), 400);
}

TEST_F(LayoutTest, ADamagedIniFileStartsWithTheDesignWhereAValueIsUnusable) {
    // Each entry is damaged in its own way: a position far off the screen, a width that is no
    // number, an order that repeats 0 and lacks 5, a width list that is too short and partly
    // unusable, one band ID used twice, and a last line cut off before its "=".
    WriteIni("[FrmMain]\n"
             "Top=30000\nLeft=30000\nHeight=444\nWidth=abc\n"
             "HdrMain_ColsOrder=0,0,1,2,3,4\n"
             "HdrMain_ColsWidth=60,x,-5,70\n"
             "ActStatusBarVisible=0\n"
             "CbrMain_Band0ID=5\nCbrMain_Band1ID=5\n"
             "[FrmReplace]\n"
             "[MainConfig]\nSortRule=oops\nUseConfirm=0\n"
             "[FrmRename]\nLsvRename_ColsOrder=4,3,2,1,0\nLsvRename_ColsWid");
    TFrmMain& w = Open();
    Settle();
    EXPECT_EQ(w.height(), 444) << "the usable height is kept";
    EXPECT_EQ(w.width(), 800) << "a width that is no number leaves the designed one";
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_TRUE(screen.intersects(w.frameGeometry())) << "placed on a visible screen";
    for (int id = 0; id < w.Header()->count(); ++id)
        EXPECT_EQ(w.Header()->logicalIndex(id), id) << "no permutation: the designed order";
    // Widths are judged one by one: the first and fourth entries, 60 and 70, are taken although
    // the two between them are unusable and the list ends after four of six.
    EXPECT_EQ(w.Header()->sectionSize(TFrmMain::siName), 60);
    EXPECT_GE(w.Header()->sectionSize(TFrmMain::siFullPath), 50) << "-5: the designed width";
    EXPECT_GE(w.Header()->sectionSize(TFrmMain::siEditName), 300) << "x: the designed width";
    EXPECT_EQ(w.Header()->sectionSize(TFrmMain::siSize), 70);
    EXPECT_TRUE(w.statusBar()->isHidden());
    EXPECT_FALSE(w.toolBarBreak(m_module->TbrMain())) << "the cool bar as designed";
    EXPECT_LT(m_module->MenuBand()->x(), m_module->TbrMain()->x());
    // A bad value does not spoil its section: SortRule stays at 2 while UseConfirm=0 next to it is
    // still read.
    EXPECT_EQ(MainConfig().SortRule, 2);
    EXPECT_FALSE(MainConfig().UseConfirm);
    Close();
    // The next start writes usable values over the damage.
    EXPECT_EQ(Ini().ReadInteger("FrmMain", "Width", -1), 800);
    EXPECT_EQ(Ini().ReadString("FrmMain", "HdrMain_ColsOrder", ""), "0,1,2,3,4,5");
}

TEST_F(LayoutTest, AFirstStartWritesTheSettingsTheFontAndTheSingleInstanceKey) {
    Open();
    Close();
    // Nothing was changed in this run, yet the keys must exist, so saving may not depend on a
    // value differing from the design.
    const TIniFile ini = Ini();
    for (const char* key : {"MainFont_Name", "MainFont_Size"})
        EXPECT_TRUE(ini.ValueExists("FrmMainConfig", key)) << key;
    EXPECT_TRUE(ini.ValueExists("MutexForm", "DoubleCreatable"));
    for (const char* key :
         {"Top", "Left", "Width", "Height", "WindowState", "IconLarge", "HdrMain_ColsOrder",
          "HdrMain_ColsWidth", "CbrMain_Band0ID", "CbrMain_Band1Break", "ActToolbarNoGripper"})
        EXPECT_TRUE(ini.ValueExists("FrmMain", key)) << key;
    EXPECT_GT(ini.ReadInteger("TbrMain", "Count", 0), 0);
}

} // namespace
} // namespace kvl::test
