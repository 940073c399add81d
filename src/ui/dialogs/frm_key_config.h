#pragma once

#include "ui/settings/key_config.h"

#include <QList>
#include <QStringList>
#include <QWidget>

class QAction;
class QCheckBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace kvl {

// The key assignment: the commands of the main command list with their
// shortcuts, edited in a working copy that reaches the commands only through
// ApplyShortcuts. A shortcut is entered by pressing it in the capture box, or
// written out there with "直接入力" checked (Enter then assigns it).
class TFrmKeyConfig : public QWidget {
    Q_OBJECT

public:
    // A command of the working copy.
    struct TKeyAction {
        QString Name;
        QString Caption;
        QString Category;
        QString Hint;
        bool Visible = true;
        // The command runs something (no separator and no placeholder of a
        // submenu).
        bool HasHandler = true;
        TActionShortcuts Shortcuts;
    };

    explicit TFrmKeyConfig(QWidget* parent = nullptr);

    // Rebuilds the working copy from the commands and lists them.
    void SetActionList(const QList<QAction*>& actions);
    // Orders the rows: those of no given category first, then the rows of each
    // category in the order given, each group in its previous order.
    void SortByCategories(const QStringList& categories);
    // Gives each command of the main list the working copy's shortcuts.
    void ApplyShortcuts();

    // The working commands that hold the shortcut and run something visible.
    QList<const TKeyAction*> ShortcutOwners(TShortCut shortCut) const;

    QTreeWidget* LsvActions() const { return m_lsvActions; }
    QLineEdit* EdtHotKey() const { return m_edtHotKey; }
    QCheckBox* ChkDirectInput() const { return m_chkDirectInput; }
    QPushButton* BtnRegister() const { return m_btnRegister; }
    QListWidget* LsbKeys() const { return m_lsbKeys; }
    QPushButton* BtnRemove() const { return m_btnRemove; }
    QLabel* LblMessage() const { return m_lblMessage; }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    // The row's working command, or nullptr.
    TKeyAction* RowAction(const QTreeWidgetItem* row);
    TKeyAction* SelectedAction();
    void FillRow(QTreeWidgetItem* row);
    // The list of the selected command's shortcuts and the buttons.
    void RefreshKeys();
    void UpdateRegister();
    void UpdateRemove();
    void CaptureKey(const QKeyEvent* key);
    void DirectInputChanged();
    void BtnRegisterClick();
    void BtnRemoveClick();
    void FitColumns();

    QList<QAction*> m_actions;
    QList<TKeyAction> m_working;
    QTreeWidget* m_lsvActions;
    QLineEdit* m_edtHotKey;
    QCheckBox* m_chkDirectInput;
    QPushButton* m_btnRegister;
    QListWidget* m_lsbKeys;
    QPushButton* m_btnRemove;
    QLabel* m_lblMessage;
};

} // namespace kvl
