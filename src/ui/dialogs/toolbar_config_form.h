#pragma once

#include <QDialog>
#include <QList>
#include <QPointer>

class QAction;
class QComboBox;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QToolBar;

namespace kvl {

// "ツールバーの変更": the buttons of a toolbar rearranged from two lists, the
// commands that can be added and the toolbar's buttons, and the choice of the
// icon size. Every change goes to the toolbar at once; the icon size is the
// caller's to apply after the dialog.
//
// The usable list starts with the separator item, which can be added any
// number of times, followed by every command with an image that no button
// shows. The current list holds one item per button and the end item, before
// which the buttons are added; neither fixed item is ever removed.
class TToolbarConfigForm : public QDialog {
    Q_OBJECT

public:
    explicit TToolbarConfigForm(QWidget* parent = nullptr);

    void SetToolBar(QToolBar* toolbar);
    void SetActionList(const QList<QAction*>& actions);

    QListWidget* LsbUsableButtons() const { return m_usable; }
    QListWidget* LsbCurrentButtons() const { return m_current; }
    QPushButton* BtnAdd() const { return m_btnAdd; }
    QPushButton* BtnRemove() const { return m_btnRemove; }
    QPushButton* BtnUp() const { return m_btnUp; }
    QPushButton* BtnDown() const { return m_btnDown; }
    QPushButton* BtnClose() const { return m_btnClose; }
    // 0 "小さいアイコン", 1 "大きいアイコン".
    QComboBox* CmbIconSize() const { return m_cmbIconSize; }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void Fill();
    QListWidgetItem* NewItem(QAction* action, bool fixed = false) const;
    void BtnAddClick();
    void BtnRemoveClick();
    void Move(int step);
    void UpdateButtons();

    QPointer<QToolBar> m_toolbar;
    QList<QAction*> m_actions;
    bool m_actionsSet = false;
    QListWidget* m_usable;
    QListWidget* m_current;
    QPushButton* m_btnAdd;
    QPushButton* m_btnRemove;
    QPushButton* m_btnUp;
    QPushButton* m_btnDown;
    QPushButton* m_btnClose;
    QComboBox* m_cmbIconSize;
};

} // namespace kvl
