#pragma once

#include <QLockFile>
#include <QString>

#include <cstddef>
#include <functional>
#include <memory>
#ifdef Q_OS_UNIX
#include <sys/types.h>
#endif

// The marker of a running copy: a lock file named "EX_Mutex" in a folder of the user alone, held
// for the life of the object. A lock left by a copy that crashed is taken over, since the lock file
// names a process that no longer runs. The folder is the user's runtime folder, or one of the user's
// own under the temporary folder: never a folder that others may write, where any other user could
// hold the name first and keep every start of ours from running, as a named mutex in the user's own
// session keeps others out on Windows.
//
// Beside it the holder listens on a local socket, "EX_Mutex.socket", through which a later start
// asks it to come to the front, handing over the activation token its launcher gave it (empty
// when there is none). The socket is gone once the holder ends normally; one left by a crash is
// replaced by the next holder.
//
// On Windows the marker is the named mutex "EX_Mutex" of the user's session (Local\EX_Mutex) and no
// folder is used; a later start finds the holder's window by a message only it answers, and hands
// it the right to come to the front.
class SingleCopy {
public:
    SingleCopy();
    ~SingleCopy();
    SingleCopy(const SingleCopy&) = delete;
    SingleCopy& operator=(const SingleCopy&) = delete;

    static QString MarkerName() { return QStringLiteral("EX_Mutex"); }
    static QString SocketName() { return MarkerName() + QStringLiteral(".socket"); }

    // The folder of the marker: `runtime` ($XDG_RUNTIME_DIR) when it is a directory of the user
    // alone, else "solmerica-editor-<uid>" under `temporary`, made for the purpose. Empty when neither
    // can be had; then `why` (when given) says why in words for one line.
    static QString MarkerFolder(const QByteArray& runtime, const QString& temporary, QString* why = nullptr);
    static QString MarkerFolder(QString* why = nullptr);  // from the environment

#ifdef Q_OS_UNIX
    // A directory that belongs to `user` and that no one else may enter, read, or write in: the
    // facts of the folder itself (lstat), so a link to such a folder is none.
    static bool IsFolderOfUserAlone(mode_t mode, uid_t owner, uid_t user);
#endif

    // True when this process now holds the marker; false when another running copy holds it, or when
    // the marker cannot be used at all: then Problem() says why, and the caller runs unguarded.
    bool Acquire(const QString& folder = MarkerFolder());
    const QString& Problem() const { return problem_; }

    // Holder only: from now on, `comeForward` runs in the event loop for every later start of the
    // same user, with the token that start passed. False when the socket could not be opened
    // (later starts then end silently, as they always did).
    bool ListenForLaterStarts(std::function<void(const QString& token)> comeForward);

    // A later start: asks the holder in `folder` to come forward. Says nothing on failure; true
    // when the holder took the request. A listener that is not this user is told nothing.
    static bool AskHolderForward(const QString& token, const QString& folder = MarkerFolder());

    // The longest token passed on; anything longer, or not printable ASCII, is passed as none.
    static constexpr qsizetype kMaxToken = 1024;
    // The later starts heard at once; any beyond them are hung up on at once.
    static constexpr std::size_t kMaxKnocks = 4;
    // How long a later start may take to send its line once it has connected.
    static constexpr int kKnockMs = 1000;
    // How long the holder stops accepting when it has no descriptor left for a connection.
    static constexpr int kBackOffMs = 250;

private:
    class Listener;

    QString folder_;
    QString problem_;
    std::unique_ptr<QLockFile> lock_;
    std::unique_ptr<Listener> listener_;
    [[maybe_unused]] void* mutex_ = nullptr;  // Windows: the named mutex's handle
};
