/*
 * Sets up the command toolbar and converts its buttons to and from a list of names, the form in
 * which they are stored. Saving reads the names off the toolbar and writes them by position;
 * loading reads them back and rebuilds the buttons from the given actions. The toolbar's object
 * name is also its section in the settings, so it must be set before either and stay the same
 * between runs.
 */
#include "ui/mainwindow/toolbar.h"

#include "core/settings/ini_file.h"

#include <QAction>
#include <QEvent>

namespace kvl {

namespace {
constexpr int kLargeIcon = 32, kLargeHeight = 40;
constexpr int kSmallIcon = 16, kSmallHeight = 22;
} // namespace

TKvlToolBar::TKvlToolBar(QWidget* parent) : TCoolBand(parent) {
    setObjectName(QStringLiteral("TbrMain"));
    setToolButtonStyle(Qt::ToolButtonIconOnly);
    SetIconLarge(true);
}

bool TKvlToolBar::IconLarge() const {
    // The icon size itself holds the state, so there is no flag to keep in step with it.
    return iconSize().width() >= kLargeIcon;
}

void TKvlToolBar::SetIconLarge(bool large) {
    const int icon = large ? kLargeIcon : kSmallIcon;
    setIconSize(QSize(icon, icon));
    setMinimumHeight(large ? kLargeHeight : kSmallHeight);
}

// Returning true ends the event here, so it does not travel on to the parent widgets and the
// status bar.
bool TKvlToolBar::event(QEvent* e) {
    // The long hint of a button's action is for menus only.
    if (e->type() == QEvent::StatusTip)
        return true;
    return TCoolBand::event(e);
}

QStringList DesignedToolbarButtons() {
    return {QStringLiteral("ActFileClear"),
            QStringLiteral("-"),
            QStringLiteral("ActFindReplace"),
            QStringLiteral("ActEdtClearEdit"),
            QStringLiteral("ActExtEditable"),
            QStringLiteral("ActAllFullPath"),
            QStringLiteral("-"),
            QStringLiteral("ActViwTree"),
            QStringLiteral("ActViwDetail"),
            QStringLiteral("-"),
            QStringLiteral("ActExeCommit"),
            QStringLiteral("-"),
            QStringLiteral("ActCnfConfig")};
}

void SetToolbarButtons(QToolBar* toolbar, const QStringList& names,
                       const QList<QAction*>& actions) {
    toolbar->clear();
    for (const QString& name : names) {
        QAction* bound = nullptr;
        if (name != QLatin1String("-")) {
            for (QAction* action : actions) {
                if (action->objectName() == name) {
                    bound = action;
                    break;
                }
            }
        }
        if (bound)
            toolbar->addAction(bound);
        else
            toolbar->addSeparator();
    }
}

QStringList ToolbarButtons(const QToolBar* toolbar) {
    QStringList names;
    for (const QAction* action : toolbar->actions())
        names << (action->isSeparator() ? QStringLiteral("-") : action->objectName());
    return names;
}

void LoadToolbar(const TIniFile& ini, QToolBar* toolbar, const QList<QAction*>& actions) {
    const QString section = toolbar->objectName();
    // This tests for the section, not for "Count": a section that has other keys but no "Count"
    // reads as 0 buttons and empties the toolbar.
    if (ini.ReadSection(section).isEmpty())
        return;
    const int count = ini.ReadInteger(section, QStringLiteral("Count"), 0);
    QStringList names;
    // A missing position reads as an empty text and becomes a separator, so the later buttons keep
    // their order.
    for (int i = 0; i < count; ++i)
        names << ini.ReadString(section, QString::number(i), QString());
    SetToolbarButtons(toolbar, names, actions);
}

void SaveToolbar(TIniFile& ini, const QToolBar* toolbar) {
    const QString section = toolbar->objectName();
    const QStringList names = ToolbarButtons(toolbar);
    // Limits what LoadToolbar reads: with 5 buttons it takes the keys 0 to 4 and ignores any
    // beyond.
    ini.WriteInteger(section, QStringLiteral("Count"), int(names.size()));
    for (int i = 0; i < names.size(); ++i)
        ini.WriteString(section, QString::number(i), names[i]);
}

} // namespace kvl
