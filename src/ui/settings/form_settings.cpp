/*
 * Keeps a window's place, size and state in an ini section, and gives callers one way to write
 * settings to disk. The bounds functions only work on the ini object they are given.
 * WriteFormSettings creates that object, runs the caller's save function on it and then updates
 * the file, so several savers can share one write.
 */
#include "ui/settings/form_settings.h"

#include "core/platform/program_folder.h"
#include "core/settings/ini_file.h"

#include <QMessageBox>
#include <QWidget>

namespace kvl {

void LoadFormBounds(const TIniFile& ini, const QString& section, QWidget* window) {
    QRect bounds = window->geometry();
    // Without a stored place the window system places the window (a dialog
    // over the middle of its parent).
    if (ini.ValueExists(section, QStringLiteral("Top")) ||
        ini.ValueExists(section, QStringLiteral("Left"))) {
        // Either key alone is enough: the other coordinate keeps its current value. Moving an edge
        // this way leaves the size unchanged.
        bounds.moveTop(ini.ReadInteger(section, QStringLiteral("Top"), bounds.top()));
        bounds.moveLeft(ini.ReadInteger(section, QStringLiteral("Left"), bounds.left()));
        window->move(bounds.topLeft());
    }
    bounds.setHeight(ini.ReadInteger(section, QStringLiteral("Height"), bounds.height()));
    bounds.setWidth(ini.ReadInteger(section, QStringLiteral("Width"), bounds.width()));
    window->resize(bounds.size());
    // A missing key, or a number other than 1 and 2, leaves the state as it is.
    const int state = ini.ReadInteger(section, QStringLiteral("WindowState"), 0);
    if (state == 1)
        window->setWindowState(Qt::WindowMinimized);
    else if (state == 2)
        window->setWindowState(Qt::WindowMaximized);
}

void SaveFormBounds(TIniFile& ini, const QString& section, const QWidget* window) {
    const Qt::WindowStates states = window->windowState();
    if (!(states & (Qt::WindowMinimized | Qt::WindowMaximized))) {
        ini.WriteInteger(section, QStringLiteral("Top"), window->y());
        ini.WriteInteger(section, QStringLiteral("Left"), window->x());
        ini.WriteInteger(section, QStringLiteral("Height"), window->height());
        ini.WriteInteger(section, QStringLiteral("Width"), window->width());
    }
    // Minimized is tested first, so a window minimized while maximized is stored as 1.
    const int state = states & Qt::WindowMinimized ? 1 : states & Qt::WindowMaximized ? 2 : 0;
    ini.WriteInteger(section, QStringLiteral("WindowState"), state);
}

void WriteFormSettings(const std::function<void(TIniFile&)>& save) {
    TIniFile ini(IniFilePath());
    save(ini);
    // Only the update of the file is guarded; an exception thrown by save passes on to the caller.
    try {
        ini.UpdateFile();
    } catch (const EIniWriteError& e) {
        QMessageBox::warning(nullptr, QString(), e.Message());
    }
}

} // namespace kvl
