#include "core/model/file_list.h"
#include "core/platform/program_folder.h"
#include "core/settings/ini_file.h"
#include "core/text/outside_names.h"
#include "ui/dialogs/recovery_prompt.h"
#include "ui/mainwindow/action_module.h"
#include "ui/mainwindow/frm_main.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

int main(int argc, char** argv) {
    // The paths as the bytes given: one that is not valid UTF-8 is refused,
    // never replaced by another name.
    const kvl::TOutsideNames arguments = kvl::DecodeArguments(argc, argv);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("kavolin"));
    QApplication::setApplicationDisplayName(QStringLiteral("Kavolin"));
    // Standard buttons and dialogs of Qt read in Japanese.
    QTranslator qtTranslator;
    if (qtTranslator.load(QLocale(QLocale::Japanese), QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtTranslator);

    kvl::TKvlFileList fileList;
    kvl::TDtmAction actions;
    kvl::TFrmMain window(fileList,
                         QStringList{QApplication::applicationFilePath()} + arguments.Names);
    window.AfterCreate();
    if (arguments.Refused > 0)
        window.ShowMsg(kvl::MsgUndecodableNames(arguments.Refused), kvl::mtWarning);
    actions.Attach(&window);
    window.show();
    kvl::AskAboutLeftJournals(&window);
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
