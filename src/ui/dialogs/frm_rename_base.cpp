#include "ui/dialogs/frm_rename_base.h"

#include "core/platform/program_folder.h"
#include "core/settings/ini_file.h"
#include "ui/dialogs/ui_thread.h"

#include <QMessageBox>
#include <QShowEvent>

namespace kvl {

TFrmRenameBase::TFrmRenameBase(QWidget* parent) : QDialog(parent) {}

void TFrmRenameBase::LoadSettings(const TIniFile& ini) {
    const QString section = objectName();
    QRect bounds = geometry();
    bounds.moveTop(ini.ReadInteger(section, QStringLiteral("Top"), bounds.top()));
    bounds.moveLeft(ini.ReadInteger(section, QStringLiteral("Left"), bounds.left()));
    bounds.setHeight(ini.ReadInteger(section, QStringLiteral("Height"), bounds.height()));
    bounds.setWidth(ini.ReadInteger(section, QStringLiteral("Width"), bounds.width()));
    move(bounds.topLeft());
    resize(bounds.size());
    const int state = ini.ReadInteger(section, QStringLiteral("WindowState"), 0);
    if (state == 1)
        setWindowState(Qt::WindowMinimized);
    else if (state == 2)
        setWindowState(Qt::WindowMaximized);
}

void TFrmRenameBase::SaveSettings(TIniFile& ini) const {
    const QString section = objectName();
    const Qt::WindowStates states = windowState();
    if (!(states & (Qt::WindowMinimized | Qt::WindowMaximized))) {
        ini.WriteInteger(section, QStringLiteral("Top"), y());
        ini.WriteInteger(section, QStringLiteral("Left"), x());
        ini.WriteInteger(section, QStringLiteral("Height"), height());
        ini.WriteInteger(section, QStringLiteral("Width"), width());
    }
    const int state = states & Qt::WindowMinimized ? 1 : states & Qt::WindowMaximized ? 2 : 0;
    ini.WriteInteger(section, QStringLiteral("WindowState"), state);
}

void TFrmRenameBase::LoadLayout() {
    const TIniFile ini(IniFilePath());
    LoadSettings(ini);
}

void TFrmRenameBase::SaveLayout() const {
    TIniFile ini(IniFilePath());
    SaveSettings(ini);
    try {
        ini.UpdateFile();
    } catch (const EIniWriteError& e) {
        QMessageBox::warning(nullptr, QString(), e.Message());
    }
}

void TFrmRenameBase::showEvent(QShowEvent* e) {
    KVL_ASSERT_UI_THREAD();
    QDialog::showEvent(e);
    if (!e->spontaneous())
        Initialize();
}

} // namespace kvl
