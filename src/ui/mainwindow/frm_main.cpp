#include "ui/mainwindow/frm_main.h"

#include "core/model/file_helpers.h"
#include "core/model/file_list.h"
#include "core/model/intake.h"
#include "core/model/legacy_intake.h"
#include "core/model/sorting.h"
#include "core/model/status.h"
#include "core/settings/ini_file.h"
#include "core/settings/instance_message.h"
#include "core/settings/main_config.h"
#include "core/text/bracket_analyzer.h"
#include "core/text/outside_names.h"
#include "core/text/text_file.h"
#include "ui/mainwindow/action_module.h"
#include "ui/mainwindow/detail_area.h"
#include "ui/mainwindow/editor_selection.h"
#include "ui/mainwindow/header_layout.h"
#include "ui/mainwindow/icon_source.h"
#include "ui/mainwindow/kvl_util.h"
#include "ui/mainwindow/tree_frame.h"
#include "ui/mainwindow/window_title.h"
#include "ui/settings/cool_bar.h"
#include "ui/settings/form_layout.h"
#include "ui/settings/key_config.h"
#include "ui/textarea/gutter.h"
#include "ui/textarea/kvl_line_highlighter.h"
#include "ui/textarea/kvl_syn_edit.h"
#include "ui/widgets/status_panel.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QMimeData>
#include <QPainter>
#include <QScreen>
#include <QScrollArea>
#include <QSplitter>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolTip>
#include <QUrl>
#include <Qsci/qscicommandset.h>

namespace kvl {

namespace {

constexpr int kIntakeQuestionLimit = 1000;
const QString kTreeFrameWidth = QStringLiteral("TreeFrame_Width");
const QString kKeyConfigSection = QStringLiteral("KeyConfig");
constexpr int kMaxTreeFrameWidth = 8192;
constexpr int kTreeWidth = 160;

} // namespace

TFrmMain::TFrmMain(TKvlFileList& list, const QStringList& arguments, TDtmAction* module,
                   QWidget* parent)
    : TKvlBaseForm(parent), m_list(list), m_arguments(arguments) {
    static TQtIconSource iconSource;
    SetIconSource(&iconSource);
    // The commit is enabled from counts of the statuses, which follow the
    // statuses the list's checks set.
    m_list.SetKeepStatusChanges(true);

    setObjectName(QStringLiteral("FrmMain"));
    setWindowTitle(QApplication::applicationDisplayName());
    setAcceptDrops(true);
    // Two thirds of the screen, centred, on a first start (never less than
    // the designed 800 by 600 where the screen has room); stored bounds win.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect room = screen->availableGeometry();
        resize(std::min(room.width(), std::max(800, room.width() * 2 / 3)),
               std::min(room.height(), std::max(600, room.height() * 2 / 3)));
        move(room.center() - rect().center());
    } else {
        resize(800, 600);
    }

    m_splTree = new QSplitter(Qt::Horizontal, this);
    m_splTree->setObjectName(QStringLiteral("SplTree"));
    m_splTree->setChildrenCollapsible(false);
    m_treeFrame = new TTreeFrame(m_splTree);
    m_splTree->addWidget(m_treeFrame);
    connect(m_treeFrame, &TTreeFrame::OnHide, this, &TFrmMain::TreeFrameHide);
    connect(m_treeFrame, &TTreeFrame::OnPathChange, this, &TFrmMain::TreeFramePathChange);

    m_sbxMain = new QScrollArea(m_splTree);
    m_sbxMain->setObjectName(QStringLiteral("SbxMain"));
    m_sbxMain->setFrameShape(QFrame::NoFrame);
    m_sbxMain->setWidgetResizable(true);
    m_sbxMain->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_box = new QWidget;
    m_sbxMain->setWidget(m_box);
    m_splTree->addWidget(m_sbxMain);
    // The text takes what the window gains; the tree keeps its width.
    m_splTree->setStretchFactor(0, 0);
    m_splTree->setStretchFactor(1, 1);
    setCentralWidget(m_splTree);

    CreateHeader();
    m_leftArea = new TDetailArea(m_box);
    m_leftArea->setObjectName(QStringLiteral("ImgLeftArea"));
    CreateEditor();
    m_rightArea = new TDetailArea(m_box);
    m_rightArea->setObjectName(QStringLiteral("ImgRightArea"));

    QStatusBar* bar = statusBar();
    bar->setObjectName(QStringLiteral("StbMain"));
    m_panel0 = new TStatusPanel(bar);
    m_panel1 = new QLabel(bar);
    m_panel1->setFixedWidth(100);
    bar->addWidget(m_panel0, 1);
    bar->addPermanentWidget(m_panel1);

    m_sorter = new THeaderSorter(this);
    m_sorter->setObjectName(QStringLiteral("HdsMain"));
    m_sorter->SetActiveControl(m_header);
    connect(m_sorter, &THeaderSorter::OnChanged, this, &TFrmMain::HdsMainChanged);

    m_headerLayout = new THeaderLayout(m_header, siEditName, this);
    m_headerLayout->SizeToContents(m_rightArea->font(), SampleColumnTexts());
    m_box->installEventFilter(this);
    m_sbxMain->viewport()->installEventFilter(this);
    // An empty text area says what to do first; the hint is no part of the text.
    m_emptyHint = new QLabel(tr("ここにファイルやフォルダをドロップ"), m_edit->viewport());
    m_emptyHint->setObjectName(QStringLiteral("LblEmptyHint"));
    m_emptyHint->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_emptyHint->setEnabled(false);
    m_emptyHint->move(4, 2);
    m_emptyHint->adjustSize();
    connect(this, &TMutexForm::OnDoubleCreate, this, &TFrmMain::FormDoubleCreate);
    if (module)
        module->Attach(this);
    DoCreate();
}

// Both conditions count: text typed while the list is still empty hides the hint as well.
void TFrmMain::UpdateEmptyHint() {
    m_emptyHint->setVisible(m_list.Count() == 0 && m_edit->length() == 0);
}

TFrmMain::~TFrmMain() {
    // The list is held by reference and could signal while the window is being torn down. This
    // cuts only connections that end in the window; the repaint connection made in AfterCreate
    // ends in the viewport and goes with it.
    disconnect(&m_list, nullptr, this, nullptr);
    if (m_dtmAction)
        m_dtmAction->StopEditorWatch();
}

void TFrmMain::CreateEditor() {
    m_edit = new TKvlSynEdit(m_box);
    m_edit->setObjectName(QStringLiteral("SyeMain"));
    m_edit->setFrameShape(QFrame::NoFrame);
    m_edit->setAutoIndent(true);
    m_edit->setIndentationsUseTabs(false);
    m_edit->setCaretLineVisible(true);
    m_edit->ApplyPaletteColors();
    // Copy, cut and paste belong to the program's commands, not the editor.
    QsciCommandSet* commands = m_edit->standardCommands();
    for (QsciCommand::Command id :
         {QsciCommand::SelectionCopy, QsciCommand::SelectionCut, QsciCommand::Paste}) {
        QsciCommand* command = commands->find(id);
        command->setKey(0);
        command->setAlternateKey(0);
    }
    m_edit->Gutter()->installEventFilter(this);

    connect(m_edit, &TMSynEdit::OnChange, this, &TFrmMain::SyeMainChange);
    // A text area laid out while hidden learns how many rows it shows when
    // it is shown: the areas beside it follow.
    connect(m_edit, &TMSynEdit::OnResized, this, &TFrmMain::DrawAreas);
    // A zoom changes the line height the rows are drawn at.
    connect(m_edit, &QsciScintillaBase::SCN_ZOOM, this, &TFrmMain::DrawAreas);
    connect(m_edit, &QsciScintillaBase::SCN_UPDATEUI, this, &TFrmMain::SyeMainStatusChange);
    connect(m_edit, &TMSynEdit::OnProcessCommand, this, &TFrmMain::SyeMainProcessCommand);
    connect(m_edit, &TMSynEdit::OnCommandProcessed, this, &TFrmMain::SyeMainCommandProcessed);
    connect(m_edit, &TMSynEdit::OnMouseDown, this, &TFrmMain::SyeMainMouseDown);
    connect(m_edit, &TKvlSynEdit::OnGutterPaint, this, &TFrmMain::SyeMainGutterPaint);
    connect(m_edit, &TKvlSynEdit::OnGutterDblClick, this, &TFrmMain::SyeMainGutterDblClick);
    connect(m_edit, &TKvlSynEdit::OnGutterPrepareDrag, this, &TFrmMain::SyeMainGutterPrepareDrag);
}

void TFrmMain::LoadSettings(const TIniFile& ini) {
    TKvlBaseForm::LoadSettings(ini);
    const QString section = objectName();
    if (m_dtmAction) {
        // The bracket-conversion commands exist already, so their shortcuts
        // load with the others.
        LoadShortcuts(ini, m_dtmAction->AclMain(), kKeyConfigSection);
        m_dtmAction->LoadToolbarSettings(ini);
        LoadCoolBarLayout(ini, section, m_dtmAction->CbrMain());
        LoadActionStates(ini, section, m_dtmAction->AclMain());
        m_dtmAction->RebuildShortcuts();
    }
    MainConfig().LoadFromIni(ini);
    m_list.SetUseEn(MainConfig().UseEn);
    m_list.SetResolveChains(MainConfig().ResolveChains);
    m_list.SetNormalizedDuplicates(MainConfig().NormalizedDuplicates);
    SharedStringAnalyzer().SetCanHasSuffBlank(MainConfig().CanHasSuffBlank);
    // The text's section fills the window beyond the width it was given, and
    // the hidden detail sections keep theirs: the layout holds both.
    m_nameColumnsFitted =
        m_nameColumnsFitted ||
        ini.ValueExists(section, m_header->objectName() + QLatin1String("_ColsWidth"));
    LoadHeaderLayout(ini, section, m_header, m_header->objectName(),
                     [this](int id, int width) { m_headerLayout->SetSectionWidth(id, width); });
    if (TreeFrame())
        SetTreeFrameWidth(ini.ReadInteger(section, kTreeFrameWidth, kTreeWidth));
}

void TFrmMain::SaveSettings(TIniFile& ini) const {
    const QString section = objectName();
    if (QWidget* tree = TreeFrame())
        ini.WriteInteger(section, kTreeFrameWidth, tree->width());
    // The widths come from the layout, as on loading: the header's own size of the text section
    // includes the space it fills.
    SaveHeaderLayout(ini, section, m_header, m_header->objectName(),
                     [this](int id) { return m_headerLayout->SectionWidth(id); });
    if (m_dtmAction) {
        SaveShortcuts(ini, m_dtmAction->AclMain(), kKeyConfigSection);
        m_dtmAction->SaveToolbarSettings(ini);
        SaveCoolBarLayout(ini, section, m_dtmAction->CbrMain());
        SaveActionStates(ini, section, m_dtmAction->AclMain());
    }
    MainConfig().SaveToIni(ini);
    // The main font is the settings dialog's to write.
    TKvlBaseForm::SaveSettings(ini);
}

// Ignores a width outside 1 to 8192, so a damaged setting cannot upset the layout.
void TFrmMain::SetTreeFrameWidth(int width) {
    QWidget* tree = TreeFrame();
    if (!tree || width <= 0 || width > kMaxTreeFrameWidth)
        return;
    // In a splitter the frame takes the width from its neighbour.
    if (auto* splitter = qobject_cast<QSplitter*>(tree->parentWidget())) {
        QList<int> sizes = splitter->sizes();
        const int index = splitter->indexOf(tree);
        // The neighbour on the right gives or takes the difference, or the one on the left if the
        // tree is last; a lone tree has none. From sizes 160 and 640, a width of 200 leaves 640 +
        // 160 - 200 = 600, so the sum stays 800.
        const int neighbour = index + 1 < sizes.size() ? index + 1 : index - 1;
        if (neighbour >= 0)
            sizes[neighbour] = std::max(0, sizes[neighbour] + sizes[index] - width);
        sizes[index] = width;
        splitter->setSizes(sizes);
    } else {
        tree->resize(width, tree->height());
    }
}

// A null module is allowed; the methods here test for it before they use it.
void TFrmMain::SetDtmAction(TDtmAction* module) {
    m_dtmAction = module;
}

void TFrmMain::AfterCreate() {
    m_highlighter = new TKvlLineHighlighter(&m_list, m_edit);
    m_edit->setLexer(m_highlighter);
    ApplyEditorFont(m_edit, QFont(MainFont().Name, MainFont().Size), 14);

    connect(&m_list, &TKvlFileList::OnChange, this, &TFrmMain::ListOnChange);
    connect(&m_list, &TKvlFileList::OnRepaintRequest, m_edit->viewport(),
            qOverload<>(&QWidget::update));
    // Applied again now that the window is complete.
    ApplyWindowState(
        TIniFile(GetIniFileName())
            .ReadInteger(objectName(), QStringLiteral("WindowState"), StoredWindowState()));
    {
        TUpdateScope update(m_list);
        AddFiles(GetParamText(m_arguments), true, true);
    }
    ArrangeColumns();
    UpdateEmptyHint();
    // Typing right after the start edits the first line.
    m_edit->setFocus(Qt::OtherFocusReason);
    EndIntakeHold();
}

// Another start of the program passes its parameters here: the window comes to the front and the
// paths join the queue in m_handedOver.
void TFrmMain::FormDoubleCreate(const QString& param) {
    // Only the minimized flag is cleared, so a window that was maximized before comes back
    // maximized.
    if (isMinimized())
        setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    ForceForegroundWindow(this, ActivationToken());
    m_handedOver.append(HandedOverPaths(param));
    // Added from the event loop, not from inside the socket's handling.
    QTimer::singleShot(0, this, &TFrmMain::AddHandedOverPaths);
}

// Holds nest by counting. While one is open, handed-over paths stay in the queue; each call needs
// its EndIntakeHold, which TIntakeHold pairs by scope.
void TFrmMain::BeginIntakeHold() {
    ++m_intakeHolds;
}

void TFrmMain::EndIntakeHold() {
    // With two holds open, the first end takes the count from 2 to 1 and returns; the second
    // reaches 0 and releases.
    if (--m_intakeHolds > 0)
        return;
    // Scheduled rather than run, so the code that ends the hold finishes first. A hold begun
    // before the timer fires still wins, because AddHandedOverPaths checks the count again.
    if (!m_handedOver.isEmpty())
        QTimer::singleShot(0, this, &TFrmMain::AddHandedOverPaths);
    // Sent with an empty queue too, and before any queued path is added.
    emit IntakeReleased();
}

void TFrmMain::AddHandedOverPaths() {
    // One intake at a time: the 1000-item question of one must not open
    // another.
    if (m_intakeHolds > 0 || m_addingHandedOver)
        return;
    m_addingHandedOver = true;
    // AddFiles can show a message box, whose event loop may queue more paths or begin a hold.
    // Paths queued meanwhile are taken by this same loop, while a new hold stops it and leaves the
    // rest for EndIntakeHold. Each entry leaves the queue before it is added, so none is added
    // twice.
    while (!m_handedOver.isEmpty() && m_intakeHolds == 0)
        AddFiles(m_handedOver.takeFirst());
    m_addingHandedOver = false;
}

// Holds the intake for the lifetime of the object; a null window is accepted and nothing is held.
TIntakeHold::TIntakeHold(TFrmMain* window) : m_window(window) {
    if (m_window)
        m_window->BeginIntakeHold();
}

TIntakeHold::~TIntakeHold() {
    if (m_window)
        m_window->EndIntakeHold();
}

// With the messages sent to the status bar nothing waits for the user: the buttons are ignored and
// the result is 0, which is QMessageBox::NoButton. Questions whose answer matters therefore call
// QMessageBox directly.
int TFrmMain::ShowMsg(const QString& text, TMsgDlgType type, QMessageBox::StandardButtons buttons) {
    if (!MainConfig().MsgDispInSbar)
        return TKvlBaseForm::ShowMsg(text, type, buttons);
    QIcon icon;
    switch (type) {
    case mtWarning:
        icon = style()->standardIcon(QStyle::SP_MessageBoxWarning);
        break;
    case mtError:
        icon = style()->standardIcon(QStyle::SP_MessageBoxCritical);
        break;
    case mtInformation:
        icon = style()->standardIcon(QStyle::SP_MessageBoxInformation);
        break;
    case mtConfirmation:
        icon = style()->standardIcon(QStyle::SP_MessageBoxQuestion);
        break;
    case mtCustom:
        break;
    }
    if (type != mtCustom)
        QApplication::beep();
    m_panel0->SetText(text, icon);
    return 0;
}

void TFrmMain::AddFiles(const QString& paths, bool expandFolder, bool fromWorkingFolder) {
    if (std::optional<TIntakeItems> items = IntakeItems(paths, expandFolder, fromWorkingFolder))
        AddItems(std::move(*items));
}

std::optional<TIntakeItems> TFrmMain::IntakeItems(const QString& paths, bool expandFolder,
                                                  bool fromWorkingFolder) {
    int skipped = 0;
    QStringList unreadable;
    QStringList unplaced;
    TIntakeOptions options;
    options.ExpandSingleFolder = expandFolder;
    options.LoadHidden = MainConfig().LoadHidden;
    options.FromWorkingFolder = fromWorkingFolder;
    TIntakeItems items =
        ExpandIntake(SplitLines(paths), &skipped, m_list.Style(), &unreadable, options, &unplaced);
    if (!unplaced.isEmpty())
        ShowMsg(MsgUnplacedPaths(unplaced), mtWarning);
    if (skipped > 0)
        ShowMsg(MsgSkippedNames(skipped), mtWarning);
    if (!unreadable.isEmpty()) {
        ShowMsg(MsgUnreadableFolder(unreadable.first()), mtWarning);
        return std::nullopt;
    }
    if (qsizetype(items.size()) > kIntakeQuestionLimit &&
        QMessageBox::warning(this, QApplication::applicationDisplayName(),
                             tr("%1個を超えるファイルを追加しようとしています。\n"
                                "長時間反応がない可能性があります。実行してよろしいですか？")
                                 .arg(kIntakeQuestionLimit),
                             QMessageBox::Ok | QMessageBox::Cancel) != QMessageBox::Ok)
        return std::nullopt;
    SortIntake(items, MainConfig().NaturalSort);
    return items;
}

void TFrmMain::AddItems(TIntakeItems items, TLegacyEncoding legacy) {
    if (items.empty())
        return;

    const int oldCount = m_list.Count();
    {
        TUpdateScope update(m_list);
        if (MainConfig().AutoSort) {
            // Sorted first, so that the full paths shown afterwards do not
            // decide the order.
            const QList<TKvlFile*> added = AddIntake(m_list, std::move(items), false);
            ShowRepairedNames(added, legacy);
            m_sorter->Sort(MainConfig().SortRule, sdUp);
            for (TKvlFile* entry : added) {
                const int level =
                    m_allFullPath ? PathDepth(entry->GetFullPath(), m_list.Style()) : 0;
                if (level != entry->Level)
                    entry->SetLevel(level);
            }
        } else {
            ShowRepairedNames(AddIntake(m_list, std::move(items), m_allFullPath), legacy);
        }
    }
    if (m_list.Count() != oldCount) {
        const int last = m_edit->lines() - 1;
        m_edit->setSelection(oldCount, 0, last, m_edit->LineChars(last));
        m_sorter->Release();
    }
}

void TFrmMain::SetTreeVisible(bool on) {
    m_treeFrame->setVisible(on);
}

// The frame's own request to hide takes the same path as the command; only without that action is
// the frame hidden directly.
void TFrmMain::TreeFrameHide() {
    QAction* tree = m_dtmAction ? m_dtmAction->Action(QStringLiteral("ActViwTree")) : nullptr;
    if (tree)
        tree->trigger();
    else
        SetTreeVisible(false);
}

void TFrmMain::TreeFramePathChange(const QString& newPath) {
    // Both questions come before the list is cleared; a cancel of either
    // leaves list, text and tree as they were.
    if (!ConfirmDiscardEdits(tr("編集内容は反映されていません。\n"
                                "フォルダの内容を読み込みますか？"))) {
        m_treeFrame->RefusePathChange();
        return;
    }
    std::optional<TIntakeItems> items = IntakeItems(newPath, true);
    if (!items) {
        m_treeFrame->RefusePathChange();
        return;
    }
    m_list.Clear();
    m_sorter->Release();
    AddItems(std::move(*items));
    m_edit->setCursorPosition(0, 0);
}

// While detached, the list can change without the text being rewritten. Attaching does not catch
// up on what was missed; the text follows with the next change signal.
void TFrmMain::AttachListListener(bool attach) {
    // Statuses the list sets while it is not followed are counted again.
    m_recountStatuses = true;
    // The unique connection keeps a second attach from calling ListOnChange twice per change.
    if (attach)
        connect(&m_list, &TKvlFileList::OnChange, this, &TFrmMain::ListOnChange,
                Qt::UniqueConnection);
    else
        disconnect(&m_list, &TKvlFileList::OnChange, this, &TFrmMain::ListOnChange);
}

// Pushing text makes the list signal a change. Without the m_applying test that signal would
// rewrite the text while the user is typing in it.
void TFrmMain::ListOnChange() {
    if (!m_applying)
        FileListChanged();
}

// Pushes the text into the list and updates everything derived from the comparison. listsText is
// true only when FileListChanged has just written the list's lines into the text area.
void TFrmMain::ApplyTextToList(bool listsText) {
    m_applying = true;
    // Only the lines edited since the last push go, unless the list has
    // changed since then: then the text goes whole. A text that holds the
    // list's own lines has no edited line.
    const bool incremental = listsText || m_list.ChangeStamp() == m_pushedStamp;
    if (incremental) {
        // After forgetting the marks the push sends no line, but it still passes the line count,
        // which the list needs to detect a mismatch.
        if (listsText)
            m_edit->ForgetChangedLines();
        PushChangedLines();
        // Lines that break inside shift the lines after them: each line
        // counts as changed until the counts match.
        if (listsText && m_list.LineCountMismatch())
            m_edit->MarkAllLinesChanged();
    } else {
        // Every line of the text area followed by a line break (added to the
        // one copy of the text), so that an empty last line counts as a line;
        // the empty text area of an empty list holds no line.
        QString text = m_edit->text();
        // "a\nb" goes out as "a\nb\n", two lines; "a\n" goes out as "a\n\n", also two lines, the
        // second one empty.
        if (!text.isEmpty() || m_list.Count() > 0)
            text += QLatin1Char('\n');
        m_list.SetTextStr(text);
        if (m_list.LineCountMismatch())
            m_edit->MarkAllLinesChanged();
        else
            m_edit->ForgetChangedLines();
    }
    // Read after the push, which can itself move the stamp. With a stamp from before, the next
    // keystroke would look like a foreign change and send the whole text again.
    m_pushedStamp = m_list.ChangeStamp();
    // Cleared before the signals below go out, so that a change their receivers make to the list
    // is followed again.
    m_applying = false;
    TallyStatuses(incremental);
    const bool mismatch = m_list.LineCountMismatch();
    // The viewport is repainted as a whole only when the match flips, not on each edit.
    if (mismatch != m_lastMismatch)
        m_edit->viewport()->update();
    m_lastMismatch = mismatch;
    SetEditEnabled(!mismatch);
}

void TFrmMain::TallyStatuses(bool incremental) {
    // The statuses that checks have set since the last tally, where nothing
    // else can have changed one; otherwise all of them.
    const std::vector<TKvlFile*> changes = m_list.TakeStatusChanges();
    const int n = m_list.Count();
    if (!incremental || m_recountStatuses || int(m_lineStatuses.size()) != n) {
        m_recountStatuses = false;
        m_lineStatuses.resize(size_t(n));
        m_statusCounts.fill(0);
        for (int i = 0; i < n; ++i) {
            const quint8 status = m_list.GetEntry(i)->Status;
            m_lineStatuses[size_t(i)] = status;
            ++m_statusCounts[status];
        }
    } else {
        for (const TKvlFile* entry : changes) {
            const int i = entry->GetIndex();
            if (i < 0 || m_lineStatuses[size_t(i)] == entry->Status)
                continue;
            --m_statusCounts[m_lineStatuses[size_t(i)]];
            ++m_statusCounts[entry->Status];
            m_lineStatuses[size_t(i)] = entry->Status;
        }
    }
    // No line with a problem, and some line Changing.
    const int changing = m_statusCounts[stChanging];
    const bool problems = changing + m_statusCounts[stNone] != n;
    SetCanCommit(changing > 0 && !problems);
    QString refusal;
    if (m_list.LineCountMismatch())
        refusal = MsgLineCountMismatch();
    else if (problems)
        refusal = MsgErrorsLeft();
    else if (changing == 0)
        refusal = tr("名前を変更した行がありません。");
    if (refusal != m_commitRefusal) {
        m_commitRefusal = refusal;
        emit CommitRefusalChanged(refusal);
    }
    setWindowTitle(MainWindowTitle(m_titleFolder, changing));
}

int TFrmMain::FirstProblemLine() const {
    for (int i = 0; i < int(m_lineStatuses.size()); ++i) {
        if (m_lineStatuses[size_t(i)] != stNone && m_lineStatuses[size_t(i)] != stChanging)
            return i;
    }
    return -1;
}

// Sends the list only the block of lines between the unchanged ones at the head and those at the
// tail.
void TFrmMain::PushChangedLines() {
    const TMSynEdit::TChangedLines changed = m_edit->ChangedLines();
    const int editLines = m_edit->lines();
    // The lines as the whole push counts them: the empty text area of an
    // empty list holds none.
    const bool empty = m_edit->length() == 0 && m_list.Count() == 0;
    const int lineCount = empty ? 0 : editLines;
    const int first = std::min(changed.Head, lineCount);
    // Head and Tail may overlap: for 10 lines with Head 8 and Tail 5 the end would be 5, before
    // the start; it is raised to 8 and no line is sent.
    const int end = std::max(first, lineCount - std::min(changed.Tail, lineCount));
    QString text;
    if (first < end) {
        // Scintilla positions count bytes, not characters, so both bounds are taken from the
        // editor and not computed from string lengths.
        const int from = int(m_edit->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, first));
        const int to =
            end < editLines
                ? int(m_edit->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, end))
                : m_edit->length();
        text = m_edit->text(from, to);
        // Up to the start of line end, the block already includes its last line break. The last
        // line of the text has none, so it is added to make every line end alike.
        if (end == editLines)
            text += QLatin1Char('\n');
    }
    // Called for an empty block too: removing lines may leave none to send, yet the new line count
    // must reach the list.
    m_list.SetTextLines(first, text, lineCount);
    // On a mismatch the marks stay, so the next push covers these lines again.
    if (!m_list.LineCountMismatch())
        m_edit->ForgetChangedLines();
}

void TFrmMain::FileListChanged() {
    m_titleFolder = SharedFolderName(m_list);
    // The first files shown decide the name columns' widths, unless the
    // window has a stored layout.
    if (!m_nameColumnsFitted && m_list.Count() > 0) {
        m_nameColumnsFitted = true;
        FitNameColumns();
    }
    // The list changed the statuses in ways of its own.
    m_recountStatuses = true;
    m_edit->setUpdatesEnabled(false);
    // A text area not laid out yet shows no line: the caret kept in view
    // there scrolls it past the first line, which the text starts at.
    const int top = m_edit->LinesInWindow() > 0 ? m_edit->TopLine() - 1 : 0;
    int line, index;
    m_edit->getCursorPosition(&line, &index);
    m_edit->SetLinesDirect(m_list.Lines());
    line = std::min(line, m_edit->lines() - 1);
    m_edit->setCursorPosition(line, std::min(index, m_edit->LineChars(line)));
    m_edit->SendScintilla(QsciScintillaBase::SCI_SETFIRSTVISIBLELINE, top);
    ApplyTextToList(true);
    UpdateSelectionInfo();
    m_edit->setUpdatesEnabled(true);
    UpdateEmptyHint();
    DrawAreas();
}

// Signals only a real change. The member is set before the signal, so a receiver that asks back
// gets the new value.
void TFrmMain::SetCanCommit(bool on) {
    if (on == m_canCommit)
        return;
    m_canCommit = on;
    emit CanCommitChanged(on);
}

void TFrmMain::SetEditEnabled(bool on) {
    if (on == m_editEnabled)
        return;
    m_editEnabled = on;
    emit EditEnabledChanged(on);
}

// The layout changes the header's sections first; FormResize then fits them and lays out the areas
// from the result.
void TFrmMain::SetDetailVisible(bool on) {
    m_detailVisible = on;
    m_headerLayout->SetDetailsShown(on);
    FormResize();
}

// The push comes first, because the hint and the selection info read the list's count and
// statuses.
void TFrmMain::SyeMainChange() {
    ApplyTextToList();
    // After an edit the lines no longer stand as the header's last sort left them.
    m_sorter->Release();
    UpdateEmptyHint();
    // The caret's line may have changed its status (or the line count its
    // match) without the caret moving.
    UpdateSelectionInfo();
}

// The argument is a set of flags, and one update can carry both; hence two tests and no else.
void TFrmMain::SyeMainStatusChange(int updated) {
    if (updated & QsciScintillaBase::SC_UPDATE_SELECTION)
        UpdateSelectionInfo();
    if (updated & QsciScintillaBase::SC_UPDATE_V_SCROLL)
        DrawAreas();
}

// Opens an undo group before typed text goes in. SyeMainCommandProcessed closes it, and
// m_colInsGroup is the link between the two: each group begun here must be ended there, or undo
// and painting stay suspended.
void TFrmMain::SyeMainProcessCommand(TEditCommand command) {
    if (!MainConfig().ColInsSelDel ||
        (command != TEditCommand::Char && command != TEditCommand::ImeStr))
        return;
    m_edit->beginUndoAction();
    m_edit->setUpdatesEnabled(false);
    m_colInsGroup = true;
}

void TFrmMain::SyeMainCommandProcessed(TEditCommand command) {
    if (m_colInsGroup) {
        // The typed text went into every line before the selected text; the
        // selected text goes, and typing goes on in every line.
        m_colInsGroup = false;
        // Inside the undo group, so one undo takes back both the typed text and the removal.
        // Without a column selection it does nothing.
        DeleteColumnSelectionText();
        m_edit->setUpdatesEnabled(true);
        m_edit->endUndoAction();
    }
    switch (command) {
    case TEditCommand::DeleteChar:
    case TEditCommand::DeleteLastChar:
    case TEditCommand::DeleteWord:
    case TEditCommand::DeleteLastWord:
    case TEditCommand::DeleteBOL:
    case TEditCommand::DeleteEOL:
    case TEditCommand::DeleteLine:
    case TEditCommand::Paste:
        if (MainConfig().ColModeReleaseAtDel)
            ReleaseColumnMode();
        break;
    default:
        break;
    }
}

// Removes the text of a column selection and leaves a column of zero width in its place.
void TFrmMain::DeleteColumnSelectionText() {
    const TEditorSelection sel(m_edit);
    if (!sel.IsColumn())
        return;
    // The caret stays on its line, the anchor on the other end.
    const int anchorLine = sel.CaretLine == sel.FirstLine ? sel.LastLine : sel.FirstLine;
    // SCI_CLEAR with an empty selection deletes the character after the caret, so it must not run
    // on a rectangle without width.
    if (!sel.IsEmpty())
        m_edit->SendScintilla(QsciScintillaBase::SCI_CLEAR);
    m_edit->SetColumnSelection(anchorLine, sel.LeftCol, sel.CaretLine, sel.LeftCol);
}

// Turns the block command off, then collapses the selection to the caret.
void TFrmMain::ReleaseColumnMode() {
    UncheckBlockSelecting();
    m_edit->SendScintilla(QsciScintillaBase::SCI_SETEMPTYSELECTION,
                          m_edit->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS));
}

void TFrmMain::UncheckBlockSelecting() {
    QAction* block =
        m_dtmAction ? m_dtmAction->Action(QStringLiteral("ActBlockSelecting")) : nullptr;
    if (!block || !block->isChecked())
        return;
    // Also while the editing commands are disabled, which keeps trigger()
    // from running.
    block->setChecked(false);
    // setChecked sends toggled but not triggered, so the handlers of the command are called by
    // hand.
    emit block->triggered(false);
}

// Applies the configured selection to a plain left double-click. With a modifier key held or a
// rule outside 0 to 2 it changes nothing.
void TFrmMain::SyeMainMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers,
                                bool doubleClick, const QPoint& pos) {
    const int rule = MainConfig().DblClickSelection;
    if (button != Qt::LeftButton || !doubleClick ||
        (modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) || rule < 0 ||
        rule > 2)
        return;
    const TBufferCoord at = m_edit->ClampedPosAt(pos.x(), pos.y());
    const int line = at.Line - 1;
    m_edit->setCursorPosition(line, std::max(at.Char - 1, 0));
    switch (rule) {
    case 0:
        if (m_dtmAction)
            m_dtmAction->ActEdtSelBlockOutExecute();
        break;
    case 1:
        if (m_dtmAction)
            m_dtmAction->ActEdtSelBlockInExecute();
        break;
    default:
        m_edit->setSelection(line, 0, line, m_edit->LineChars(line));
        break;
    }
}

void TFrmMain::SelectionLines(int& begin, int& end) const {
    begin =
        int(m_edit->SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION,
                                  m_edit->SendScintilla(QsciScintillaBase::SCI_GETSELECTIONSTART)));
    end = int(m_edit->SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION,
                                    m_edit->SendScintilla(QsciScintillaBase::SCI_GETSELECTIONEND)));
}

void TFrmMain::UpdateSelectionInfo() {
    int begin, end;
    SelectionLines(begin, end);
    int caretLine, caretIndex;
    m_edit->getCursorPosition(&caretLine, &caretIndex);
    const int count = m_list.Count();
    const int first = begin;
    const int last = std::min(end, count - 1);

    m_selIconFirst = std::min(m_selIconFirst, count - 1);
    m_selIconLast = std::min(m_selIconLast, count - 1);
    // Only the cells whose selected look changes are drawn again.
    DrawGutterIcons(m_selIconFirst, std::min(first - 1, m_selIconLast));
    DrawGutterIcons(std::max(last + 1, m_selIconFirst), m_selIconLast);
    DrawGutterIcons(first, std::min(m_selIconFirst - 1, last));
    DrawGutterIcons(std::max(m_selIconLast + 1, first), last);
    m_selIconFirst = first;
    m_selIconLast = last;

    // The size panel tells about the caret line's own file, so it is empty
    // where the line has none or which file it is cannot be known.
    if (caretLine > count - 1) {
        m_panel0->SetText(QString());
        m_panel1->clear();
        return;
    }
    TKvlFile* caretEntry = m_list.GetEntry(caretLine);
    const auto caretSize = [caretEntry] {
        return caretEntry->IsDirectory() || !caretEntry->Exists
                   ? QString()
                   : FormatFileSize(caretEntry->GetSize());
    };
    if (m_list.LineCountMismatch()) {
        m_panel0->SetText(MsgLineCountMismatch());
        m_panel1->clear();
    } else if (caretEntry->Status >= stRenamed) {
        m_panel0->SetText(StatusMessageOf(caretEntry));
        m_panel1->setText(caretSize());
    } else if (begin == end) {
        m_panel0->SetText(caretEntry->GetFullPath());
        m_panel1->setText(caretSize());
    } else {
        m_panel0->SetText(tr("%1 ファイル").arg(end - begin + 1));
        qint64 total = 0;
        bool anyFile = false;
        for (int i = begin; i <= last; ++i) {
            const TKvlFile* entry = m_list.GetEntry(i);
            total += entry->GetSize();
            anyFile = anyFile || !entry->IsDirectory();
        }
        m_panel1->setText(anyFile ? FormatFileSize(total) : QString());
    }
}

bool TFrmMain::event(QEvent* e) {
    // Command hints go to panel 0 like every other status text.
    if (e->type() == QEvent::StatusTip) {
        m_panel0->SetText(static_cast<QStatusTipEvent*>(e)->tip());
        // Consumed here, or the main window would show the tip as a temporary message over the
        // panels.
        return true;
    }
    return TKvlBaseForm::event(e);
}

bool TFrmMain::eventFilter(QObject* watched, QEvent* e) {
    if ((watched == m_box || watched == m_sbxMain->viewport()) && e->type() == QEvent::Resize) {
        FormResize();
    } else if (watched == m_edit->Gutter() && e->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(e);
        const QString hint = GutterHint(help->pos());
        if (hint.isEmpty()) {
            QToolTip::hideText();
        } else {
            const int line = m_edit->GutterLineAt(help->pos().y());
            // The row's rectangle limits the hint to this line, so moving to the next row asks for
            // a new one. GutterLineAt counts from 0 and GutterLineRect from 1.
            QToolTip::showText(help->globalPos(), hint, m_edit->Gutter(),
                               m_edit->GutterLineRect(line + 1));
        }
        return true;
    }
    return TKvlBaseForm::eventFilter(watched, e);
}

// True means go ahead. Without unapplied edits, or with the ConfirmClose option off, no question
// is asked, and that option covers loading a folder as well as closing.
bool TFrmMain::ConfirmDiscardEdits(const QString& question) {
    if (!MainConfig().ConfirmClose || !m_list.HasUnappliedEdits())
        return true;
    return QMessageBox::question(this, QApplication::applicationDisplayName(), question,
                                 QMessageBox::Ok | QMessageBox::Cancel) == QMessageBox::Ok;
}

void TFrmMain::closeEvent(QCloseEvent* e) {
    // Asked before anything is changed, so a cancel leaves the window as it was.
    if (!ConfirmDiscardEdits(tr("編集内容は反映されていません。\n終了しますか？"))) {
        e->ignore();
        return;
    }
    // The next start is in normal selection mode.
    if (MainConfig().ColModeReleaseAtClose)
        UncheckBlockSelecting();
    DoDestroy();
    e->accept();
}

void TFrmMain::dragEnterEvent(QDragEnterEvent* e) {
    // The window never takes its own files back.
    if (!m_draggingOut && e->mimeData()->hasUrls()) {
        // Sets the copy action instead of accepting the proposed one: if a source offered a move,
        // it could otherwise delete its files after the drop.
        e->setDropAction(Qt::CopyAction);
        e->accept();
    } else {
        e->ignore();
    }
}

void TFrmMain::dragMoveEvent(QDragMoveEvent* e) {
    // The same test as on entering, since move events are accepted or refused on their own.
    if (!m_draggingOut && e->mimeData()->hasUrls()) {
        e->setDropAction(Qt::CopyAction);
        e->accept();
    } else {
        e->ignore();
    }
}

void TFrmMain::dropEvent(QDropEvent* e) {
    if (m_draggingOut || !e->mimeData()->hasUrls()) {
        e->ignore();
        return;
    }
    const TOutsideNames dropped = DecodeDroppedUrls(e->mimeData()->urls());
    e->setDropAction(Qt::CopyAction);
    e->accept();
    // Names that cannot be decoded are only reported; the others are still added.
    if (dropped.Refused > 0)
        ShowMsg(MsgUndecodableNames(dropped.Refused), mtWarning);
    // Joined by line breaks because IntakeItems splits its input into lines.
    AddFiles(dropped.Names.join(QLatin1Char('\n')));
}

} // namespace kvl
