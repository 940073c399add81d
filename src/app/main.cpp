#include "core/model/file_list.h"
#include "ui/mainwindow/action_module.h"
#include "ui/mainwindow/frm_main.h"
#include "ui/settings/instance_channel.h"
#include "ui/settings/mutex_form.h"

#include <QApplication>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

int main(int argc, char** argv) {
    // The token a launcher gives for raising a window, read before the
    // platform takes it out of the environment.
    const QString activationToken = qEnvironmentVariable("XDG_ACTIVATION_TOKEN");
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

    // A second start hands its paths to the running window and ends.
    kvl::TInstanceServer instance;
    if (kvl::HandOverToRunningInstance(QApplication::arguments(), activationToken, instance))
        return 0;

    kvl::TKvlFileList fileList;
    kvl::TDtmAction actions;
    kvl::TFrmMain window(fileList, QApplication::arguments(), &actions);
    window.ListenTo(&instance);
    window.AfterCreate();
    window.show();
    return app.exec();
}
