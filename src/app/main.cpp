#include "core/model/file_list.h"
#include "core/settings/ui_language.h"
#include "core/text/outside_names.h"
#include "ui/dialogs/recovery_prompt.h"
#include "ui/mainwindow/action_module.h"
#include "ui/mainwindow/frm_main.h"
#include "ui/settings/instance_channel.h"
#include "ui/settings/mutex_form.h"
#include "window_options.h"

#include <QApplication>
#include <QIcon>
#include <cstdio>

#ifdef KVL_QUIT_WHEN_SHOWN
#include "ui/textarea/kvl_syn_edit.h"

#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

namespace {

// The build of the window that a benchmark measures, never installed: every
// question is answered OK, and the program ends once the text area has been
// drawn with the list.
void QuitWhenShown(kvl::TFrmMain& window) {
    auto* answer = new QTimer(&window);
    QObject::connect(answer, &QTimer::timeout, [] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
            box->button(QMessageBox::Ok)->click();
    });
    answer->start(10);
    struct TFirstPaint : QObject {
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::Paint)
                QTimer::singleShot(0, qApp, &QCoreApplication::quit);
            return false;
        }
    };
    window.Editor()->viewport()->installEventFilter(new TFirstPaint);
}

} // namespace
#endif

int main(int argc, char** argv) {
    // The token a launcher gives for raising a window, read before the
    // platform takes it out of the environment.
    const QString activationToken = qEnvironmentVariable("XDG_ACTIVATION_TOKEN");
    // The paths as the bytes given: one that is not valid UTF-8 is refused,
    // never replaced by another name.
    const kvl::TOutsideNames outside = kvl::DecodeArguments(argc, argv);
    if (const std::optional<int> status = kvl::AnswerInfoOption(argc, argv, outside.Names))
        return *status;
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
    QStringList arguments = QStringList{QApplication::applicationFilePath()} + outside.Names;
    QString language;
    if (!kvl::TakeLanguageOption(arguments, language))
        std::fprintf(stderr, "%s\n", qPrintable(kvl::MsgLanguageMissing()));
    const bool languageGiven = !language.isEmpty();
    language = kvl::UiLanguage(language);
    if (!kvl::InstallTranslations(language))
        std::fprintf(stderr, "%s\n", qPrintable(kvl::MsgNoTranslation(language)));

    // A second start hands its paths to the running window and ends.
    kvl::TInstanceServer instance;
    if (kvl::HandOverToRunningInstance(arguments, activationToken, instance)) {
        if (outside.Refused > 0)
            std::fprintf(stderr, "%s\n", qPrintable(kvl::MsgUndecodableNames(outside.Refused)));
        if (languageGiven)
            std::fprintf(stderr, "%s\n", qPrintable(kvl::MsgLanguageOfRunningWindow()));
        return 0;
    }

    kvl::TKvlFileList fileList;
    kvl::TDtmAction actions;
    kvl::TFrmMain window(fileList, arguments, &actions);
    window.ListenTo(&instance);
#ifdef KVL_QUIT_WHEN_SHOWN
    QuitWhenShown(window);
#endif
    window.AfterCreate();
    if (outside.Refused > 0)
        window.ShowMsg(kvl::MsgUndecodableNames(outside.Refused), kvl::mtWarning);
    window.show();
    // A journal a killed batch left behind is dealt with first.
    kvl::AskAboutLeftJournals(&window);
    return app.exec();
}
