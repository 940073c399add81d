#include "ui/textarea/editor_accessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <Qsci/qsciscintillabase.h>

namespace kvl {

namespace {

// An editor's interface while no assistive technology listens: its role
// and geometry, without the text.
class TPlainEditorAccessible : public QAccessibleWidget {
public:
    explicit TPlainEditorAccessible(QWidget* editor)
        : QAccessibleWidget(editor, QAccessible::EditableText) {}
};

// Whether an assistive technology listens, as last reported.
bool listening = false;

// Asked before QScintilla's factory, as the most derived class of an editor
// is asked first; nullptr leaves the editor to QScintilla.
QAccessibleInterface* EditorFactory(const QString&, QObject* object) {
    if (listening)
        return nullptr;
    auto* editor = qobject_cast<QsciScintillaBase*>(object);
    return editor ? new TPlainEditorAccessible(editor) : nullptr;
}

// Drops the plain interfaces when an assistive technology starts listening.
class TActivation : public QAccessible::ActivationObserver {
public:
    void accessibilityActiveChanged(bool active) override {
        listening = active;
        if (!active)
            return;
        for (QWidget* widget : QApplication::allWidgets()) {
            if (!qobject_cast<QsciScintillaBase*>(widget))
                continue;
            QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(widget);
            if (dynamic_cast<TPlainEditorAccessible*>(iface))
                QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(iface));
        }
    }
};

} // namespace

void InstallEditorAccessibility() {
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    listening = QAccessible::isActive();
    QAccessible::installFactory(EditorFactory);
    static TActivation activation;
    QAccessible::installActivationObserver(&activation);
}

} // namespace kvl
