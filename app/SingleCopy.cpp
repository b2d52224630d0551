#include "app/SingleCopy.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSocketNotifier>
#include <QStandardPaths>

#include <cerrno>
#include <cstring>
#include <map>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

// The socket is a plain Unix-domain socket watched by Qt's event loop: Qt's own local sockets live
// in its network library, whose loading (with Kerberos and the proxy library it brings) costs every
// start some fourteen million instructions.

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

// The socket's address, or false when the path is too long for one.
bool Address(const QByteArray& path, sockaddr_un& address)
{
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    if (path.isEmpty() || static_cast<std::size_t>(path.size()) >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, path.constData(), static_cast<std::size_t>(path.size()));
    return true;
}

class Descriptor {
public:
    explicit Descriptor(int fd = -1) : fd_(fd) {}
    ~Descriptor()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

bool WaitFor(int fd, short events)
{
    pollfd watched{fd, events, 0};
    int ready = 0;
    do
        ready = ::poll(&watched, 1, kDeliveryMs);
    while (ready < 0 && errno == EINTR);
    return ready > 0;
}

}  // namespace

// The holder's end: the listening socket and the later starts still sending their line.
class SingleCopy::Listener {
public:
    Listener(int fd, QByteArray path, std::function<void(const QString&)> comeForward)
        : fd_(fd), path_(std::move(path)), comeForward_(std::move(comeForward)), notifier_(fd, QSocketNotifier::Read)
    {
        QObject::connect(&notifier_, &QSocketNotifier::activated, [this] { Accept(); });
    }
    ~Listener()
    {
        notifier_.setEnabled(false);
        for (auto& [fd, knock] : knocks_) {
            knock.notifier.reset();
            ::close(fd);
        }
        ::close(fd_);
        ::unlink(path_.constData());
    }
    Listener(const Listener&) = delete;
    Listener& operator=(const Listener&) = delete;

private:
    struct Knock {
        std::unique_ptr<QSocketNotifier> notifier;
        QByteArray line;
    };

    void Accept()
    {
        for (;;) {
            const int fd = ::accept4(fd_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
            if (fd < 0)
                return;
            // Only the user's own later starts are heard, whatever the folder's permissions.
            ucred peer{};
            socklen_t size = sizeof peer;
            if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0 || peer.uid != ::getuid()) {
                ::close(fd);
                continue;
            }
            Knock& knock = knocks_[fd];
            knock.notifier = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
            QObject::connect(knock.notifier.get(), &QSocketNotifier::activated, [this, fd] { Read(fd); });
        }
    }

    // The request is one line; a line that is no token brings the window forward without one, and
    // a start that hangs up before its line ends asks for nothing.
    void Read(int fd)
    {
        const auto found = knocks_.find(fd);
        if (found == knocks_.end())
            return;
        Knock& knock = found->second;
        char buffer[256];
        ssize_t got = 0;
        while ((got = ::read(fd, buffer, sizeof buffer)) > 0 && !knock.line.contains('\n') &&
               knock.line.size() <= kMaxToken)
            knock.line.append(buffer, got);
        const bool ended = got == 0 || (got < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR);
        const qsizetype end = knock.line.indexOf('\n');
        if (end < 0 && knock.line.size() <= kMaxToken && !ended)
            return;
        const bool asked = end >= 0 || knock.line.size() > kMaxToken;
        const QString token = Token(end >= 0 ? knock.line.left(end) : QByteArray());
        if (asked)
            ::send(fd, "ok\n", 3, MSG_NOSIGNAL);
        knock.notifier->setEnabled(false);
        knock.notifier.release()->deleteLater();
        knocks_.erase(found);
        ::close(fd);
        if (asked)
            comeForward_(token);
    }

    int fd_;
    QByteArray path_;
    std::function<void(const QString&)> comeForward_;
    QSocketNotifier notifier_;
    std::map<int, Knock> knocks_;
};

SingleCopy::SingleCopy() = default;

// The socket goes before the lock, so that no later start finds a socket without a holder.
SingleCopy::~SingleCopy() { listener_.reset(); }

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
    const QByteArray path = QFile::encodeName(QDir(folder_).filePath(SocketName()));
    sockaddr_un address{};
    if (!Address(path, address))
        return false;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    // Holding the marker, this copy is the only one that may own the socket: one there is a crashed
    // copy's.
    ::unlink(path.constData());
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 || ::listen(fd, 4) != 0) {
        ::close(fd);
        return false;
    }
    ::chmod(path.constData(), S_IRUSR | S_IWUSR);
    listener_ = std::make_unique<Listener>(fd, path, std::move(comeForward));
    return true;
}

bool SingleCopy::AskHolderForward(const QString& token, const QString& folder)
{
    sockaddr_un address{};
    if (!Address(QFile::encodeName(QDir(folder).filePath(SocketName())), address))
        return false;
    const Descriptor socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (socket.get() < 0 || ::connect(socket.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
        return false;
    const QByteArray line = token.toLatin1() + '\n';
    for (qsizetype sent = 0; sent < line.size();) {
        if (!WaitFor(socket.get(), POLLOUT))
            return false;
        const ssize_t wrote = ::send(socket.get(), line.constData() + sent,
                                     static_cast<std::size_t>(line.size() - sent), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (wrote < 0 && errno != EAGAIN && errno != EINTR)
            return false;
        sent += wrote > 0 ? wrote : 0;
    }
    // The holder answers once it has read the request.
    QByteArray answer;
    char buffer[8];
    while (!answer.contains('\n')) {
        if (!WaitFor(socket.get(), POLLIN))
            return false;
        const ssize_t got = ::recv(socket.get(), buffer, sizeof buffer, MSG_DONTWAIT);
        if (got == 0 || (got < 0 && errno != EAGAIN && errno != EINTR))
            return false;
        if (got > 0)
            answer.append(buffer, got);
    }
    return answer == "ok\n";
}
