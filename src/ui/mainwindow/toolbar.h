#pragma once

#include "ui/settings/cool_bar.h"

#include <QList>
#include <QStringList>
#include <QToolBar>

class QAction;

namespace kvl {

class TIniFile;

// The command toolbar, a band of the cool bar. Its buttons show the short part
// of their action's hint as tooltip and give the status bar no long hint.
class TKvlToolBar : public TCoolBand {
    Q_OBJECT

public:
    explicit TKvlToolBar(QWidget* parent = nullptr);

    // Large (32 x 32 icons, 40 pixels high) or small (16 x 16, 22 high) icons.
    bool IconLarge() const;
    void SetIconLarge(bool large);

protected:
    bool event(QEvent* e) override;
};

// The names of the designed buttons, left to right; "-" is a separator.
QStringList DesignedToolbarButtons();

// Replaces the buttons by the named actions, looked up by exact name in list
// order; "-", an empty text or a name no action has gives a separator.
void SetToolbarButtons(QToolBar* toolbar, const QStringList& names, const QList<QAction*>& actions);
// The name of each button's action, "-" for a separator.
QStringList ToolbarButtons(const QToolBar* toolbar);

// Reads the buttons from the toolbar's section (its objectName): "Count" and
// one key per position. Without the section the buttons stay as they are.
void LoadToolbar(const TIniFile& ini, QToolBar* toolbar, const QList<QAction*>& actions);
void SaveToolbar(TIniFile& ini, const QToolBar* toolbar);

} // namespace kvl
