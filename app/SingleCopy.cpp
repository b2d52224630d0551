#include "app/SingleCopy.h"

#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>

namespace {

// How long a later start waits for the holder to take its request: the holder answers from its
// event loop, which a modal dialog keeps running, so only a hung holder makes it wait this long.
constexpr int kDeliveryMs = 3000;

// An activation token is an opaque printable string; anything else arriving on the socket is
// treated as no token, so nothing a stranger writes reaches the environment.
QString Token(const QByteArray& line)
{
    if (line.size() > SingleCopy::kMaxToken)
        return {};
    for (const char c : line) {
        if (c <= ' ' || c > '~')
            return {};
    }
    return QString::fromLatin1(line);
}

}  // namespace

SingleCopy::SingleCopy() = default;

SingleCopy::~SingleCopy()
{
    // The socket goes before the lock, so that no later start finds a socket without a holder.
    if (server_)
        server_->close();
}

QString SingleCopy::MarkerFolder()
{
    // Asking QStandardPaths without XDG_RUNTIME_DIR prints a warning and invents a folder, so the
    // temporary folder is taken directly in that case.
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
        return QDir::tempPath();
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    return runtime.isEmpty() || !QFileInfo(runtime).isDir() ? QDir::tempPath() : runtime;
}

bool SingleCopy::Acquire(const QString& folder)
{
    lock_ = std::make_unique<QLockFile>(QDir(folder).filePath(MarkerName()));
    // No age limit: only a lock whose process has gone counts as stale, never a long-running copy.
    lock_->setStaleLockTime(0);
    if (lock_->tryLock(0)) {
        folder_ = folder;
        return true;
    }
    lock_.reset();
    return false;
}

bool SingleCopy::ListenForLaterStarts(std::function<void(const QString& token)> comeForward)
{
    if (!lock_)
        return false;
    const QString path = QDir(folder_).filePath(SocketName());
    // Holding the marker, this copy is the only one that may own the socket: one there is a crashed
    // copy's.
    QLocalServer::removeServer(path);
    server_ = std::make_unique<QLocalServer>();
    // In the shared temporary folder, only this user may knock.
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server_->listen(path)) {
        server_.reset();
        return false;
    }
    QLocalServer* server = server_.get();
    QObject::connect(server, &QLocalServer::newConnection, server, [server, comeForward = std::move(comeForward)] {
        while (QLocalSocket* knock = server->nextPendingConnection()) {
            QObject::connect(knock, &QLocalSocket::disconnected, knock, &QObject::deleteLater);
            // The request is one line; a line that is no token brings the window forward without one.
            QObject::connect(knock, &QLocalSocket::readyRead, knock, [knock, comeForward] {
                if (!knock->canReadLine() && knock->bytesAvailable() <= kMaxToken)
                    return;
                const QByteArray line = knock->readLine(kMaxToken + 2).trimmed();
                knock->write("ok\n");
                knock->disconnectFromServer();
                comeForward(Token(line));
            });
        }
    });
    return true;
}

bool SingleCopy::AskHolderForward(const QString& token, const QString& folder)
{
    QLocalSocket socket;
    socket.connectToServer(QDir(folder).filePath(SocketName()));
    if (!socket.waitForConnected(kDeliveryMs))
        return false;
    socket.write(token.toLatin1() + '\n');
    if (!socket.waitForBytesWritten(kDeliveryMs))
        return false;
    // The holder answers once it has read the request.
    while (!socket.canReadLine()) {
        if (!socket.waitForReadyRead(kDeliveryMs))
            return false;
    }
    return socket.readLine().trimmed() == "ok";
}
