// The single-copy marker, in process and with real processes of the built program, and the request of
// a later start that brings the running window forward.
#include "app/SingleCopy.h"

#include "app/ComeForward.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstring>
#include <future>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

namespace {

// Checks that one copy at a time holds the marker, that leftovers of a crashed copy are taken
// over, and that a later start's request brings the holder's window forward. The fixture's tests
// run the built editor and read the holder's process id from the marker in a temporary folder. The
// other marker tests create SingleCopy objects in this process and pass the folder to Acquire.
// There a holder must acquire, then listen, and its event loop must run before a request is
// answered.
class SingleCopyTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The editor is looked for beside the test program. If it is not there, the test is
        // skipped rather than failed.
        program = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("solmerica-editor"));
        if (!QFileInfo(program).isExecutable())
            GTEST_SKIP() << "the editor is not built next to the tests";
        ASSERT_TRUE(runtime.isValid());
    }
    void TearDown() override
    {
        // This runs before the members are destroyed, so no copy still uses the temporary folder
        // when it is removed. The wait after kill lets the process end before its QProcess is
        // deleted.
        for (QProcess* process : started) {
            if (process->state() != QProcess::NotRunning) {
                process->kill();
                process->waitForFinished(30000);
            }
            delete process;
        }
    }

    // Each copy runs offscreen with the marker's folder of this test alone.
    QProcess* Start()
    {
        auto* process = new QProcess;
        // The list owns the process from before it starts, so TearDown also deletes one that
        // failed to start.
        started.push_back(process);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        // The private runtime folder keeps these copies from meeting an editor the user has open,
        // and the tests from meeting each other.
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
        process->setProcessEnvironment(environment);
        process->start(program, {});
        EXPECT_TRUE(process->waitForStarted(30000));
        return process;
    }
    QString Marker() const { return QDir(runtime.path()).filePath(SingleCopy::MarkerName()); }
    // The process id written into the marker, 0 while there is none.
    qint64 MarkerHolder() const
    {
        // The id is read from the first line. A line that is not yet a number also gives 0, as
        // toLongLong does on failure.
        QFile file(Marker());
        if (!file.open(QIODevice::ReadOnly))
            return 0;
        return file.readLine().trimmed().toLongLong();
    }
    // Waits (at most a generous bound, not a measured time) until the marker names the process.
    bool WaitUntilHolding(const QProcess* process) const
    {
        // Start returns once the process is launched, which is before it has written the marker,
        // so the marker is read again every 20 ms until it names the process.
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < 30000) {
            if (MarkerHolder() == process->processId())
                return true;
            if (process->state() == QProcess::NotRunning)
                return false;
            QThread::msleep(20);
        }
        return false;
    }

    QString program;
    QTemporaryDir runtime;
    std::vector<QProcess*> started;
};

TEST_F(SingleCopyTest, ASecondStartEndsAtOnceWithStatusZeroWhileTheFirstRuns)
{
    QProcess* first = Start();
    ASSERT_TRUE(WaitUntilHolding(first));

    QProcess* second = Start();
    ASSERT_TRUE(second->waitForFinished(30000));
    EXPECT_EQ(second->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second->exitCode(), 0);
    EXPECT_TRUE(second->readAllStandardError().isEmpty());
    EXPECT_EQ(first->state(), QProcess::Running);
    // The second copy must not write its own id into the marker on its way out.
    EXPECT_EQ(MarkerHolder(), first->processId());

    // Once the first copy has ended, a new start runs.
    first->terminate();
    // The first copy has to be gone before the third starts, or the third would end just as the
    // second did.
    ASSERT_TRUE(first->waitForFinished(30000));
    QProcess* third = Start();
    EXPECT_TRUE(WaitUntilHolding(third));
}

TEST_F(SingleCopyTest, AMarkerLeftByACrashedCopyIsTakenOver)
{
    QProcess* crashed = Start();
    ASSERT_TRUE(WaitUntilHolding(crashed));
    crashed->kill();  // no clean-up: the marker file stays behind
    ASSERT_TRUE(crashed->waitForFinished(30000));
    // Without the leftover file the rest of the test would only show an ordinary first start.
    ASSERT_TRUE(QFileInfo::exists(Marker()));

    // The new process has its own id, so waiting for that id shows the old marker was rewritten
    // and not merely tolerated.
    QProcess* next = Start();
    EXPECT_TRUE(WaitUntilHolding(next));
}

// The second object is refused even though it lives in the same process as the first. The file
// name is spelled out here, so a changed marker name fails the test.
TEST(SingleCopyMarker, IsHeldByOneOwnerAtATimeWithinAProcessFolder)
{
    QTemporaryDir folder;
    SingleCopy first;
    ASSERT_TRUE(first.Acquire(folder.path()));
    EXPECT_TRUE(QFileInfo::exists(QDir(folder.path()).filePath(QStringLiteral("EX_Mutex"))));
    SingleCopy second;
    EXPECT_FALSE(second.Acquire(folder.path()));
}

// A later start's request, sent from a thread of its own as from another process, while this
// thread runs the holder's event loop until the answer is in.
bool AskFromElsewhere(const QString& token, const QString& folder)
{
    // The request runs on its own thread because it waits for an answer that the holder gives from
    // this thread's event loop; asked directly from here, it would keep that loop from running.
    // Token and folder are captured by value, so the thread has its own copies.
    std::future<bool> asked =
        std::async(std::launch::async, [token, folder] { return SingleCopy::AskHolderForward(token, folder); });
    // The zero wait only looks whether the result is there, and qWaitFor handles events between
    // looks. After a timeout the expectation fails, and get still waits for the thread to finish.
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return asked.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }, 30000));
    return asked.get();
}

// The received token differs from the sent one where the token is not acceptable; the holder then
// gets an empty one.
struct TokenCase {
    const char* name;
    QString sent;
    QString received;
};

// A bad token does not spoil the request: the holder is still asked once, without a token. A token
// of kMaxToken characters arrives whole, while one character more drops it entirely instead of
// cutting it short.
TEST(SingleCopyMarker, ALaterStartBringsTheHolderForwardWithItsActivationTokenAndLeavesNothingBehind)
{
    const TokenCase cases[] = {
        {"a launcher's token", QStringLiteral("gnome-shell/solmerica-editor/4711-0-host_TIME12345"),
         QStringLiteral("gnome-shell/solmerica-editor/4711-0-host_TIME12345")},
        {"no token", QString(), QString()},
        {"spaces and line ends", QStringLiteral("one two\rthree"), QString()},
        {"longer than any token", QString(SingleCopy::kMaxToken + 1, QLatin1Char('t')), QString()},
        {"the longest token", QString(SingleCopy::kMaxToken, QLatin1Char('t')),
         QString(SingleCopy::kMaxToken, QLatin1Char('t'))},
    };
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // Nobody holds the marker yet: there is no one to ask.
    EXPECT_FALSE(SingleCopy::AskHolderForward(QString(), folder.path()));
    {
        // The holder lives only in this block, so its destructor must have removed the marker and
        // the socket before the folder is checked below.
        SingleCopy holder;
        ASSERT_TRUE(holder.Acquire(folder.path()));
        std::vector<QString> requests;
        ASSERT_TRUE(holder.ListenForLaterStarts([&requests](const QString& token) { requests.push_back(token); }));
        for (const TokenCase& c : cases) {
            SCOPED_TRACE(c.name);
            requests.clear();
            // This follows the order of a real later start: it fails to get the marker, then asks
            // the holder.
            SingleCopy later;
            ASSERT_FALSE(later.Acquire(folder.path()));
            EXPECT_TRUE(AskFromElsewhere(c.sent, folder.path()));
            // The handler may run after the answer has gone out, so the request is waited for
            // separately.
            ASSERT_TRUE(QTest::qWaitFor([&] { return !requests.empty(); }, 30000));
            ASSERT_EQ(requests.size(), 1u);
            EXPECT_EQ(requests.front().toStdString(), c.received.toStdString());
        }
        // QDir lists a socket only with the System flag; without it the second name would be
        // missing from the list.
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System),
                  QStringList({QStringLiteral("EX_Mutex"), QStringLiteral("EX_Mutex.socket")}));
    }
    EXPECT_TRUE(QDir(folder.path()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System))
        << QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).join(QLatin1Char(' ')).toStdString();
    EXPECT_FALSE(SingleCopy::AskHolderForward(QString(), folder.path()));
}

TEST(SingleCopyMarker, ASocketLeftByACrashedHolderIsReplaced)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    {
        // An ordinary file under the socket's name is enough here, because binding a Unix socket
        // to a path that already exists fails until that path is removed.
        QFile left(QDir(folder.path()).filePath(SingleCopy::SocketName()));
        ASSERT_TRUE(left.open(QIODevice::WriteOnly));
    }
    SingleCopy holder;
    ASSERT_TRUE(holder.Acquire(folder.path()));
    int requests = 0;
    ASSERT_TRUE(holder.ListenForLaterStarts([&requests](const QString&) { ++requests; }));
    EXPECT_TRUE(AskFromElsewhere(QString(), folder.path()));
    EXPECT_TRUE(QTest::qWaitFor([&] { return requests == 1; }, 30000));
}

// Raw sockets let the test stop partway through a request: one client connects and sends nothing,
// the other sends part of a line and closes.
TEST(SingleCopyMarker, AStartThatHangsUpBeforeItsLineAsksForNothingAndBlocksNoOneAfterIt)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    SingleCopy holder;
    ASSERT_TRUE(holder.Acquire(folder.path()));
    std::vector<QString> requests;
    ASSERT_TRUE(holder.ListenForLaterStarts([&requests](const QString& token) { requests.push_back(token); }));

    const QByteArray path = QFile::encodeName(QDir(folder.path()).filePath(SingleCopy::SocketName()));
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The path must be shorter than sun_path, so that at least one zero byte of the cleared
    // structure remains to end it.
    ASSERT_LT(static_cast<std::size_t>(path.size()), sizeof address.sun_path);
    std::memcpy(address.sun_path, path.constData(), static_cast<std::size_t>(path.size()));
    const int silent = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_EQ(::connect(silent, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    const int halfway = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_EQ(::connect(halfway, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    // These 12 bytes carry no line end, so the request is still incomplete when the connection
    // closes.
    ASSERT_EQ(::write(halfway, "half-a-token", 12), 12);
    ::close(halfway);

    // The silent one still hangs on while the next start is heard.
    EXPECT_TRUE(AskFromElsewhere(QStringLiteral("next"), folder.path()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !requests.empty(); }, 30000));
    // Only the complete request was delivered; "half-a-token" must not appear, not even as a
    // request with an empty token.
    EXPECT_EQ(requests, std::vector<QString>{QStringLiteral("next")});
    ::close(silent);
}

struct ForwardCase {
    const char* name;
    bool minimised;
    bool modalDialog;
};

// Another window is made active first in each case, so the focus can only return through
// ComeForward. With a modal dialog up, the window itself cannot take input, so the dialog must get
// the focus while the window behind it is still restored.
TEST(ComeForwardTest, TheWindowIsRestoredAndTheFocusGoesToItOrToTheDialogInFrontOfIt)
{
    const ForwardCase cases[] = {
        {"behind another window", false, false},
        {"minimised", true, false},
        {"minimised with a question up", true, true},
    };
    for (const ForwardCase& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget window;
        window.resize(200, 100);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        // The dialog is declared after its parent and so destroyed before it; in the other order
        // the parent would delete a dialog that lives on the stack. It is shown only in the case
        // that needs it.
        QDialog question(&window);
        if (c.modalDialog) {
            question.setModal(true);
            question.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&question));
        }
        QWidget other;  // the emulator the player went back to
        other.show();
        other.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
        if (c.minimised) {
            window.showMinimized();
            // Minimising may take effect only after events are handled, so the state is awaited;
            // otherwise ComeForward could run on a window that is not minimised yet.
            ASSERT_TRUE(QTest::qWaitFor([&] { return window.isMinimized(); }));
        }

        ComeForward(window, QString());
        QWidget* const focused = c.modalDialog ? static_cast<QWidget*>(&question) : &window;
        EXPECT_TRUE(QTest::qWaitForWindowActive(focused));
        EXPECT_FALSE(window.isMinimized());
        EXPECT_TRUE(window.isVisible());
        EXPECT_EQ(QApplication::activeWindow(), focused);
    }
}

}  // namespace
