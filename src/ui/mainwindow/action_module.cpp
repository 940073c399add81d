/*
 * Builds the program's commands as QAction objects and connects them to the window, its file list
 * and its text area. Construction creates the fixed commands and the settings dialog; Attach then
 * needs a window, adds the commands for bracket pairs, and builds the toolbar, menus and popups
 * from the one list m_actions. Commands are found by object name and grouped by translated
 * category text, so both strings act as keys between creation, menu building and state changes. A
 * trigger runs an Act...Execute method, which first checks that a window is attached and then
 * works on the list or the editor through List() and Edit(). State flows the other way through the
 * window's signals, which enable commands and set the commit's tip. Commit, rollback and the
 * settings dialog hold outside input for as long as they run.
 */
#include "ui/mainwindow/action_module.h"

#include "core/logs/commit_transaction.h"
#include "core/logs/log_folder_trust.h"
#include "core/model/file_list.h"
#include "core/model/status.h"
#include "core/platform/program_folder.h"
#include "core/search/escape_double.h"
#include "core/search/taken_sort.h"
#include "core/settings/ini_file.h"
#include "core/settings/main_config.h"
#include "core/text/bracket_analyzer.h"
#include "ui/dialogs/frm_commit.h"
#include "ui/dialogs/frm_key_config.h"
#include "ui/dialogs/frm_main_config.h"
#include "ui/dialogs/frm_replace.h"
#include "ui/dialogs/frm_rollback.h"
#include "ui/dialogs/toolbar_config_form.h"
#include "ui/mainwindow/action_icons.h"
#include "ui/mainwindow/editor_selection.h"
#include "ui/mainwindow/frm_main.h"
#include "ui/mainwindow/kvl_util.h"
#include "ui/mainwindow/menu_bar.h"
#include "ui/mainwindow/menu_builder.h"
#include "ui/mainwindow/shell_change_notifier.h"
#include "ui/mainwindow/toolbar.h"
#include "ui/mainwindow/tree_frame.h"
#include "ui/settings/cool_bar.h"
#include "ui/settings/key_config.h"
#include "ui/settings/shortcut_table.h"
#include "ui/textarea/kvl_syn_edit.h"
#include "ui/widgets/button_edit.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QStatusBar>

namespace kvl {

namespace {

// Marks a separator in the caption argument of Add. The designed toolbar list uses the same "-"
// text for its separators, so Attach lets that name through without looking for an action.
constexpr const char* kHrCaption = "-";

} // namespace

// The work file path is set in the initializer list because the body derives the watched folder
// from it. No window exists yet at this point: whatever needs one waits for Attach, and the
// handlers return early while m_window is null.
TDtmAction::TDtmAction(QObject* parent) : QObject(parent), m_editorWorkFile(WorkFilePath()) {
    setObjectName(QStringLiteral("DtmAction"));
    CreateActions();
    // The folder of the work file, where an editor's save shows.
    m_scnEditByEditor = new TShellChangeNotifier(QFileInfo(m_editorWorkFile).absolutePath(), this);
    m_scnEditByEditor->setObjectName(QStringLiteral("ScnEditByEditor"));
    // The notifier watches the whole folder of the work file, so its signal reports a change in
    // that folder and not by itself a change of the work file.
    connect(m_scnEditByEditor, &TShellChangeNotifier::OnChange, this,
            &TDtmAction::ScnEditByEditorChange);
    // The settings dialog lives as long as the module; creating it reads the
    // main font.
    m_config = new TFrmMainConfig;
}

// The settings dialog is created without a parent and gets one only while ActCnfConfigExecute
// shows it, so no parent deletes it and the module has to.
TDtmAction::~TDtmAction() {
    delete m_config;
}

// Creates one command, owned by this module, and appends it to m_actions. Texts arrive as
// untranslated QT_TR_NOOP literals and are translated here, so the stored category is the
// translated text; code that selects a category must pass tr() of the very same literal. An icon
// index below 0 means no icon, and a null short hint leaves hint, tool tip and status tip unset.
QAction* TDtmAction::Add(const char* name, const char* category, const char* caption, int icon,
                         const char* shortHint, const char* longHint) {
    auto* action = new QAction(this);
    action->setObjectName(QString::fromLatin1(name));
    action->setProperty("category", tr(category));
    // Compares the characters, not the pointers, so a "-" literal from elsewhere would count as a
    // separator as well.
    if (qstrcmp(caption, kHrCaption) == 0) {
        // A separator's text would be drawn in menus as a section title.
        action->setProperty("caption", QString::fromLatin1(kHrCaption));
        action->setSeparator(true);
    } else {
        action->setText(tr(caption));
    }
    // Stored for commands without an icon too, as -1, so the property exists on whatever Add
    // creates.
    action->setProperty("iconIndex", icon);
    if (icon >= 0)
        action->setIcon(ActionIcon(icon));
    // The hint property joins both texts with a bar: short "クリア" and long "リネーム対象に…" become
    // "クリア|リネーム対象に…". Without a long text the hint is the short text alone and the status tip is
    // empty.
    if (shortHint) {
        const QString shortText = tr(shortHint);
        const QString longText = longHint ? tr(longHint) : QString();
        action->setProperty("hint", longHint ? shortText + QLatin1Char('|') + longText : shortText);
        action->setToolTip(shortText);
        action->setStatusTip(longText);
    }
    // The list keeps the order of creation, and this same list is later handed to the menus, the
    // toolbar and the key settings. Moving an Add call therefore changes the order they receive.
    m_actions.append(action);
    return action;
}

// A linear search for the exact, case-sensitive object name, with null for an unknown one. Many
// callers use the result without a test, so a renamed command must be renamed in those calls as
// well.
QAction* TDtmAction::Action(const QString& name) const {
    for (QAction* action : m_actions) {
        if (action->objectName() == name)
            return action;
    }
    return nullptr;
}

// Connects a command to a handler without arguments. The command must already have been added: for
// an unknown name the lookup gives null, and Qt then only prints a warning and connects nothing.
void TDtmAction::Handle(const char* name, void (TDtmAction::*handler)()) {
    connect(Action(QString::fromLatin1(name)), &QAction::triggered, this, handler);
}

// Adds the fixed commands with their keys and check states first and connects the handlers
// afterwards, since connecting looks the commands up by name. A new command normally needs both an
// Add call and an entry in the second half; separators and submenu placeholders have no handler.
void TDtmAction::CreateActions() {
    // Gives a command its default keys. The primary key is kept as a TShortCut value and the
    // secondary one as text, so for ActCopy "Ctrl+C" becomes a value while "Ctrl+Ins" is converted
    // to a value and back to text.
    auto keys = [](QAction* action, const char* primary, const char* secondary = nullptr) {
        auto value = [](const char* text) {
            // Only the first chord of the sequence is used, so a default key must be a single
            // combination. Text that yields an empty sequence becomes 0 instead of reading an
            // element that is not there.
            const QKeySequence sequence(QString::fromLatin1(text));
            return sequence.isEmpty() ? TShortCut(0) : ShortCutFromKey(sequence[0]);
        };
        TActionShortcuts shortcuts{value(primary), {}};
        if (secondary)
            shortcuts.Secondary << ShortCutToText(value(secondary));
        SetActionShortcuts(action, shortcuts);
    };
    // A submenu's place in its menu: no command of its own.
    auto placeholder = [](QAction* action) {
        action->setProperty("placeholder", true);
    };
    // Makes a command a switch with its starting state. setChecked does not emit triggered, so no
    // handler runs for this state; the widget concerned has to start out matching it or be brought
    // in line separately.
    auto check = [](QAction* action, bool on) {
        action->setCheckable(true);
        action->setChecked(on);
        // A menu shows an icon in place of the check mark; the toolbar button
        // shows the state by being pressed.
        action->setIconVisibleInMenu(false);
    };
    // Category texts shared by the Add calls below. BuildMenus and SetEditEnabled repeat the same
    // literals inside tr(); changing one, even only its accelerator letter, means changing the
    // others with it.
    const char* file = QT_TR_NOOP("ファイル(&F)");
    const char* exec = QT_TR_NOOP("実行(&X)");
    const char* view = QT_TR_NOOP("表示(&V)");
    const char* bars = QT_TR_NOOP("ツールバー(&T)");
    const char* edit = QT_TR_NOOP("編集(&E)");
    const char* area = QT_TR_NOOP("テキストエリア(&A)");
    const char* conv = QT_TR_NOOP("変換(&C)");
    const char* ins = QT_TR_NOOP("挿入(&I)");

    keys(Add("ActFileClear", file, QT_TR_NOOP("クリア(&C)"), 9, QT_TR_NOOP("クリア"),
             QT_TR_NOOP("リネーム対象にしているファイルをクリアします。")),
         "Ctrl+N");
    keys(Add("ActFileAdd", file, QT_TR_NOOP("ファイルを追加(&A)..."), 21,
             QT_TR_NOOP("ファイルを追加"),
             QT_TR_NOOP("選択したファイルをテキストエリアに追加します。")),
         "Ctrl+O");
    Add("ActFolderAdd", file, QT_TR_NOOP("フォルダを追加(&D)..."), 22, QT_TR_NOOP("フォルダを追加"),
        QT_TR_NOOP("選択したフォルダ、またはフォルダ内のアイテムをテキストエリアに追加します。"));
    Add("ActLegacyRepair", file, QT_TR_NOOP("文字化けしたファイル名を修復(&R)..."), -1,
        QT_TR_NOOP("文字化けしたファイル名を修復"),
        QT_TR_NOOP("CP932 や EUC-JP で書かれた名前を読み、UTF-8 の名前に直す行として追加します。"));
    Add("ActFileHr1", file, kHrCaption);
    keys(Add("ActFileQuit", file, QT_TR_NOOP("終了(&X)"), 6, QT_TR_NOOP("閉じる"),
             QT_TR_NOOP("終了します。")),
         "Esc", "Ctrl+Q");
    Add("ActCnfConfig", QT_TR_NOOP("設定(&C)"), QT_TR_NOOP("設定(&C)..."), 2, QT_TR_NOOP("設定"),
        QT_TR_NOOP("設定ダイアログを開きます。"));
    QAction* commit = Add("ActExeCommit", exec, QT_TR_NOOP("実行(&E)..."), 1, QT_TR_NOOP("実行"),
                          QT_TR_NOOP("リネーム処理を実行します。"));
    keys(commit, "Ctrl+S");
    // Its keys in the text area say why the commit is disabled.
    commit->setProperty("explainsRefusal", true);
    Add("ActExeRollback", exec, QT_TR_NOOP("復元(&R)..."), 5, QT_TR_NOOP("復元"),
        QT_TR_NOOP("指定したログファイルの状態を復元します。"));
    // The caption equals the category text of the submenu that BuildMenus creates under this menu.
    // The same holds for the placeholders of the conversion and insertion menus, in the edit menu
    // as well as in the text area's popup.
    placeholder(Add("ActViwToolBar", view, QT_TR_NOOP("ツールバー(&T)")));
    check(Add("ActStatusBarVisible", view, QT_TR_NOOP("ステータスバー(&S)"), -1,
              QT_TR_NOOP("ステータスバー"), QT_TR_NOOP("ステータスバーの表示を切り替えます。")),
          true);
    check(Add("ActViwHeader", view, QT_TR_NOOP("ヘッダー(&H)"), -1, QT_TR_NOOP("ヘッダー"),
              QT_TR_NOOP("ソート用ヘッダーの表示を切り替えます。")),
          true);
    check(Add("ActViwTree", view, QT_TR_NOOP("ツリービュー(&V)"), 19, QT_TR_NOOP("ツリービュー"),
              QT_TR_NOOP("ツリービューの表示を切り替えます。")),
          true);
    check(Add("ActViwDetail", view, QT_TR_NOOP("詳細カラム(&D)"), 20, QT_TR_NOOP("詳細カラム"),
              QT_TR_NOOP("詳細カラム表示を切り替えます。")),
          true);
    Add("ActViwHr", view, kHrCaption);
    check(Add("ActAllFullPath", view, QT_TR_NOOP("フルパス表示(&F)"), 13,
              QT_TR_NOOP("フルパス表示"),
              QT_TR_NOOP("各ファイルおよび新しく追加するファイルの表示をフルパスに切り替えます。")),
          false);
    QAction* ext =
        Add("ActExtEditable", view, QT_TR_NOOP("拡張子表示(&X)"), 10, QT_TR_NOOP("拡張子表示"),
            QT_TR_NOOP("各ファイルの拡張子表示を切り替えます。"));
    check(ext, false);
    keys(ext, "Ctrl+E");
    // This separator is created hidden, yet it stays in m_actions and can be found by name like
    // the others.
    Add("ActViwHr1", view, kHrCaption)->setVisible(false);
    keys(Add("ActReload", view, QT_TR_NOOP("最新の情報に更新(&R)"), 4, QT_TR_NOOP("更新"),
             QT_TR_NOOP("テキストエリアのコンテンツを最新の状態に更新します。")),
         "F5");
    Add("ActSortByTaken", view, QT_TR_NOOP("撮影日時順に並べ替え(&O)"), -1,
        QT_TR_NOOP("撮影日時順に並べ替え"),
        QT_TR_NOOP(
            "写真を撮影日時順に並べ替えます。撮影日時のないファイルは後ろに名前順に並べます。"));
    Add("ActViwHr2", view, kHrCaption);
    // Tab types into the text area, so these keys move between the panes.
    keys(Add("ActNextPane", view, QT_TR_NOOP("次のペインへ(&N)"), -1, QT_TR_NOOP("次のペインへ"),
             QT_TR_NOOP("パス欄、フォルダツリー、テキストエリアの順に次へ移動します。")),
         "F6");
    keys(Add("ActPrevPane", view, QT_TR_NOOP("前のペインへ(&P)"), -1, QT_TR_NOOP("前のペインへ"),
             QT_TR_NOOP("パス欄、フォルダツリー、テキストエリアの逆順に前へ移動します。")),
         "Shift+F6");
    keys(Add("ActEdtUndo", edit, QT_TR_NOOP("元に戻す(&U)"), 23, QT_TR_NOOP("元に戻す"),
             QT_TR_NOOP("テキストエリアの直前の編集を取り消します。")),
         "Ctrl+Z");
    keys(Add("ActEdtRedo", edit, QT_TR_NOOP("やり直し(&Y)"), 24, QT_TR_NOOP("やり直し"),
             QT_TR_NOOP("取り消した編集をやり直します。")),
         "Ctrl+Y", "Ctrl+Shift+Z");
    Add("ActEdtHr0", edit, kHrCaption);
    keys(Add("ActFindReplace", edit, QT_TR_NOOP("検索・置換(&F)..."), 0, QT_TR_NOOP("検索・置換"),
             QT_TR_NOOP("検索・置換ダイアログを開きます。")),
         "Ctrl+F");
    Add("ActEdtHr1", edit, kHrCaption);
    Add("ActEdtClearEdit", edit, QT_TR_NOOP("編集前の状態に戻す(&R)"), 7,
        QT_TR_NOOP("編集前の状態に戻す(全体)"),
        QT_TR_NOOP("テキストエリアを編集前の状態に戻します。"));
    Add("ActEditByEditor", edit, QT_TR_NOOP("外部エディタで編集(&O)"), 18,
        QT_TR_NOOP("外部エディタで編集"), QT_TR_NOOP("編集内容を外部エディタで開きます。"));
    Add("ActEdtHr2", edit, kHrCaption);
    Add("ActEdtRemoveDisablePath", edit, QT_TR_NOOP("存在しないファイルを削除(&D)"), 8,
        QT_TR_NOOP("存在しないファイルを削除"),
        QT_TR_NOOP("パスが有効でないファイルをテキストエリアから削除します。"));
    Add("ActEscapeDouble", edit, QT_TR_NOOP("重複したファイルに連番(&E)"), 12,
        QT_TR_NOOP("重複したファイルに連番"),
        QT_TR_NOOP("重複状態(緑色表示)のファイルに連番をつけて重複状態を回避します。"));
    keys(Add("ActSort", edit, QT_TR_NOOP("ソート(&S)"), 3, QT_TR_NOOP("ソート"),
             QT_TR_NOOP("ソートを実行します。")),
         "F8");
    Add("ActEdtHr3", edit, kHrCaption);
    QAction* block =
        Add("ActBlockSelecting", edit, QT_TR_NOOP("矩形選択(&B)"), 11, QT_TR_NOOP("矩形選択"),
            QT_TR_NOOP("選択範囲を矩形で行うかどうか切り替えます。"));
    check(block, false);
    keys(block, "Ctrl+B");
    placeholder(Add("ActCnv", edit, QT_TR_NOOP("変換(&C)")));
    placeholder(Add("ActEdtIns", edit, QT_TR_NOOP("挿入(&I)")));
    Add("ActEdtHr4", edit, kHrCaption);
    keys(Add("ActEdtSelBlockIn", edit, QT_TR_NOOP("括弧選択(&L)"), -1, QT_TR_NOOP("括弧選択"),
             QT_TR_NOOP("カーソル位置の括弧を選択します。二度押しで外側を選択します。")),
         "F2");
    keys(Add("ActCut", area, QT_TR_NOOP("切り取り(&T)")), "Ctrl+X", "Shift+Del");
    keys(Add("ActCopy", area, QT_TR_NOOP("コピー(&C)")), "Ctrl+C", "Ctrl+Ins");
    keys(Add("ActPaste", area, QT_TR_NOOP("貼り付け(&P)")), "Ctrl+V", "Shift+Ins");
    Add("ActSelHr1", area, kHrCaption);
    keys(Add("ActExecuteSelection", area, QT_TR_NOOP("関連付け実行(&E)"), -1,
             QT_TR_NOOP("関連付け実行"),
             QT_TR_NOOP("選択範囲のファイルを関連付けに従って実行します。")),
         "Alt+Return");
    keys(Add("ActRemoveSelection", area, QT_TR_NOOP("エリアから削除(&D)"), -1,
             QT_TR_NOOP("エリアから削除"),
             QT_TR_NOOP("選択範囲のファイルをテキストエリアから削除します。")),
         "Alt+Del");
    Add("ActHr3", area, kHrCaption);
    keys(Add("ActMoveUp", area, QT_TR_NOOP("上へ移動(&U)"), -1, QT_TR_NOOP("上へ移動"),
             QT_TR_NOOP("選択範囲のファイルを一つ上へ移動します。")),
         "Alt+Up");
    keys(Add("ActMoveDown", area, QT_TR_NOOP("下へ移動(&T)"), -1, QT_TR_NOOP("下へ移動"),
             QT_TR_NOOP("選択範囲のファイルを一つ下へ移動します。")),
         "Alt+Down");
    keys(Add("ActLevelUp", area, QT_TR_NOOP("1階層上を表示(&L)"), 14, QT_TR_NOOP("1階層上を表示"),
             QT_TR_NOOP("選択範囲のファイルを1階層上のフォルダ名まで表示するようにします。")),
         "Alt+Right");
    keys(Add("ActLevelDown", area, QT_TR_NOOP("1階層下を表示(&V)"), 15, QT_TR_NOOP("1階層下を表示"),
             QT_TR_NOOP("選択範囲のファイルを1階層下のフォルダ名まで表示するようにします。")),
         "Alt+Left");
    QAction* dirOpen =
        Add("ActDirOpen", area, QT_TR_NOOP("フォルダを展開(&O)"), 16, QT_TR_NOOP("フォルダを展開"),
            QT_TR_NOOP("選択範囲のフォルダ内のアイテムを追加して選択中フォルダを取り除きます。"));
    keys(dirOpen, "Ctrl+Alt+Right");
    // Disabled from the start because no selection has been looked at yet. Once Attach has
    // connected the editor, selection and content updates call UpdateDirOpenState.
    dirOpen->setEnabled(false);
    keys(Add("ActParentDirOpen", area, QT_TR_NOOP("親フォルダにまとめる(&N)"), 17,
             QT_TR_NOOP("親フォルダにまとめる"),
             QT_TR_NOOP("選択範囲のファイルの親フォルダを追加して選択中ファイルを取り除きます。")),
         "Ctrl+Alt+Left");
    Add("ActSelHr2", area, kHrCaption);
    Add("ActClearEditSelection", area, QT_TR_NOOP("編集前の状態に戻す(&R)"), -1,
        QT_TR_NOOP("編集前の状態に戻す(選択範囲)"),
        QT_TR_NOOP("選択範囲のファイルを編集前の状態に戻します。"));
    placeholder(Add("ActRedCnv", area, QT_TR_NOOP("変換(&C)")));
    check(Add("ActToolBarVisible", bars, QT_TR_NOOP("ツールバー(&T)"), -1, QT_TR_NOOP("ツールバー"),
              QT_TR_NOOP("ツールバーの表示を切り替えます。")),
          true);
    Add("ActToolbarConfig", bars, QT_TR_NOOP("ツールバーの変更(&C)..."), -1,
        QT_TR_NOOP("ツールバーの変更"), QT_TR_NOOP("ツールバーをカスタマイズします。"));
    Add("ActToolbarHr1", bars, kHrCaption);
    Add("ActToUpperCase", conv, QT_TR_NOOP("⇒大文字(&U)"), -1, QT_TR_NOOP("⇒大文字"),
        QT_TR_NOOP("選択文字列を大文字に変換します。"));
    Add("ActToLowerCase", conv, QT_TR_NOOP("⇒小文字(&L)"), -1, QT_TR_NOOP("⇒小文字"),
        QT_TR_NOOP("選択文字列を小文字に変換します。"));
    Add("ActToProper", conv, QT_TR_NOOP("⇒先頭のみ大文字(&P)"), -1, QT_TR_NOOP("⇒先頭のみ大文字"),
        QT_TR_NOOP("選択文字列を先頭のみ大文字に変換します。"));
    Add("ActCnvHr1", conv, kHrCaption);
    Add("ActToFullWidth", conv, QT_TR_NOOP("⇒全角(&F)"), -1, QT_TR_NOOP("⇒全角"),
        QT_TR_NOOP("選択文字列を全角に変換します。"));
    Add("ActToHalfWidth", conv, QT_TR_NOOP("⇒半角(&H)"), -1, QT_TR_NOOP("⇒半角"),
        QT_TR_NOOP("選択文字列を半角に変換します。"));
    Add("ActToHalfWidthAscii", conv, QT_TR_NOOP("⇒半角英数記号(&A)"), -1,
        QT_TR_NOOP("⇒半角英数記号"),
        QT_TR_NOOP(
            "選択文字列の全角の英数字・記号・スペースを半角に変換します（／と＼はそのまま）。"));
    Add("ActToFullWidthKana", conv, QT_TR_NOOP("⇒全角カナ(&W)"), -1, QT_TR_NOOP("⇒全角カナ"),
        QT_TR_NOOP("選択文字列の半角カタカナを全角に変換します。"));
    Add("ActToHiragana", conv, QT_TR_NOOP("⇒ひらがな(&I)"), -1, QT_TR_NOOP("⇒ひらがな"),
        QT_TR_NOOP("選択文字列（選択がなければカーソル行）のカタカナをひらがなに変換します。"));
    Add("ActToKatakana", conv, QT_TR_NOOP("⇒カタカナ(&K)"), -1, QT_TR_NOOP("⇒カタカナ"),
        QT_TR_NOOP("選択文字列（選択がなければカーソル行）のひらがなをカタカナに変換します。"));
    Add("ActToNfc", conv, QT_TR_NOOP("⇒NFC（合成）(&C)"), -1, QT_TR_NOOP("⇒NFC（合成）"),
        QT_TR_NOOP("選択文字列（選択がなければカーソル行）を合成済みの文字 (NFC) にします。"
                   "Mac で分解された濁点・半濁点などを一文字に戻します。"));
    Add("ActToNfd", conv, QT_TR_NOOP("⇒NFD（分解）(&D)"), -1, QT_TR_NOOP("⇒NFD（分解）"),
        QT_TR_NOOP(
            "選択文字列（選択がなければカーソル行）を基底文字と結合文字 (NFD) に分解します。"));
    Add("ActInsNowTime", ins, QT_TR_NOOP("現在日時(&N)"), -1, QT_TR_NOOP("現在日時"),
        QT_TR_NOOP("現在日時を挿入します。"));
    Add("ActInsCreationTime", ins, QT_TR_NOOP("作成日時(&C)"), -1, QT_TR_NOOP("作成日時"),
        QT_TR_NOOP("作成日時を挿入します。"));
    Add("ActInsWriteTime", ins, QT_TR_NOOP("更新日時(&W)"), -1, QT_TR_NOOP("更新日時"),
        QT_TR_NOOP("更新日時を挿入します。"));
    placeholder(Add("ActRedIns", area, QT_TR_NOOP("挿入(&I)")));
    Add("ActCnvHr2", conv, kHrCaption);
    Add("ActInsAccessTime", ins, QT_TR_NOOP("アクセス日時(&A)"), -1, QT_TR_NOOP("アクセス日時"),
        QT_TR_NOOP("アクセス日時を挿入します。"));
    Add("ActInsHr1", ins, kHrCaption);
    Add("ActInsFile", ins, QT_TR_NOOP("ファイル名(&F)"), -1, QT_TR_NOOP("ファイル名"),
        QT_TR_NOOP("ファイル名を挿入します。"));
    Add("ActInsFolder", ins, QT_TR_NOOP("フォルダ名(&D)"), -1, QT_TR_NOOP("フォルダ名"),
        QT_TR_NOOP("フォルダ名を挿入します。"));
    Add("ActInsExt", ins, QT_TR_NOOP("拡張子(&E)"), -1, QT_TR_NOOP("拡張子"),
        QT_TR_NOOP("拡張子を挿入します。"));
    check(Add("ActToolbarNoGripper", bars, QT_TR_NOOP("ツールバーを固定する(&B)"), -1,
              QT_TR_NOOP("ツールバー固定表示"),
              QT_TR_NOOP("ツールバーを固定し各バンドの長さを変更できないようにします。")),
          false);

    // From here on the commands above are connected by name. A command may get its handler here or
    // in one of the shared groups below; being in both would run two handlers for one trigger.
    Handle("ActFileClear", &TDtmAction::ActFileClearExecute);
    Handle("ActFileAdd", &TDtmAction::ActFileAddExecute);
    Handle("ActFolderAdd", &TDtmAction::ActFolderAddExecute);
    Handle("ActLegacyRepair", &TDtmAction::ActLegacyRepairExecute);
    Handle("ActFileQuit", &TDtmAction::ActFileQuitExecute);
    Handle("ActExeCommit", &TDtmAction::ActExeCommitExecute);
    Handle("ActExeRollback", &TDtmAction::ActExeRollbackExecute);
    Handle("ActCnfConfig", &TDtmAction::ActCnfConfigExecute);
    Handle("ActToolbarConfig", &TDtmAction::ActToolbarConfigExecute);
    Handle("ActStatusBarVisible", &TDtmAction::ActStatusBarVisibleExecute);
    Handle("ActViwHeader", &TDtmAction::ActViwHeaderExecute);
    Handle("ActViwTree", &TDtmAction::ActViwTreeExecute);
    Handle("ActViwDetail", &TDtmAction::ActViwDetailExecute);
    Handle("ActAllFullPath", &TDtmAction::ActAllFullPathExecute);
    Handle("ActExtEditable", &TDtmAction::ActExtEditableExecute);
    Handle("ActReload", &TDtmAction::ActReloadExecute);
    Handle("ActNextPane", &TDtmAction::ActNextPaneExecute);
    Handle("ActPrevPane", &TDtmAction::ActPrevPaneExecute);
    Handle("ActFindReplace", &TDtmAction::ActFindReplaceExecute);
    Handle("ActEdtClearEdit", &TDtmAction::ActEdtClearEditExecute);
    Handle("ActEditByEditor", &TDtmAction::ActEditByEditorExecute);
    Handle("ActEdtRemoveDisablePath", &TDtmAction::ActEdtRemoveDisablePathExecute);
    Handle("ActEscapeDouble", &TDtmAction::ActEscapeDoubleExecute);
    Handle("ActSort", &TDtmAction::ActSortExecute);
    Handle("ActSortByTaken", &TDtmAction::ActSortByTakenExecute);
    Handle("ActBlockSelecting", &TDtmAction::ActBlockSelectingExecute);
    Handle("ActEdtSelBlockIn", &TDtmAction::ActEdtSelBlockInExecute);
    Handle("ActCut", &TDtmAction::ActCutExecute);
    Handle("ActCopy", &TDtmAction::ActCopyExecute);
    Handle("ActPaste", &TDtmAction::ActPasteExecute);
    Handle("ActDirOpen", &TDtmAction::ActDirOpenExecute);
    Handle("ActParentDirOpen", &TDtmAction::ActParentDirOpenExecute);
    Handle("ActToolBarVisible", &TDtmAction::ActToolBarVisibleExecute);
    Handle("ActToolbarNoGripper", &TDtmAction::ActToolbarNoGripperExecute);
    Handle("ActToUpperCase", &TDtmAction::ActToUpperCaseExecute);
    Handle("ActToLowerCase", &TDtmAction::ActToLowerCaseExecute);
    Handle("ActToProper", &TDtmAction::ActToProperExecute);
    Handle("ActToFullWidth", &TDtmAction::ActToFullWidthExecute);
    Handle("ActToHalfWidth", &TDtmAction::ActToHalfWidthExecute);
    Handle("ActToHalfWidthAscii", &TDtmAction::ActToHalfWidthAsciiExecute);
    Handle("ActToFullWidthKana", &TDtmAction::ActToFullWidthKanaExecute);
    Handle("ActToHiragana", &TDtmAction::ActToHiraganaExecute);
    Handle("ActToKatakana", &TDtmAction::ActToKatakanaExecute);
    Handle("ActToNfc", &TDtmAction::ActToNfcExecute);
    Handle("ActToNfd", &TDtmAction::ActToNfdExecute);
    Handle("ActEdtUndo", &TDtmAction::ActEdtUndoExecute);
    Handle("ActEdtRedo", &TDtmAction::ActEdtRedoExecute);
    // Connects several commands to one handler that receives the triggering action and can tell
    // from it which command was meant. The name is looked up once here, and the lambda copies the
    // action and the handler pointer, so nothing refers to the initializer list later.
    auto shared = [this](std::initializer_list<const char*> names,
                         void (TDtmAction::*handler)(QAction*)) {
        for (const char* name : names) {
            QAction* action = Action(QString::fromLatin1(name));
            connect(action, &QAction::triggered, this,
                    [this, action, handler] { (this->*handler)(action); });
        }
    };
    shared({"ActExecuteSelection", "ActRemoveSelection", "ActLevelUp", "ActLevelDown",
            "ActClearEditSelection"},
           &TDtmAction::ActSelectionExecute);
    // Kept apart from the other selection commands because moving lines has a handler of its own.
    shared({"ActMoveUp", "ActMoveDown"}, &TDtmAction::ActMoveUpDownExecute);
    shared({"ActInsNowTime", "ActInsCreationTime", "ActInsWriteTime", "ActInsAccessTime",
            "ActInsFile", "ActInsFolder", "ActInsExt"},
           &TDtmAction::ActInsertExecute);
}

// Adds one conversion command per bracket pair in the shared analyzer's definitions. It runs from
// Attach before the menus and shortcuts are built, because both work from m_actions and would
// otherwise miss these commands.
void TDtmAction::CreateBlockActions() {
    TStringAnalyzer& analyzer = SharedStringAnalyzer();
    // The analyzer is shared, so definitions that are already loaded are kept; the definition file
    // is consulted only when there are none.
    if (analyzer.Definitions.Count() == 0)
        analyzer.LoadOrCreateDefinitions(TStringAnalyzer::DefinitionFileName());
    for (int i = 0; i < analyzer.Definitions.Count(); ++i) {
        // The definitions can hold other kinds of items as well. Those without an opening and a
        // closing text of this type get no command.
        const auto* kind = dynamic_cast<const TStringBlockBase*>(analyzer.Definitions.Items(i));
        if (!kind)
            continue;
        // Numbers the accepted pairs, not the definitions. If definitions 0 and 2 are pairs and 1
        // is not, they get k = 0 and k = 1, so "ActCnvBlock1" stands for definition 2. The number
        // matches the position in m_blockKinds, which is filled in step with it.
        const int k = int(m_blockKinds.size());
        const QString brackets = kind->OpenText() + QLatin1Char(' ') + kind->CloseText();
        auto* action = new QAction(this);
        action->setObjectName(QStringLiteral("ActCnvBlock%1").arg(k));
        action->setProperty("category", tr("変換(&C)"));
        action->setProperty("iconIndex", -1);
        // The brackets are shown as they are, never as an accelerator.
        QString caption = QStringLiteral("⇒") + brackets;
        // Qt draws "&&" as a single ampersand, so a pair containing "&" shows it literally. Only
        // the caption is doubled; the hint and the tool tip below use the plain bracket text.
        action->setText(caption.replace(QLatin1Char('&'), QLatin1String("&&")));
        const QString longHint =
            tr("選択範囲内またはカーソル位置のブロックを%1に変換します。").arg(brackets);
        action->setProperty("hint", QStringLiteral("⇒") + brackets + QLatin1Char('|') + longHint);
        action->setToolTip(QStringLiteral("⇒") + brackets);
        action->setStatusTip(longHint);
        // The index into m_blockKinds travels with the action, so the pair can be found again
        // without parsing the object name.
        action->setData(k);
        connect(action, &QAction::triggered, this, [this, action] { ActBlockExchange(action); });
        // Only a pointer to the analyzer's own item is stored. It stays usable just as long as
        // that definition exists, so the shared definitions must not be replaced while these
        // commands are in use.
        m_blockKinds.push_back(kind);
        m_actions.append(action);
    }
}

// Second stage of construction, to be called once with a non-null window. The order matters: block
// commands first, then shortcuts, then the bars, then the menus that fill the menu bar, and the
// state signals last. A second call would add the block commands again under further numbers.
void TDtmAction::Attach(TFrmMain* window) {
    m_window = window;
    window->SetDtmAction(this);
    CreateBlockActions();
    // A save of the editor's file made while outside input was held is read
    // now.
    connect(window, &TFrmMain::IntakeReleased, this, [this] {
        if (m_readBackPending)
            ScnEditByEditorChange();
    });
    // Every command's keys go through the key assignment and the window's
    // shortcut table, also those given to an action as key sequences.
    for (QAction* action : m_actions)
        SetActionShortcuts(action, ActionShortcuts(action));

    // The menu bar sits inside a band of its own, so it can be placed in the window's tool bar
    // area next to the command toolbar.
    m_menuBand = new TCoolBand(window);
    m_menuBand->setObjectName(QStringLiteral("MbrMainBand"));
    m_menuBand->setMinimumHeight(22);
    m_mbrMain = new TMenuBar(m_menuBand);
    m_mbrMain->setObjectName(QStringLiteral("MbrMain"));
    m_menuBand->addWidget(m_mbrMain);
    m_tbrMain = new TKvlToolBar(window);
    QStringList design;
    // Drops designed buttons for which no command exists, so the toolbar receives only separators
    // and names that can be resolved.
    for (const QString& name : DesignedToolbarButtons()) {
        if (name == QLatin1String("-") || Action(name))
            design << name;
    }
    SetToolbarButtons(m_tbrMain, design, m_actions);
    window->addToolBar(Qt::TopToolBarArea, m_menuBand);
    window->addToolBar(Qt::TopToolBarArea, m_tbrMain);
    // Both bands have been added to the window by now; the cool bar takes them in the order menu,
    // then buttons.
    m_cbrMain = new TCoolBar(window, {m_menuBand, m_tbrMain});

    // Needs m_mbrMain, which receives the finished menu, and the complete m_actions. It also
    // creates the two popups used by the context menu connections below.
    BuildMenus();
    for (TCoolBand* band : m_cbrMain->Bands()) {
        // With this policy Qt emits a signal instead of calling the widget's own context menu
        // handler. The position comes in the band's coordinates, hence the mapping to the screen
        // before the popup opens.
        band->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(band, &QWidget::customContextMenuRequested, this,
                [this, band](const QPoint& pos) { m_coolBarPopup->popup(band->mapToGlobal(pos)); });
    }
    TKvlSynEdit* edit = window->Editor();
    // Replaces the editor component's built-in context menu with the text area popup.
    edit->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(edit, &QWidget::customContextMenuRequested, this,
            [this, edit](const QPoint& pos) { m_textAreaPopup->popup(edit->mapToGlobal(pos)); });

    connect(window, &TFrmMain::CanCommitChanged, this, &TDtmAction::SetCanCommit);
    connect(window, &TFrmMain::CommitRefusalChanged, this, &TDtmAction::SetCommitRefusal);
    connect(window, &TFrmMain::EditEnabledChanged, this, &TDtmAction::SetEditEnabled);
    // The notification also arrives for mere scrolling, where nothing about the selected folders
    // has changed. The flags are bits: content is 1, selection 2 and vertical scrolling 4, so an
    // update of 4 gives 4 & 3 = 0 and is skipped, while 6 gives 2 and is handled.
    connect(edit, &QsciScintillaBase::SCN_UPDATEUI, this, [this](int updated) {
        if (updated &
            (QsciScintillaBase::SC_UPDATE_SELECTION | QsciScintillaBase::SC_UPDATE_CONTENT))
            UpdateDirOpenState();
    });
    // Undo and redo follow the text area's undo history (queued: a rewrite
    // of the whole text empties it after the change is reported).
    connect(edit, &QsciScintilla::textChanged, this, &TDtmAction::UpdateUndoActions,
            Qt::QueuedConnection);
    // The signals report only later changes, so the present state is fetched once by hand. Without
    // these calls the commands would keep the states from their creation until the first change.
    SetCanCommit(window->CanCommit());
    SetCommitRefusal(window->CommitRefusal());
    SetEditEnabled(window->EditEnabled());
}

// Builds the menu tree and the popups by category. The main menu is a QMenu that serves as a
// container: the menu returned for a category is passed on as the parent of its submenus, which
// puts conversion and insertion under edit and the toolbar menu under view.
void TDtmAction::BuildMenus() {
    m_mmnMain = new QMenu(m_window);
    m_mmnMain->setObjectName(QStringLiteral("MmnMain"));
    BuildCategoryMenu(m_mmnMain, m_actions, tr("ファイル(&F)"), true);
    QMenu* edit = BuildCategoryMenu(m_mmnMain, m_actions, tr("編集(&E)"), true);
    BuildCategoryMenu(edit, m_actions, tr("変換(&C)"), true);
    BuildCategoryMenu(edit, m_actions, tr("挿入(&I)"), true);
    QMenu* view = BuildCategoryMenu(m_mmnMain, m_actions, tr("表示(&V)"), true);
    BuildCategoryMenu(view, m_actions, tr("ツールバー(&T)"), true);
    BuildCategoryMenu(m_mmnMain, m_actions, tr("実行(&X)"), true);
    BuildCategoryMenu(m_mmnMain, m_actions, tr("設定(&C)"), true);
    // A menu whose commands are all still to come is not shown.
    for (QAction* item : m_mmnMain->actions())
        item->setVisible(item->menu() && !item->menu()->isEmpty());
    // Handed over only after empty entries have been hidden, so the menu bar gets the final
    // visibility.
    m_mbrMain->SetMenu(m_mmnMain);

    // Conversion and insertion are built a second time, under this popup, because the text area
    // offers them as well as the edit menu. They come from the same action list.
    m_textAreaPopup = CreateCategoryPopup(m_actions, tr("テキストエリア(&A)"), false, m_window);
    m_textAreaPopup->setObjectName(QStringLiteral("PmnTextArea"));
    BuildCategoryMenu(m_textAreaPopup, m_actions, tr("変換(&C)"), true);
    BuildCategoryMenu(m_textAreaPopup, m_actions, tr("挿入(&I)"), true);
    m_coolBarPopup = CreateCategoryPopup(m_actions, tr("ツールバー(&T)"), false, m_window);
    m_coolBarPopup->setObjectName(QStringLiteral("PmnCoolBar"));
}

// Needs the toolbar made in Attach. Large icons are the default when the key is missing, and the
// size is set before the buttons are loaded.
void TDtmAction::LoadToolbarSettings(const TIniFile& ini) {
    m_tbrMain->SetIconLarge(
        ini.ReadBool(QStringLiteral("FrmMain"), QStringLiteral("IconLarge"), true));
    LoadToolbar(ini, m_tbrMain, m_actions);
}

// Counterpart of LoadToolbarSettings. The section and key of the icon size must stay the same in
// both, or the saved size is not found again.
void TDtmAction::SaveToolbarSettings(TIniFile& ini) const {
    ini.WriteBool(QStringLiteral("FrmMain"), QStringLiteral("IconLarge"), m_tbrMain->IconLarge());
    SaveToolbar(ini, m_tbrMain);
}

void TDtmAction::SetCanCommit(bool v) {
    m_canCommit = v;
    Action(QStringLiteral("ActExeCommit"))->setEnabled(v);
}

// Rebuilds the tip from the plain hint each time, so a new reason replaces the former one and an
// empty reason removes it. With a reason the tip has two lines: "実行", then the reason.
void TDtmAction::SetCommitRefusal(const QString& reason) {
    // The disabled toolbar button says in its tip why it is disabled.
    QAction* commit = Action(QStringLiteral("ActExeCommit"));
    // Must be the same literal as the commit's short hint in CreateActions; otherwise the tip
    // would change its wording on the first update.
    const QString hint = tr("実行");
    commit->setToolTip(reason.isEmpty() ? hint : hint + QLatin1Char('\n') + reason);
}

// Does nothing before a window is attached. Refused keys are reported by the table this rebuild
// returns, so the connection is made here, together with the rebuild.
void TDtmAction::RebuildShortcuts() {
    if (!m_window)
        return;
    connect(RebuildShortcutTable(m_actions, m_window), &TShortcutTable::OnRefused, this,
            &TDtmAction::ShortcutRefused);
}

// Explains why the commit's key had no effect. Refusals of other commands are ignored, and with an
// empty reason nothing is shown.
void TDtmAction::ShortcutRefused(QAction* action) {
    if (!m_window || action != Action(QStringLiteral("ActExeCommit")))
        return;
    QString reason = m_window->CommitRefusal();
    if (reason.isEmpty())
        return;
    // The caret goes to the first line that keeps the commit back.
    if (const int line = m_window->FirstProblemLine(); line >= 0) {
        // The line index counts from 0 for the editor and the list, while the message counts from
        // 1: index 4 puts the caret on the fifth line and reads "5 行目". When no problem line
        // exists the index is negative and only the general reason appears.
        Edit()->setCursorPosition(line, 0);
        Edit()->ensureLineVisible(line);
        const QString message = StatusMessageOf(List().GetEntry(line));
        if (!message.isEmpty())
            reason += QLatin1Char('\n') + tr("%1 行目: %2").arg(line + 1).arg(message);
    }
    m_window->ShowMsg(reason, mtWarning);
}

// The order of the steps decides the result. The edit category is switched as a whole, then the
// command that discards the edits is enabled again whatever v is, and finally undo and redo are
// set from the text area's history, overriding v for those two.
void TDtmAction::SetEditEnabled(bool v) {
    m_editEnabled = v;
    EnableActionsByPath(m_actions, tr("編集(&E)"), v);
    Action(QStringLiteral("ActEdtClearEdit"))->setEnabled(true);
    UpdateUndoActions();
}

// Runs from the editor's queued text signal and from SetEditEnabled. It reads the history itself,
// so callers need not say what has changed.
void TDtmAction::UpdateUndoActions() {
    if (!m_window)
        return;
    Action(QStringLiteral("ActEdtUndo"))->setEnabled(Edit()->isUndoAvailable());
    Action(QStringLiteral("ActEdtRedo"))->setEnabled(Edit()->isRedoAvailable());
}

void TDtmAction::ActEdtUndoExecute() {
    if (m_window)
        Edit()->undo();
}

void TDtmAction::ActEdtRedoExecute() {
    if (m_window)
        Edit()->redo();
}

// List, Edit and ReleaseSort use m_window without a test. A handler has to check it before calling
// any of them.
TKvlFileList& TDtmAction::List() const {
    return m_window->FileList();
}

TKvlSynEdit* TDtmAction::Edit() const {
    return m_window->Editor();
}

// Called after a command has changed the list by some way other than the header's sort, so that
// the header does not go on standing for an order it did not make.
void TDtmAction::ReleaseSort() {
    m_window->HeaderSorter()->Release();
}

// Moves the focus around the ring of path box, folder tree and text area; a step of 1 goes forward
// and -1 back. A hidden tree frame drops out with both its panes, which leaves the text area alone
// and the focus there.
void TDtmAction::MovePaneFocus(int step) {
    if (!m_window)
        return;
    QList<QWidget*> panes;
    TTreeFrame* tree = m_window->TreeFrame();
    if (tree && tree->isVisible())
        panes << tree->BedPath() << tree->StvMain();
    panes << Edit();
    // The focus often lies on a child of a pane, such as the line edit inside a box, so
    // descendants count as the pane too. If the focus is elsewhere, current stays -1.
    QWidget* focus = QApplication::focusWidget();
    qsizetype current = -1;
    for (qsizetype i = 0; i < panes.size(); ++i) {
        if (focus && (focus == panes[i] || panes[i]->isAncestorOf(focus)))
            current = i;
    }
    const qsizetype count = panes.size();
    // Adding count keeps the left side of % from going negative, since C++ would then give a
    // negative index. With three panes, going back from 0 gives (0 - 1 + 3) % 3 = 2, and going
    // forward from 2 gives (2 + 1 + 3) % 3 = 0. With no current pane, forward starts at the first
    // and back at the last.
    const qsizetype next =
        current < 0 ? (step > 0 ? 0 : count - 1) : (current + step + count) % count;
    // The reason tells the widget that it was reached as if by Tab or Shift+Tab, to which some
    // widgets react, for example by selecting their text.
    panes[next]->setFocus(step > 0 ? Qt::TabFocusReason : Qt::BacktabFocusReason);
}

void TDtmAction::ActNextPaneExecute() {
    MovePaneFocus(1);
}

void TDtmAction::ActPrevPaneExecute() {
    MovePaneFocus(-1);
}

// Asks first when edits would be lost; a refusal leaves everything as it was.
void TDtmAction::ActFileClearExecute() {
    if (!m_window ||
        !m_window->ConfirmDiscardEdits(tr("編集内容は反映されていません。\nクリアしますか？")))
        return;
    {
        // The inner block ends the update scope before the text is emptied, so the list's update
        // is closed by the time the editor is changed.
        TUpdateScope update(List());
        List().Clear();
    }
    Edit()->SetTextDirect(QString());
    ReleaseSort();
}

// Goes through the window's close, so its close event still runs and can refuse.
void TDtmAction::ActFileQuitExecute() {
    if (m_window)
        m_window->close();
}

// The check returns a text, and an empty one means there is no objection. Otherwise the text is
// shown as a warning and false comes back, at which the commit and the rollback stop before
// touching any file.
bool TDtmAction::LogFolderTrusted() const {
    const QString distrust = LogFolderDistrust();
    if (!distrust.isEmpty())
        m_window->ShowMsg(distrust, mtWarning);
    return distrust.isEmpty();
}

void TDtmAction::ActExeCommitExecute() {
    // The handler checks everything itself: it may run while disabled through
    // a stale shortcut or a direct call.
    if (!m_window || !LogFolderTrusted())
        return;
    // With UseConfirm on the renames run in the commit dialog, which takes
    // the list's change notification over from the window while it is open;
    // paths a second instance hands over and the external editor's saves
    // wait until the commit has ended.
    const TIntakeHold hold(m_window);
    // Declared after the hold and therefore destroyed before it, so outside input stays held until
    // the dialog step is gone. The callback inverts its argument: opening the dialog detaches the
    // window from the list's notifications, and closing it attaches the window again.
    TCommitDialogStep dialog(m_window,
                             [w = m_window.data()](bool open) { w->AttachListListener(!open); });
    // A null step makes the commit run without the dialog. The step object exists either way but
    // is handed over only when UseConfirm is on.
    const TCommitResult result = CommitRenames(List(), TCommitSettings::From(MainConfig()),
                                               MainConfig().UseConfirm ? &dialog : nullptr);
    if (result.ResetSortIndicator)
        ReleaseSort();
    const QString message = result.Message();
    if (!message.isEmpty()) {
        // A completed commit and one with nothing to rename are plain information; any other
        // outcome that has a message is shown as a warning.
        const bool information =
            result.Outcome == TCommitOutcome::Done || result.Outcome == TCommitOutcome::NoFiles;
        m_window->ShowMsg(message, information ? mtInformation : mtWarning);
    }
    // Reported separately from the outcome, because a failure to write the log can accompany a
    // commit that has a message of its own. Both boxes may appear, the outcome first.
    if (!result.LogError.isEmpty())
        m_window->ShowMsg(result.LogError, mtError);
}

// The log folder check comes before the dialog is created. The hold is declared before the dialog
// and lasts to the end of the method, so it also covers the update of the list.
void TDtmAction::ActExeRollbackExecute() {
    if (!m_window || !LogFolderTrusted())
        return;
    // Paths a second instance hands over and the external editor's saves
    // wait until the rollback has ended.
    const TIntakeHold hold(m_window);
    TFrmRollback dialog(m_window);
    dialog.exec();
    // The items the dialog moved back are the list's entries under their
    // restored names.
    TUpdateScope update(List());
    // Entries are first tied to their restored names and then refreshed, so that the refresh works
    // with the new names. The surrounding update scope makes both one update of the list.
    List().RebindMoved(dialog.RestoredMoves());
    List().RefreshAll();
}

// Reuses the one settings dialog. It is filled from the current settings before each opening, so
// values left behind by a cancelled run do not come back.
void TDtmAction::ActCnfConfigExecute() {
    if (!m_window)
        return;
    // Paths a second instance hands over wait until the dialog has closed.
    const TIntakeHold hold(m_window);
    TFrmMainConfig& dialog = *m_config;
    dialog.WriteToDialog(MainConfig());
    dialog.SetButtonFont(MainFont());
    // The whole list is passed, so the commands made for bracket pairs can be given keys as well.
    // The order of the categories below is set independently of the menus.
    dialog.KeyConfig()->SetActionList(m_actions);
    dialog.KeyConfig()->SortByCategories({tr("ファイル(&F)"), tr("編集(&E)"), tr("変換(&C)"),
                                          tr("挿入(&I)"), tr("表示(&V)"), tr("ツールバー(&T)"),
                                          tr("実行(&X)"), tr("設定(&C)"), tr("ヘルプ(&H)"),
                                          tr("選択範囲移動(&S)"), tr("テキストエリア(&A)")});
    // Centred on the window while it is shown, and no child of it otherwise.
    dialog.setParent(m_window, dialog.windowFlags());
    const int result = dialog.exec();
    // The parent is taken away again at once, since a window that is destroyed deletes its
    // children and the module still needs the dialog.
    dialog.setParent(nullptr, dialog.windowFlags());
    // The modal dialog runs its own event loop, during which the window may have gone. It is
    // therefore checked again before anything below uses it.
    if (!m_window)
        return;
    if (result == QDialog::Accepted) {
        // The settings are stored first, because the following lines read them back from
        // MainConfig. The analyzer and the list are told their new values explicitly, as storing
        // the settings alone does not call them.
        dialog.ReadFromDialog(MainConfig());
        MainFont() = dialog.ButtonFont();
        SharedStringAnalyzer().SetCanHasSuffBlank(MainConfig().CanHasSuffBlank);
        dialog.KeyConfig()->ApplyShortcuts();
        List().SetUseEn(MainConfig().UseEn);
        List().SetResolveChains(MainConfig().ResolveChains);
        List().SetNormalizedDuplicates(MainConfig().NormalizedDuplicates);
    }
    // From here on the steps run after a cancel as well; the settings and the font have then not
    // been written by this method.
    RebuildShortcuts();
    ApplyEditorFont(Edit(), QFont(MainFont().Name, MainFont().Size), 14);
    // The detail rows follow the line height of the font.
    m_window->DrawAreas();
}

// The form changes the buttons directly while it is open, so nothing is left to copy back for
// them. The icon size alone is read afterwards, however the dialog was closed.
void TDtmAction::ActToolbarConfigExecute() {
    if (!m_window)
        return;
    TToolbarConfigForm dialog(m_window);
    dialog.SetToolBar(m_tbrMain);
    dialog.SetActionList(m_actions);
    dialog.CmbIconSize()->setCurrentIndex(m_tbrMain->IconLarge() ? 1 : 0);
    dialog.exec();
    const bool large = dialog.CmbIconSize()->currentIndex() == 1;
    // Index 1 of the box is large and 0 is small. An unchanged size leaves the toolbar alone;
    // after a change the fixed state is applied again if it is switched on.
    if (large != m_tbrMain->IconLarge()) {
        m_tbrMain->SetIconLarge(large);
        if (Action(QStringLiteral("ActToolbarNoGripper"))->isChecked())
            ActToolbarNoGripperExecute();
    }
}

void TDtmAction::ActReloadExecute() {
    if (m_window)
        List().RefreshAll();
}

// Null until the find command has been used for the first time.
TFrmReplace* TDtmAction::FrmReplace() const {
    return m_frmReplace;
}

// Creates the replace dialog on first use and keeps it for later calls. If it is already visible,
// its scope and search text are left as the user set them and it is only brought to the front.
void TDtmAction::ActFindReplaceExecute() {
    if (!m_window)
        return;
    if (!m_frmReplace)
        m_frmReplace = new TFrmReplace(m_window);
    if (!m_frmReplace->isVisible()) {
        // A selection over several lines is what to search; one on a single
        // line is the text to search for.
        const QString selected = TEditorSelection(Edit()).Text();
        // A selection of "abc" searches the whole text and puts "abc" in the search box. "abc" and
        // "def" on two lines limit the search to the selection and keep the former search text. An
        // empty selection searches the whole text and also keeps the former search text.
        if (selected.contains(QLatin1Char('\n'))) {
            m_frmReplace->SetScope(TFrmReplace::rsSelection);
        } else {
            m_frmReplace->SetScope(TFrmReplace::rsWhole);
            if (!selected.isEmpty())
                m_frmReplace->CmbSearch()->setEditText(selected);
        }
        m_frmReplace->show();
    }
    m_frmReplace->raise();
    m_frmReplace->activateWindow();
    // What is typed first replaces the search text.
    m_frmReplace->CmbSearch()->setFocus();
    m_frmReplace->CmbSearch()->lineEdit()->selectAll();
}

void TDtmAction::ActEdtClearEditExecute() {
    if (!m_window)
        return;
    List().ResetEdits();
    ReleaseSort();
}

// Qt switches a checkable action before it emits triggered, so isChecked already gives the new
// state here. The other switch handlers rely on the same order.
void TDtmAction::ActExtEditableExecute() {
    if (m_window)
        List().SetShowExt(Action(QStringLiteral("ActExtEditable"))->isChecked());
}

void TDtmAction::ActAllFullPathExecute() {
    if (!m_window)
        return;
    const bool on = Action(QStringLiteral("ActAllFullPath"))->isChecked();
    m_window->SetAllFullPath(on);
    // The selection is read before the list is changed, because it is an argument of the call.
    // Showing or hiding folders alters the length of the lines, so the ends to select afterwards
    // are those the call returns, not the old ones.
    Select(ShowFullPaths(List(), on, SelectionEnds()));
}

void TDtmAction::ActEdtRemoveDisablePathExecute() {
    if (!m_window)
        return;
    RemoveMissingEntries(List());
    ReleaseSort();
}

// Numbers duplicate names by the configured format. The call returns how many files it could not
// make unique; the list is refreshed before that is reported, so the user sees the result behind
// the message.
void TDtmAction::ActEscapeDoubleExecute() {
    if (!m_window)
        return;
    const int failed = EscapeDoubles(List(), MainConfig().EscapeDoubleFormat);
    List().RefreshAll();
    ReleaseSort();
    if (failed > 0)
        m_window->ShowMsg(tr("%1個のファイルは連番を付けても重複を回避できませんでした。\n"
                             "連番の書式を確認してください。")
                              .arg(failed),
                          mtWarning);
}

// Sorts through the header's sorter, upwards and by the configured rule. This order does belong to
// the header, so there is no ReleaseSort here, unlike in the sort by date taken.
void TDtmAction::ActSortExecute() {
    if (m_window)
        m_window->HeaderSorter()->Sort(MainConfig().SortRule, sdUp);
}

// Stops without a change if the window is not ready to sort.
void TDtmAction::ActSortByTakenExecute() {
    if (!m_window || !m_window->ReadyToSort())
        return;
    // The dates are read from the files first.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Reading the files can take a while, hence the wait cursor around this call. Qt keeps
    // override cursors on a stack, so a return added between the two cursor calls would leave the
    // wait cursor on.
    SortByTaken(List(), MainConfig().NaturalSort);
    QApplication::restoreOverrideCursor();
    // The order is none of the header's.
    ReleaseSort();
}

void TDtmAction::ActStatusBarVisibleExecute() {
    if (m_window)
        m_window->statusBar()->setVisible(
            Action(QStringLiteral("ActStatusBarVisible"))->isChecked());
}

// The columns are arranged after the header has been shown or hidden, so the layout takes its new
// state into account.
void TDtmAction::ActViwHeaderExecute() {
    if (!m_window)
        return;
    m_window->Header()->setVisible(Action(QStringLiteral("ActViwHeader"))->isChecked());
    m_window->ArrangeColumns();
}

void TDtmAction::ActViwTreeExecute() {
    if (m_window)
        m_window->SetTreeVisible(Action(QStringLiteral("ActViwTree"))->isChecked());
}

void TDtmAction::ActViwDetailExecute() {
    if (m_window)
        m_window->SetDetailVisible(Action(QStringLiteral("ActViwDetail"))->isChecked());
}

// Shows or hides the command toolbar, keeping the menu band's width when the toolbar is gone.
void TDtmAction::ActToolBarVisibleExecute() {
    if (!m_window)
        return;
    // Noted before the change, because the layout may resize the menu band once its neighbour
    // disappears. isVisible is also false while the window itself is hidden, so the width is put
    // back in that case too.
    const int menuWidth = m_menuBand->width();
    m_tbrMain->setVisible(Action(QStringLiteral("ActToolBarVisible"))->isChecked());
    if (!m_tbrMain->isVisible())
        m_menuBand->resize(menuWidth, m_menuBand->height());
    if (Action(QStringLiteral("ActToolbarNoGripper"))->isChecked())
        ActToolbarNoGripperExecute();
}

// Takes the state from the action and not from an argument, so the other toolbar commands can call
// it to apply the current choice again. A toolbar that is not movable has no handle, which fixes
// both bands in place.
void TDtmAction::ActToolbarNoGripperExecute() {
    if (!m_window)
        return;
    const bool fixed = Action(QStringLiteral("ActToolbarNoGripper"))->isChecked();
    m_menuBand->setMovable(!fixed);
    m_tbrMain->setMovable(!fixed);
}

} // namespace kvl
