#include "app/SingleCopy.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSocketNotifier>
#include <QThread>
#include <QTimer>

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

// Connections taken from the queue in one wake-up, so that a flood of them cannot hold the event loop.
constexpr int kAcceptsPerWake = 16;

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

// The holder's end: the listening socket and the later starts still sending their line. Whatever
// connects, it holds at most kMaxKnocks descriptors for them and each for at most kKnockMs, so that
// connections held open by a stuck or hostile program neither use up its descriptors (which the
// event loop and the display connection need) nor keep it busy.
class SingleCopy::Listener {
public:
    Listener(int fd, QByteArray path, std::function<void(const QString&)> comeForward)
        : fd_(fd), path_(std::move(path)), comeForward_(std::move(comeForward)), notifier_(fd, QSocketNotifier::Read)
    {
        QObject::connect(&notifier_, &QSocketNotifier::activated, [this] { Accept(); });
        backOff_.setSingleShot(true);
        backOff_.setInterval(kBackOffMs);
        QObject::connect(&backOff_, &QTimer::timeout, [this] {
            notifier_.setEnabled(true);
            Accept();
        });
    }
    ~Listener()
    {
        notifier_.setEnabled(false);
        for (auto& [fd, knock] : knocks_) {
            knock.notifier.reset();
            knock.deadline.reset();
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
        std::unique_ptr<QTimer> deadline;
        QByteArray line;
    };

    void Accept()
    {
        for (int taken = 0; taken < kAcceptsPerWake; ++taken) {
            const int fd = ::accept4(fd_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
            if (fd < 0) {
                if (errno == EINTR || errno == ECONNABORTED)
                    continue;
                if (errno == EAGAIN || errno == EWOULDBLOCK)
                    return;  // the queue is empty: the next readable event brings the next one
                // No descriptor (EMFILE, ENFILE) or memory left: the connection stays queued and the
                // socket readable, so listening on would wake the loop again at once, for ever.
                // The queue waits a while instead.
                notifier_.setEnabled(false);
                backOff_.start();
                return;
            }
            // Only the user's own later starts are heard, whatever the folder's permissions.
            ucred peer{};
            socklen_t size = sizeof peer;
            if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0 || peer.uid != ::getuid() ||
                knocks_.size() >= kMaxKnocks) {
                ::close(fd);
                continue;
            }
            Knock& knock = knocks_[fd];
            knock.notifier = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
            QObject::connect(knock.notifier.get(), &QSocketNotifier::activated, [this, fd] { Read(fd); });
            // A start sends its line at once; one that has not within the time is hung up on.
            knock.deadline = std::make_unique<QTimer>();
            knock.deadline->setSingleShot(true);
            QObject::connect(knock.deadline.get(), &QTimer::timeout, [this, fd] {
                if (const auto found = knocks_.find(fd); found != knocks_.end())
                    HangUp(found);
            });
            knock.deadline->start(kKnockMs);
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
        HangUp(found);
        if (asked)
            comeForward_(token);
    }

    // Called from the knock's own notifier or timer, which therefore go later, from the event loop.
    void HangUp(std::map<int, Knock>::iterator knock)
    {
        knock->second.notifier->setEnabled(false);
        knock->second.notifier.release()->deleteLater();
        knock->second.deadline->stop();
        knock->second.deadline.release()->deleteLater();
        ::close(knock->first);
        knocks_.erase(knock);
    }

    int fd_;
    QByteArray path_;
    std::function<void(const QString&)> comeForward_;
    QSocketNotifier notifier_;
    QTimer backOff_;
    std::map<int, Knock> knocks_;
};

SingleCopy::SingleCopy() = default;

// The socket goes before the lock, so that no later start finds a socket without a holder.
SingleCopy::~SingleCopy() { listener_.reset(); }

bool SingleCopy::IsFolderOfUserAlone(mode_t mode, uid_t owner, uid_t user)
{
    return S_ISDIR(mode) && owner == user && (mode & (S_IRWXG | S_IRWXO)) == 0;
}

QString SingleCopy::MarkerFolder(const QByteArray& runtime, const QString& temporary, QString* why)
{
    const uid_t user = ::geteuid();
    struct stat facts {};
    if (!runtime.isEmpty() && ::lstat(runtime.constData(), &facts) == 0 &&
        IsFolderOfUserAlone(facts.st_mode, facts.st_uid, user))
        return QFile::decodeName(runtime);
    // Without one (a plain ssh login, su), a folder of the user's own in the shared temporary folder.
    // Another user may have made it first: it is taken only when it is checked to be the user's alone
    // after the attempt, and its sticky parent keeps others from replacing it after that.
    const QString own = QDir(temporary).filePath(QStringLiteral("solmerica-editor-%1").arg(user));
    const QByteArray path = QFile::encodeName(own);
    const bool made = ::mkdir(path.constData(), S_IRWXU) == 0 || errno == EEXIST;
    if (made && ::lstat(path.constData(), &facts) == 0 && IsFolderOfUserAlone(facts.st_mode, facts.st_uid, user))
        return own;
    if (why != nullptr) {
        *why = QStringLiteral("no folder of this user alone for the single-copy marker (%1 is %2)")
                   .arg(own, made ? QStringLiteral("another user's, or open to others")
                                  : QString::fromLocal8Bit(std::strerror(errno)));
    }
    return {};
}

QString SingleCopy::MarkerFolder(QString* why)
{
    return MarkerFolder(qgetenv("XDG_RUNTIME_DIR"), QDir::tempPath(), why);
}

bool SingleCopy::Acquire(const QString& folder)
{
    problem_.clear();
    if (folder.isEmpty()) {
        problem_ = QStringLiteral("no folder of this user alone for the single-copy marker");
        return false;
    }
    const QString path = QDir(folder).filePath(MarkerName());
    lock_ = std::make_unique<QLockFile>(path);
    // No age limit: only a lock whose process has gone counts as stale, never a long-running copy.
    lock_->setStaleLockTime(0);
    if (lock_->tryLock(0)) {
        folder_ = folder;
        return true;
    }
    // A lock of a copy that is gone has been taken over by now; one that names a live copy is that
    // copy's. Anything else there (a folder, a file that is no lock, one that cannot be read) is no
    // running copy's, and must not end this start without a word. A copy starting this very moment
    // has its lock file made but not yet written: it is given a few moments to write it.
    if (lock_->error() == QLockFile::LockFailedError) {
        for (int look = 0; look < 5; ++look) {
            qint64 pid = 0;
            QString host, application;
            if (lock_->getLockInfo(&pid, &host, &application)) {
                lock_.reset();
                return false;
            }
            QThread::msleep(20);
        }
    }
    problem_ = QStringLiteral("the single-copy marker %1 is no lock of a running copy and cannot be taken").arg(path);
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
    // Not blocking: a holder whose queue is full is given the same time as one that does not answer.
    const Descriptor socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    if (socket.get() < 0)
        return false;
    for (int waited = 0;; waited += 50) {
        if (::connect(socket.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0)
            break;
        if (errno != EAGAIN || waited >= kDeliveryMs)
            return false;
        QThread::msleep(50);
    }
    // The token is the launcher's to give to this user's own window only: a listener of anyone else
    // (one that took the name where others may write) is told nothing.
    ucred peer{};
    socklen_t size = sizeof peer;
    if (::getsockopt(socket.get(), SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0 || peer.uid != ::getuid())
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
