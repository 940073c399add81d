/*
 * Builds the settings dialog and carries values between a TMainConfig and its widgets. Each
 * setting is tied to a widget by a pair of functions in m_bindings: WriteToDialog runs the writing
 * half of each pair, ReadFromDialog the reading half. The constructor first builds the tabs and
 * the hidden widgets, which registers the bindings, and then brings the dependent states up to
 * date. The dialog only holds values: accept() checks two of the texts and closes, and the caller
 * has to fetch the result with ReadFromDialog. The main font has no binding and travels through
 * SetButtonFont and ButtonFont instead.
 */
#include "ui/dialogs/frm_main_config.h"

#include "core/model/file_helpers.h"
#include "core/platform/path_rules.h"
#include "core/platform/program_folder.h"
#include "core/platform/readme_file.h"
#include "core/settings/ini_file.h"
#include "core/settings/ui_language.h"
#include "core/text/date_format.h"
#include "ui/dialogs/font_chooser.h"
#include "ui/dialogs/frm_key_config.h"
#include "ui/widgets/drop_path_edit.h"
#include "ui/widgets/input_support_button.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>
#include <climits>

namespace kvl {

namespace {

constexpr const char* kVersion = KVL_VERSION;
// ProgramPicture draws with fixed coordinates that assume this size: the sheet reaches 66 across
// and 68 down. A smaller value would cut it off.
constexpr int kPictureSize = 72;
constexpr int kIndent = 20;

// The box is created without a parent. It gets one from addWidget, because the column already
// belongs to the layout of a page.
QVBoxLayout* AddGroup(QBoxLayout* column, const QString& title) {
    auto* box = new QGroupBox(title);
    auto* layout = new QVBoxLayout(box);
    column->addWidget(box);
    return layout;
}

// A page of two columns of groups.
QWidget* TwoColumnPage(QVBoxLayout*& left, QVBoxLayout*& right) {
    // The page has no parent until addTab takes it over. Both columns are attached to it before
    // any group is added, so groups added later become children of the page at once.
    auto* page = new QWidget;
    auto* columns = new QHBoxLayout(page);
    left = new QVBoxLayout;
    right = new QVBoxLayout;
    columns->addLayout(left);
    columns->addLayout(right);
    return page;
}

// The program's picture: a sheet of names, one of them renamed.
QPixmap ProgramPicture() {
    QPixmap picture(kPictureSize, kPictureSize);
    // A new pixmap has undefined contents, so it is cleared before the rounded sheet leaves its
    // corners uncovered.
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(60, 90, 150), 2));
    painter.setBrush(QColor(240, 248, 255));
    painter.drawRoundedRect(QRectF(6, 4, 60, 64), 6, 6);
    for (int row = 0; row < 4; ++row) {
        const bool renamed = row == 1;
        painter.setPen(Qt::NoPen);
        painter.setBrush(renamed ? QColor(0, 0, 255) : QColor(120, 130, 150));
        // The bars are 13 apart: row 1 starts at 14 + 13 = 27 and is 44 wide instead of 34, and
        // row 3 ends at 53 + 6 = 59, still inside the sheet.
        painter.drawRoundedRect(QRectF(14, 14 + row * 13, renamed ? 44 : 34, 6), 3, 3);
    }
    return picture;
}

QString ReadmePath() {
    return ReadmeFile(ExecutableFolder());
}

} // namespace

// The order matters: the tabs and hidden widgets come first, since the later steps search for them
// or use the members they set.
TFrmMainConfig::TFrmMainConfig(QWidget* parent)
    : TMForm<QDialog>(parent), m_pages(new QTabWidget(this)), m_keyConfig(new TFrmKeyConfig(this)) {
    setObjectName(QStringLiteral("FrmMainConfig"));
    setWindowTitle(tr("設定"));
    m_pages->setObjectName(QStringLiteral("PgcMain"));
    m_pages->addTab(CreateGeneralTab(), tr("全般"));
    m_pages->addTab(CreateEditTab(), tr("編集"));
    m_pages->addTab(m_keyConfig, tr("キー設定"));
    m_pages->addTab(CreateVersionTab(), tr("バージョン情報"));
    m_pages->setCurrentIndex(0);
    CreateHiddenCarriers();

    auto* ok = new QPushButton(tr("OK(&O)"), this);
    ok->setObjectName(QStringLiteral("BtnOk"));
    ok->setDefault(true);
    auto* cancel = new QPushButton(tr("キャンセル(&C)"), this);
    cancel->setObjectName(QStringLiteral("BtnCancel"));
    // accept is virtual, so the click reaches the override in this class and its checks, not just
    // the base version.
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pages);
    layout->addLayout(buttons);
    // The dialog keeps the size its contents ask for and cannot be resized by the user.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // The search goes down through the pages, so it works only once they have been added to
    // m_pages. A button created after this loop would miss its Loaded call.
    for (TInputSupportButton* variants : findChildren<TInputSupportButton*>())
        variants->Loaded();
    // Both functions otherwise run only when a text changes. Without this first call the sample
    // would be blank, and the argument box would be enabled beside an empty editor path.
    UpdateTimeFormatSample();
    UpdateEditorParam();
    DoCreate();
    // WriteToDialog does not touch the font, so the button is given the current main font here.
    SetButtonFont(MainFont());
}

TFrmMainConfig::~TFrmMainConfig() {
    // Called while this object is still a TFrmMainConfig; in a base destructor, virtual calls
    // would no longer reach this class.
    DoDestroy();
}

QWidget* TFrmMainConfig::CreateGeneralTab() {
    QVBoxLayout *left, *right;
    QWidget* page = TwoColumnPage(left, right);

    QVBoxLayout* behaviour = AddGroup(left, tr("動作"));
    AddCheck(behaviour, "ChkDoubleCreatable", tr("二重起動を許可する(再起動後反映)(&M)"), QString(),
             &TMainConfig::DoubleCreatable);
    AddCheck(behaviour, "ChkConfirmClose", tr("編集中に終了しようとした場合確認する(&Q)"),
             QString(), &TMainConfig::ConfirmClose);
    auto* language = new QComboBox;
    language->setObjectName(QStringLiteral("CmbLanguage"));
    // Each language in its own name; the empty code is the program's own.
    language->addItem(QStringLiteral("日本語"), QString());
    // The second argument is the code that ends up in TMainConfig::Language; the first is only
    // what the user sees.
    language->addItem(QStringLiteral("English"), QStringLiteral("en"));
    language->setToolTip(tr("メニューやメッセージの言語を選びます"));
    auto* languageLabel = new QLabel(tr("表示言語(再起動後反映)"));
    languageLabel->setBuddy(language);
    behaviour->addWidget(languageLabel);
    behaviour->addWidget(language);
    // The box shows the language in force, which a "--lang" option or
    // KAVOLIN_LANG may have chosen over the setting; the setting changes only
    // when another language is chosen in the box.
    m_bindings.append({[language](const TMainConfig&) {
                           // findData gives -1 for a language that is not listed, and the max
                           // turns that into 0, the first entry.
                           language->setCurrentIndex(
                               std::max(0, language->findData(LanguageInForce())));
                           // setCurrentIndex may emit currentIndexChanged, which sets the mark
                           // through the connection below. It has to be cleared after the call, or
                           // merely filling the dialog would count as a choice by the user.
                           language->setProperty("chosen", false);
                       },
                       [language](TMainConfig& c) {
                           if (language->property("chosen").toBool())
                               c.Language = language->currentData().toString();
                       }});
    // Connected after the items are added, because the first addItem already changes the current
    // index. Picking another language and then going back also leaves the mark set, so the
    // language shown is then stored even if it first came from an override.
    connect(language, &QComboBox::currentIndexChanged, language,
            [language] { language->setProperty("chosen", true); });

    QVBoxLayout* run = AddGroup(left, tr("実行"));
    AddCheck(run, "ChkUseConfirm", tr("実行前の確認を有効にする(&F)"),
             tr("実行時に確認ダイアログを表示します"), &TMainConfig::UseConfirm);
    AddCheck(run, "ChkMsgDispInSbar", tr("各種メッセージをステータスバーに表示(&S)"),
             tr("完了時メッセージやエラーメッセージをダイアログではなくステータスバーに表示します。"
                "表示が省略される場合があります"),
             &TMainConfig::MsgDispInSbar);
    m_chkRemoveAllACom =
        AddCheck(run, "ChkRemoveAllACom", tr("実行後にテキストエリアをクリアする(&T)"),
                 tr("リネーム実行後にテキストエリアをクリアします"), &TMainConfig::RemoveAllACom);
    m_chkRemoveSelACom =
        AddCheck(run, "ChkRemoveSelACom", tr("実行したファイルのみクリアする(&N)"),
                 tr("リネームを実行したファイルのみテキストエリアから取り除きます"),
                 &TMainConfig::RemoveSelACom);
    // Indented under the setting it belongs to.
    run->removeWidget(m_chkRemoveSelACom);
    // AddCheck has already put the box in the group's own layout, so it was taken out there before
    // joining this row. Its parent and its binding stay as they are.
    auto* indented = new QHBoxLayout;
    indented->addSpacing(kIndent);
    indented->addWidget(m_chkRemoveSelACom);
    run->addLayout(indented);
    // Fires only when the state really changes; showEvent covers the case where the written value
    // equals the one already there.
    connect(m_chkRemoveAllACom, &QCheckBox::toggled, this, &TFrmMainConfig::UpdateRemoveSelACom);
    AddCheck(run, "ChkResolveChains", tr("連鎖・入れ替えを一度に実行する(&W)"),
             tr("入れ替え (01.jpg と 02.jpg) や連番を一つずつずらすリネームを一度の実行で行います。"
                "循環する入れ替えは同じフォルダの一時的な名前を経由します"),
             &TMainConfig::ResolveChains);
    left->addStretch();

    QVBoxLayout* log = AddGroup(right, tr("ログ"));
    AddCheck(log, "ChkRbLogRewrite", tr("復元時に過去のログを修正する(&L)"),
             tr("オフだと復元時に新しくログを作成します"), &TMainConfig::RbLogRewrite);
    m_lbeLogPath = AddEdit(log, "LbeLogPath", tr("ログ保存ディレクトリ"),
                           tr("ログが保存されるディレクトリを指定します"), &TMainConfig::LogPath);

    QVBoxLayout* editor = AddGroup(right, tr("外部エディタ"));
    // Built by hand because AddEdit creates a plain QLineEdit with its label above, while this row
    // needs a TDropPathEdit beside its label.
    auto* pathRow = new QHBoxLayout;
    m_ledEditorPath = new TDropPathEdit;
    m_ledEditorPath->setObjectName(QStringLiteral("LedEditorPath"));
    auto* pathLabel = new QLabel(tr("パス"));
    pathLabel->setBuddy(m_ledEditorPath);
    pathRow->addWidget(pathLabel);
    pathRow->addWidget(m_ledEditorPath, 1);
    editor->addLayout(pathRow);
    Bind(m_ledEditorPath, &TMainConfig::EditorPath);
    auto* note =
        new QLabel(tr("※ドラッグアンドドロップで登録可。空の場合は標準のテキストエディタを使用"));
    note->setWordWrap(true);
    editor->addWidget(note);
    auto* paramRow = new QHBoxLayout;
    m_ledEditorParam = new QLineEdit;
    m_ledEditorParam->setObjectName(QStringLiteral("LedEditorParam"));
    auto* paramLabel = new QLabel(tr("引数"));
    paramLabel->setBuddy(m_ledEditorParam);
    // Each item is the placeholder, a tab and its description.
    m_isbEditorParam =
        NewVariants("IsbEditorParam", tr("変数(&V)..."),
                    {QStringLiteral("\"*\"\t") + tr("編集用一時ファイルのフルパス")});
    m_isbEditorParam->SetControl(m_ledEditorParam);
    paramRow->addWidget(paramLabel);
    paramRow->addWidget(m_ledEditorParam, 1);
    paramRow->addWidget(m_isbEditorParam);
    editor->addLayout(paramRow);
    Bind(m_ledEditorParam, &TMainConfig::EditorParam);
    // setText emits textChanged too, so the argument box follows when WriteToDialog fills in a
    // different path, not only when the user types.
    connect(m_ledEditorPath, &QLineEdit::textChanged, this, &TFrmMainConfig::UpdateEditorParam);
    right->addStretch();
    return page;
}

QWidget* TFrmMainConfig::CreateEditTab() {
    QVBoxLayout *left, *right;
    QWidget* page = TwoColumnPage(left, right);

    QVBoxLayout* edit = AddGroup(left, tr("編集"));
    // The separator is put in at run time, so the caption names the one used on the current
    // platform.
    AddCheck(edit, "ChkUseEn",
             tr("テキストエリアで\"%1\"を有効にする(&E)").arg(SeparatorChar(NativeStyle())),
             tr("リネームと同時にファイル移動も行うようにします"), &TMainConfig::UseEn);
    AddCheck(
        edit, "ChkLoadHidden", tr("隠しファイルも読み込む(&H)"),
        tr("フォルダの中身を読み込むとき、名前が「.」で始まるファイルやフォルダも読み込みます"),
        &TMainConfig::LoadHidden);
    AddCheck(edit, "ChkNormalizedDuplicates",
             tr("見た目が同じ名前（Unicode 正規化で一致）を同じ名前とみなす(&U)"),
             tr("Mac で分解された濁点 (ハ + ゚) と合成済みの文字 (パ) のように、NFC "
                "にすると同じになる名前を重複・既存として表示します"),
             &TMainConfig::NormalizedDuplicates);

    QVBoxLayout* sort = AddGroup(left, tr("ソート"));
    AddCheck(sort, "ChkAutoSort", tr("自動的にソートする(&S)"),
             tr("読み込み時とリネーム実行時に自動的にソートを行います"), &TMainConfig::AutoSort);
    AddCheck(sort, "ChkSortMixDir", tr("ソート時にファイルとフォルダを混ぜる(&M)"),
             tr("オフの場合はソートしてもファイルとフォルダは混ざりません"),
             &TMainConfig::SortMixDir);
    AddCheck(sort, "ChkNaturalSort", tr("数字を数の大きさの順に並べる(&N)"),
             tr("scan2 を scan10 の前に並べます。読み込みと自動ソートの順にも使います"),
             &TMainConfig::NaturalSort);
    AddCombo(sort, "CmbSortRule", tr("ソートルール"),
             {tr("ファイル名でソート"), tr("パスでソート"), tr("編集内容でソート")},
             tr("ソート時の並び順を変更します"), &TMainConfig::SortRule);

    QVBoxLayout* selection = AddGroup(left, tr("選択範囲"));
    // The position in this list is the stored value, and UpdateCanHasSuffBlank relies on the first
    // entry being index 0. Reordering the entries would change the meaning of existing settings
    // and break that test.
    m_cmbDblClickSelection = AddCombo(
        selection, "CmbDblClickSelection", tr("ダブルクリック時の選択範囲"),
        {tr("ブロックの外側を選択"), tr("ブロックの内側を選択"), tr("全文を選択"),
         tr("エディタ標準")},
        tr("テキストエリアで左クリックによるダブルクリックをした場合に選択する範囲を設定します"),
        &TMainConfig::DblClickSelection);
    m_chkCanHasSuffBlank =
        AddCheck(selection, "ChkCanHasSuffBlank", tr("ブロック末尾の半角スペースを含める(&I)"),
                 tr("ブロック末尾に半角スペースがある場合、選択範囲に含めます"),
                 &TMainConfig::CanHasSuffBlank);
    connect(m_cmbDblClickSelection, &QComboBox::currentIndexChanged, this,
            &TFrmMainConfig::UpdateCanHasSuffBlank);

    QVBoxLayout* ui = AddGroup(left, tr("ユーザーインターフェイス"));
    m_btnMainFontEdit = new QPushButton(tr("フォントの設定(&F)"));
    m_btnMainFontEdit->setObjectName(QStringLiteral("BtnMainFontEdit"));
    // Push buttons in a QDialog are auto-default, so with the focus here Enter would open the font
    // chooser instead of pressing OK.
    m_btnMainFontEdit->setAutoDefault(false);
    ui->addWidget(m_btnMainFontEdit);
    connect(m_btnMainFontEdit, &QPushButton::clicked, this, &TFrmMainConfig::BtnMainFontEditClick);
    left->addStretch();

    QVBoxLayout* column = AddGroup(right, tr("矩形選択モード"));
    AddCheck(column, "ChkColInsSelDel", tr("入力時に選択範囲を削除する(&D)"),
             tr("通常入力時と同様に選択範囲を削除して文字入力を行います"),
             &TMainConfig::ColInsSelDel);
    AddCheck(column, "ChkColModeReleaseAtDel", tr("削除時にモードを解除する(&L)"),
             tr("文字列削除時に矩形選択モードを通常選択に切り替えます"),
             &TMainConfig::ColModeReleaseAtDel);
    AddCheck(column, "ChkColModeReleaseAtClose", tr("終了時にモードを解除する(&Q)"),
             tr("Kavolin 終了時に通常選択モードに切り替えます"),
             &TMainConfig::ColModeReleaseAtClose);

    QVBoxLayout* formats = AddGroup(right, tr("書式設定"));
    m_lbeEscapeDoubleFormat = AddEdit(
        formats, "LbeEscapeDoubleFormat", tr("重複回避連番"),
        tr("「重複したファイルに連番」実行時にファイル末尾に追加する文字列の書式を設定します。"
           "\"*\"には連番が自動で入ります"),
        &TMainConfig::EscapeDoubleFormat,
        NewVariants("IsbEscapeDoubleFormat", tr("変数(&V)..."),
                    {QStringLiteral("*\t") + tr("連番")}));
    AddCheck(formats, "ChkAlwaysAsk", tr("書式を毎回訊ねる(&K)"),
             tr("日時を使用するたびに書式を尋ねるダイアログを表示します"), &TMainConfig::AlwaysAsk);
    m_lbeDefTimeFormat =
        AddEdit(formats, "LbeDefTimeFormat", tr("日時の標準書式"),
                tr("標準で使われる日時書式を設定します"), &TMainConfig::DefTimeFormat,
                NewVariants("IsbDefTimeFormatVariant", tr("変数(&A)..."), TimeFormatItems()));
    m_lblDefTimeFormatTest = new QLabel;
    m_lblDefTimeFormatTest->setObjectName(QStringLiteral("LblDefTimeFormatTest"));
    formats->addWidget(m_lblDefTimeFormatTest);
    connect(m_lbeDefTimeFormat, &QLineEdit::textChanged, this,
            &TFrmMainConfig::UpdateTimeFormatSample);
    right->addStretch();
    return page;
}

QWidget* TFrmMainConfig::CreateVersionTab() {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    auto* picture = new QLabel;
    picture->setObjectName(QStringLiteral("ImgProgram"));
    picture->setPixmap(ProgramPicture());
    auto* version = new QLabel(tr("Kavolin ver. ") + QString::fromLatin1(kVersion));
    version->setObjectName(QStringLiteral("LblVersion"));
    QFont big = version->font();
    big.setPointSize(big.pointSize() + 4);
    big.setBold(true);
    version->setFont(big);
    auto* head = new QHBoxLayout;
    head->addWidget(picture);
    head->addWidget(version, 1);
    layout->addLayout(head);
    auto* notice = new QLabel(
        tr("テキストを編集する感覚でファイルやフォルダの名前を一括して変更します。\n"
           "変更の内容はログに残り、いつでも元の名前に戻せます。\n"
           "大切なファイルの名前を変える前には、念のためバックアップを取ってください。"));
    notice->setObjectName(QStringLiteral("LblNotice"));
    notice->setWordWrap(true);
    layout->addWidget(notice);
    auto* licence =
        new QLabel(tr("このプログラムはフリーソフトウェアです。GNU 一般公衆利用許諾書 (GPL) "
                      "バージョン 3 またはそれ以降のバージョンの条件のもとで再配布・改変できます。"
                      "無保証です。"));
    licence->setObjectName(QStringLiteral("LblLicense"));
    licence->setWordWrap(true);
    layout->addWidget(licence);
    // The label's text is also the data: LblHpClick opens exactly what is shown here.
    m_lblHp = new QLabel(ReadmePath());
    m_lblHp->setObjectName(QStringLiteral("LblHp"));
    QPalette palette = m_lblHp->palette();
    palette.setColor(QPalette::WindowText, Qt::blue);
    m_lblHp->setPalette(palette);
    QFont underlined = m_lblHp->font();
    underlined.setUnderline(true);
    m_lblHp->setFont(underlined);
    m_lblHp->setCursor(Qt::PointingHandCursor);
    // A QLabel has no clicked signal, so the click is picked up in eventFilter.
    m_lblHp->installEventFilter(this);
    layout->addWidget(m_lblHp);
    layout->addStretch();
    return page;
}

void TFrmMainConfig::CreateHiddenCarriers() {
    // These settings are kept and written back, never shown.
    auto* logSize = new QSpinBox(this);
    logSize->setObjectName(QStringLiteral("EdtLogSize"));
    // The range must be set before a value is written. With the spin box's default maximum of 99,
    // a stored 500 would be cut to 99 and written back that way.
    logSize->setRange(0, INT_MAX);
    logSize->setSingleStep(100);
    logSize->setToolTip(tr("ログの保存サイズ(K Byte)"));
    logSize->hide();
    Bind(logSize, &TMainConfig::LogSize);
    auto* errorCheck = new QCheckBox(tr("自動的な変更・エラーチェックを有効にする"), this);
    errorCheck->setObjectName(QStringLiteral("ChkUseErrorCheck"));
    errorCheck->hide();
    Bind(errorCheck, &TMainConfig::UseErrorCheck);
    // Hiding the group is enough to hide the check box, which is its child.
    auto* numbering = new QGroupBox(tr("連番書式設定"), this);
    numbering->hide();
    auto* zero = new QCheckBox(tr("連番を“0”からはじめるようにする"), numbering);
    zero->setObjectName(QStringLiteral("ChkZeroNumbering"));
    Bind(zero, &TMainConfig::ZeroNumbering);
}

// The button still needs SetControl with the edit it serves; AddEdit does this for buttons passed
// to it, other callers do it themselves. It has no parent until it is placed in a layout.
TInputSupportButton* TFrmMainConfig::NewVariants(const char* name, const QString& caption,
                                                 const QStringList& items) {
    auto* button = new TInputSupportButton;
    button->setObjectName(QString::fromLatin1(name));
    button->setText(caption);
    button->SetItems(items);
    return button;
}

// The member pointer serves both directions, so one call creates the box, shows it and ties it to
// its setting. The returned pointer is needed only where other code depends on the box.
QCheckBox* TFrmMainConfig::AddCheck(QVBoxLayout* group, const char* name, const QString& caption,
                                    const QString& hint, bool TMainConfig::*field) {
    auto* check = new QCheckBox(caption);
    check->setObjectName(QString::fromLatin1(name));
    check->setToolTip(hint);
    group->addWidget(check);
    Bind(check, field);
    return check;
}

// The index of the chosen item is what gets stored, so new items belong at the end of the list.
QComboBox* TFrmMainConfig::AddCombo(QVBoxLayout* group, const char* name, const QString& label,
                                    const QStringList& items, const QString& hint,
                                    int TMainConfig::*field) {
    auto* combo = new QComboBox;
    combo->setObjectName(QString::fromLatin1(name));
    combo->addItems(items);
    combo->setToolTip(hint);
    auto* caption = new QLabel(label);
    caption->setBuddy(combo);
    group->addWidget(caption);
    group->addWidget(combo);
    Bind(combo, field);
    return combo;
}

// Without variants the edit takes the whole row; with them, the button is tied to this edit and
// placed on its right.
QLineEdit* TFrmMainConfig::AddEdit(QVBoxLayout* group, const char* name, const QString& label,
                                   const QString& hint, QString TMainConfig::*field,
                                   TInputSupportButton* variants) {
    auto* edit = new QLineEdit;
    edit->setObjectName(QString::fromLatin1(name));
    edit->setToolTip(hint);
    auto* caption = new QLabel(label);
    caption->setBuddy(edit);
    group->addWidget(caption);
    auto* row = new QHBoxLayout;
    row->addWidget(edit, 1);
    if (variants) {
        variants->SetControl(edit);
        row->addWidget(variants);
    }
    group->addLayout(row);
    Bind(edit, field);
    return edit;
}

// The functions capture the bare widget pointer, so a bound widget must live as long as the
// bindings are used. Being a descendant of the dialog ensures that.
void TFrmMainConfig::Bind(QCheckBox* check, bool TMainConfig::*field) {
    m_bindings.append({[check, field](const TMainConfig& c) { check->setChecked(c.*field); },
                       [check, field](TMainConfig& c) {
                           c.*field = check->isChecked();
                       }});
}

void TFrmMainConfig::Bind(QComboBox* combo, int TMainConfig::*field) {
    // A stored value outside the list leaves the list without a choice, and
    // the value as it was.
    m_bindings.append({[combo, field](const TMainConfig& c) {
                           const int index = c.*field;
                           // With three items, a stored 7 selects nothing (-1); the reading half
                           // then skips the assignment, and the config still holds 7.
                           combo->setCurrentIndex(index >= 0 && index < combo->count() ? index
                                                                                       : -1);
                       },
                       [combo, field](TMainConfig& c) {
                           if (combo->currentIndex() >= 0)
                               c.*field = combo->currentIndex();
                       }});
}

// Stores the data of the chosen item, not its position, so the items can be reordered without
// changing what a stored value means.
void TFrmMainConfig::Bind(QComboBox* combo, QString TMainConfig::*field) {
    // A stored text that is no item leaves the list without a choice, and
    // the text as it was.
    m_bindings.append({[combo, field](const TMainConfig& c) {
                           combo->setCurrentIndex(combo->findData(c.*field));
                       },
                       [combo, field](TMainConfig& c) {
                           if (combo->currentIndex() >= 0)
                               c.*field = combo->currentData().toString();
                       }});
}

void TFrmMainConfig::Bind(QLineEdit* edit, QString TMainConfig::*field) {
    m_bindings.append({[edit, field](const TMainConfig& c) { edit->setText(c.*field); },
                       [edit, field](TMainConfig& c) {
                           c.*field = edit->text();
                       }});
}

void TFrmMainConfig::Bind(QSpinBox* spin, int TMainConfig::*field) {
    // setValue clamps to the spin box's range, so a value outside it comes back changed when the
    // dialog is read.
    m_bindings.append({[spin, field](const TMainConfig& c) { spin->setValue(c.*field); },
                       [spin, field](TMainConfig& c) {
                           c.*field = spin->value();
                       }});
}

// Writes in the order the bindings were registered. Change signals fire along the way, so
// dependent widgets may be updated before their own value is written; showEvent settles them
// afterwards.
void TFrmMainConfig::WriteToDialog(const TMainConfig& config) {
    for (const TBinding& binding : m_bindings)
        binding.Write(config);
}

// Fields without a binding, and combo boxes without a choice, leave the config untouched. Pass one
// that already holds the current settings, not a fresh one.
void TFrmMainConfig::ReadFromDialog(TMainConfig& config) const {
    for (const TBinding& binding : m_bindings)
        binding.Read(config);
}

// The button's own font is where the choice is kept. Only family and point size are handed on; a
// bold or italic style is dropped.
TMainFont TFrmMainConfig::ButtonFont() const {
    const QFont font = m_btnMainFontEdit->font();
    return TMainFont{font.family(), font.pointSize()};
}

void TFrmMainConfig::SetButtonFont(const TMainFont& font) {
    QFont shown(font.Name);
    // QFont does not accept a point size of zero or less, so such a size leaves the default in
    // place.
    if (font.Size > 0)
        shown.setPointSize(font.Size);
    m_btnMainFontEdit->setFont(shown);
}

void TFrmMainConfig::LoadSettings(const TIniFile& ini) {
    MainFont().LoadFromIni(ini);
}

// Saves MainFont(), not the button's font: a choice held only by the button is not written by this
// call.
void TFrmMainConfig::SaveSettings(TIniFile& ini) const {
    MainFont().SaveToIni(ini);
}

// WriteToDialog can leave a dependent box checked while its condition is off. With RemoveAllACom
// false and RemoveSelACom true, the first box does not change, so no signal comes, and the second
// is then checked. Running both updates here clears and disables it before the dialog appears.
void TFrmMainConfig::showEvent(QShowEvent* e) {
    UpdateRemoveSelACom();
    UpdateCanHasSuffBlank();
    TMForm<QDialog>::showEvent(e);
}

bool TFrmMainConfig::eventFilter(QObject* watched, QEvent* e) {
    // The type is tested before the cast, since only a mouse event may be treated as QMouseEvent.
    // A left click on the label is consumed; everything else goes on to the base class.
    if (watched == m_lblHp && e->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton) {
        LblHpClick();
        return true;
    }
    return TMForm<QDialog>::eventFilter(watched, e);
}

// Closes the dialog only if both texts pass. The first failure is reported alone, and the dialog
// stays open with the entries kept.
void TFrmMainConfig::accept() {
    QString failure;
    if (!IsValidPathText(m_lbeLogPath->text()))
        failure = tr("%1に正しくないパスを指定しようとしました").arg(tr("ログ保存ディレクトリ"));
    else if (const QString suffix = m_lbeEscapeDoubleFormat->text();
             suffix.count(u'*') != 1 || suffix.contains(u'?'))
        failure = tr("重複回避連番は必ず\"*\"を一つ含めて指定してください。");
    if (!failure.isEmpty()) {
        QMessageBox::warning(this, QApplication::applicationDisplayName(), failure);
        return;
    }
    TMForm<QDialog>::accept();
}

// The dependent box is cleared as well as disabled, so switching the main setting off and on again
// does not bring its check back.
void TFrmMainConfig::UpdateRemoveSelACom() {
    const bool enabled = m_chkRemoveAllACom->isChecked();
    m_chkRemoveSelACom->setEnabled(enabled);
    m_chkRemoveSelACom->setChecked(m_chkRemoveSelACom->isChecked() && enabled);
}

void TFrmMainConfig::UpdateCanHasSuffBlank() {
    // Also false for -1, the state of the list when the stored value matches no entry.
    const bool enabled = m_cmbDblClickSelection->currentIndex() == 0;
    m_chkCanHasSuffBlank->setEnabled(enabled);
    m_chkCanHasSuffBlank->setChecked(m_chkCanHasSuffBlank->isChecked() && enabled);
}

// Only the enabled state changes. Unlike the dependent check boxes, the argument text is kept and
// still read back while the path is empty.
void TFrmMainConfig::UpdateEditorParam() {
    const bool enabled = !m_ledEditorPath->text().isEmpty();
    m_ledEditorParam->setEnabled(enabled);
    m_isbEditorParam->setEnabled(enabled);
}

// Formats the time of the call, so the sample moves on only when the format text changes.
void TFrmMainConfig::UpdateTimeFormatSample() {
    m_lblDefTimeFormatTest->setText(
        tr("サンプル：") +
        FormatDateTime(m_lbeDefTimeFormat->text(), QDateTime::currentDateTime()));
}

void TFrmMainConfig::BtnMainFontEditClick() {
    TFontChooser chooser(m_btnMainFontEdit->font(), this);
    // Cancelling leaves the button's font, and so the choice, as it was.
    if (chooser.exec() == QDialog::Accepted)
        m_btnMainFontEdit->setFont(chooser.SelectedFont());
}

void TFrmMainConfig::LblHpClick() {
    // The call comes from eventFilter, and Qt does not support exceptions passing through its
    // event handling, so the failure is turned into a message here.
    try {
        ShellOpen(m_lblHp->text());
    } catch (const EFileSysError& error) {
        QMessageBox::warning(this, QApplication::applicationDisplayName(), error.Message());
    }
}

} // namespace kvl
