#pragma once

#include <QPointer>
#include <QStringList>
#include <QToolButton>

class QMenu;

namespace kvl {

// A button that drops down a menu of ready-made texts and inserts the chosen
// one into a control (a line edit, a text edit or an editable combo box).
// Each line of Items is "-" for a separator, or the text to insert, a tab and
// a description shown right-aligned beside it; a line ">CAPTION" (no tab)
// opens a submenu of that caption for the lines up to a line "<".
class TInputSupportButton : public QToolButton {
    Q_OBJECT

public:
    explicit TInputSupportButton(QWidget* parent = nullptr);

    const QStringList& Items() const { return m_items; }
    void SetItems(const QStringList& items) { m_items = items; }
    QWidget* Control() const { return m_control; }
    void SetControl(QWidget* control) { m_control = control; }

    // Builds the menu from Items unless it exists already; the owning window
    // calls it once its controls are set up. Later changes of Items do not
    // rebuild it.
    void Loaded();
    QMenu* PopupMenu() const { return m_menu; }

    // Puts the text of an item line (the part before its first tab) in place
    // of the control's selection; a line without a tab inserts nothing.
    void InsertItem(const QString& line);

private:
    void ShowMenu();

    QStringList m_items;
    QPointer<QWidget> m_control;
    QMenu* m_menu = nullptr;
};

// Shortens the descriptions of the menu's items (the texts after their tabs)
// as far as the menu needs to be no wider than the width, each to the same
// room, showing the whole description as the item's tooltip; with room
// enough every item shows its whole line again.
void FitItemsToWidth(QMenu* menu, int width);

// The items of the date-format tokens, "yy" to "ss" with their descriptions.
QStringList TimeFormatItems();

} // namespace kvl
