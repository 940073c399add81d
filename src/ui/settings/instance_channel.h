#pragma once

#include "core/settings/instance_message.h"

#include <QObject>
#include <QString>

class QLocalServer;
class QLocalSocket;

namespace kvl {

// The socket through which a second instance of the program hands its
// command line to the running one: in the user's private runtime folder
// ($XDG_RUNTIME_DIR, which only its owner may enter), named after the
// executable's file name and a short hash of the display ($WAYLAND_DISPLAY
// and $DISPLAY) and the program folder, so that only a start on the same
// display with the same program folder hands over to it. Empty when that
// folder is not private to this user: the program then runs without the
// single-instance rule.
QString InstanceSocketPath(const QString& executableName);

// The running instance's end of the socket. Every connection is checked:
// one from another user id is dropped unread, and one whose record is
// longer than the cap, or whose text is no valid UTF-8, is dropped with
// nothing of it used. A connection that has sent nothing whole within a
// few seconds is dropped too.
class TInstanceServer : public QObject {
    Q_OBJECT

public:
    explicit TInstanceServer(QObject* parent = nullptr);
    ~TInstanceServer() override;

    // Listens at the path (a socket file there no instance answers at, left
    // by one that crashed, is replaced). Only this user may connect.
    bool Listen(const QString& socketPath);
    bool IsListening() const;

signals:
    // A second instance handed over its command line; activationToken is the
    // one it was started with (empty without).
    void HandedOver(const QString& text, const QString& activationToken);

private:
    // What one connection has sent so far.
    struct TReceived {
        TInstanceMessageReader Reader;
        QString Token;
    };

    void NewConnection();
    void Read(QLocalSocket* socket, TReceived& received);

    QLocalServer* m_server;
};

// The single-instance check of a starting program, made under a lock beside
// the socket (socketPath + ".lock", never opened through a link) so that two
// programs starting at once never both take it:
// - an instance of this user answers at socketPath: with handOver set, the
//   message goes to it, and the result is true (the caller ends at once
//   without showing a window); without, this one runs beside it;
// - no instance answers: server listens at socketPath for later starts.
// Otherwise the result is false.
bool HandOverOrListen(const QString& socketPath, const QByteArray& message, bool handOver,
                      TInstanceServer& server);

// The user id of a connected local socket's peer, or -1 when unknown.
qint64 PeerUid(const QLocalSocket& socket);

} // namespace kvl
