#pragma once

#include <QLockFile>
#include <QString>

#include <functional>
#include <memory>

// The marker of a running copy: a lock file named "EX_Mutex" in the user's runtime folder (the
// temporary folder where there is none), held for the life of the object. A lock left by a copy
// that crashed is taken over, since the lock file names a process that no longer runs.
//
// Beside it the holder listens on a local socket, "EX_Mutex.socket", through which a later start
// asks it to come to the front, handing over the activation token its launcher gave it (empty
// when there is none). The socket is gone once the holder ends normally; one left by a crash is
// replaced by the next holder.
class SingleCopy {
public:
    SingleCopy();
    ~SingleCopy();
    SingleCopy(const SingleCopy&) = delete;
    SingleCopy& operator=(const SingleCopy&) = delete;

    static QString MarkerName() { return QStringLiteral("EX_Mutex"); }
    static QString SocketName() { return MarkerName() + QStringLiteral(".socket"); }
    static QString MarkerFolder();

    // True when this process now holds the marker; false when another running copy holds it.
    bool Acquire(const QString& folder = MarkerFolder());

    // Holder only: from now on, `comeForward` runs in the event loop for every later start of the
    // same user, with the token that start passed. False when the socket could not be opened
    // (later starts then end silently, as they always did).
    bool ListenForLaterStarts(std::function<void(const QString& token)> comeForward);

    // A later start: asks the holder in `folder` to come forward. Says nothing on failure; true
    // when the holder took the request.
    static bool AskHolderForward(const QString& token, const QString& folder = MarkerFolder());

    // The longest token passed on; anything longer, or not printable ASCII, is passed as none.
    static constexpr qsizetype kMaxToken = 1024;

private:
    class Listener;

    QString folder_;
    std::unique_ptr<QLockFile> lock_;
    std::unique_ptr<Listener> listener_;
};
