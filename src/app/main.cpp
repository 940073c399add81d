#include "core/model/file_list.h"
#include "core/platform/program_folder.h"
#include "core/settings/ini_file.h"
#include "ui/mainwindow/action_module.h"
#include "ui/mainwindow/frm_main.h"

#include <QApplication>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("kavolin"));
    QApplication::setApplicationDisplayName(QStringLiteral("Kavolin"));
    // Without a desktop's icon theme (a bare X server) file types and commands
    // still get their own icons.
    QIcon::setFallbackThemeName(QStringLiteral("Adwaita"));
    // Standard buttons and dialogs of Qt read in Japanese.
    QTranslator qtTranslator;
    if (qtTranslator.load(QLocale(QLocale::Japanese), QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtTranslator);

    kvl::TKvlFileList fileList;
    kvl::TDtmAction actions;
    kvl::TFrmMain window(fileList);
    window.AfterCreate();
    actions.Attach(&window);
    window.show();
    const int result = app.exec();
    try {
        kvl::TIniFile ini(kvl::IniFilePath());
        actions.SaveToolbarSettings(ini);
        ini.UpdateFile();
    } catch (const kvl::EIniWriteError&) {
        // The window has reported the ini file it could not write.
    }
    return result;
}
