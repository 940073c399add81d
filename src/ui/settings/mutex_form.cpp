/*
 * Lets a running window receive the command lines of later starts. A starting program packs its
 * arguments and activation token into a message for HandOverOrListen; in the running one, the
 * server's HandedOver signal leads to DoDoubleCreate, which emits OnDoubleCreate.
 * ForceForegroundWindow brings a window to the front with such a token.
 */
#include "ui/settings/mutex_form.h"

#include "core/platform/intake_path.h"
#include "core/platform/program_folder.h"
#include "core/settings/ini_file.h"
#include "core/settings/instance_message.h"
#include "ui/settings/instance_channel.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QtDebug>

namespace kvl {

TMutexForm::TMutexForm(QWidget* parent) : TMForm<QMainWindow>(parent) {}

void TMutexForm::ListenTo(TInstanceServer* server) {
    connect(server, &TInstanceServer::HandedOver, this,
            [this](const QString& text, const QString& token) {
                // Stored before the signal goes out, so that receivers of OnDoubleCreate already
                // find this start's token in place.
                m_activationToken = token;
                DoDoubleCreate(text);
            });
}

void TMutexForm::DoDoubleCreate(const QString& param) {
    emit OnDoubleCreate(param);
}

bool HandOverToRunningInstance(const QStringList& arguments, const QString& activationToken,
                               TInstanceServer& server) {
    const QString socket =
        InstanceSocketPath(QFileInfo(QCoreApplication::applicationFilePath()).fileName());
    if (socket.isEmpty())
        return false;
    const bool doubleCreatable =
        TIniFile(IniFilePath())
            .ReadBool(QStringLiteral("MutexForm"), QStringLiteral("DoubleCreatable"), false);
    const QByteArray paths =
        InstanceRecord(irArguments, HandOverText(arguments.mid(1), WorkingFolder()));
    // The cap is compared with the record's text alone, so the header's size is taken off first.
    if (!doubleCreatable && paths.size() - kInstanceRecordHeader > qsizetype(kMaxInstanceRecord))
        qWarning().noquote() << QCoreApplication::translate(
            "TMutexForm", "パスが多すぎるため、実行中のウィンドウに渡せません。");
    QByteArray message;
    // The token has to come first: the receiving side ends the message at the command line record.
    if (!activationToken.isEmpty())
        message += InstanceRecord(irActivationToken, activationToken);
    message += paths;
    // Called even when a second window is allowed, since this program still has to listen if no
    // instance answers.
    return HandOverOrListen(socket, message, !doubleCreatable, server);
}

void ForceForegroundWindow(QWidget* window, const QString& activationToken) {
    // The Wayland platform activates a window with the token in this
    // variable, once.
    if (!activationToken.isEmpty() &&
        QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        qputenv("XDG_ACTIVATION_TOKEN", activationToken.toUtf8());
    window->show();
    window->raise();
    window->activateWindow();
}

} // namespace kvl
