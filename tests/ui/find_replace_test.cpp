// The find/replace dialog driven on a real main window over real files.
#include "action_fixture.h"

#include "core/metadata/file_metadata.h"
#include "core/search/metadata_variables.h"
#include "core/settings/ini_file.h"
#include "support/media_files.h"
#include "ui/dialogs/frm_replace.h"
#include "ui/dialogs/replace_result_model.h"
#include "ui/mainwindow/header_sorter.h"
#include "ui/widgets/input_support_button.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTimer>
#include <QTreeView>
#include <functional>

using namespace kvl;
using namespace kvl::test;

namespace {

// Answers every modal window that opens while it lives and notes what each
// said: a message box by its text, any other window by its object name.
class ModalAnswers {
public:
    explicit ModalAnswers(std::function<void(QWidget*)> answer) : m_answer(std::move(answer)) {
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal)
                return;
            auto* box = qobject_cast<QMessageBox*>(modal);
            Seen << (box ? box->text() : modal->objectName());
            m_answer(modal);
        });
        m_timer.start(5);
    }
    // Message boxes take their first button, other windows are accepted.
    static void Accept(QWidget* modal) {
        if (auto* box = qobject_cast<QMessageBox*>(modal))
            box->buttons().first()->click();
        else if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->accept();
    }

    QStringList Seen;

private:
    std::function<void(QWidget*)> m_answer;
    QTimer m_timer;
};

// Activation reaches a second window of the program some time after it is
// asked for.
bool WaitActive(QWidget* window) {
    return QTest::qWaitFor([window] { return QApplication::activeWindow() == window; });
}

bool Activate(QWidget* window) {
    window->activateWindow();
    return WaitActive(window);
}

void SetWriteTime(const QString& path, const QDateTime& when) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(when, QFileDevice::FileModificationTime));
}

class ReplaceTest : public ActionTest {
protected:
    // Starts the window on new files of the folder.
    void StartOn(const QStringList& names) {
        tree.Make(names);
        Start(names);
    }
    TFrmReplace* Open() {
        Act("ActFindReplace")->trigger();
        TFrmReplace* dialog = module.FrmReplace();
        EXPECT_TRUE(dialog && dialog->isVisible());
        EXPECT_TRUE(WaitActive(dialog));
        return dialog;
    }
    // Enters the texts and presses the preview button.
    void Preview(TFrmReplace* dialog, const QString& search, const QString& replacement) {
        dialog->CmbSearch()->setEditText(search);
        dialog->CmbReplace()->setEditText(replacement);
        QTest::mouseClick(dialog->BtnSearch(), Qt::LeftButton);
    }
    // The rows as "x line:old>new", x for a checked row and "-" for another.
    static QStringList Rows(const TFrmReplace* dialog) {
        const TReplaceResultModel* model = dialog->Results();
        QStringList rows;
        for (int row = 0; row < model->rowCount(); ++row) {
            rows << QString("%1 %2:%3>%4")
                        .arg(model->Checked(row) ? "x" : "-",
                             model->index(row, 0).data().toString().trimmed(),
                             model->index(row, 1).data().toString(),
                             model->index(row, 2).data().toString());
        }
        return rows;
    }
    static QStringList History(const QComboBox* combo) {
        QStringList items;
        for (int i = 0; i < combo->count(); ++i)
            items << combo->itemText(i);
        return items;
    }
    // A click on the box itself, not on the empty space beside its caption.
    static void ClickBox(QCheckBox* box) {
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
    }
    static void ClickRow(QTreeView* view, int row, int column = 1) {
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                          view->visualRect(view->model()->index(row, column)).center());
    }
};

TEST_F(ReplaceTest, NewUserReplacesAllButOneRowAndCommits) {
    WriteIni("[MainConfig]\nUseConfirm=0\nMsgDispInSbar=1\n");
    StartOn({"a (1).txt", "b (2).txt", "c (3).txt"});
    const QStringList before = Lines();
    ASSERT_EQ(before, QStringList({"a (1)", "b (2)", "c (3)"}));

    // Ctrl+F in the text area opens the dialog with the focus in the search box.
    ASSERT_TRUE(Activate(window.get()));
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_F, Qt::ControlModifier);
    TFrmReplace* dialog = module.FrmReplace();
    ASSERT_TRUE(dialog && dialog->isVisible());
    EXPECT_EQ(dialog->windowTitle(), QString("検索・置換"));
    ASSERT_TRUE(WaitActive(dialog));
    EXPECT_EQ(QApplication::focusWidget(), dialog->CmbSearch());

    // Typed texts, Enter makes the preview: every row checked.
    QTest::keyClicks(dialog->CmbSearch()->lineEdit(), "(*)");
    QTest::keyClicks(dialog->CmbReplace()->lineEdit(), "[<1>]");
    QTest::keyClick(dialog->CmbReplace()->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(Rows(dialog), QStringList({"x 1:a (1)>a [1]", "x 2:b (2)>b [2]", "x 3:c (3)>c [3]"}));
    EXPECT_EQ(dialog->ChkAllSelectOrNot()->checkState(), Qt::Checked);
    EXPECT_TRUE(dialog->BtnReplace()->isEnabled());
    EXPECT_EQ(History(dialog->CmbSearch()), QStringList({"(*)"}));

    // Space on the second row's check box clears it.
    ClickRow(dialog->LsvReplace(), 1, 0);
    QTest::keyClick(dialog->LsvReplace(), Qt::Key_Space);
    EXPECT_EQ(Rows(dialog)[1], QString("- 2:b (2)>b [2]"));
    EXPECT_EQ(dialog->ChkAllSelectOrNot()->checkState(), Qt::PartiallyChecked);

    // The checked rows go into the text in one push; the unchecked row stays.
    QSignalSpy pushes(edit, &TMSynEdit::OnChange);
    QTest::mouseClick(dialog->BtnReplace(), Qt::LeftButton);
    EXPECT_EQ(Lines(), QStringList({"a [1]", "b (2)", "c [3]"}));
    EXPECT_EQ(pushes.count(), 1);
    EXPECT_EQ(window->FileList().GetEntry(0)->Status, stChanging);
    EXPECT_EQ(Rows(dialog), QStringList({"- 2:b (2)>b [2]"}));
    EXPECT_TRUE(dialog->PreviewValid());

    // One undo in the text area takes the whole replacement back.
    ASSERT_TRUE(Activate(window.get()));
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Lines(), before);
    QTest::keyClick(edit, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(Lines(), QStringList({"a [1]", "b (2)", "c [3]"}));

    QTest::keyClick(edit, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(tree.List(), QStringList({"a [1].txt", "a.txt", "b (2).txt", "b.txt", "c [3].txt",
                                        "c.txt", "d.txt", "e.txt"}));
}

TEST_F(ReplaceTest, LinesWithoutAValueAreListedUncheckedWithTheirReasonAndNeverApplied) {
    ASSERT_TRUE(WriteTaggedJpeg(tree.Path("p1.jpg"),
                                {{"Exif.Photo.DateTimeOriginal", "2009:03:05 14:07:09"}}));
    ASSERT_TRUE(WriteTaggedJpeg(tree.Path("p2.jpg"), {{"Exif.Image.Make", "Canon"}}));
    ASSERT_TRUE(WriteBytes(tree.Path("p3.jpg"), "not a photo"));
    Start({"p1.jpg", "p2.jpg", "p3.jpg"});
    TFrmReplace* dialog = Open();
    Preview(dialog, "*", "<taken>");
    const QStringList rows = Rows(dialog);
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0], QString("x 1:p1>090305_140709"));
    EXPECT_EQ(rows[1], QString("- 2:p2>撮影日時がありません"));
    EXPECT_TRUE(rows[2].startsWith("- 3:p3>タグを読めません: ")) << rows[2].toStdString();
    EXPECT_EQ(dialog->ChkAllSelectOrNot()->checkState(), Qt::Checked);

    // Neither the select-all box nor the row's own box checks a line left out.
    ClickBox(dialog->ChkAllSelectOrNot());
    ClickBox(dialog->ChkAllSelectOrNot());
    ClickRow(dialog->LsvReplace(), 1, 0);
    QTest::keyClick(dialog->LsvReplace(), Qt::Key_Space);
    EXPECT_EQ(Rows(dialog), rows);

    // Applying every row, selected, changes only the line with a value.
    dialog->LsvReplace()->selectAll();
    dialog->ActReplaceOne()->trigger();
    EXPECT_EQ(Lines(), QStringList({"090305_140709", "p2", "p3"}));
    EXPECT_EQ(Rows(dialog), rows.mid(1));
    EXPECT_FALSE(dialog->PreviewValid());
}

TEST_F(ReplaceTest, PhotosOfTwoCamerasNumberedInTheOrderTheyWereTaken) {
    WriteIni("[MainConfig]\nUseConfirm=0\nMsgDispInSbar=1\nDefTimeFormat=yymmdd\n");
    // Two cameras name their photos each their own way; their clocks mix.
    const struct {
        const char* name;
        const char* make;
        const char* taken;
    } photos[] = {
        {"IMG_0002.JPG", "Canon", "2024:05:01 10:00:00"},
        {"IMG_0001.JPG", "Canon", "2024:05:01 09:00:00"},
        {"DSC00007.JPG", "SONY", "2024:05:01 09:30:00"},
        {"DSC00008.JPG", "SONY", "2024:05:01 10:00:00"},
    };
    QStringList names;
    for (const auto& p : photos) {
        ASSERT_TRUE(WriteTaggedJpeg(tree.Path(p.name), {{"Exif.Image.Make", p.make},
                                                        {"Exif.Photo.DateTimeOriginal", p.taken}}));
        names << p.name;
    }
    tree.Make({"notes.txt"});
    Start(names + QStringList{"notes.txt"});
    QSignalSpy released(window->HeaderSorter(), &THeaderSorter::OnReleased);
    Act("ActSortByTaken")->trigger();
    EXPECT_EQ(Lines(), QStringList({"IMG_0001", "DSC00007", "DSC00008", "IMG_0002", "notes"}));
    EXPECT_EQ(released.count(), 1);

    TFrmReplace* dialog = Open();
    Preview(dialog, "*", "<taken>_<n01>");
    EXPECT_EQ(Rows(dialog), QStringList({"x 1:IMG_0001>240501_01", "x 2:DSC00007>240501_02",
                                         "x 3:DSC00008>240501_03", "x 4:IMG_0002>240501_04",
                                         "- 5:notes>撮影日時がありません"}));
    QTest::mouseClick(dialog->BtnReplace(), Qt::LeftButton);
    ASSERT_TRUE(Activate(window.get()));
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_S, Qt::ControlModifier);
    QStringList after = tree.List();
    for (const char* name :
         {"240501_01.JPG", "240501_02.JPG", "240501_03.JPG", "240501_04.JPG", "notes.txt"})
        EXPECT_TRUE(after.contains(name)) << name;
    EXPECT_FALSE(after.contains("IMG_0001.JPG"));
}

// A preview over many photos reads them on another thread: the window goes
// on, the rows come as the readings do, and the preview button stops it.
TEST_F(ReplaceTest, APreviewOfManyPhotosFillsWhileTheWindowGoesOnAndCanBeStopped) {
    WriteIni("[MainConfig]\nDefTimeFormat=mmdd_hhnn\n");
    QStringList names;
    for (int i = 0; i < 300; ++i) {
        const QString name = QString::asprintf("p%03d.jpg", i);
        TTags tags{{"Exif.Image.Make", "Canon"}};
        if (i % 10 != 9)
            tags << std::pair(QString("Exif.Photo.DateTimeOriginal"),
                              QString::asprintf("2024:05:01 %02d:%02d:00", i / 60, i % 60));
        ASSERT_TRUE(WriteTaggedJpeg(tree.Path(name), tags, 8, 8));
        names << name;
    }
    Start(names);
    TFrmReplace* dialog = Open();
    Preview(dialog, "*", "<n001>_<taken>");
    // The click has come back before the readings.
    EXPECT_FALSE(dialog->PreviewValid());
    EXPECT_EQ(dialog->BtnSearch()->text(), QString("プレビューを中止(&P)"));
    EXPECT_EQ(dialog->Results()->Count(), 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog->PreviewValid(); }, 30000));
    EXPECT_EQ(dialog->BtnSearch()->text(), QString("プレビュー(&P)"));
    const QStringList rows = Rows(dialog);
    ASSERT_EQ(rows.size(), 300);
    EXPECT_EQ(rows[0], QString("x 1:p000>001_0501_0000"));
    EXPECT_EQ(rows[9], QString("- 10:p009>撮影日時がありません"));
    EXPECT_EQ(rows[10], QString("x 11:p010>010_0501_0010"));
    EXPECT_EQ(rows[299], QString("- 300:p299>撮影日時がありません"));
    EXPECT_EQ(rows[298], QString("x 299:p298>270_0501_0458"));
    EXPECT_EQ(dialog->ChkAllSelectOrNot()->checkState(), Qt::Checked);

    // Stopped at once: no row comes after, and nothing may be applied.
    Preview(dialog, "*", "<taken>_<n001>");
    ASSERT_EQ(dialog->BtnSearch()->text(), QString("プレビューを中止(&P)"));
    QTest::mouseClick(dialog->BtnSearch(), Qt::LeftButton);
    EXPECT_EQ(dialog->BtnSearch()->text(), QString("プレビュー(&P)"));
    const int listed = dialog->Results()->Count();
    QTest::qWait(300);
    EXPECT_EQ(dialog->Results()->Count(), listed);
    EXPECT_FALSE(dialog->PreviewValid());
    EXPECT_EQ(Lines(), names.replaceInStrings(".jpg", ""));
}

TEST_F(ReplaceTest, OpeningTakesTheScopeAndTheSearchTextFromTheSelection) {
    Start({"a.txt", "b.txt", "c.txt"});
    edit->setSelection(0, 0, 0, 1);
    TFrmReplace* dialog = Open();
    EXPECT_EQ(dialog->Scope(), TFrmReplace::rsWhole);
    EXPECT_EQ(dialog->CmbSearch()->currentText(), QString("a"));
    EXPECT_EQ(dialog->CmbSearch()->lineEdit()->selectedText(), QString("a"));
    // Without a stored place it opens over the middle of the main window.
    EXPECT_LT((dialog->geometry().center() - window->geometry().center()).manhattanLength(), 40)
        << dialog->geometry().center().x() << "," << window->geometry().center().x();

    // Esc hides it; the next opening finds the same dialog.
    QTest::keyClick(dialog->CmbSearch()->lineEdit(), Qt::Key_Escape);
    EXPECT_FALSE(dialog->isVisible());
    // The window manager's part: the main window is active again.
    ASSERT_TRUE(Activate(window.get()));
    edit->setSelection(0, 0, 1, 1);
    EXPECT_EQ(Open(), dialog);
    EXPECT_EQ(dialog->Scope(), TFrmReplace::rsSelection);
    EXPECT_EQ(dialog->CmbSearch()->currentText(), QString("a"));

    // While it is shown it only takes the focus.
    edit->setSelection(2, 0, 2, 1);
    Open();
    EXPECT_EQ(dialog->Scope(), TFrmReplace::rsSelection);
    EXPECT_EQ(dialog->CmbSearch()->currentText(), QString("a"));

    dialog->hide();
    ASSERT_TRUE(Activate(window.get()));
    edit->setCursorPosition(1, 0);
    Open();
    EXPECT_EQ(dialog->Scope(), TFrmReplace::rsWhole);
    EXPECT_EQ(dialog->CmbSearch()->currentText(), QString("a"));
}

TEST_F(ReplaceTest, ThePreviewHoldsUntilItsTextsOrTheTextAreaChange) {
    Start({"a.txt", "b.txt", "c.txt"});
    TFrmReplace* dialog = Open();
    const QColor validColour = QApplication::palette().color(QPalette::Base);
    Preview(dialog, "a", "x");
    ASSERT_TRUE(dialog->PreviewValid());
    EXPECT_EQ(dialog->LsvReplace()->palette().color(QPalette::Base), validColour);

    // The case box and the scope leave it valid.
    ClickBox(dialog->ChkIgnoreCases());
    dialog->SetScope(TFrmReplace::rsSelection);
    dialog->SetScope(TFrmReplace::rsWhole);
    EXPECT_TRUE(dialog->PreviewValid());

    // A changed text: invalid, the rows stay visible.
    QTest::keyClicks(dialog->CmbReplace()->lineEdit(), "y");
    EXPECT_FALSE(dialog->PreviewValid());
    EXPECT_TRUE(dialog->BtnReplace()->isEnabled()) << "it offers a new preview";
    EXPECT_NE(dialog->LsvReplace()->palette().color(QPalette::Base), validColour);
    EXPECT_EQ(Rows(dialog), QStringList({"x 1:a>x"}));

    // The regular-expression box: invalid, and the input buttons swap.
    Preview(dialog, "a", "x");
    EXPECT_FALSE(dialog->IsbSearch()->isHidden());
    ClickBox(dialog->ChkUseRE());
    EXPECT_FALSE(dialog->PreviewValid());
    EXPECT_TRUE(dialog->IsbSearch()->isHidden());
    EXPECT_TRUE(dialog->IsbReplace()->isHidden());
    EXPECT_FALSE(dialog->IsbReplaceForRE()->isHidden());
    auto texts = [](const QMenu* menu) {
        QStringList out;
        for (const QAction* a : menu->actions())
            out << a->text();
        return out;
    };
    const QStringList variables = texts(dialog->IsbReplaceForRE()->PopupMenu());
    EXPECT_TRUE(variables.contains("$3\t3つめのサブマッチに一致"));
    EXPECT_TRUE(texts(dialog->IsbReplace()->PopupMenu()).contains("<3>\t3つめのサブマッチに一致"));
    // The modifiers, the same in both modes, close both menus.
    EXPECT_EQ(variables.last(), QString("<ext:lower>\t拡張子を小文字に"));
    EXPECT_EQ(texts(dialog->IsbReplace()->PopupMenu()).last(), variables.last());
    EXPECT_EQ(dialog->IsbSearch()->PopupMenu()->actions().size(), 5);

    // An edit of the text area: invalid when the dialog is activated again.
    Preview(dialog, "b", "x");
    ASSERT_TRUE(dialog->PreviewValid());
    ASSERT_TRUE(Activate(window.get()));
    edit->setCursorPosition(1, 1);
    QTest::keyClicks(edit, "q");
    ASSERT_TRUE(Activate(dialog));
    EXPECT_FALSE(dialog->PreviewValid());

    // Rows made before an edit that no activation reported never overwrite
    // it: the button says so and offers a new preview.
    Preview(dialog, "c", "x");
    ASSERT_TRUE(dialog->PreviewValid());
    edit->setCursorPosition(2, 1);
    QTest::keyClicks(edit, "r");
    QMessageBox::StandardButton answer = QMessageBox::No;
    ModalAnswers answers([&](QWidget* modal) {
        if (auto* box = qobject_cast<QMessageBox*>(modal))
            box->button(answer)->click();
    });
    QTest::mouseClick(dialog->BtnReplace(), Qt::LeftButton);
    ASSERT_EQ(answers.Seen.size(), 1);
    EXPECT_TRUE(answers.Seen[0].contains("新しくプレビュー")) << answers.Seen[0].toStdString();
    EXPECT_EQ(Lines(), QStringList({"a", "bq", "cr"}));
    EXPECT_FALSE(dialog->PreviewValid());
    EXPECT_EQ(Rows(dialog), QStringList({"x 3:c>x"})) << "the old rows, not applied";
    answer = QMessageBox::Yes;
    QTest::mouseClick(dialog->BtnReplace(), Qt::LeftButton);
    EXPECT_TRUE(dialog->PreviewValid());
    EXPECT_EQ(Rows(dialog), QStringList({"x 3:cr>xr"}));
    EXPECT_EQ(Lines(), QStringList({"a", "bq", "cr"}));
}

TEST_F(ReplaceTest, TheVariablesOfferEveryMetadataVariableInASubmenu) {
    Start({"a.txt"});
    TFrmReplace* dialog = Open();
    QStringList expected;
    for (const QString& name : ImageVariableNames() + AudioVariableNames())
        expected << "<" + name + ">\t" + MetadataVariableMeaning(name);
    for (TInputSupportButton* button : {dialog->IsbReplace(), dialog->IsbReplaceForRE()}) {
        QMenu* submenu = nullptr;
        for (QAction* a : button->PopupMenu()->actions()) {
            if (a->menu() && a->text() == QString("メタデータ"))
                submenu = a->menu();
        }
        ASSERT_TRUE(submenu) << button->objectName().toStdString();
        QStringList texts;
        for (const QAction* a : submenu->actions())
            texts << a->text();
        for (const QString& line : expected)
            EXPECT_TRUE(texts.contains(line)) << line.toStdString();
        EXPECT_TRUE(texts.contains("<taken>\t撮影日時"));
        EXPECT_TRUE(texts.contains("<exif:Exif.Photo.FNumber>\t例：Exif・IPTC・XMPのキー(絞り値)"));
        EXPECT_TRUE(texts.contains("<tag:COMPOSER>\t例：任意のタグ(作曲者)"));
    }
    // An entry of the submenu inserts its variable at the caret.
    dialog->CmbReplace()->setEditText("x_");
    QMenu* submenu = nullptr;
    for (QAction* a : dialog->IsbReplace()->PopupMenu()->actions())
        submenu = a->menu() ? a->menu() : submenu;
    ASSERT_TRUE(submenu);
    submenu->actions().first()->trigger();
    EXPECT_EQ(dialog->CmbReplace()->currentText(), QString("x_<taken>"));
}

TEST_F(ReplaceTest, SelectAllBoxPopupAndJump) {
    Start({"a.txt", "b.txt", "c.txt", "d.txt", "e.txt"});
    TFrmReplace* dialog = Open();
    Preview(dialog, "*", "<0>_x");
    TReplaceResultModel* model = dialog->Results();
    ASSERT_EQ(model->Count(), 5);
    QCheckBox* all = dialog->ChkAllSelectOrNot();

    ClickBox(all);
    EXPECT_EQ(all->checkState(), Qt::Unchecked);
    EXPECT_EQ(model->CheckedCount(), 0);
    ClickBox(all);
    EXPECT_EQ(all->checkState(), Qt::Checked);
    EXPECT_EQ(model->CheckedCount(), 5);
    model->setData(model->index(0, 0), Qt::Unchecked, Qt::CheckStateRole);
    EXPECT_EQ(all->checkState(), Qt::PartiallyChecked);
    ClickBox(all);
    EXPECT_EQ(all->checkState(), Qt::Checked);
    EXPECT_EQ(model->CheckedCount(), 5);

    // The popup's commands follow the selected rows.
    QStringList popup;
    for (const QAction* item : dialog->PumReplace()->actions())
        popup << item->text();
    EXPECT_EQ(popup, QStringList({"置換(&R)", "検索結果を選択(&J)"}));
    EXPECT_FALSE(dialog->ActReplaceOne()->isEnabled());
    QTreeView* view = dialog->LsvReplace();
    ClickRow(view, 1);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::ControlModifier,
                      view->visualRect(model->index(3, 1)).center());
    EXPECT_TRUE(dialog->ActReplaceOne()->isEnabled());
    EXPECT_TRUE(dialog->ActJump()->isEnabled());
    dialog->ActJump()->trigger();
    int l1, c1, l2, c2;
    edit->getSelection(&l1, &c1, &l2, &c2);
    EXPECT_EQ(QList<int>({l1, c1, l2, c2}), QList<int>({3, 0, 3, 1}));

    // The selected rows alone; the others stay listed and valid.
    dialog->ActReplaceOne()->trigger();
    EXPECT_EQ(Lines(), QStringList({"a", "b_x", "c", "d_x", "e"}));
    EXPECT_EQ(Rows(dialog), QStringList({"x 1:a>a_x", "x 3:c>c_x", "x 5:e>e_x"}));
    EXPECT_FALSE(dialog->ActReplaceOne()->isEnabled());

    // A double-click selects the row's line; not over a selection scope.
    const QPoint third = view->visualRect(model->index(2, 1)).center();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, third);
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, third);
    edit->getSelection(&l1, &c1, &l2, &c2);
    EXPECT_EQ(QList<int>({l1, c1, l2, c2}), QList<int>({4, 0, 4, 1}));
    dialog->SetScope(TFrmReplace::rsSelection);
    EXPECT_TRUE(dialog->ActReplaceOne()->isEnabled());
    EXPECT_FALSE(dialog->ActJump()->isEnabled());

    // Applying the last rows leaves nothing to apply.
    QTest::mouseClick(dialog->BtnReplace(), Qt::LeftButton);
    EXPECT_EQ(Lines(), QStringList({"a_x", "b_x", "c_x", "d_x", "e_x"}));
    EXPECT_EQ(model->Count(), 0);
    EXPECT_EQ(all->checkState(), Qt::Unchecked);
    EXPECT_FALSE(dialog->PreviewValid());
}

TEST_F(ReplaceTest, ASelectionIsSearchedAndKeptAtTheSameDistanceFromItsLineEnd) {
    StartOn({"abc.txt", "def.txt", "ghi.txt"});
    edit->setSelection(0, 1, 1, 2);
    TFrmReplace* dialog = Open();
    ASSERT_EQ(dialog->Scope(), TFrmReplace::rsSelection);
    Preview(dialog, "?", "[<0>]");
    EXPECT_EQ(Rows(dialog), QStringList({"x 1:abc>a[b][c]", "x 2:def>[d][e]f"}));
    ClickRow(dialog->LsvReplace(), 0);
    EXPECT_FALSE(dialog->ActJump()->isEnabled());

    QTest::mouseClick(dialog->BtnReplace(), Qt::LeftButton);
    EXPECT_EQ(Lines(), QStringList({"a[b][c]", "[d][e]f", "ghi"}));
    int l1, c1, l2, c2;
    edit->getSelection(&l1, &c1, &l2, &c2);
    EXPECT_EQ(QList<int>({l1, c1, l2, c2}), QList<int>({0, 1, 1, 6}));
    edit->undo();
    EXPECT_EQ(Lines(), QStringList({"abc", "def", "ghi"}));
    edit->getSelection(&l1, &c1, &l2, &c2);
    EXPECT_EQ(QList<int>({l1, c1, l2, c2}), QList<int>({0, 1, 1, 2}));

    // A caret at a line's end stays there and selects nothing.
    edit->setCursorPosition(1, 3);
    dialog->SetScope(TFrmReplace::rsWhole);
    Preview(dialog, "d", "DD");
    QTest::mouseClick(dialog->BtnReplace(), Qt::LeftButton);
    EXPECT_EQ(Lines(), QStringList({"abc", "DDef", "ghi"}));
    EXPECT_FALSE(edit->hasSelectedText());
    edit->getCursorPosition(&l1, &c1);
    EXPECT_EQ(QList<int>({l1, c1}), QList<int>({1, 4}));
}

TEST_F(ReplaceTest, NumbersAndDatesOfEachFile) {
    StartOn({"n1", "n2", "n3"});
    const QList<QDateTime> times{QDateTime(QDate(2009, 3, 5), QTime(14, 7, 9)),
                                 QDateTime(QDate(2010, 1, 2), QTime(3, 4, 5)),
                                 QDateTime(QDate(2011, 12, 31), QTime(23, 59, 0))};
    for (int i = 0; i < 3; ++i)
        SetWriteTime(tree.Path(QString("n%1").arg(i + 1)), times[i]);
    window->FileList().RefreshAll();
    TFrmReplace* dialog = Open();
    Preview(dialog, "<top>", "<n001>_");
    EXPECT_EQ(Rows(dialog), QStringList({"x 1:n1>001_n1", "x 2:n2>002_n2", "x 3:n3>003_n3"}));
    QTest::mouseClick(dialog->BtnReplace(), Qt::LeftButton);

    // The date format is asked once; each file gets its own date.
    MainConfig().AlwaysAsk = true;
    {
        ModalAnswers answers([](QWidget* modal) {
            if (auto* format = modal->findChild<QLineEdit*>("LbeDefTimeFormat"))
                format->setText("yyyy_mm");
            ModalAnswers::Accept(modal);
        });
        Preview(dialog, "<last>", "_<write>");
        EXPECT_EQ(answers.Seen, QStringList({"TimeFormatConfirmDialog"}));
    }
    EXPECT_EQ(Rows(dialog), QStringList({"x 1:001_n1>001_n1_2009_03", "x 2:002_n2>002_n2_2010_01",
                                         "x 3:003_n3>003_n3_2011_12"}));

    // Cancelled: an empty list and no message.
    {
        ModalAnswers answers([](QWidget* modal) {
            if (auto* box = qobject_cast<QDialog*>(modal))
                box->reject();
        });
        Preview(dialog, "<last>", "_<now>");
        EXPECT_EQ(answers.Seen, QStringList({"TimeFormatConfirmDialog"}));
    }
    EXPECT_EQ(dialog->Results()->Count(), 0);

    // A number beyond an integer: the error, an empty list.
    MainConfig().AlwaysAsk = false;
    ModalAnswers answers(&ModalAnswers::Accept);
    Preview(dialog, "<top>", "<n99999999999>");
    EXPECT_EQ(answers.Seen, QStringList({"'99999999999' は有効な整数値ではありません"}));
    EXPECT_EQ(dialog->Results()->Count(), 0);
    EXPECT_EQ(Lines(), QStringList({"001_n1", "002_n2", "003_n3"}));
}

TEST_F(ReplaceTest, RegularExpressionsWorkLineByLine) {
    StartOn({"a b", "c", "d e"});
    TFrmReplace* dialog = Open();
    ClickBox(dialog->ChkUseRE());
    Preview(dialog, "\\s+", "_");
    EXPECT_EQ(Rows(dialog), QStringList({"x 1:a b>a_b", "x 3:d e>d_e"}));

    QString reason;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    ModalAnswers answers([&](QWidget* modal) {
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            reason = box->informativeText();
            icon = box->icon();
        }
        ModalAnswers::Accept(modal);
    });
    // An illegal expression: its message with the engine's reason, and a
    // preview without the replacement.
    Preview(dialog, "(", "x");
    EXPECT_EQ(answers.Seen, QStringList({"不正な正規表現です"}));
    EXPECT_EQ(icon, QMessageBox::Warning);
    EXPECT_TRUE(reason.contains("parenthesis")) << reason.toStdString();
    EXPECT_TRUE(dialog->PreviewValid());
    EXPECT_EQ(dialog->Results()->Count(), 0);
    // It is told before the date format is asked.
    MainConfig().AlwaysAsk = true;
    answers.Seen.clear();
    Preview(dialog, "(", "<now>");
    EXPECT_EQ(answers.Seen, QStringList({"不正な正規表現です", "TimeFormatConfirmDialog"}));
    MainConfig().AlwaysAsk = false;

    // A replacement that would insert a line break lists nothing and says so.
    answers.Seen.clear();
    Preview(dialog, "(c)", "$1\nz");
    ASSERT_EQ(answers.Seen.size(), 1);
    EXPECT_TRUE(answers.Seen[0].contains("改行")) << answers.Seen[0].toStdString();
    EXPECT_EQ(dialog->Results()->Count(), 0);
    EXPECT_EQ(Lines(), QStringList({"a b", "c", "d e"}));
}

TEST_F(ReplaceTest, SettingsAndHistoriesSurviveARestart) {
    Start({"a.txt"});
    auto dialog = std::make_unique<TFrmReplace>(window.get());
    // Twenty long Japanese texts are far beyond what one ini value is read with.
    QStringList searches;
    for (int i = 0; i < 18; ++i)
        searches << QString(100, QChar(0x3042 + i)) + QString::number(i);
    searches << "a,b"
             << "say \"hi\", then go"
             << "  leading blanks";
    for (const QString& search : searches)
        Preview(dialog.get(), search, search.left(3));
    QStringList newest(searches.rbegin(), searches.rend());
    EXPECT_EQ(History(dialog->CmbSearch()), newest.mid(0, 20));

    // An entry used again moves to the top.
    Preview(dialog.get(), searches[5], "r");
    newest.removeAll(searches[5]);
    newest.prepend(searches[5]);
    newest = newest.mid(0, 20);
    ASSERT_EQ(History(dialog->CmbSearch()), newest);
    EXPECT_EQ(History(dialog->CmbReplace()).first(), QString("r"));
    ClickBox(dialog->ChkUseRE());
    ClickBox(dialog->ChkIgnoreCases());
    dialog->resize(600, 450);
    dialog.reset();

    const QString stored =
        TIniFile(Home() + "/kavolin.ini").ReadWholeString("FrmReplace", "CmbSearch", QString());
    EXPECT_GT(stored.toUtf8().size(), 2047);

    dialog = std::make_unique<TFrmReplace>(window.get());
    EXPECT_EQ(History(dialog->CmbSearch()), newest);
    EXPECT_EQ(dialog->CmbSearch()->currentText(), searches[5]);
    EXPECT_EQ(dialog->CmbReplace()->currentText(), QString("r"));
    EXPECT_TRUE(dialog->ChkUseRE()->isChecked());
    EXPECT_TRUE(dialog->ChkIgnoreCases()->isChecked());
    EXPECT_FALSE(dialog->IsbReplaceForRE()->isHidden());
    EXPECT_TRUE(dialog->IsbReplace()->isHidden());
    EXPECT_EQ(dialog->size(), QSize(600, 450));
}

TEST_F(ReplaceTest, EscapeClosesAnOpenDropDownBeforeTheDialog) {
    Start({"a.txt", "b.txt"});
    TFrmReplace* dialog = Open();
    Preview(dialog, "a", "x");
    Preview(dialog, "b", "y");
    QComboBox* combo = dialog->CmbSearch();
    ASSERT_EQ(combo->count(), 2);

    // The history list and the variables menu: Esc closes only the one open.
    combo->showPopup();
    ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activePopupWidget() != nullptr; }));
    QTest::keyClick(combo->view(), Qt::Key_Escape);
    EXPECT_TRUE(QTest::qWaitFor([] { return QApplication::activePopupWidget() == nullptr; }));
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(combo->currentText(), "b");
    QMenu* menu = dialog->IsbReplace()->PopupMenu();
    menu->popup(dialog->IsbReplace()->mapToGlobal(QPoint()));
    ASSERT_TRUE(QTest::qWaitFor([menu] { return QApplication::activePopupWidget() == menu; }));
    QTest::keyClick(menu, Qt::Key_Escape);
    EXPECT_TRUE(QTest::qWaitFor([] { return QApplication::activePopupWidget() == nullptr; }));
    EXPECT_TRUE(dialog->isVisible());

    // Typing goes on in the dialog, never into the text area.
    ASSERT_TRUE(WaitActive(dialog));
    QTest::keyClicks(QApplication::focusWidget(), "z");
    EXPECT_EQ(Lines(), QStringList({"a", "b"}));

    // With nothing open, Esc closes the dialog.
    combo->lineEdit()->setFocus();
    QTest::keyClick(combo->lineEdit(), Qt::Key_Escape);
    EXPECT_FALSE(dialog->isVisible());
}

// Every replacement recipe the README gives, as it is written there, on real
// files in the window.
TEST_F(ReplaceTest, TheReadmeRecipesDoWhatTheySay) {
    QFile readme(QStringLiteral(KVL_README));
    ASSERT_TRUE(readme.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(readme.readAll()).simplified();
    const struct {
        const char* search;
        const char* replacement;
        bool regExp;
        bool showExt;
        QStringList names;
        QStringList after;
    } recipes[] = {
        {"* - *",
         "<2:proper> - <1:proper>",
         false,
         false,
         {"artist - title.mp3"},
         {"Title - Artist"}},
        {"scan*",
         "scan<1:0000>",
         false,
         false,
         {"scan7.png", "scan12.png"},
         {"scan0007", "scan0012"}},
        {"IMG_*",
         "kyoto_<n01>",
         false,
         false,
         {"IMG_0412.jpg", "IMG_0413.jpg", "memo.txt"},
         {"kyoto_01", "kyoto_02", "memo"}},
        {"^(.+)\\.([^.]+)$",
         "$1.<2:lower>",
         true,
         true,
         {"IMG.JPG", "Photo.Final.JPG", "v1.2/", ".bashrc", ".config.BAK", "README"},
         {"IMG.jpg", "Photo.Final.jpg", "v1.2", ".bashrc", ".config.bak", "README"}},
    };
    Start({});
    for (const auto& r : recipes) {
        const QString recipe = QString("`%1` → `%2`").arg(r.search, r.replacement);
        EXPECT_TRUE(text.contains(recipe)) << "not in the README: " << recipe.toStdString();
        TempTree files(r.names);
        {
            TUpdateScope update(window->FileList());
            window->FileList().Clear();
        }
        QStringList paths;
        for (const QString& name : r.names)
            paths << files.Path(name.endsWith('/') ? name.chopped(1) : name);
        window->AddFiles(paths.join('\n'), false);
        if (r.showExt)
            Act("ActExtEditable")->trigger();
        TFrmReplace* dialog = Open();
        if (dialog->ChkUseRE()->isChecked() != r.regExp)
            ClickBox(dialog->ChkUseRE());
        Preview(dialog, r.search, r.replacement);
        QTest::mouseClick(dialog->BtnReplace(), Qt::LeftButton);
        // The names in any order (the intake sorts them).
        QStringList lines = Lines(), after = r.after;
        lines.sort();
        after.sort();
        EXPECT_EQ(lines, after) << recipe.toStdString();
        dialog->close();
        if (r.showExt)
            Act("ActExtEditable")->trigger();
    }
}

} // namespace

// Each variables menu and its submenu: as wide as a menu of one item made of
// its longest variable and its longest description, and within the screen;
// on a narrower screen the descriptions give way, never the variables.
TEST_F(ReplaceTest, VariablesMenusAreAsWideAsTheirLongestTexts) {
    Start({"a.txt"});
    TFrmReplace* dialog = Open();
    QList<QMenu*> menus;
    for (TInputSupportButton* button :
         {dialog->IsbSearch(), dialog->IsbReplace(), dialog->IsbReplaceForRE()}) {
        menus << button->PopupMenu();
        for (QAction* item : button->PopupMenu()->actions())
            if (item->menu())
                menus << item->menu();
    }
    ASSERT_EQ(menus.size(), 5);
    for (QMenu* menu : menus) {
        const QFontMetrics metrics(menu->font());
        QString variable, description;
        for (const QAction* item : menu->actions()) {
            const QString line = item->data().toString();
            if (!line.contains('\t'))
                continue;
            const QString left = line.section('\t', 0, 0), right = line.section('\t', 1);
            if (metrics.horizontalAdvance(left) > metrics.horizontalAdvance(variable))
                variable = left;
            if (metrics.horizontalAdvance(right) > metrics.horizontalAdvance(description))
                description = right;
        }
        QMenu one;
        one.addAction(variable + '\t' + description);
        menu->popup(dialog->mapToGlobal(QPoint()));
        ASSERT_TRUE(QTest::qWaitFor([menu] { return menu->isVisible(); }));
        SCOPED_TRACE(variable.toStdString());
        EXPECT_GE(menu->width(),
                  metrics.horizontalAdvance(variable) + metrics.horizontalAdvance(description));
        EXPECT_LE(menu->width(), one.sizeHint().width());
        EXPECT_LE(menu->width(), menu->screen()->availableGeometry().width());
        menu->close();

        // A screen narrower than the menu: the descriptions are cut to fit
        // and shown whole as tooltips; the variables stay whole.
        const int narrow = one.sizeHint().width() - 60;
        FitItemsToWidth(menu, narrow);
        EXPECT_LE(menu->sizeHint().width(), narrow);
        for (const QAction* item : menu->actions()) {
            const QString line = item->data().toString();
            if (!line.contains('\t'))
                continue;
            EXPECT_TRUE(item->text().startsWith(line.section('\t', 0, 0) + '\t'));
            if (line.section('\t', 1) == description) {
                EXPECT_TRUE(item->text().endsWith(QChar(0x2026)));
                EXPECT_EQ(item->toolTip(), description);
            }
        }
        FitItemsToWidth(menu, 10000);
        for (const QAction* item : menu->actions())
            if (item->data().toString().contains('\t'))
                EXPECT_EQ(item->text(), item->data().toString());
    }
}
