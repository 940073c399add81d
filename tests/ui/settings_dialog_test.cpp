// The settings dialog "設定": its controls and rules, its checks on OK, and
// every setting taking effect once it is changed there.
#include "settings_fixture.h"

#include "core/logs/log_files.h"
#include "core/model/file_entry.h"
#include "core/model/status.h"
#include "ui/dialogs/font_chooser.h"
#include "ui/dialogs/frm_rollback.h"
#include "ui/dialogs/time_format_confirm_dialog.h"
#include "ui/mainwindow/detail_area.h"
#include "ui/mainwindow/toolbar.h"
#include "ui/settings/key_config.h"
#include "ui/widgets/input_support_button.h"
#include "ui/widgets/status_panel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QUrl>
#include <Qsci/qscilexer.h>

namespace kvl::test {

// Takes the file URLs that the desktop would open.
class UrlCatcher : public QObject {
    Q_OBJECT

public:
    // The opened URLs in order, so a test can also tell a second opening from a single one.
    QList<QUrl> Urls;

public slots:
    // QDesktopServices calls this by its name through the meta-object, so it has to remain a slot
    // taking one QUrl, and the file has to include its moc output at the end.
    void Open(const QUrl& url) { Urls << url; }
};

namespace {

// Short ways to the dialog's controls by object name, and input sent as a user would give it.
// RunSettings() passes the open dialog to the callback; without a second argument the changes are
// then confirmed and stored, with false they are not.
class SettingsDialogTest : public SettingsTest {
protected:
    static QCheckBox* Check(const QWidget& d, const char* name) {
        return Control<QCheckBox>(d, name);
    }
    static QComboBox* Combo(const QWidget& d, const char* name) {
        return Control<QComboBox>(d, name);
    }
    static QLineEdit* Edit(const QWidget& d, const char* name) {
        return Control<QLineEdit>(d, name);
    }
    // The text of line 0 typed over.
    void TypeLine(int line, const QString& text) {
        edit->setFocus();
        // With the whole line selected, the first key replaces the old name and the others append
        // to the new one. The text arrives as key events, not through a call that sets it.
        edit->setSelection(line, 0, line, edit->LineChars(line));
        QTest::keyClicks(edit, text);
    }
    static void DropOn(QWidget* target, const QList<QUrl>& urls) {
        QMimeData data;
        // The events hold only a pointer to this object, so it has to live until both have been
        // delivered.
        data.setUrls(urls);
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(target, &enter);
        // A real drag drops only on a widget that accepted its entry, so a refusal ends the helper
        // here. The assertion leaves just this function; the calling test goes on.
        ASSERT_TRUE(enter.isAccepted());
        QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(target, &drop);
    }
};

TEST_F(SettingsDialogTest, TabsGroupsAndControlsReadAsDesigned) {
    Open();
    RunSettings(
        [&](TFrmMainConfig& d) {
            EXPECT_EQ(d.windowTitle(), "設定");
            QTabWidget* pages = d.PgcMain();
            ASSERT_EQ(pages->count(), 4);
            EXPECT_EQ(pages->currentIndex(), 0);
            EXPECT_EQ(QStringList({pages->tabText(0), pages->tabText(1), pages->tabText(2),
                                   pages->tabText(3)}),
                      QStringList({"全般", "編集", "キー設定", "バージョン情報"}));
            // Every page with the dialog's own buttons.
            QList<QAbstractButton*> own;
            // Buttons outside the tab widget stay on screen whichever page is shown, so their
            // access keys must not clash with those of any page. Two pages may share a letter, as
            // they are never shown together; hence one check per page.
            for (QAbstractButton* button : d.findChildren<QAbstractButton*>()) {
                if (!pages->isAncestorOf(button))
                    own << button;
            }
            for (int i = 0; i < pages->count(); ++i)
                ExpectOwnMnemonics(pages->widget(i),
                                   own + pages->widget(i)->findChildren<QAbstractButton*>(),
                                   pages->tabText(i).toUtf8().constData());
            QStringList groups;
            for (const QGroupBox* box : d.findChildren<QGroupBox*>()) {
                // isHidden() is true just for a box hidden itself. isVisible() would also drop the
                // boxes on the pages that are not in front.
                if (!box->isHidden())
                    groups << box->title();
            }
            for (const char* title :
                 {"動作", "実行", "ログ", "外部エディタ", "編集", "ソート", "選択範囲",
                  "ユーザーインターフェイス", "矩形選択モード", "書式設定"})
                EXPECT_TRUE(groups.contains(QString::fromUtf8(title))) << title;
            EXPECT_EQ(Check(d, "ChkUseConfirm")->text(), "実行前の確認を有効にする(&F)");
            EXPECT_EQ(Check(d, "ChkUseConfirm")->toolTip(), "実行時に確認ダイアログを表示します");
            EXPECT_EQ(Check(d, "ChkUseEn")->text(), "テキストエリアで\"/\"を有効にする(&E)");
            EXPECT_EQ(Check(d, "ChkColModeReleaseAtClose")->toolTip(),
                      "Kavolin 終了時に通常選択モードに切り替えます");
            EXPECT_EQ(Combo(d, "CmbSortRule")->count(), 3);
            EXPECT_EQ(Combo(d, "CmbSortRule")->currentText(), "編集内容でソート");
            EXPECT_EQ(Combo(d, "CmbDblClickSelection")->itemText(3), "エディタ標準");
            EXPECT_EQ(Edit(d, "LbeEscapeDoubleFormat")->text(), " (*)");
            EXPECT_EQ(Edit(d, "LbeLogPath")->text(), "log");
            EXPECT_EQ(Control<QPushButton>(d, "BtnMainFontEdit")->text(), "フォントの設定(&F)");
            // The button is drawn in the font it stands for, and carries the choice until the
            // dialog is confirmed.
            EXPECT_EQ(Control<QPushButton>(d, "BtnMainFontEdit")->font().family(), MainFont().Name);
            EXPECT_EQ(Control<TInputSupportButton>(d, "IsbDefTimeFormatVariant")->text(),
                      "変数(&A)...");
            EXPECT_EQ(Control<TInputSupportButton>(d, "IsbEditorParam")->Items(),
                      QStringList({"\"*\"\t編集用一時ファイルのフルパス"}));
            // The carriers of settings without a control of their own.
            EXPECT_EQ(Control<QSpinBox>(d, "EdtLogSize")->value(), 5000);
            EXPECT_EQ(Control<QSpinBox>(d, "EdtLogSize")->singleStep(), 100);
            for (const char* name : {"EdtLogSize", "ChkUseErrorCheck", "ChkZeroNumbering"}) {
                QWidget* carrier = Control<QWidget>(d, name);
                // Asked relative to the dialog, so the answer does not depend on whether the
                // dialog itself is on screen.
                EXPECT_FALSE(carrier->isVisibleTo(&d)) << name;
            }
            EXPECT_TRUE(Check(d, "ChkUseErrorCheck")->isChecked());
            // The version and the link to the README.
            EXPECT_EQ(Control<QLabel>(d, "LblVersion")->text(), "Kavolin ver. 0.7.4");
            EXPECT_TRUE(Control<QLabel>(d, "LblLicense")->text().contains("GPL"));
            QLabel* link = Control<QLabel>(d, "LblHp");
            EXPECT_TRUE(link->text().endsWith("/README.md"));
            EXPECT_TRUE(QFile::exists(link->text()));
            EXPECT_EQ(link->cursor().shape(), Qt::PointingHandCursor);
            UrlCatcher catcher;
            // Sends "file" URLs to the catcher, so the click starts no program on the desktop. The
            // handler is removed again while the catcher still exists.
            QDesktopServices::setUrlHandler("file", &catcher, "Open");
            // The link is on the last page, which has to be in front for the click to reach it.
            pages->setCurrentIndex(3);
            QTest::mouseClick(link, Qt::LeftButton);
            QDesktopServices::unsetUrlHandler("file");
            EXPECT_EQ(catcher.Urls, QList<QUrl>({QUrl::fromLocalFile(link->text())}));
        },
        false);
}

TEST_F(SettingsDialogTest, DependentControlsFollowTheirSettings) {
    Open();
    RunSettings(
        [&](TFrmMainConfig& d) {
            QCheckBox* all = Check(d, "ChkRemoveAllACom");
            QCheckBox* sel = Check(d, "ChkRemoveSelACom");
            EXPECT_FALSE(sel->isEnabled());
            all->click();
            EXPECT_TRUE(sel->isEnabled());
            sel->click();
            // Switching the main setting off clears the dependent one as well as disabling it, so
            // a choice the user can't see in force is not kept.
            all->click();
            EXPECT_FALSE(sel->isEnabled());
            EXPECT_FALSE(sel->isChecked());
            all->click();
            EXPECT_TRUE(sel->isEnabled());
            EXPECT_FALSE(sel->isChecked()) << "enabled again, unchecked";

            QComboBox* dbl = Combo(d, "CmbDblClickSelection");
            QCheckBox* blank = Check(d, "ChkCanHasSuffBlank");
            EXPECT_TRUE(blank->isChecked());
            // Entry 2 selects the whole text, where a blank after a block has no meaning, so the
            // dependent box is disabled and cleared.
            dbl->setCurrentIndex(2);
            EXPECT_FALSE(blank->isEnabled());
            EXPECT_FALSE(blank->isChecked());
            dbl->setCurrentIndex(0);
            EXPECT_TRUE(blank->isEnabled());

            QLineEdit* param = Edit(d, "LedEditorParam");
            EXPECT_FALSE(param->isEnabled());
            // A single character in the path is enough to enable the parameter, and an empty path
            // disables it again.
            QTest::keyClicks(Edit(d, "LedEditorPath"), "/usr/bin/mousepad");
            EXPECT_TRUE(param->isEnabled());
            Edit(d, "LedEditorPath")->clear();
            EXPECT_FALSE(param->isEnabled());

            // A token from the menu goes in at the caret; the sample follows.
            QLineEdit* format = Edit(d, "LbeDefTimeFormat");
            format->setText("yymmdd");
            format->setCursorPosition(6);
            auto* tokens = Control<TInputSupportButton>(d, "IsbDefTimeFormatVariant");
            // The entry is found by its data and not by its position, so added or moved tokens do
            // not disturb the test.
            for (QAction* item : tokens->PopupMenu()->actions()) {
                if (item->data().toString().startsWith("yyyy\t"))
                    item->trigger();
            }
            EXPECT_EQ(format->text(), "yymmddyyyy");
            const QString year = QString::number(QDate::currentDate().year());
            EXPECT_TRUE(
                Control<QLabel>(d, "LblDefTimeFormatTest")->text().startsWith("サンプル："));
            EXPECT_TRUE(Control<QLabel>(d, "LblDefTimeFormatTest")->text().endsWith(year));
        },
        false);
    // A stored pair that breaks the rules is put right when the dialog shows.
    MainConfig().RemoveSelACom = true;
    // Entry 3, the editor's standard, does not go with the blank either, and CanHasSuffBlank is on
    // by default. Confirming the dialog then stores both corrected values.
    MainConfig().DblClickSelection = 3;
    RunSettings([&](TFrmMainConfig& d) {
        EXPECT_FALSE(Check(d, "ChkRemoveSelACom")->isChecked());
        EXPECT_FALSE(Check(d, "ChkCanHasSuffBlank")->isChecked());
    });
    EXPECT_FALSE(MainConfig().RemoveSelACom);
    EXPECT_FALSE(MainConfig().CanHasSuffBlank);
}

TEST_F(SettingsDialogTest, OkRefusesABadLogFolderOrSuffixAndKeepsTheDialogOpen) {
    // A null message marks input that OK accepts. A path is refused for a double slash anywhere,
    // also at its start, while blanks and absolute paths pass. The suffix needs exactly one "*",
    // and "*?" fails although it has one. In the last case both are wrong and just the path is
    // reported, so the path is checked first.
    const struct {
        const char* logPath;
        const char* suffix;
        const char* message;
    } cases[] = {
        {"log", " (*)", nullptr},
        {"", "_*", nullptr},
        {"/var/tmp/kavolin logs", "[*]", nullptr},
        {"logs//old", " (*)", "ログ保存ディレクトリに正しくないパスを指定しようとしました"},
        {"//server/logs", " (*)", "ログ保存ディレクトリに正しくないパスを指定しようとしました"},
        {"log", "**", "重複回避連番は必ず\"*\"を一つ含めて指定してください。"},
        {"log", "*?", "重複回避連番は必ず\"*\"を一つ含めて指定してください。"},
        {"log", "", "重複回避連番は必ず\"*\"を一つ含めて指定してください。"},
        {"a//b", "", "ログ保存ディレクトリに正しくないパスを指定しようとしました"},
    };
    Open();
    for (const auto& c : cases) {
        // An accepted case leaves its values in the shared settings, so each case starts again
        // from the defaults; otherwise AutoSort would already be on when a refusal is checked.
        MainConfig() = TMainConfig();
        BoxAnswerer boxes;
        RunSettings(
            [&](TFrmMainConfig& d) {
                Edit(d, "LbeLogPath")->setText(QString::fromUtf8(c.logPath));
                Edit(d, "LbeEscapeDoubleFormat")->setText(QString::fromUtf8(c.suffix));
                // A probe next to the fields under test: it is off by default and turns on only if
                // the dialog stores its values, so a refused OK that stored a part of them would
                // show.
                Check(d, "ChkAutoSort")->setChecked(true);
                d.accept();
                // Refusing leaves the dialog open for a correction, and accepting closes it;
                // either can be read right after accept() returns.
                EXPECT_EQ(d.isVisible(), c.message != nullptr) << c.logPath << c.suffix;
            },
            false);
        if (c.message) {
            // Compared as a whole list, so a second box for the same OK would fail too.
            EXPECT_EQ(boxes.Texts(), QStringList({QString::fromUtf8(c.message)})) << c.logPath;
            EXPECT_FALSE(MainConfig().AutoSort) << "nothing stored";
            EXPECT_EQ(MainConfig().LogPath, "log");
        } else {
            EXPECT_TRUE(boxes.Texts().isEmpty()) << c.logPath << c.suffix;
            EXPECT_TRUE(MainConfig().AutoSort);
            EXPECT_EQ(MainConfig().LogPath, QString::fromUtf8(c.logPath));
            EXPECT_EQ(MainConfig().EscapeDoubleFormat, QString::fromUtf8(c.suffix));
        }
    }
}

TEST_F(SettingsDialogTest, CancelKeepsSettingsAndFontButReappliesThem) {
    Open();
    const QString font = MainFont().Name;
    const auto table = [&] {
        return window->findChild<QObject*>("AclCopiedList", Qt::FindDirectChildrenOnly);
    };
    // A QPointer turns null when its object is destroyed. Comparing plain addresses would not do,
    // since a new table may be given the old one's address.
    const QPointer<QObject> before = table();
    ASSERT_NE(before, nullptr);
    RunSettings(
        [&](TFrmMainConfig& d) {
            Check(d, "ChkUseConfirm")->setChecked(false);
            Edit(d, "LbeLogPath")->setText("elsewhere");
            d.SetButtonFont(TMainFont{"DejaVu Sans Mono", 20});
            // Meanwhile the text area shows another font.
            edit->lexer()->setFont(QFont("DejaVu Serif", 30));
        },
        false);
    EXPECT_TRUE(MainConfig().UseConfirm);
    EXPECT_EQ(MainConfig().LogPath, "log");
    // The font put on the button with SetButtonFont() is dropped along with the other changes.
    EXPECT_EQ(MainFont().Name, font);
    EXPECT_EQ(edit->lexer()->font(0).family(), font) << "the main font applied again";
    EXPECT_TRUE(before.isNull()) << "the shortcut table rebuilt";
    EXPECT_NE(table(), nullptr);
}

TEST_F(SettingsDialogTest, TheFontChooserOffersFixedPitchFontsAndTheChoiceIsKept) {
    const QStringList families = FixedPitchFamilies();
    EXPECT_TRUE(families.contains("Noto Sans Mono CJK JP")) << "dual width counts as fixed";
    EXPECT_TRUE(families.contains("DejaVu Sans Mono"));
    // The proportional relatives of the two accepted fonts must be missing, which shows that the
    // width of the characters decides.
    EXPECT_FALSE(families.contains("DejaVu Sans"));
    EXPECT_FALSE(families.contains("Noto Sans CJK JP"));
    Open();
    RunSettings([&](TFrmMainConfig& d) {
        auto* button = Control<QPushButton>(d, "BtnMainFontEdit");
        // Opens the chooser with a click on the button, picks another font and size, and ends it
        // with OK or Cancel. The click does not return until the chooser is closed, so the steps
        // inside it are handed over beforehand.
        auto choose = [&](bool ok) {
            WithModal<TFontChooser, bool>(
                [&](TFontChooser& chooser) {
                    ASSERT_NE(chooser.LsbFamilies()->currentItem(), nullptr);
                    // The chooser opens with the button's present font selected, so confirming it
                    // at once would keep the family.
                    EXPECT_EQ(chooser.LsbFamilies()->currentItem()->text(),
                              button->font().family());
                    chooser.LsbFamilies()->setCurrentItem(
                        chooser.LsbFamilies()->findItems("DejaVu Sans Mono", Qt::MatchExactly)[0]);
                    chooser.EdtSize()->setValue(14);
                    ok ? chooser.accept() : chooser.reject();
                },
                [&] {
                    button->click();
                    return true;
                });
        };
        // Cancel comes first, while the button still has its original font; after an accepted
        // choice an unchanged button would prove nothing.
        choose(false);
        EXPECT_EQ(button->font().family(), "Noto Sans Mono CJK JP") << "cancelled";
        EXPECT_EQ(button->font().pointSize(), 10);
        choose(true);
        EXPECT_EQ(button->font().family(), "DejaVu Sans Mono");
        EXPECT_EQ(button->font().pointSize(), 14);
    });
    EXPECT_EQ(MainFont().Name, "DejaVu Sans Mono");
    EXPECT_EQ(edit->lexer()->font(0).family(), "DejaVu Sans Mono");
    EXPECT_EQ(edit->lexer()->font(0).pointSize(), 14);
    // The settings are read from the ini file once the window has closed, and opening again then
    // shows that the size is read back.
    Close();
    EXPECT_EQ(Ini().ReadString("FrmMainConfig", "MainFont_Name", ""), "DejaVu Sans Mono");
    EXPECT_FALSE(Ini().ValueExists("FrmMainConfig", "Width")) << "no bounds are stored";
    Open();
    EXPECT_EQ(edit->lexer()->font(0).pointSize(), 14);
    // A stored face that is not installed is not offered.
    MainFont().Name = "ＭＳ ゴシック";
    RunSettings(
        [&](TFrmMainConfig& d) {
            WithModal<TFontChooser, bool>(
                [&](TFontChooser& chooser) {
                    // No entry is selected then; falling back to the first one would turn a plain
                    // OK into a change of font.
                    EXPECT_EQ(chooser.LsbFamilies()->currentItem(), nullptr);
                    chooser.reject();
                },
                [&] {
                    Control<QPushButton>(d, "BtnMainFontEdit")->click();
                    return true;
                });
        },
        false);
}

TEST_F(SettingsDialogTest, TheDetailRowsTakeTheNewLineHeightOfAFontChange) {
    Open({"a.txt", "b.txt", "c.txt", "d.txt", "e.txt"});
    const int before = edit->LineHeight();
    // What the areas show is what drawing them for the line height gives.
    auto expectAreasAsDrawnNow = [&](const char* what) {
        const QImage left = window->LeftArea()->Bitmap().toImage();
        const QImage right = window->RightArea()->Bitmap().toImage();
        window->DrawAreas();
        EXPECT_EQ(window->LeftArea()->Bitmap().toImage(), left) << what;
        EXPECT_EQ(window->RightArea()->Bitmap().toImage(), right) << what;
    };
    RunSettings([&](TFrmMainConfig& d) { d.SetButtonFont(TMainFont{"DejaVu Sans Mono", 24}); });
    // Without a real change in height the comparison below would hold for areas that were never
    // redrawn.
    ASSERT_GT(edit->LineHeight(), before);
    expectAreasAsDrawnNow("a larger font");
    // Ctrl with the mouse wheel zooms the text.
    const int zoomed = edit->LineHeight();
    // This path bypasses the settings, so the areas have to follow the editor's own change as
    // well.
    edit->zoomIn(3);
    ASSERT_GT(edit->LineHeight(), zoomed);
    expectAreasAsDrawnNow("zoomed in");
}

TEST_F(SettingsDialogTest, AFileDroppedOnTheEditorPathIsTakenAsItsTarget) {
    tree.Make({"bin/editor"});
    ASSERT_TRUE(QFile::link(tree.Path("bin/editor"), tree.Path("link-to-editor")));
    // Points to a name that was never made, so the link exists but leads nowhere.
    ASSERT_TRUE(QFile::link(tree.Path("gone"), tree.Path("broken-link")));
    Open();
    RunSettings([&](TFrmMainConfig& d) {
        QLineEdit* path = Edit(d, "LedEditorPath");
        // Two files are dropped at once and the first is taken, with its link followed to
        // "bin/editor".
        DropOn(path, {QUrl::fromLocalFile(tree.Path("link-to-editor")),
                      QUrl::fromLocalFile(tree.Path("a.txt"))});
        EXPECT_EQ(path->text(), tree.Path("bin/editor"));
        // Filling the path by a drop enables the parameter just as typing does.
        EXPECT_TRUE(Edit(d, "LedEditorParam")->isEnabled());
        BoxAnswerer boxes;
        DropOn(path, {QUrl::fromLocalFile(tree.Path("broken-link"))});
        // A link without a target gives this message, and the path from the earlier drop stays.
        EXPECT_EQ(boxes.Texts(), QStringList({"ファイルを変換できません。"}));
        EXPECT_EQ(path->text(), tree.Path("bin/editor"));
        Edit(d, "LedEditorParam")->setText("--new \"*\"");
    });
    EXPECT_EQ(MainConfig().EditorPath, tree.Path("bin/editor"));
    Close();
    EXPECT_EQ(Ini().ReadString("MainConfig", "EditorPath", ""), tree.Path("bin/editor"));
    // The value contains quotes of its own and ends in one; they must come back from the ini file
    // as they were typed.
    EXPECT_EQ(Ini().ReadString("MainConfig", "EditorParam", ""), "--new \"*\"");
}

// Each setting of the settings record, changed in the dialog, takes effect.

TEST_F(SettingsDialogTest, CommitAndRollbackFollowTheirSettings) {
    Open({"a.txt", "b.txt", "c.txt"});
    RunSettings([&](TFrmMainConfig& d) {
        Check(d, "ChkUseConfirm")->setChecked(false);
        Check(d, "ChkMsgDispInSbar")->setChecked(true);
        Check(d, "ChkRemoveAllACom")->setChecked(true);
        Check(d, "ChkRemoveSelACom")->setChecked(true);
        Check(d, "ChkRbLogRewrite")->setChecked(true);
        Edit(d, "LbeLogPath")->setText("mylogs");
    });
    TypeLine(0, "a2");
    ASSERT_TRUE(Act("ActExeCommit")->isEnabled());
    BoxAnswerer boxes;
    // Ctrl+S goes through the real shortcut, and because UseConfirm is off it commits directly
    // instead of opening a dialog.
    QTest::keyClick(edit, Qt::Key_S, Qt::ControlModifier);
    // No commit dialog, no message box: the message is in the status bar.
    EXPECT_EQ(tree.List(), QStringList({"a2.txt", "b.txt", "c.txt"}));
    EXPECT_EQ(window->StatusPanel()->Text(), "実行を完了しました");
    EXPECT_TRUE(boxes.Texts().isEmpty());
    // RemoveAllACom clears after a commit, and RemoveSelACom narrows that to the lines that were
    // carried out, so b and c stay.
    EXPECT_EQ(Lines(), QStringList({"b", "c"})) << "only the renamed line left";
    const QStringList logs = QDir(Home() + "/mylogs").entryList({"*.log"}, QDir::Files);
    // The relative log path is taken from the home folder, and one commit writes one log; the
    // rollback below picks it by position 0.
    ASSERT_EQ(logs.size(), 1);

    // The rollback corrects that log instead of writing a new one.
    WithModal<TFrmRollback, bool>(
        [&](TFrmRollback& d) {
            d.LsvLogs()->setCurrentItem(d.LsvLogs()->topLevelItem(0));
            QTest::mouseClick(d.BtnOk(), Qt::LeftButton);
            // The rollback goes on after the click, so its state is polled; closing at once would
            // catch it while still running.
            EXPECT_TRUE(WaitUntil([&] { return d.RunState() != rsRunning; }));
            QTest::qWait(20);
            QTest::mouseClick(d.BtnCancel(), Qt::LeftButton);
        },
        [&] {
            Act("ActExeRollback")->trigger();
            return true;
        });
    EXPECT_EQ(tree.List(), QStringList({"a.txt", "b.txt", "c.txt"}));
    // Its one renaming has been undone, so the corrected log is not kept, and no log of the
    // rollback itself appears.
    EXPECT_TRUE(QDir(Home() + "/mylogs").entryList({"*.log"}, QDir::Files).isEmpty());

    // Without "実行したファイルのみクリアする" a commit clears the whole text.
    RunSettings([&](TFrmMainConfig& d) { Check(d, "ChkRemoveSelACom")->setChecked(false); });
    TypeLine(0, "b2");
    QTest::keyClick(edit, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(tree.List(), QStringList({"a.txt", "b2.txt", "c.txt"}));
    // The line for c goes too, although it was never renamed.
    EXPECT_EQ(window->FileList().Count(), 0);
    EXPECT_EQ(edit->text(), "");
}

TEST_F(SettingsDialogTest, EditingSortingAndDatesFollowTheirSettings) {
    tree.Make({"d_dir/"});
    Open({"a.txt", "b.txt"});
    // With "/" allowed a line may move its file; without, it is an error.
    TypeLine(0, "sub/a");
    EXPECT_EQ(window->FileList().GetEntry(0)->Status, stChanging);
    RunSettings([&](TFrmMainConfig& d) { Check(d, "ChkUseEn")->setChecked(false); });
    // The line was not touched in between: changing the setting checks the existing lines again.
    EXPECT_EQ(window->FileList().GetEntry(0)->Status, stError);
    Act("ActEdtClearEdit")->trigger();

    RunSettings([&](TFrmMainConfig& d) {
        Check(d, "ChkAutoSort")->setChecked(true);
        Check(d, "ChkSortMixDir")->setChecked(true);
        Edit(d, "LbeEscapeDoubleFormat")->setText("_*");
        Edit(d, "LbeDefTimeFormat")->setText("yyyy");
    });
    TypeLine(1, "zzz");
    // Adding files sorts the list at once with AutoSort on. The rule at this point is the edited
    // text, so the line typed as "zzz" goes last.
    window->AddFiles(tree.Path("c.txt") + "\n" + tree.Path("d_dir"));
    EXPECT_EQ(Lines(), QStringList({"a", "c", "d_dir", "zzz"})) << "sorted, the folder mixed in";
    RunSettings([&](TFrmMainConfig& d) { Combo(d, "CmbSortRule")->setCurrentIndex(0); });
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_F8);
    // The line "zzz" belongs to b.txt and so moves up behind a when the file name decides.
    EXPECT_EQ(Lines(), QStringList({"a", "zzz", "c", "d_dir"})) << "by file name";

    // Gives the third line the same name as the first. The suffix "_*" with its number put for the
    // "*" then makes "a_1".
    TypeLine(2, "a");
    Act("ActEscapeDouble")->trigger();
    EXPECT_TRUE(Lines().join(',').contains("a_1")) << Lines().join(',').toStdString();
    Act("ActEdtClearEdit")->trigger();

    const QString year = QString::number(QDate::currentDate().year());
    edit->setCursorPosition(0, 0);
    Act("ActInsNowTime")->trigger();
    // The format set above is just "yyyy", so the inserted text is the year and nothing that
    // changes while the test runs.
    EXPECT_EQ(LineText(edit, 0), year + "a");
    RunSettings([&](TFrmMainConfig& d) { Check(d, "ChkAlwaysAsk")->setChecked(true); });
    edit->setCursorPosition(1, 0);
    WithModal<TTimeFormatConfirmDialog, bool>(
        [&](TTimeFormatConfirmDialog& d) {
            EXPECT_EQ(d.LbeDefTimeFormat()->text(), "yyyy");
            d.LbeDefTimeFormat()->setText("yy");
            d.accept();
        },
        [&] {
            Act("ActInsNowTime")->trigger();
            return true;
        });
    // The prompt starts from the stored "yyyy", and the text changed in it decides this insertion:
    // the last two digits of the year.
    EXPECT_EQ(LineText(edit, 1), year.right(2) + "b");
}

TEST_F(SettingsDialogTest, SwapsRunInOneCommitWithTheirSetting) {
    // Each file contains its own name. After a swap the folder lists the same names as before, so
    // the contents alone tell whether it took place.
    tree.MakeFile("a.txt", "a.txt");
    tree.MakeFile("b.txt", "b.txt");
    Open({"a.txt", "b.txt"});
    TypeLine(0, "b");
    TypeLine(1, "a");
    EXPECT_FALSE(Act("ActExeCommit")->isEnabled()) << "both targets are taken";
    RunSettings([&](TFrmMainConfig& d) {
        QCheckBox* chains = Check(d, "ChkResolveChains");
        EXPECT_EQ(chains->text(), "連鎖・入れ替えを一度に実行する(&W)");
        EXPECT_FALSE(chains->isChecked()) << "off, as designed";
        auto* group = qobject_cast<QGroupBox*>(chains->parentWidget());
        ASSERT_NE(group, nullptr);
        EXPECT_EQ(group->title(), "実行");
        chains->setChecked(true);
    });
    EXPECT_TRUE(MainConfig().ResolveChains);
    // Confirming the setting judges the same two lines anew; nothing is typed again.
    EXPECT_TRUE(Act("ActExeCommit")->isEnabled());
    MainConfig().UseConfirm = false;
    BoxAnswerer boxes;
    QTest::keyClick(edit, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(tree.Read("a.txt"), "b.txt");
    EXPECT_EQ(tree.Read("b.txt"), "a.txt");
    Close();
    EXPECT_TRUE(Ini().ReadBool("MainConfig", "ResolveChains", false));
}

// The window runs in the language it was started in (here Japanese, as a
// "--lang ja" would choose over a stored English): the box shows that one,
// and OK keeps the stored setting unless another language is chosen.
TEST_F(SettingsDialogTest, TheLanguageBoxShowsTheLanguageInForce) {
    Open();
    MainConfig().Language = "en";
    // OK is pressed with the box untouched. Storing what it shows would replace the "en" here.
    RunSettings(
        [&](TFrmMainConfig& d) { EXPECT_EQ(Combo(d, "CmbLanguage")->currentText(), "日本語"); });
    EXPECT_EQ(MainConfig().Language, "en");
    RunSettings([&](TFrmMainConfig& d) {
        // The box already stands at entry 0, and setting a combo box to its present entry signals
        // no change. The detour over entry 1 makes the return to 0 count as a choice.
        Combo(d, "CmbLanguage")->setCurrentIndex(1);
        Combo(d, "CmbLanguage")->setCurrentIndex(0);
    });
    EXPECT_EQ(MainConfig().Language, "") << "chosen in the box";
}

TEST_F(SettingsDialogTest, LookAlikeNamesCountAsOneWithTheirSetting) {
    const QString composed = QString::fromUtf8("\xE3\x82\xAC"); // ガ
    // One character becomes two, the plain kana and a combining voice mark. The names look alike
    // but differ as strings, so with the setting off this is an ordinary renaming.
    const QString decomposed = composed.normalized(QString::NormalizationForm_D);
    tree.Make({composed + ".txt"});
    Open({"a.txt"});
    edit->setSelection(0, 0, 0, edit->LineChars(0));
    edit->replaceSelectedText(decomposed);
    EXPECT_TRUE(Act("ActExeCommit")->isEnabled()) << "another name, as the disk sees it";
    RunSettings([&](TFrmMainConfig& d) {
        QCheckBox* check = Check(d, "ChkNormalizedDuplicates");
        EXPECT_FALSE(check->isChecked()) << "off, as designed";
        auto* group = qobject_cast<QGroupBox*>(check->parentWidget());
        ASSERT_NE(group, nullptr);
        EXPECT_EQ(group->title(), "編集");
        check->setChecked(true);
    });
    EXPECT_TRUE(MainConfig().NormalizedDuplicates);
    // The line now counts as the name of the file already on the disk, found right after OK
    // without further typing.
    EXPECT_EQ(window->FileList().GetEntry(0)->Status, stExists);
    EXPECT_FALSE(Act("ActExeCommit")->isEnabled());
    edit->setCursorPosition(0, 0);
    // The caret's move to the line brings its message to the status bar, once the pending events
    // have run.
    QApplication::processEvents();
    EXPECT_TRUE(window->StatusPanel()->Text().contains("Unicode"))
        << window->StatusPanel()->Text().toStdString();
    // Takes the edit back before closing; an uncommitted one would bring up the question about
    // closing.
    Act("ActEdtClearEdit")->trigger();
    Close();
    EXPECT_TRUE(Ini().ReadBool("MainConfig", "NormalizedDuplicates", false));
}

TEST_F(SettingsDialogTest, HiddenNamesNaturalOrderAndTheLanguageFollowTheirSettings) {
    tree.Make({"pics/", "pics/scan10.jpg", "pics/scan2.jpg", "pics/.thumbs"});
    Open({"a.txt"});
    RunSettings([&](TFrmMainConfig& d) {
        EXPECT_TRUE(Check(d, "ChkLoadHidden")->isChecked()) << "on, as designed";
        Check(d, "ChkLoadHidden")->setChecked(false);
        Check(d, "ChkNaturalSort")->setChecked(true);
        EXPECT_EQ(Combo(d, "CmbLanguage")->currentData().toString(), QString());
        Combo(d, "CmbLanguage")->setCurrentIndex(1);
    });
    EXPECT_FALSE(MainConfig().LoadHidden);
    EXPECT_TRUE(MainConfig().NaturalSort);
    EXPECT_EQ(MainConfig().Language, "en") << "for the next start";
    Act("ActFileClear")->trigger();
    // Added on its own, the folder is opened and its entries are listed in place of a line for the
    // folder.
    window->AddFiles(tree.Path("pics"));
    // Natural order compares 2 with 10 as numbers. Compared character by character, "scan10" would
    // come first, because "1" is before "2".
    EXPECT_EQ(Lines(), QStringList({"scan2", "scan10"})) << "no dot entry, in natural order";
}

TEST_F(SettingsDialogTest, SelectionAndColumnModeFollowTheirSettings) {
    Open({"a.txt", "b.txt", "c.txt"});
    TypeLine(0, "x (ab) y");
    // Double-clicks on the character at the given line and index and returns what is selected. In
    // "x (ab) y" index 3 is the "a", inside the brackets.
    auto doubleClickOn = [&](int line, int index) {
        QWidget* view = edit->viewport();
        const long pos = edit->positionFromLineIndex(line, index);
        // Scintilla gives the point where the character begins at the top of its line; two pixels
        // to the right and half a line down put the click inside it.
        const QPoint at(
            int(edit->SendScintilla(QsciScintillaBase::SCI_POINTXFROMPOSITION, 0, pos)) + 2,
            int(edit->SendScintilla(QsciScintillaBase::SCI_POINTYFROMPOSITION, 0, pos)) +
                edit->LineHeight() / 2);
        // A click three lines lower comes first, so each call starts away from the place and the
        // selection of the one before it.
        QTest::mouseClick(view, Qt::LeftButton, {}, QPoint(2, at.y() + 3 * edit->LineHeight()));
        QTest::mouseClick(view, Qt::LeftButton, {}, at);
        QTest::mouseDClick(view, Qt::LeftButton, {}, at);
        QTest::mouseRelease(view, Qt::LeftButton, {}, at);
        return edit->selectedText();
    };
    EXPECT_EQ(doubleClickOn(0, 3), "(ab) ") << "the outer block with the blank after it";
    RunSettings([&](TFrmMainConfig& d) { Check(d, "ChkCanHasSuffBlank")->setChecked(false); });
    EXPECT_EQ(doubleClickOn(0, 3), "(ab)");
    RunSettings([&](TFrmMainConfig& d) { Combo(d, "CmbDblClickSelection")->setCurrentIndex(2); });
    // Entry 2 takes the text of the clicked line, not that of the whole editor.
    EXPECT_EQ(doubleClickOn(0, 3), "x (ab) y");
    Act("ActEdtClearEdit")->trigger();

    RunSettings([&](TFrmMainConfig& d) {
        Check(d, "ChkColInsSelDel")->setChecked(true);
        Check(d, "ChkColModeReleaseAtDel")->setChecked(true);
        Check(d, "ChkColModeReleaseAtClose")->setChecked(true);
    });
    Act("ActBlockSelecting")->trigger();
    edit->setFocus();
    // The three names are one character long, so this rectangle covers them entirely and the typed
    // "Q" is all that remains in each line.
    edit->SetColumnSelection(0, 0, 2, 1);
    QTest::keyClicks(edit, "Q");
    EXPECT_EQ(Lines(), QStringList({"Q", "Q", "Q"})) << "the block typed over";
    edit->SetColumnSelection(0, 0, 2, 1);
    QTest::keyClick(edit, Qt::Key_Delete);
    EXPECT_FALSE(Act("ActBlockSelecting")->isChecked()) << "deleting ends column mode";
    // Switched on again, since the Delete above already ended the mode and closing would have
    // nothing left to release.
    Act("ActBlockSelecting")->trigger();
    Act("ActEdtClearEdit")->trigger();
    Close();
    // The default given here is true, so an entry missing from the file fails the test instead of
    // looking like a released mode.
    EXPECT_FALSE(Ini().ReadBool("FrmMain", "ActBlockSelecting", true)) << "released at the close";
}

TEST_F(SettingsDialogTest, StartAndCloseSettingsAndTheHiddenCarriersAreKept) {
    // Written before the window opens, because the settings are read at its start. The values
    // differ from the defaults, which are 5000 for the size and on for the error check.
    WriteIni("[MainConfig]\nLogSize=1234\nUseErrorCheck=0\nZeroNumbering=1\n");
    Open();
    RunSettings([&](TFrmMainConfig& d) {
        EXPECT_EQ(Control<QSpinBox>(d, "EdtLogSize")->value(), 1234);
        EXPECT_FALSE(Check(d, "ChkUseErrorCheck")->isChecked());
        Check(d, "ChkConfirmClose")->setChecked(false);
        Check(d, "ChkDoubleCreatable")->setChecked(true);
    });
    // OK builds the settings from the dialog's controls. A value that no hidden control carried
    // through would be back at its default here.
    EXPECT_EQ(MainConfig().LogSize, 1234);
    EXPECT_FALSE(MainConfig().UseErrorCheck);
    EXPECT_TRUE(MainConfig().ZeroNumbering);
    // Edits not committed: closing asks nothing now.
    TypeLine(0, "renamed");
    BoxAnswerer boxes;
    Close();
    EXPECT_TRUE(boxes.Texts().isEmpty());
    // Each read below passes a default that differs from the expected value, so a setting that was
    // never written can't pass.
    const TIniFile ini = Ini();
    EXPECT_TRUE(ini.ReadBool("MutexForm", "DoubleCreatable", false)) << "for the next start";
    EXPECT_FALSE(ini.ReadBool("MainConfig", "ConfirmClose", true));
    EXPECT_EQ(ini.ReadInteger("MainConfig", "LogSize", 0), 1234);
    EXPECT_FALSE(ini.ReadBool("MainConfig", "UseErrorCheck", true));
    EXPECT_TRUE(ini.ReadBool("MainConfig", "ZeroNumbering", false));
}

// The first steps of a new user, then a restart.
TEST_F(SettingsDialogTest, ANewUserSetsKeysToolbarAndBehaviourAndFindsThemAgain) {
    Open({"a.txt", "b.txt"});
    RunSettings([&](TFrmMainConfig& d) {
        TFrmKeyConfig& keys = *d.KeyConfig();
        d.PgcMain()->setCurrentWidget(&keys);
        SelectKeyRow(keys, "変換.⇒大文字");
        keys.EdtHotKey()->setFocus();
        QTest::keyClick(keys.EdtHotKey(), Qt::Key_R, Qt::ControlModifier | Qt::ShiftModifier);
        // The field shows the keys in a fixed order, Shift before Ctrl, whatever order the
        // modifiers are given in. The saved shortcut is compared in the same form after the
        // restart.
        EXPECT_EQ(keys.EdtHotKey()->text(), "Shift+Ctrl+R");
        keys.BtnRegister()->click();
        SelectKeyRow(keys, "テキストエリア.コピー");
        // Copying has more than one key. Removing the second, Ctrl+Ins, must leave Ctrl+C in
        // place.
        keys.LsbKeys()->setCurrentRow(1);
        EXPECT_EQ(keys.LsbKeys()->currentItem()->text(), "Ctrl+Ins");
        keys.BtnRemove()->click();
        d.PgcMain()->setCurrentIndex(1);
        Combo(d, "CmbDblClickSelection")->setCurrentIndex(2);
        d.PgcMain()->setCurrentIndex(0);
        Check(d, "ChkUseConfirm")->setChecked(false);
    });
    RunToolbarDialog([&](TToolbarConfigForm& d) {
        QListWidget* current = d.LsbCurrentButtons();
        current->setCurrentItem(current->findItems("実行", Qt::MatchExactly)[0]);
        // The button is disabled once the entry is at the top, so the loop ends there whatever
        // position the entry started from.
        while (d.BtnUp()->isEnabled())
            d.BtnUp()->click();
        d.CmbIconSize()->setCurrentIndex(0);
    });
    Close();

    // A new window reads what the close wrote, so the checks from here on see stored values and
    // not those left in memory by the dialogs.
    Open({"a.txt", "b.txt"});
    EXPECT_EQ(ActionShortcuts(Act("ActToUpperCase")).Texts(), QStringList({"Shift+Ctrl+R"}));
    EXPECT_EQ(ActionShortcuts(Act("ActCopy")).Texts(), QStringList({"Ctrl+C"}));
    // The entry moved to the top of the dialog's list is the first button of the toolbar.
    EXPECT_EQ(ToolbarButtons(module->TbrMain()).front(), "ActExeCommit");
    EXPECT_FALSE(module->TbrMain()->IconLarge());
    EXPECT_EQ(MainConfig().DblClickSelection, 2);
    EXPECT_FALSE(MainConfig().UseConfirm);
    RunSettings(
        [&](TFrmMainConfig& d) {
            EXPECT_EQ(Combo(d, "CmbDblClickSelection")->currentText(), "全文を選択");
            EXPECT_FALSE(Check(d, "ChkUseConfirm")->isChecked());
        },
        false);
    // The new key converts, and Ctrl+S commits without the dialog.
    edit->setFocus();
    edit->setSelection(0, 0, 0, 1);
    QTest::keyClick(edit, Qt::Key_R, Qt::ControlModifier | Qt::ShiftModifier);
    // Uses the new key on the one selected character, and the result is the renaming that the
    // commit below carries out.
    EXPECT_EQ(LineText(edit, 0), "A");
    BoxAnswerer boxes;
    QTest::keyClick(edit, Qt::Key_S, Qt::ControlModifier);
    // The new name differs from the old one just in case, and this must count as a renaming, not
    // as a clash with the file itself. c.txt was never opened in the window and stays.
    EXPECT_EQ(tree.List(), QStringList({"A.txt", "b.txt", "c.txt"}));
    // MsgDispInSbar was not switched on here, so the message about the finished run comes in a
    // box.
    EXPECT_EQ(boxes.Texts(), QStringList({"実行を完了しました"}));
}

} // namespace
} // namespace kvl::test

#include "settings_dialog_test.moc"
