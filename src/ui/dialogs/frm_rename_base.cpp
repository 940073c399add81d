/*
 * Passes the dialog's layout through the virtual LoadSettings and SaveSettings, so a derived
 * dialog's overrides take part, and starts Initialize from the show event.
 */
#include "ui/dialogs/frm_rename_base.h"

#include "core/platform/program_folder.h"
#include "core/settings/ini_file.h"
#include "ui/dialogs/ui_thread.h"
#include "ui/settings/form_settings.h"

#include <QShowEvent>

namespace kvl {

TFrmRenameBase::TFrmRenameBase(QWidget* parent) : QDialog(parent) {}

void TFrmRenameBase::LoadSettings(const TIniFile& ini) {
    LoadFormBounds(ini, objectName(), this);
}

void TFrmRenameBase::SaveSettings(TIniFile& ini) const {
    SaveFormBounds(ini, objectName(), this);
}

void TFrmRenameBase::LoadLayout() {
    const TIniFile ini(IniFilePath());
    LoadSettings(ini);
}

void TFrmRenameBase::SaveLayout() const {
    WriteFormSettings([this](TIniFile& ini) { SaveSettings(ini); });
}

void TFrmRenameBase::showEvent(QShowEvent* e) {
    KVL_ASSERT_UI_THREAD();
    QDialog::showEvent(e);
    // A spontaneous show comes from the window system, as when a minimised window is restored; it
    // must not initialise the dialog again.
    if (!e->spontaneous())
        Initialize();
}

} // namespace kvl
