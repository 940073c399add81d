#pragma once

#include "core/settings/shortcut_text.h"

#include <QList>
#include <QObject>
#include <QPointer>

class QAction;
class QWidget;

namespace kvl {

// A window's table of shortcuts ("AclCopiedList"): one entry per action of a
// command list, in its order, holding the shortcuts the action had when the
// table was built. A key combination pressed in the window goes to the first
// entry that holds it, whose action then runs as from its menu item (an
// auto-check action toggles first), provided that it is enabled; a
// combination that no entry holds, or whose first holder is disabled, goes on
// to the focused control. In a text area the commands come before the
// control's own keys; any other control keeps the keys it claims for itself
// (a line edit's copy and paste). A disabled command that says why it does
// not run (the action property "explainsRefusal") takes its keys in a text
// area too and raises OnRefused instead of running.
class TShortcutTable : public QObject {
    Q_OBJECT

public:
    TShortcutTable(const QList<QAction*>& actions, QWidget* window);
    ~TShortcutTable() override;

    // The action of the first entry that holds the shortcut, or nullptr.
    QAction* Holder(TShortCut shortCut) const;
    // Runs the first holder of the shortcut; false when there is none or it
    // is disabled.
    bool HandleShortCut(TShortCut shortCut);

signals:
    // The keys of a disabled command that explains itself were pressed.
    void OnRefused(QAction* action);

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    struct TEntry {
        QPointer<QAction> Action;
        TShortCut Primary;
        QList<TShortCut> Secondary;
    };

    QWidget* m_window;
    QList<TEntry> m_entries;
    // The combination whose key press the table takes, after it has taken
    // the key from the shortcuts of the control.
    TShortCut m_pending = 0;
    bool m_forwarding = false;
};

// Replaces the window's shortcut table by a new one for the actions.
TShortcutTable* RebuildShortcutTable(const QList<QAction*>& actions, QWidget* window);

} // namespace kvl
