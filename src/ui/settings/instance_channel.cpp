#include "ui/settings/instance_channel.h"

#include "core/platform/file_sys.h"
#include "core/platform/program_folder.h"
#include "core/settings/instance_message.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QTimer>
#include <QtDebug>

#include <memory>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kvl {

namespace {

// How long a connection may take to send its message, and a second instance
// waits to connect and for the running one to take the message (ms).
constexpr int kReceiveTimeout = 5000;
constexpr int kConnectTimeout = 2000;
constexpr int kAnswerTimeout = 10000;
// What the running instance answers once it has the message.
constexpr char kAnswer = '1';

// Holds an exclusive lock on a file for its life; without the file, no lock.
class TFileLock {
public:
    // A link in the file's place is never followed (to create or lock
    // another file).
    explicit TFileLock(const QString& path)
        : m_fd(::open(EncodePath(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW,
                      0600)) {
        if (m_fd >= 0)
            ::flock(m_fd, LOCK_EX);
    }
    ~TFileLock() {
        if (m_fd >= 0)
            ::close(m_fd); // releases the lock
    }
    TFileLock(const TFileLock&) = delete;
    TFileLock& operator=(const TFileLock&) = delete;

private:
    int m_fd;
};

bool IsPrivateFolder(const QString& folder) {
    struct stat st;
    return !folder.isEmpty() && ::stat(EncodePath(folder).constData(), &st) == 0 &&
           S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() && (st.st_mode & 077) == 0;
}

// What tells the instances of one user apart: the display they show on and
// the program folder whose settings and logs they use (reached by whatever
// path), as a short hash, since a socket path holds at most 108 bytes.
QString InstanceKey() {
    const QString folder = ProgramFolder();
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    QByteArray identity;
    for (const QByteArray& part : {qgetenv("WAYLAND_DISPLAY"), qgetenv("DISPLAY"),
                                   EncodePath(canonical.isEmpty() ? folder : canonical)}) {
        identity += part;
        identity += '\0';
    }
    return QString::fromLatin1(
        QCryptographicHash::hash(identity, QCryptographicHash::Sha256).left(8).toHex());
}

} // namespace

QString InstanceSocketPath(const QString& executableName) {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (!IsPrivateFolder(folder) || executableName.isEmpty())
        return QString();
    return folder + QLatin1Char('/') + executableName + QLatin1Char('-') + InstanceKey();
}

qint64 PeerUid(const QLocalSocket& socket) {
    struct ucred cred;
    socklen_t length = sizeof cred;
    if (socket.socketDescriptor() < 0 ||
        ::getsockopt(int(socket.socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &cred, &length) != 0)
        return -1;
    return cred.uid;
}

TInstanceServer::TInstanceServer(QObject* parent)
    : QObject(parent), m_server(new QLocalServer(this)) {
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, &QLocalServer::newConnection, this, &TInstanceServer::NewConnection);
}

TInstanceServer::~TInstanceServer() {
    m_server->close();
}

bool TInstanceServer::Listen(const QString& socketPath) {
    // Listening puts the new socket in the place of whatever has the name: a
    // socket left behind, never a file or folder of another kind.
    struct stat st;
    if (::lstat(EncodePath(socketPath).constData(), &st) == 0 && !S_ISSOCK(st.st_mode))
        return false;
    if (m_server->listen(socketPath))
        return true;
    if (m_server->serverError() != QAbstractSocket::AddressInUseError)
        return false;
    QLocalServer::removeServer(socketPath);
    return m_server->listen(socketPath);
}

bool TInstanceServer::IsListening() const {
    return m_server->isListening();
}

void TInstanceServer::NewConnection() {
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        if (PeerUid(*socket) != qint64(::geteuid())) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        // What the connection has sent lives as long as its socket's signal.
        auto received = std::make_shared<TReceived>();
        QTimer::singleShot(kReceiveTimeout, socket, [socket] { socket->abort(); });
        connect(socket, &QLocalSocket::readyRead, this,
                [this, socket, received] { Read(socket, *received); });
        Read(socket, *received);
    }
}

void TInstanceServer::Read(QLocalSocket* socket, TReceived& received) {
    if (!received.Reader.Feed(socket->readAll())) {
        socket->abort();
        return;
    }
    for (const TInstanceMessageReader::TRecord& record : received.Reader.TakeRecords()) {
        if (record.Type == irActivationToken) {
            received.Token = record.Text;
            continue;
        }
        // The command line ends the message.
        socket->write(&kAnswer, 1);
        socket->disconnectFromServer();
        emit HandedOver(record.Text, received.Token);
        return;
    }
}

bool HandOverOrListen(const QString& socketPath, const QByteArray& message, bool handOver,
                      TInstanceServer& server) {
    const TFileLock lock(socketPath + QLatin1String(".lock"));
    QLocalSocket socket;
    socket.connectToServer(socketPath);
    if (socket.waitForConnected(kConnectTimeout)) {
        // Only an instance of this user hears this user's paths.
        if (!handOver || PeerUid(socket) != qint64(::geteuid()))
            return false;
        socket.write(message);
        while (socket.bytesToWrite() > 0 && socket.waitForBytesWritten(kAnswerTimeout)) {
        }
        socket.waitForReadyRead(kAnswerTimeout);
        return true;
    }
    if (!server.Listen(socketPath))
        qWarning().noquote()
            << QCoreApplication::translate(
                   "TInstanceServer",
                   "%1 で待ち受けられません。ほかの起動は別のウィンドウで開きます。")
                   .arg(socketPath);
    return false;
}

} // namespace kvl
