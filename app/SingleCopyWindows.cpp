// The marker of a running copy on Windows: the named mutex "EX_Mutex" in the session's own namespace
// (Local\), tested with OpenMutexW and created with CreateMutexW, as every Windows program that
// keeps to one copy does. A later start finds the holder's window by asking each top-level window
// with a message registered for the purpose; only the holder's windows answer it.
#include "app/SingleCopy.h"

#include <QAbstractEventDispatcher>
#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QTimer>

#include <windows.h>

namespace {

const wchar_t kMutexName[] = L"Local\\EX_Mutex";

// How long a later start waits for one window to answer: only a hung holder makes it wait this long.
constexpr UINT kDeliveryMs = 3000;

// The holder's answer, which no window answers a message it does not know with (that is 0).
constexpr LRESULT kHolderAnswer = 0x45584D;  // "EXM"

UINT ComeForwardMessage()
{
    static const UINT message = RegisterWindowMessageW(L"EX_Mutex.ComeForward");
    return message;
}

}  // namespace

// The holder's end: a filter on the messages of its own windows.
class SingleCopy::Listener : public QAbstractNativeEventFilter {
public:
    explicit Listener(std::function<void(const QString&)> comeForward) : comeForward_(std::move(comeForward))
    {
        QCoreApplication::instance()->installNativeEventFilter(this);
    }
    ~Listener() override
    {
        if (QCoreApplication::instance() != nullptr)
            QCoreApplication::instance()->removeNativeEventFilter(this);
    }
    Listener(const Listener&) = delete;
    Listener& operator=(const Listener&) = delete;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override
    {
        if (eventType != "windows_generic_MSG" || ComeForwardMessage() == 0)
            return false;
        const MSG* msg = static_cast<const MSG*>(message);
        if (msg->message != ComeForwardMessage())
            return false;
        *result = kHolderAnswer;
        // The window comes forward from the event loop, after the asking start has its answer: moving
        // windows inside a message sent from another process would keep that process waiting.
        QTimer::singleShot(0, QCoreApplication::instance(), [comeForward = comeForward_] { comeForward(QString()); });
        return true;
    }

private:
    std::function<void(const QString&)> comeForward_;
};

SingleCopy::SingleCopy() = default;

SingleCopy::~SingleCopy()
{
    listener_.reset();
    if (mutex_ != nullptr)
        CloseHandle(static_cast<HANDLE>(mutex_));
}

// The named mutex lives in the session's namespace, not in a folder.
QString SingleCopy::MarkerFolder(const QByteArray&, const QString&, QString*) { return QString(); }
QString SingleCopy::MarkerFolder(QString*) { return QString(); }

bool SingleCopy::Acquire(const QString&)
{
    if (HANDLE other = OpenMutexW(MUTEX_ALL_ACCESS, FALSE, kMutexName); other != nullptr) {
        CloseHandle(other);
        return false;
    }
    HANDLE mutex = CreateMutexW(nullptr, FALSE, kMutexName);
    // Another copy may have made it between the two calls.
    if (mutex != nullptr && GetLastError() == ERROR_ALREADY_EXISTS) {
        CloseHandle(mutex);
        return false;
    }
    // A mutex that cannot be made at all leaves this copy without a marker, but running: one copy
    // too many is better than none. A window program has no console to say so on.
    mutex_ = mutex;
    return true;
}

bool SingleCopy::ListenForLaterStarts(std::function<void(const QString& token)> comeForward)
{
    if (ComeForwardMessage() == 0 || QCoreApplication::instance() == nullptr)
        return false;
    listener_ = std::make_unique<Listener>(std::move(comeForward));
    return true;
}

namespace {

struct Search {
    UINT message;
    bool answered;
};

BOOL CALLBACK AskWindow(HWND window, LPARAM parameter)
{
    auto* search = reinterpret_cast<Search*>(parameter);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner == GetCurrentProcessId())
        return TRUE;
    DWORD_PTR answer = 0;
    if (SendMessageTimeoutW(window, search->message, 0, 0, SMTO_ABORTIFHUNG | SMTO_BLOCK, kDeliveryMs, &answer) != 0 &&
        answer == static_cast<DWORD_PTR>(kHolderAnswer)) {
        search->answered = true;
        return FALSE;
    }
    return TRUE;
}

}  // namespace

bool SingleCopy::AskHolderForward(const QString&, const QString&)
{
    const UINT message = ComeForwardMessage();
    if (message == 0)
        return false;
    // Windows lets only the program the user just started take the foreground; this start hands
    // that right on to the holder, which then brings its window forward itself.
    AllowSetForegroundWindow(ASFW_ANY);
    Search search{message, false};
    EnumWindows(AskWindow, reinterpret_cast<LPARAM>(&search));
    return search.answered;
}
