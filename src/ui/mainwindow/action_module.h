#pragma once

#include "core/model/selection_ops.h"
#include "core/platform/work_file.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <optional>
#include <vector>

class QAction;
class QMenu;
class QToolBar;
class QWidget;

namespace kvl {

class TCoolBand;
class TCoolBar;
class TFrmMain;
class TFrmReplace;
class TFrmMainConfig;
class TIniFile;
class TKvlFileList;
class TKvlSynEdit;
class TKvlToolBar;
class TMenuBar;
class TShellChangeNotifier;
class TStringBlockBase;

// The command module: every command of the program as an action of one list
// (AclMain, in menu order), with the handlers behind the menus, the toolbar
// and the shortcuts. An action's objectName is its name; its category, icon
// index and hint ("short|long") are kept as the properties "category",
// "iconIndex" and "hint"; the tooltip is the short part of the hint and the
// status tip its long part. Separators are separator actions, their caption
// "-" kept as the property "caption" (their text stays empty); a
// placeholder (caption of a submenu, no handler) marks where a menu builder
// puts that submenu (the property "placeholder" marks it). The shortcuts are
// kept as the key assignment knows them (TActionShortcuts); the main window's
// shortcut table dispatches them.
class TDtmAction : public QObject {
    Q_OBJECT

public:
    explicit TDtmAction(QObject* parent = nullptr);
    ~TDtmAction() override;

    // The command list, in its order.
    const QList<QAction*>& AclMain() const { return m_actions; }
    // The action of that name, or nullptr.
    QAction* Action(const QString& name) const;

    // Puts the commands into the main window (which then loads its layout):
    // the bracket-conversion commands, the cool bar with the menu bar and the
    // toolbar, the menus built from the categories, the popup menus of the
    // text area and the cool bar, the shortcuts.
    void Attach(TFrmMain* window);
    TFrmMain* Window() const { return m_window; }

    // The commit command is enabled exactly when v is set.
    void SetCanCommit(bool v);
    void SetCommitRefusal(const QString& reason);
    // Replaces the window's shortcut table by one for the commands.
    void RebuildShortcuts();
    bool CanCommit() const { return m_canCommit; }
    // Enables or disables the "編集(&E)" commands; "編集前の状態に戻す(&R)"
    // stays enabled.
    void SetEditEnabled(bool v);
    bool EditEnabled() const { return m_editEnabled; }

    // One bracket-conversion command per bracket kind of the analyzer.
    void CreateBlockActions();

    // The toolbar layout and its icon size.
    void LoadToolbarSettings(const TIniFile& ini);
    void SaveToolbarSettings(TIniFile& ini) const;

    // The external editor hand-off: the watch on the program folder, from the
    // module's creation until the main window goes, and the file the text
    // goes out and comes back through.
    TShellChangeNotifier* ScnEditByEditor() const { return m_scnEditByEditor; }
    const QString& EditorWorkFile() const { return m_editorWorkFile; }
    // Whether a save of the work file is read back into the text area.
    bool EditorWatchArmed() const { return m_editorWatchArmed; }
    // Reads the work file into the text area when it was saved since the
    // program last wrote or read it.
    void ScnEditByEditorChange();
    // Ends the watch and deletes the work file; the main window calls it as
    // it goes.
    void StopEditorWatch();
    // The find/replace dialog once it has been opened.
    TFrmReplace* FrmReplace() const;

    TKvlToolBar* TbrMain() const { return m_tbrMain; }
    TCoolBand* MenuBand() const { return m_menuBand; }
    TCoolBar* CbrMain() const { return m_cbrMain; }
    TMenuBar* MbrMain() const { return m_mbrMain; }
    QMenu* MmnMain() const { return m_mmnMain; }
    QMenu* TextAreaPopup() const { return m_textAreaPopup; }
    QMenu* CoolBarPopup() const { return m_coolBarPopup; }

private:
    QAction* Add(const char* name, const char* category, const char* caption, int icon = -1,
                 const char* shortHint = nullptr, const char* longHint = nullptr);
    void CreateActions();
    void Handle(const char* name, void (TDtmAction::*handler)());
    void BuildMenus();

    // Commands on the whole list and the window.
    void ActFileClearExecute();
    void ActFileAddExecute();
    void ActFolderAddExecute();
    // Asks for a legacy encoding and a folder, and takes in its items for
    // their names to be repaired.
    void ActLegacyRepairExecute();
    // Where the dialogs of the commands above open.
    QString AddStartFolder() const;
    void ActFileQuitExecute();
    void ActExeCommitExecute();
    void ActExeRollbackExecute();
    void ActCnfConfigExecute();
    void ActToolbarConfigExecute();
    void ActReloadExecute();
    void ActNextPaneExecute();
    void ActPrevPaneExecute();
    // Moves the focus to the next (step 1) or the previous (step -1) of the
    // visible panes: the path box, the folder tree, the text area.
    void MovePaneFocus(int step);
    // The keys of a disabled command that explains itself were pressed.
    void ShortcutRefused(QAction* action);
    void ActFindReplaceExecute();
    void ActEdtClearEditExecute();
    void ActExtEditableExecute();
    void ActAllFullPathExecute();
    void ActEdtRemoveDisablePathExecute();
    void ActEscapeDoubleExecute();
    void ActSortExecute();
    void ActSortByTakenExecute();
    void ActStatusBarVisibleExecute();
    void ActViwHeaderExecute();
    void ActViwTreeExecute();
    void ActViwDetailExecute();
    void ActToolBarVisibleExecute();
    void ActToolbarNoGripperExecute();
    void ActEditByEditorExecute();

    // Commands on the selected lines and the selected text.
    void ActSelectionExecute(QAction* sender);
    void ActMoveUpDownExecute(QAction* sender);
    void ActDirOpenExecute();
    void ActParentDirOpenExecute();
    void ActInsertExecute(QAction* sender);
    void ActToUpperCaseExecute();
    void ActToLowerCaseExecute();
    void ActToProperExecute();
    void ActToFullWidthExecute();
    void ActToHalfWidthExecute();
    void ActToHalfWidthAsciiExecute();
    void ActToFullWidthKanaExecute();
    void ActToHiraganaExecute();
    void ActToKatakanaExecute();
    void ActToNfcExecute();
    void ActToNfdExecute();
    void ActEdtUndoExecute();
    void ActEdtRedoExecute();
    // Enables undo and redo as the text area's undo history allows.
    void UpdateUndoActions();
    void ActBlockExchange(QAction* sender);
    void ActCutExecute();
    void ActCopyExecute();
    void ActPasteExecute();
    void ActBlockSelectingExecute();
    void ConvertSelection(QString (*conversion)(const QString&));
    // The conversion of the selection, or of the caret line without one.
    void ConvertSelectionOrLine(QString (*conversion)(const QString&));
    void UpdateDirOpenState();

public:
    // Selects the inner text of the bracket block at the caret, or, when that
    // is selected already, the block with its brackets.
    void ActEdtSelBlockInExecute();
    // Selects the element at the caret, a block with its brackets.
    void ActEdtSelBlockOutExecute();

private:
    TKvlFileList& List() const;
    TKvlSynEdit* Edit() const;
    // The selection's ends (1-based) and the caret line (1-based).
    TSelectionEnds SelectionEnds() const;
    int CaretLine() const;
    void Select(const TSelectionEnds& ends);
    void ReleaseSort();
    // Whether the log folder may hold logs and journals; where it may not,
    // the window says why.
    bool LogFolderTrusted() const;

    QList<QAction*> m_actions;
    QPointer<TFrmMain> m_window;
    TCoolBand* m_menuBand = nullptr;
    // Created on first use, a window beside the main window until it goes.
    QPointer<TFrmReplace> m_frmReplace;
    TKvlToolBar* m_tbrMain = nullptr;
    TCoolBar* m_cbrMain = nullptr;
    TMenuBar* m_mbrMain = nullptr;
    QMenu* m_mmnMain = nullptr;
    QMenu* m_textAreaPopup = nullptr;
    QMenu* m_coolBarPopup = nullptr;
    QPointer<TFrmMainConfig> m_config;
    std::vector<const TStringBlockBase*> m_blockKinds;
    TShellChangeNotifier* m_scnEditByEditor = nullptr;
    QString m_editorWorkFile;
    bool m_editorWatchArmed = false;
    // The work file as the program last wrote or read it.
    std::optional<TFileStamp> m_editorFileStamp;
    // A save came while read-backs were held or one was running.
    bool m_readBackPending = false;
    bool m_readingBack = false;
    // The folder of the last files or folder added by the dialogs, and
    // whether a folder's entries were added rather than the folder.
    QString m_lastAddFolder;
    bool m_addFolderEntries = false;
    // The choices the repair of legacy names was last made with.
    int m_legacyEncoding = 0;
    bool m_legacyRecursive = true;
    bool m_canCommit = false;
    bool m_editEnabled = true;
};

} // namespace kvl
