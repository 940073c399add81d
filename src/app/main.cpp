#include "core/model/file_list.h"
#include "core/platform/program_folder.h"
#include "core/settings/ini_file.h"
#include "core/settings/ui_language.h"
#include "ui/mainwindow/action_module.h"
#include "ui/mainwindow/frm_main.h"

#include <QApplication>
#include <QIcon>
#include <cstdio>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("kavolin"));
    QApplication::setApplicationDisplayName(QStringLiteral("Kavolin"));
    // The desktop matches the window to its launcher and icon by this name.
    QGuiApplication::setDesktopFileName(QStringLiteral(KVL_APP_ID));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/kavolin.svg")));
    // Without a desktop's icon theme (a bare X server) file types and commands
    // still get their own icons.
    QIcon::setFallbackThemeName(QStringLiteral("Adwaita"));
    // The language is chosen before the first text is made; Qt's standard
    // buttons and dialogs follow it.
    QStringList arguments = QApplication::arguments();
    QString language;
    if (!kvl::TakeLanguageOption(arguments, language))
        std::fprintf(stderr, "%s\n", qPrintable(kvl::MsgLanguageMissing()));
    language = kvl::UiLanguage(language);
    if (!kvl::InstallTranslations(language))
        std::fprintf(stderr, "%s\n", qPrintable(kvl::MsgNoTranslation(language)));

    kvl::TKvlFileList fileList;
    kvl::TDtmAction actions;
    kvl::TFrmMain window(fileList, arguments);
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
