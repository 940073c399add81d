#pragma once

#include <QDialog>

namespace kvl {

class TIniFile;

// The base of the commit and rollback dialogs: a dialog that stores its
// layout in the ini file under its object name, and the two operations every
// rename dialog answers.
class TFrmRenameBase : public QDialog {
    Q_OBJECT

public:
    explicit TFrmRenameBase(QWidget* parent = nullptr);

    // Runs when the dialog is shown.
    virtual void Initialize() = 0;

protected:
    // The window's bounds (Top, Left, Height, Width, written while the window
    // is normal) and WindowState (0 normal, 1 minimized, 2 maximized).
    virtual void LoadSettings(const TIniFile& ini);
    virtual void SaveSettings(TIniFile& ini) const;

    // Open the program's ini file and run the load or the save. A derived
    // dialog calls them once it is complete: load at the end of its
    // construction, save at the start of its destruction.
    void LoadLayout();
    void SaveLayout() const;

    void showEvent(QShowEvent* e) override;
};

} // namespace kvl
