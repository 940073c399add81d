/*
 * An application-wide event filter turns key combinations pressed in one window into runs of the
 * actions that hold them. Qt sends a ShortcutOverride before the KeyPress: the filter claims the
 * combination on the first, remembers it in m_pending, and runs or refuses the action when the
 * matching press arrives. The shortcuts are copied while the table is built, so a later change to
 * an action counts only after RebuildShortcutTable.
 */
#include "ui/settings/shortcut_table.h"

#include "ui/settings/key_config.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QWidget>
#include <Qsci/qsciscintillabase.h>

namespace kvl {

namespace {

const QString kTableName = QStringLiteral("AclCopiedList");

bool IsTextArea(const QWidget* widget) {
    for (; widget; widget = widget->parentWidget()) {
        if (qobject_cast<const QsciScintillaBase*>(widget))
            return true;
        // The walk ends at the window, so a dialog that has an editor among its parents does not
        // count as a text area.
        if (widget->isWindow())
            break;
    }
    return false;
}

} // namespace

TShortcutTable::TShortcutTable(const QList<QAction*>& actions, QWidget* window)
    : QObject(window), m_window(window) {
    setObjectName(kTableName);
    for (QAction* action : actions) {
        const TActionShortcuts shortcuts = ActionShortcuts(action);
        TEntry entry{action, shortcuts.Primary, {}};
        for (const QString& text : shortcuts.Secondary)
            entry.Secondary << TextToShortCut(text);
        m_entries << entry;
    }
    qApp->installEventFilter(this);
}

TShortcutTable::~TShortcutTable() {
    qApp->removeEventFilter(this);
}

QAction* TShortcutTable::Holder(TShortCut shortCut) const {
    if (shortCut == 0)
        return nullptr;
    for (const TEntry& entry : m_entries) {
        // Action is a QPointer: an entry whose action has been deleted reads as null and is passed
        // over.
        if (entry.Action && (entry.Primary == shortCut || entry.Secondary.contains(shortCut)))
            return entry.Action;
    }
    return nullptr;
}

bool TShortcutTable::HandleShortCut(TShortCut shortCut) {
    QAction* action = Holder(shortCut);
    if (!action || !action->isEnabled())
        return false;
    // Toggles an auto-check action first, as its menu item does.
    action->trigger();
    return true;
}

bool TShortcutTable::eventFilter(QObject* watched, QEvent* e) {
    const QEvent::Type type = e->type();
    // The event sent again further down passes through this same filter; without m_forwarding it
    // would be forwarded without end.
    if ((type != QEvent::ShortcutOverride && type != QEvent::KeyPress) || m_forwarding)
        return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || widget->window() != m_window)
        return false;
    auto* key = static_cast<QKeyEvent*>(e);
    const TShortCut shortCut = ShortCutFromKey(key->key(), key->modifiers(), key->nativeScanCode());
    if (type == QEvent::KeyPress) {
        if (shortCut == 0 || shortCut != m_pending)
            return false;
        // Each claim covers one press, so it is cleared before the action runs.
        m_pending = 0;
        if (QAction* holder = Holder(shortCut); holder && !holder->isEnabled()) {
            emit OnRefused(holder);
            return true;
        }
        return HandleShortCut(shortCut);
    }
    m_pending = 0;
    const QAction* holder = Holder(shortCut);
    if (!holder)
        return false;
    if (!holder->isEnabled()) {
        if (!IsTextArea(widget) || !holder->property("explainsRefusal").toBool())
            return false;
        m_pending = shortCut;
        key->accept();
        return true;
    }
    if (!IsTextArea(widget)) {
        // A control other than the text area keeps the keys it claims.
        m_forwarding = true;
        // Ignored first, so that isAccepted() afterwards tells the control's own answer.
        key->ignore();
        QCoreApplication::sendEvent(widget, key);
        m_forwarding = false;
        if (key->isAccepted())
            return true;
    }
    // Taken from the window's other shortcuts (menu mnemonics), so that the
    // key press comes to the table.
    m_pending = shortCut;
    key->accept();
    return true;
}

TShortcutTable* RebuildShortcutTable(const QList<QAction*>& actions, QWidget* window) {
    // The old table goes first, so that two filters never answer for the window; on the first call
    // there is none and deleting null does nothing.
    delete window->findChild<TShortcutTable*>(kTableName, Qt::FindDirectChildrenOnly);
    return new TShortcutTable(actions, window);
}

} // namespace kvl
