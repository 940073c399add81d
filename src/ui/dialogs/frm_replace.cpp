/*
 * Searches the lines of the main window's editor and shows each replacement as a row to check
 * before it is applied. MakePreview fills the result model at once, or, when many files still need
 * their metadata, hands the work to a TPreviewFill that FillPreview advances step by step as
 * readings arrive. ApplyRows writes chosen rows back, and refuses when the preview is not valid or
 * the editor text differs from the snapshot SetPreviewValid took. A change to a search box or to
 * the regular expression option therefore stops a fill and invalidates the preview. The dialog is
 * not modal, so activation compares the text again.
 */
#include "ui/dialogs/frm_replace.h"

#include "core/metadata/file_metadata.h"
#include "core/model/file_list.h"
#include "core/search/metadata_prefetch.h"
#include "core/search/metadata_variables.h"
#include "core/search/replace_preview.h"
#include "core/search/user_cancel_exception.h"
#include "core/search/vbs_reg_exp.h"
#include "core/settings/ini_file.h"
#include "core/settings/main_config.h"
#include "core/text/delimited_list.h"
#include "ui/dialogs/replace_result_model.h"
#include "ui/dialogs/variable_sources.h"
#include "ui/mainwindow/editor_selection.h"
#include "ui/mainwindow/frm_main.h"
#include "ui/mainwindow/menu_builder.h"
#include "ui/textarea/kvl_syn_edit.h"
#include "ui/widgets/input_support_button.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTreeView>

namespace kvl {

namespace {

// Serves as the dialog's object name and as the ini section its options and histories are read
// from and written to, so changing it loses the stored settings.
const QString kSection = QStringLiteral("FrmReplace");
// The category that the popup is built for and that the actions carry as a property; the two must
// agree.
const QString kListCategory = QStringLiteral("LsvReplace");
constexpr QChar kHistoryDelimiter = u',';

struct TItemDesign {
    const char* text;
    const char* description;
};

// The variables of the replacement, followed by the references of a match.
const TItemDesign kVariableItems[] = {
    {"<n0>", QT_TRANSLATE_NOOP("TFrmReplace", "1桁連番(開始値\"0\")")},
    {"<n1>", QT_TRANSLATE_NOOP("TFrmReplace", "1桁連番(開始値\"1\")")},
    {"<n00>", QT_TRANSLATE_NOOP("TFrmReplace", "2桁連番(開始値\"0\")")},
    {"<n01>", QT_TRANSLATE_NOOP("TFrmReplace", "2桁連番(開始値\"1\")")},
    {"<n0012>", QT_TRANSLATE_NOOP("TFrmReplace", "例：4桁連番(開始値\"12\")")},
    {"-", nullptr},
    {"<now>", QT_TRANSLATE_NOOP("TFrmReplace", "現在日時")},
    {"<create>", QT_TRANSLATE_NOOP("TFrmReplace", "作成日時")},
    {"<write>", QT_TRANSLATE_NOOP("TFrmReplace", "更新日時")},
    {"<access>", QT_TRANSLATE_NOOP("TFrmReplace", "アクセス日時")},
    {"-", nullptr},
    {"<file>", QT_TRANSLATE_NOOP("TFrmReplace", "ファイル名")},
    {"<folder>", QT_TRANSLATE_NOOP("TFrmReplace", "フォルダ名")},
    {"<ext>", QT_TRANSLATE_NOOP("TFrmReplace", "拡張子")},
    {"-", nullptr},
    {"<clip>", QT_TRANSLATE_NOOP("TFrmReplace", "クリップボードテキスト（１行目のみ）")},
    {"-", nullptr},
};

// The index is the number of the reference: entry 0 describes the whole match, entries 1 to 3 its
// submatches. ReplacementItems takes the count from this array, so a further entry adds a further
// reference to both menus.
const char* const kReferenceDescriptions[] = {
    QT_TRANSLATE_NOOP("TFrmReplace", "マッチに一致"),
    QT_TRANSLATE_NOOP("TFrmReplace", "1つめのサブマッチに一致"),
    QT_TRANSLATE_NOOP("TFrmReplace", "2つめのサブマッチに一致"),
    QT_TRANSLATE_NOOP("TFrmReplace", "3つめのサブマッチに一致"),
};

// Modifiers of a reference or a variable, the same in both modes.
const TItemDesign kModifierItems[] = {
    {"-", nullptr},
    {"<1:upper>", QT_TRANSLATE_NOOP("TFrmReplace", "1つめのサブマッチを大文字に")},
    {"<1:lower>", QT_TRANSLATE_NOOP("TFrmReplace", "1つめのサブマッチを小文字に")},
    {"<1:proper>", QT_TRANSLATE_NOOP("TFrmReplace", "1つめのサブマッチを先頭のみ大文字に")},
    {"<1:0000>", QT_TRANSLATE_NOOP("TFrmReplace", "1つめのサブマッチを4桁の数に(0で埋める)")},
    {"<ext:lower>", QT_TRANSLATE_NOOP("TFrmReplace", "拡張子を小文字に")},
};

// Offered for the search box only outside regular expression mode; ChkUseREClick hides the button
// that holds them.
const TItemDesign kWildcardItems[] = {
    {"*", QT_TRANSLATE_NOOP("TFrmReplace", "任意の複数字")},
    {"?", QT_TRANSLATE_NOOP("TFrmReplace", "任意の1字")},
    {"-", nullptr},
    {"<top>", QT_TRANSLATE_NOOP("TFrmReplace", "先頭")},
    {"<last>", QT_TRANSLATE_NOOP("TFrmReplace", "末尾")},
};

// One menu line: the inserted text, a tab, then the description, as in "<now>" followed by its
// meaning. A null description gives the bare text, which is how the "-" separators come out. The
// tables hold marked but untranslated strings; the translation is looked up here.
QString ItemLine(const char* text, const char* description) {
    if (!description)
        return QString::fromLatin1(text);
    return QString::fromLatin1(text) + QLatin1Char('\t') +
           QCoreApplication::translate("TFrmReplace", description);
}

// The metadata variables of photos and audio files, each with its meaning,
// as a submenu of the variables.
QStringList MetadataItems() {
    // Each name becomes the variable in angle brackets, a tab and its meaning.
    auto variables = [](const QStringList& names) {
        QStringList items;
        for (const QString& name : names)
            items << u'<' + name + QStringLiteral(">\t") + MetadataVariableMeaning(name);
        return items;
    };
    // The first entry, starting with ">", opens the submenu and the lone "<" near the end closes
    // it, so the two must stay paired around the items. The "-" after the closing entry separates
    // the submenu from the references that follow in ReplacementItems.
    return QStringList{u'>' + QCoreApplication::translate("TFrmReplace", "メタデータ")}
           << variables(ImageVariableNames())
           << ItemLine("<exif:Exif.Photo.FNumber>",
                       QT_TRANSLATE_NOOP("TFrmReplace", "例：Exif・IPTC・XMPのキー(絞り値)"))
           << QStringLiteral("-") << variables(AudioVariableNames())
           << ItemLine("<tag:COMPOSER>", QT_TRANSLATE_NOOP("TFrmReplace", "例：任意のタグ(作曲者)"))
           << QStringLiteral("-")
           << ItemLine("<track:00>",
                       QT_TRANSLATE_NOOP("TFrmReplace", "例：トラック番号を2桁に(0で埋める)"))
           << QStringLiteral("<") << QStringLiteral("-");
}

QStringList WildcardItems() {
    QStringList items;
    for (const TItemDesign& item : kWildcardItems)
        items << ItemLine(item.text, item.description);
    return items;
}

// The variables with the references "<0>".."<3>" or "$0".."$3" (format).
QStringList ReplacementItems(const char* format) {
    QStringList items;
    for (const TItemDesign& item : kVariableItems)
        items << ItemLine(item.text, item.description);
    items << MetadataItems();
    // The format decides the notation: with k = 1, "<%d>" gives "<1>" and "$%d" gives "$1". The
    // temporary byte array lives until the end of the statement, long enough for ItemLine to copy
    // its text.
    for (int k = 0; k < int(std::size(kReferenceDescriptions)); ++k)
        items << ItemLine(QString::asprintf(format, k).toLatin1().constData(),
                          kReferenceDescriptions[k]);
    for (const TItemDesign& item : kModifierItems)
        items << ItemLine(item.text, item.description);
    return items;
}

// Reads the stored items, not the edit text, so a text typed but not yet used for a preview is not
// part of the saved history.
QStringList History(const QComboBox* combo) {
    QStringList items;
    for (int i = 0; i < combo->count(); ++i)
        items << combo->itemText(i);
    return items;
}

// From this many files with metadata to read on, the preview fills as the
// readings arrive; the rows are made anew at most this often meanwhile.
constexpr size_t kFillFrom = 256;
constexpr qint64 kFillIntervalMs = 100;

} // namespace

// A preview that fills as the metadata of its files arrive.
struct TPreviewFill {
    QString Text; // the text area's text when it began
    QStringList Lines;
    // Stays the same from step to step except for LineEnd, which FillPreview moves on.
    TReplaceRequest Request;
    // Its Clipboard pointer refers to the object owned by the next field, so the two must live and
    // go together.
    TVariableContext Context;
    // The clipboard's text as it was at the start, so that every step of one fill inserts the same
    // text even if something else is copied meanwhile.
    std::unique_ptr<TFixedClipboard> Clipboard;
    // The line of each file to read, in the order of the readings.
    std::vector<int> WantedLines;
    std::unique_ptr<TMetadataPrefetch> Prefetch;
    // Also the index into WantedLines of the next reading to hand over.
    size_t Taken = 0;    // readings handed to their entries
    int ListedEnd = 0;   // rows are listed for the lines before it
    QElapsedTimer Since; // the last rows made
};

TFrmReplace::TFrmReplace(TFrmMain* window) : TMForm<QDialog>(window), m_window(window) {
    setObjectName(kSection);
    setWindowTitle(tr("検索・置換"));
    setModal(false);
    // Comes before the popup and SetPreviewValid, which use the actions, the result model and the
    // button made here.
    CreateControls();
    resize(522, 390);

    // FormCreate: the popup of the result list holds the actions of its
    // category.
    m_pumReplace = CreateCategoryPopup({m_actReplaceOne, m_actJump}, kListCategory, false, this);
    m_pumReplace->setObjectName(QStringLiteral("PumReplace"));
    SetPreviewValid(false);
    DoCreate();
}

TFrmReplace::~TFrmReplace() {
    // Ends the fill before the rest of the dialog is taken down, since the prefetch holds a
    // callback that refers to this object.
    m_fill.reset();
    DoDestroy();
}

void TFrmReplace::CreateControls() {
    auto named = [](QWidget* widget, const char* name) {
        widget->setObjectName(QString::fromLatin1(name));
    };
    auto combo = [&](const char* name) {
        auto* box = new QComboBox(this);
        named(box, name);
        box->setEditable(true);
        // The history is kept by the dialog, not by the box on Enter.
        box->setInsertPolicy(QComboBox::NoInsert);
        // An editable box completes typed text from its items by default, which would turn a short
        // search text into an older, longer one.
        box->setCompleter(nullptr);
        box->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        // The line edit is watched for Enter and the popup's view for Esc; eventFilter needs both.
        box->lineEdit()->installEventFilter(this);
        box->view()->installEventFilter(this);
        connect(box, &QComboBox::editTextChanged, this, &TFrmReplace::CmbChange);
        return box;
    };
    auto support = [&](const char* name, const QString& caption, QComboBox* control,
                       const QStringList& items) {
        auto* button = new TInputSupportButton(this);
        named(button, name);
        button->setText(caption);
        button->SetItems(items);
        button->SetControl(control);
        button->Loaded();
        return button;
    };

    auto* lblSearch = new QLabel(tr("検索文字列"), this);
    named(lblSearch, "LblSearch");
    m_cmbSearch = combo("CmbSearch");
    lblSearch->setBuddy(m_cmbSearch);
    auto* lblReplace = new QLabel(tr("置換文字列"), this);
    named(lblReplace, "LblReplace");
    m_cmbReplace = combo("CmbReplace");
    lblReplace->setBuddy(m_cmbReplace);
    m_isbSearch = support("IsbSearch", tr("変数(&V)..."), m_cmbSearch, WildcardItems());
    // The two replacement buttons differ only in the notation of the references, and both insert
    // into the same box. They share one grid cell, and ChkUseREClick shows the one that suits the
    // mode.
    m_isbReplace = support("IsbReplace", tr("変数(&T)..."), m_cmbReplace, ReplacementItems("<%d>"));
    m_isbReplaceForRE =
        support("IsbReplaceForRE", tr("変数(&T)..."), m_cmbReplace, ReplacementItems("$%d"));

    m_btnSearch = new QPushButton(tr("プレビュー(&P)"), this);
    named(m_btnSearch, "BtnSearch");
    // Enter elsewhere in the dialog makes the preview too. The replace button gives up its
    // automatic default below, so that having the focus does not make it the one Enter presses.
    m_btnSearch->setDefault(true);
    connect(m_btnSearch, &QPushButton::clicked, this, &TFrmReplace::BtnSearchClick);
    m_btnReplace = new QPushButton(tr("置換(&R)"), this);
    named(m_btnReplace, "BtnReplace");
    m_btnReplace->setAutoDefault(false);
    connect(m_btnReplace, &QPushButton::clicked, this, &TFrmReplace::BtnReplaceClick);

    // Despite the name, a checked box means that case matters: MakePreview passes its state on as
    // CaseSensitive.
    m_chkIgnoreCases = new QCheckBox(tr("大文字・小文字を区別する(&U)"), this);
    named(m_chkIgnoreCases, "ChkIgnoreCases");
    m_chkUseRE = new QCheckBox(tr("正規表現(&E)"), this);
    named(m_chkUseRE, "ChkUseRE");
    // The clicked signal is not sent when the state is set by code, which is why LoadSettings
    // calls the slot itself.
    connect(m_chkUseRE, &QCheckBox::clicked, this, &TFrmReplace::ChkUseREClick);

    m_rgrSelection = new QGroupBox(tr("範囲"), this);
    named(m_rgrSelection, "RgrSelection");
    m_scopeButtons = new QButtonGroup(this);
    auto* scopeLayout = new QHBoxLayout(m_rgrSelection);
    for (const auto& [id, caption] :
         {std::pair{int(rsSelection), tr("選択範囲")}, std::pair{int(rsWhole), tr("全体")}}) {
        auto* radio = new QRadioButton(caption, m_rgrSelection);
        m_scopeButtons->addButton(radio, id);
        scopeLayout->addWidget(radio);
    }
    // Checked before the signal is connected: the slot reads the result view and the two actions,
    // which are created further down.
    m_scopeButtons->button(rsWhole)->setChecked(true);
    connect(m_scopeButtons, &QButtonGroup::idToggled, this, [this] { LsvReplaceSelectItem(); });

    m_grbSearchResult = new QGroupBox(tr("検索結果"), this);
    named(m_grbSearchResult, "GrbSearchResult");
    m_results = new TReplaceResultModel(this);
    m_lsvReplace = new QTreeView(m_grbSearchResult);
    named(m_lsvReplace, "LsvReplace");
    m_lsvReplace->setModel(m_results);
    m_lsvReplace->setRootIsDecorated(false);
    m_lsvReplace->setItemsExpandable(false);
    // Lets the view take one row's height for all of them instead of measuring each, which matters
    // for long texts.
    m_lsvReplace->setUniformRowHeights(true);
    m_lsvReplace->setAllColumnsShowFocus(true);
    m_lsvReplace->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_lsvReplace->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_lsvReplace->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_lsvReplace->setContextMenuPolicy(Qt::CustomContextMenu);
    QHeaderView* header = m_lsvReplace->header();
    header->setSectionsClickable(false);
    header->setSectionsMovable(false);
    header->setStretchLastSection(false);
    header->setSectionResizeMode(TReplaceResultModel::colLine, QHeaderView::Interactive);
    // Room for the check box and a six-digit line number.
    header->resizeSection(
        TReplaceResultModel::colLine,
        style()->pixelMetric(QStyle::PM_IndicatorWidth) +
            m_lsvReplace->fontMetrics().horizontalAdvance(QStringLiteral("999999")) + 24);
    header->setSectionResizeMode(TReplaceResultModel::colOld, QHeaderView::Stretch);
    header->setSectionResizeMode(TReplaceResultModel::colNew, QHeaderView::Stretch);
    connect(m_lsvReplace->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &TFrmReplace::LsvReplaceSelectItem);
    connect(m_lsvReplace, &QAbstractItemView::doubleClicked, this,
            &TFrmReplace::LsvReplaceDblClick);
    connect(m_lsvReplace, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        // The popup's replace action works only on a valid preview, so an outdated list offers no
        // menu.
        if (m_previewValid)
            m_pumReplace->popup(m_lsvReplace->viewport()->mapToGlobal(pos));
    });
    connect(m_results, &TReplaceResultModel::CheckChanged, this, &TFrmReplace::LsvReplaceChange);

    m_chkAllSelectOrNot = new QCheckBox(tr("全て選択/全て非選択(&A)"), m_grbSearchResult);
    named(m_chkAllSelectOrNot, "ChkAllSelectOrNot");
    m_chkAllSelectOrNot->setTristate(true);
    // As with the regular expression box, clicked leaves out changes made by code, so
    // LsvReplaceChange can set the state without checking or clearing rows in turn.
    connect(m_chkAllSelectOrNot, &QCheckBox::clicked, this, &TFrmReplace::ChkAllSelectOrNotClick);

    auto action = [this](const char* name, const QString& caption) {
        auto* act = new QAction(caption, this);
        act->setObjectName(QString::fromLatin1(name));
        act->setProperty("category", kListCategory);
        return act;
    };
    m_actReplaceOne = action("ActReplaceOne", tr("置換(&R)"));
    // Both actions start disabled, as no row is selected yet; LsvReplaceSelectItem switches them
    // from then on.
    m_actReplaceOne->setEnabled(false);
    connect(m_actReplaceOne, &QAction::triggered, this, &TFrmReplace::ActReplaceOneExecute);
    m_actJump = action("ActJump", tr("検索結果を選択(&J)"));
    m_actJump->setEnabled(false);
    connect(m_actJump, &QAction::triggered, this, &TFrmReplace::ActJumpExecute);
    m_actFormClose = new QAction(this);
    m_actFormClose->setObjectName(QStringLiteral("ActFormClose"));
    m_actFormClose->setShortcut(QKeySequence(Qt::Key_Escape));
    connect(m_actFormClose, &QAction::triggered, this, &TFrmReplace::ActFormCloseExecute);
    // A shortcut works only for an action that belongs to a widget, and this one is in no menu.
    // Handling Esc this way makes it pass through ActFormCloseExecute, which stops a fill first.
    addAction(m_actFormClose);

    auto* grid = new QGridLayout(this);
    grid->addWidget(lblSearch, 0, 0);
    grid->addWidget(m_cmbSearch, 0, 1);
    grid->addWidget(m_isbSearch, 0, 2);
    grid->addWidget(lblReplace, 1, 0);
    grid->addWidget(m_cmbReplace, 1, 1);
    grid->addWidget(m_isbReplace, 1, 2);
    grid->addWidget(m_isbReplaceForRE, 1, 2);
    auto* checks = new QVBoxLayout;
    checks->addWidget(m_chkIgnoreCases);
    checks->addWidget(m_chkUseRE);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(m_btnSearch);
    buttons->addWidget(m_btnReplace);
    auto* options = new QHBoxLayout;
    options->addLayout(checks);
    options->addWidget(m_rgrSelection);
    options->addStretch();
    options->addLayout(buttons);
    grid->addLayout(options, 2, 0, 1, 3);
    auto* resultLayout = new QVBoxLayout(m_grbSearchResult);
    resultLayout->addWidget(m_lsvReplace);
    resultLayout->addWidget(m_chkAllSelectOrNot);
    grid->addWidget(m_grbSearchResult, 3, 0, 1, 3);
    grid->setRowStretch(3, 1);
    grid->setColumnStretch(1, 1);
}

TKvlSynEdit* TFrmReplace::Editor() const {
    return m_window ? m_window->Editor() : nullptr;
}

// Anything but the selection button, even no checked button at all, counts as the whole text.
TFrmReplace::TScope TFrmReplace::Scope() const {
    return m_scopeButtons->checkedId() == rsSelection ? rsSelection : rsWhole;
}

void TFrmReplace::SetScope(TScope scope) {
    m_scopeButtons->button(scope)->setChecked(true);
}

// A missing key leaves the present state of its check box, which is passed as the default. Empty
// history entries are dropped and the list is cut to kHistoryCount, so a hand-edited ini file
// cannot bring in more. The newest entry, at index 0, becomes the edit text.
void TFrmReplace::LoadSettings(const TIniFile& ini) {
    TMForm<QDialog>::LoadSettings(ini);
    m_chkIgnoreCases->setChecked(
        ini.ReadBool(kSection, QStringLiteral("ChkIgnoreCases"), m_chkIgnoreCases->isChecked()));
    m_chkUseRE->setChecked(
        ini.ReadBool(kSection, QStringLiteral("ChkUseRE"), m_chkUseRE->isChecked()));
    // Sets the buttons to the mode just read; setChecked alone does not run the slot.
    ChkUseREClick();
    for (QComboBox* combo : {m_cmbSearch, m_cmbReplace}) {
        QStringList history = ParseDelimitedText(
            ini.ReadWholeString(kSection, combo->objectName(), QString()), kHistoryDelimiter);
        history.removeAll(QString());
        combo->clear();
        combo->addItems(history.mid(0, kHistoryCount));
        if (combo->count() > 0)
            combo->setCurrentIndex(0);
        else
            combo->setEditText(QString());
    }
}

void TFrmReplace::SaveSettings(TIniFile& ini) const {
    TMForm<QDialog>::SaveSettings(ini);
    ini.WriteBool(kSection, QStringLiteral("ChkIgnoreCases"), m_chkIgnoreCases->isChecked());
    ini.WriteBool(kSection, QStringLiteral("ChkUseRE"), m_chkUseRE->isChecked());
    // A list in one value, in an extra pair of quotes that the reader removes.
    for (const QComboBox* combo : {m_cmbSearch, m_cmbReplace})
        ini.WriteString(kSection, combo->objectName(),
                        QLatin1Char('"') + DelimitedText(History(combo), kHistoryDelimiter) +
                            QLatin1Char('"'));
}

// The event comes both when the window gains and when it loses activation; only the gain matters,
// as the text can have been edited while another window was in front.
void TFrmReplace::changeEvent(QEvent* e) {
    QDialog::changeEvent(e);
    if (e->type() == QEvent::ActivationChange && isActiveWindow())
        FormActivate();
}

void TFrmReplace::FormActivate() {
    if (m_previewValid && (!Editor() || Editor()->text() != m_previewSnapshot))
        SetPreviewValid(false);
}

bool TFrmReplace::eventFilter(QObject* watched, QEvent* e) {
    // Esc on an open history list closes the list. The box hides its list on
    // the shortcut check already but leaves the key to the window's Esc, which
    // would then close the dialog as well.
    if (e->type() == QEvent::ShortcutOverride) {
        // Accepting the shortcut check claims the key for the popup, so the Esc action of the
        // dialog does not fire. With the list closed nothing is claimed here and Esc closes the
        // dialog.
        for (QComboBox* combo : {m_cmbSearch, m_cmbReplace}) {
            if (watched == combo->view() && combo->view()->isVisible() &&
                static_cast<QKeyEvent*>(e)->matches(QKeySequence::Cancel)) {
                combo->hidePopup();
                e->accept();
                return true;
            }
        }
    }
    // CmbKeyDown: Enter in either box makes the preview.
    if (e->type() == QEvent::KeyPress &&
        (watched == m_cmbSearch->lineEdit() || watched == m_cmbReplace->lineEdit())) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // The key is consumed after the click. Passed on, it would reach the dialog, which
            // presses its default button, and that second press would stop a fill the first had
            // just started.
            m_btnSearch->click();
            return true;
        }
    }
    return QDialog::eventFilter(watched, e);
}

// The button has two meanings: it starts a preview, or stops the fill that is running. Stopping
// leaves the histories alone. AddHistory may follow the start of a fill because it blocks the
// box's signals, which would otherwise lead to CmbChange and stop it.
void TFrmReplace::BtnSearchClick() {
    if (m_fill) {
        CancelFill();
        return;
    }
    MakePreview();
    AddHistory(m_cmbSearch);
    AddHistory(m_cmbReplace);
}

// An empty search text or a missing editor leaves the old rows in place. Otherwise the rows are
// cleared first, and refusals, cancelled questions and errors return with the list empty. Only the
// direct way ends in SetPreviewValid(true) here; a fill does so in FillPreview when its last
// reading has arrived.
void TFrmReplace::MakePreview() {
    TKvlSynEdit* edit = Editor();
    const QString search = m_cmbSearch->currentText();
    if (!edit || search.isEmpty())
        return;
    m_results->Clear();
    LsvReplaceSelectItem();
    LsvReplaceChange();

    TReplaceRequest request;
    request.Search = search;
    request.Replacement = m_cmbReplace->currentText();
    request.UseRegExp = m_chkUseRE->isChecked();
    request.CaseSensitive = m_chkIgnoreCases->isChecked();
    // Without this the request has no selection and covers all the lines.
    if (Scope() == rsSelection)
        request.Selection = edit->TextSelection();
    TPromptTimeFormatQuestion question(this);
    TSystemClipboard clipboard;
    TVariableContext context;
    context.DefTimeFormat = MainConfig().DefTimeFormat;
    context.AlwaysAsk = MainConfig().AlwaysAsk;
    context.Question = &question;
    context.Clipboard = &clipboard;

    const QString title = QApplication::applicationDisplayName();
    // Called back while the preview is made. It captures the local title by reference, so it must
    // not outlive this method.
    request.OnIllegalRegExp = [this, &title](const QString& reason) {
        QMessageBox box(QMessageBox::Warning, title, EIllegalRegExpError().Message(),
                        QMessageBox::Ok, this);
        box.setObjectName(QStringLiteral("MsgIllegalRegExp"));
        box.setInformativeText(reason);
        box.exec();
    };
    const QString text = edit->text();
    const QStringList lines = SplitEditorLines(text);
    // Only metadata variables need files to be read, so other replacements go straight to the
    // direct way below.
    if (HoldsMetadataVariable(request.Replacement)) {
        auto fill = std::make_unique<TPreviewFill>();
        const TKvlFileList& list = m_window->FileList();
        const TMetadataRequest wants = MetadataRequestFor(request.Replacement);
        int first = 0, last = int(lines.size()) - 1;
        if (request.Selection) {
            first = std::min(request.Selection->StartLine, request.Selection->EndLine);
            last = std::max(request.Selection->StartLine, request.Selection->EndLine);
        }
        std::vector<TMetadataPrefetch::TWanted> wanted;
        // Line i stands for entry i of the file list; lines beyond the last entry have no file to
        // read. Folders are passed over as well.
        for (int i = first; i <= last && i < list.Count(); ++i) {
            const TKvlFile* entry = list.GetEntry(i);
            if (entry->IsDirectory())
                continue;
            wanted.push_back({entry->GetFullPath(), wants, entry->Metadata});
            // Filled in step with wanted, so reading k belongs to line WantedLines[k]. An entry
            // added to one and not to the other would give metadata to the wrong files.
            fill->WantedLines.push_back(i);
        }
        // With 255 files the preview is made below in one go; from 256 on it fills in steps.
        if (wanted.size() >= kFillFrom) {
            try {
                // Asked once, for every step of the filling.
                if (context.AlwaysAsk)
                    context.DefTimeFormat = question.AskTimeFormat(context.DefTimeFormat);
            } catch (const EUserCancelException&) {
                return;
            }
            // The question object is a local of this method and the fill outlives it, so the
            // pointer must not go into the stored context. The time format has been settled above.
            context.AlwaysAsk = false;
            context.Question = nullptr;
            // Replaces the local clipboard object for the same reason: the context may keep a
            // pointer only to something the fill owns.
            fill->Clipboard = std::make_unique<TFixedClipboard>(clipboard.ClipboardText());
            context.Clipboard = fill->Clipboard.get();
            // The search alone first: its messages come once, at the start.
            request.LineEnd = 0;
            const TReplacePreview searched = MakeReplacePreview(lines, request, list, context);
            if (searched.LineBreakInserted) {
                QMessageBox::information(this, title, MsgLineBreakInserted());
                return;
            }
            // Drops the callback before the request is stored, as it refers to the local title.
            // The pass just made has already reported a bad expression, so the steps need not
            // repeat it.
            request.OnIllegalRegExp = nullptr;
            fill->Text = text;
            fill->Lines = lines;
            fill->Request = request;
            fill->Context = context;
            // The callback only queues a call, so FillPreview runs from the dialog's event loop
            // and not inside the prefetch. That also makes it harmless for a reading to arrive
            // before StartFill has set m_fill: the queued call waits until this method has
            // returned.
            fill->Prefetch = std::make_unique<TMetadataPrefetch>(std::move(wanted), [this] {
                QMetaObject::invokeMethod(this, &TFrmReplace::FillPreview, Qt::QueuedConnection);
            });
            StartFill(std::move(fill));
            return;
        }
    }
    TReplacePreview preview;
    try {
        preview = MakeReplacePreview(lines, request, m_window->FileList(), context);
    } catch (const EUserCancelException&) {
        return;
    } catch (const EConvertError& e) {
        QMessageBox::critical(this, title, e.Message());
        return;
    }
    if (preview.LineBreakInserted) {
        QMessageBox::information(this, title, MsgLineBreakInserted());
        return;
    }
    m_results->SetItems(PreviewRows(preview, lines));
    LsvReplaceSelectItem();
    LsvReplaceChange();
    SetPreviewValid(true);
}

// Expects the rows to be cleared already, as MakePreview does: with no rows and no valid preview,
// SetPreviewValid turns the replace button off, and nothing in FillPreview turns it on before the
// last step. The changed caption shows that the search button now stops the fill.
void TFrmReplace::StartFill(std::unique_ptr<TPreviewFill> fill) {
    SetPreviewValid(false);
    fill->Since.start();
    m_fill = std::move(fill);
    m_btnSearch->setText(tr("プレビューを中止(&P)"));
}

// One step of a fill. It hands new readings to their entries, makes the preview as far as the
// readings reach without a gap, and appends the rows not listed yet. Calls queued before a fill
// was stopped can still arrive, so a missing m_fill is normal.
void TFrmReplace::FillPreview() {
    TKvlSynEdit* edit = Editor();
    if (!m_fill || !edit || !m_window)
        return;
    // Refers into m_fill and is dead once CancelFill has run, so nothing after such a call may use
    // it.
    TPreviewFill& fill = *m_fill;
    // Readings of another text would name other files.
    if (edit->text() != fill.Text) {
        CancelFill();
        return;
    }
    TKvlFileList& list = m_window->FileList();
    const size_t done = fill.Prefetch->Done();
    for (; fill.Taken < done; ++fill.Taken) {
        const int line = fill.WantedLines[fill.Taken];
        TKvlFile* entry = line < list.Count() ? list.GetEntry(line) : nullptr;
        const std::shared_ptr<const TFileMetadata>& reading = fill.Prefetch->Reading(fill.Taken);
        // The entry at that line may have changed since the reading was ordered, so its path is
        // compared with the one that was read. A reading that is null leaves the entry's metadata
        // as they are.
        if (entry && reading && entry->GetFullPath() == fill.Prefetch->Wanted(fill.Taken).Path)
            entry->Metadata = reading;
    }
    const bool complete = done == fill.Prefetch->Count();
    // The readings are already stored at this point and only the rows wait for a later call. The
    // last step skips the interval, so no rows are left behind.
    if (!complete && fill.Since.elapsed() < kFillIntervalMs)
        return;
    fill.Since.start();
    // The rows of the lines before the first file not read yet.
    fill.Request.LineEnd = complete ? -1 : fill.WantedLines[done];
    TReplacePreview preview;
    try {
        preview = MakeReplacePreview(fill.Lines, fill.Request, list, fill.Context);
    } catch (const EConvertError& e) {
        // Ended before the box opens: its event loop delivers queued calls, and these then find no
        // fill and return.
        CancelFill();
        QMessageBox::critical(this, QApplication::applicationDisplayName(), e.Message());
        return;
    }
    QList<TFindItem> rows;
    for (TFindItem& row : PreviewRows(preview, fill.Lines)) {
        if (row.Line >= fill.ListedEnd)
            rows << std::move(row);
    }
    m_results->AppendItems(rows);
    fill.ListedEnd = complete ? int(fill.Lines.size()) : fill.Request.LineEnd;
    LsvReplaceChange();
    if (!complete)
        return;
    // Also the regular end: it frees the fill and gives the button its old caption back. The
    // preview becomes valid only now, with all rows present.
    CancelFill();
    SetPreviewValid(true);
}

void TFrmReplace::CancelFill() {
    if (!m_fill)
        return;
    m_fill.reset();
    m_btnSearch->setText(tr("プレビュー(&P)"));
}

// The one place that changes the validity, so the flag, the replace button, the list's colour and
// the snapshot stay in agreement. The snapshot is the editor text the rows belong to, and is
// emptied with an invalid preview.
void TFrmReplace::SetPreviewValid(bool valid) {
    m_previewValid = valid;
    // Rows of an outdated preview stay: the button then offers a new one.
    m_btnReplace->setEnabled(valid || m_results->Count() > 0);
    // A list that may not be applied has the colour of a button face.
    QPalette palette = m_lsvReplace->palette();
    palette.setColor(QPalette::Base,
                     QApplication::palette().color(valid ? QPalette::Base : QPalette::Button));
    m_lsvReplace->setPalette(palette);
    m_previewSnapshot = valid && Editor() ? Editor()->text() : QString();
}

// Runs for each change of either box's edit text. The rows stay visible, but they no longer answer
// to what the boxes say.
void TFrmReplace::CmbChange() {
    CancelFill();
    if (m_previewValid)
        SetPreviewValid(false);
}

// Also called by LoadSettings, to bring the buttons in line with the stored mode. The wildcard
// menu has no counterpart for regular expressions, so its button just disappears.
void TFrmReplace::ChkUseREClick() {
    CancelFill();
    const bool re = m_chkUseRE->isChecked();
    m_isbSearch->setVisible(!re);
    m_isbReplace->setVisible(!re);
    m_isbReplaceForRE->setVisible(re);
    SetPreviewValid(false);
}

void TFrmReplace::BtnReplaceClick() {
    TKvlSynEdit* edit = Editor();
    if (!edit)
        return;
    // The button stays enabled over outdated rows, so the check is made here. The text comparison
    // catches edits that came without a new activation of the dialog. After Yes only the preview
    // is made; replacing takes another click.
    if (!m_previewValid || edit->text() != m_previewSnapshot) {
        SetPreviewValid(false);
        const auto answer = QMessageBox::question(this, QApplication::applicationDisplayName(),
                                                  tr("プレビューの後に検索条件かテキストエリアが変"
                                                     "わったため、この結果は置換できません。\n"
                                                     "新しくプレビューしますか？"));
        if (answer == QMessageBox::Yes)
            BtnSearchClick();
        return;
    }
    ApplyRows(m_results->CheckedRows());
    if (m_window)
        m_window->HeaderSorter()->Release();
}

void TFrmReplace::ActReplaceOneExecute() {
    ApplyRows(SelectedRows());
}

// Applies the given rows, from the check boxes or from the list's selection, and takes them out of
// the list. The remaining rows stay usable without a new preview, since the snapshot is renewed at
// the end.
void TFrmReplace::ApplyRows(const QList<int>& rows) {
    TKvlSynEdit* edit = Editor();
    if (!m_previewValid || !edit)
        return;
    // Rows made from another text would overwrite what was edited since.
    if (edit->text() != m_previewSnapshot) {
        SetPreviewValid(false);
        return;
    }
    // The selection keeps its start, and its end the distance from the end
    // of its line; so does a caret without a selection.
    int anchorLine, anchorCol, caretLine, caretCol;
    const bool column = edit->SelectionMode() == TSelectionMode::Column;
    if (column) {
        const TTextSelection selection = edit->TextSelection();
        // The selection's columns count from 1, the variables here from 0.
        anchorLine = selection.StartLine;
        anchorCol = int(selection.StartColumn - 1);
        caretLine = selection.EndLine;
        caretCol = int(selection.EndColumn - 1);
    } else {
        edit->lineIndexFromPosition(int(edit->SendScintilla(QsciScintillaBase::SCI_GETANCHOR)),
                                    &anchorLine, &anchorCol);
        edit->getCursorPosition(&caretLine, &caretCol);
    }
    const bool caretOnly = std::pair(caretLine, caretCol) == std::pair(anchorLine, anchorCol);
    // Pairs compare by line first, then by column: anchor (3, 9) and caret (4, 2) make the caret
    // the end. With a bare caret the two are equal and the caret counts as the end.
    const bool caretIsEnd = std::pair(caretLine, caretCol) >= std::pair(anchorLine, anchorCol);
    const int endLine = caretIsEnd ? caretLine : anchorLine;
    // References, not copies: the corrected columns land in anchorCol and caretCol, so the
    // selection set below keeps its direction.
    int& endCol = caretIsEnd ? caretCol : anchorCol;
    const int startLine = caretIsEnd ? anchorLine : caretLine;
    int& startCol = caretIsEnd ? anchorCol : caretCol;
    // Measured before the lines change. In a line of 7 characters with the end at column 3 the
    // distance is 4; if the line grows to 8, the end moves to column 4, still before the same last
    // four characters.
    const int endDistance = edit->LineChars(endLine) - endCol;

    // A line left out stays as it is: its row is neither applied nor removed.
    QList<int> changes;
    QList<std::pair<int, QString>> lines;
    lines.reserve(rows.size());
    for (int row : rows) {
        if (!m_results->IsChange(row))
            continue;
        changes << row;
        lines.append({m_results->Item(row).Line, m_results->Item(row).NewText});
    }
    edit->ReplaceLines(lines);

    // A line that became shorter than the distance would give a negative column, hence the lower
    // bound of 0.
    endCol = std::max(0, edit->LineChars(endLine) - endDistance);
    if (caretOnly)
        startCol = endCol;
    else if (!column)
        startCol = std::min(startCol, edit->LineChars(startLine));
    // On one line the end can move to before the start. With columns 2 to 3 of 7 characters the
    // distance is 4; a new length of 5 puts the end at 1, and the start follows it there.
    if (startLine == endLine)
        startCol = std::min(startCol, endCol);
    if (column)
        edit->SetColumnSelection(anchorLine, anchorCol, caretLine, caretCol);
    else
        edit->setSelection(anchorLine, anchorCol, caretLine, caretCol);

    // Done after the lines were collected, because removing rows shifts the numbers that the loop
    // above relied on.
    m_results->RemoveRows(changes);
    LsvReplaceSelectItem();
    LsvReplaceChange();
    // The rows left still stand for their lines: the new text is theirs.
    m_previewSnapshot = edit->text();
    // Rows that are no changes may remain, but nothing is left to apply, so the preview ends here.
    if (m_results->ChangeCount() == 0)
        SetPreviewValid(false);
    m_cmbSearch->setFocus();
}

QList<int> TFrmReplace::SelectedRows() const {
    QList<int> rows;
    for (const QModelIndex& index : m_lsvReplace->selectionModel()->selectedRows())
        rows << index.row();
    // The selection model gives the rows in no promised order; JumpRow counts on the first being
    // the topmost.
    std::sort(rows.begin(), rows.end());
    return rows;
}

// The focused row wins if it is selected. After a Ctrl+click that deselects it, the focus stays on
// an unselected row, and the topmost selected one is taken instead; -1 means no row.
int TFrmReplace::JumpRow() const {
    const QItemSelectionModel* selection = m_lsvReplace->selectionModel();
    const QModelIndex current = selection->currentIndex();
    if (current.isValid() && selection->isRowSelected(current.row()))
        return current.row();
    const QList<int> rows = SelectedRows();
    return rows.isEmpty() ? -1 : rows.first();
}

void TFrmReplace::LsvReplaceSelectItem() {
    const bool selected = m_lsvReplace->selectionModel()->hasSelection();
    m_actReplaceOne->setEnabled(selected);
    // Jumping replaces the editor's selection, and in the selection scope that selection is the
    // range to search, so the jump is offered for the whole text only.
    m_actJump->setEnabled(selected && Scope() == rsWhole);
}

void TFrmReplace::LsvReplaceDblClick() {
    // The action opens from the popup only over a valid preview; the double click has to ask for
    // that itself.
    if (m_previewValid && JumpRow() >= 0 && Scope() == rsWhole)
        m_actJump->trigger();
}

void TFrmReplace::ActJumpExecute() {
    TKvlSynEdit* edit = Editor();
    const int row = JumpRow();
    if (!edit || row < 0)
        return;
    const int line = m_results->Item(row).Line;
    // The text may have become shorter since the row was made, so the line is checked first. The
    // selection runs from column 0 to the line's length, without its line break.
    if (line < edit->lines())
        edit->setSelection(line, 0, line, edit->LineChars(line));
}

void TFrmReplace::LsvReplaceChange() {
    const int checked = m_results->CheckedCount();
    // Zero is tested first, so a list without changes shows a clear box although 0 checked equals
    // 0 changes. With 3 changes, 3 checked rows give a checked box and 1 or 2 a greyed one.
    m_chkAllSelectOrNot->setCheckState(checked == 0 ? Qt::Unchecked
                                       : checked == m_results->ChangeCount()
                                           ? Qt::Checked
                                           : Qt::PartiallyChecked);
}

void TFrmReplace::ChkAllSelectOrNotClick() {
    // A click on a clear box checks every row, as a click on a greyed one.
    if (m_chkAllSelectOrNot->checkState() == Qt::PartiallyChecked)
        m_chkAllSelectOrNot->setCheckState(Qt::Checked);
    m_results->SetAllChecked(m_chkAllSelectOrNot->checkState() == Qt::Checked);
}

void TFrmReplace::ActFormCloseExecute() {
    CancelFill();
    close();
}

// Moves the text to the top of the box's history. It is copied first, because removing the current
// item changes the edit text.
void TFrmReplace::AddHistory(QComboBox* combo) {
    const QString text = combo->currentText();
    if (text.isEmpty())
        return;
    // The edit text stays; the preview made from it stays valid.
    const QSignalBlocker blocker(combo);
    // Case counts: "Img" and "img" are kept as two entries.
    const int found = combo->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (found >= 0)
        combo->removeItem(found);
    // Tested after the old copy was removed: a text already in a full history pushes nothing out,
    // while a new one drops the oldest entry.
    if (combo->count() >= kHistoryCount)
        combo->removeItem(combo->count() - 1);
    combo->insertItem(0, text);
    combo->setCurrentIndex(0);
}

} // namespace kvl
