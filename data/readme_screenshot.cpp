// Takes the README's screenshots of the window: the real main window and
// command module on a few sample files, three of them being renamed, and
// optionally the find/replace dialog with a preview over them.
// readme_screenshot OUTPUT.png [REPLACE.png] [--lang CODE]; run on the
// offscreen platform.
#include "core/model/file_list.h"
#include "core/settings/ui_language.h"
#include "ui/dialogs/frm_replace.h"
#include "ui/mainwindow/action_module.h"
#include "ui/mainwindow/frm_main.h"
#include "ui/textarea/kvl_syn_edit.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QPushButton>
#include <QTemporaryDir>
#include <QThread>
#include <cstdio>

// The exit status is 2 without an output path, 1 when an image cannot be written and 0 otherwise.
int main(int argc, char** argv) {
    QTemporaryDir home;
    QTemporaryDir root(QDir::tempPath() + QStringLiteral("/kavolin-XXXXXX"));
    // Set before the application object and the window exist, so that whatever they look up under
    // this variable is already the temporary folder.
    qputenv("KAVOLIN_HOME", home.path().toUtf8());
    QApplication app(argc, argv);
    QApplication::setApplicationDisplayName(QStringLiteral("Kavolin"));
    QIcon::setFallbackThemeName(QStringLiteral("Adwaita"));
    QStringList arguments = QApplication::arguments();
    if (arguments.size() < 2) {
        std::fprintf(stderr, "usage: readme_screenshot OUTPUT.png [REPLACE.png] [--lang CODE]\n");
        return 2;
    }
    // Taken out by position before the language option is looked at, so the output path has to
    // come directly after the program name.
    const QString output = arguments.takeAt(1);
    QString language;
    kvl::TakeLanguageOption(arguments, language);
    const QString replaceOutput = arguments.size() > 1 ? arguments.at(1) : QString();
    kvl::InstallTranslations(language);

    QDir dir(root.path());
    dir.mkdir(QStringLiteral("写真"));
    dir.cd(QStringLiteral("写真"));
    dir.mkdir(QStringLiteral("資料"));
    for (const char* name :
         {"IMG_0412.jpg", "IMG_0413.jpg", "IMG_0414.jpg", "memo.txt", "旅程表.pdf"}) {
        QFile file(dir.filePath(QString::fromUtf8(name)));
        file.open(QIODevice::WriteOnly);
        // fileName() is the whole path here, so the size follows from the path's length and lies
        // between 1 and 7 KiB: a path of 40 characters gives 40 % 7 = 5 and so 6 * 1024 bytes.
        file.write(QByteArray(1024 * (1 + file.fileName().size() % 7), 'x'));
    }

    // Destruction runs backwards: the window goes first, then the actions, then the list.
    kvl::TKvlFileList fileList;
    kvl::TDtmAction actions;
    kvl::TFrmMain window(fileList, {QStringLiteral("kavolin"), dir.path()});
    window.AfterCreate();
    actions.Attach(&window);
    window.resize(1120, 440);
    window.show();
    QApplication::processEvents();

    kvl::TKvlSynEdit* edit = window.Editor();
    for (int line = 0; line < 3; ++line) {
        // Replaces the first four characters of the line: one that starts with IMG_0412 then
        // starts with kyoto_0412.
        edit->setSelection(line, 0, line, 4);
        edit->replaceSelectedText(QStringLiteral("kyoto_"));
    }
    // Column 10 is just behind kyoto_0414, six new characters and four digits.
    edit->setCursorPosition(2, 10);
    // Five rounds, about 100 ms in all, give queued events and short timers time to run before the
    // window is grabbed.
    for (int i = 0; i < 5; ++i) {
        QApplication::processEvents();
        QThread::msleep(20);
    }
    // Without an alpha channel the file is smaller.
    const auto save = [](QWidget& widget, const QString& path) {
        const QImage shot = widget.grab().toImage().convertToFormat(QImage::Format_RGB888);
        if (shot.save(path))
            return true;
        std::fprintf(stderr, "readme_screenshot: cannot write %s\n", qPrintable(path));
        return false;
    };
    if (!save(window, output))
        return 1;
    if (replaceOutput.isEmpty())
        return 0;

    // The edits taken back, a numbering previewed over the photos.
    actions.Action(QStringLiteral("ActEdtClearEdit"))->trigger();
    actions.Action(QStringLiteral("ActFindReplace"))->trigger();
    // Fetched after its action has run, since the calls below need the dialog to be there.
    kvl::TFrmReplace* dialog = actions.FrmReplace();
    dialog->CmbSearch()->setEditText(QStringLiteral("IMG_*"));
    dialog->CmbReplace()->setEditText(QStringLiteral("kyoto_<n01>"));
    dialog->BtnSearch()->click();
    for (int i = 0; i < 5; ++i) {
        QApplication::processEvents();
        QThread::msleep(20);
    }
    return save(*dialog, replaceOutput) ? 0 : 1;
}
