// The single-copy marker, in process and with real processes of the built program, and the request of
// a later start that brings the running window forward.
#include "app/SingleCopy.h"

#include "app/ComeForward.h"
#include "tests/SilentConnectionHolder.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <future>
#include <grp.h>
#include <optional>
#include <poll.h>
#include <pwd.h>
#include <string>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// Fixture for tests that run the built editor as child processes. Start launches a copy whose
// marker folder belongs to the test, WaitUntilHolding polls the marker until it names that copy,
// and TearDown ends whatever still runs. Tests must wait for one copy to hold the marker before
// starting the next, or either of the two could win it.
class SingleCopyTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        program = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("solmerica-editor"));
        // A skip in SetUp keeps the test body from running, while TearDown still runs and finds
        // the list of processes empty.
        if (!QFileInfo(program).isExecutable())
            GTEST_SKIP() << "the editor is not built next to the tests";
        ASSERT_TRUE(runtime.isValid());
    }
    void TearDown() override
    {
        // Copies are killed and waited for before their QProcess is deleted, so none still uses
        // the runtime folder when that member removes it after TearDown.
        for (QProcess* process : started) {
            if (process->state() != QProcess::NotRunning) {
                process->kill();
                process->waitForFinished(30000);
            }
            delete process;
        }
    }

    // Each copy runs offscreen with the marker's folder of this test alone: its runtime folder, or
    // with `temporary`, none and a temporary folder of the test's own.
    QProcess* Start(const QString& temporary = QString())
    {
        auto* process = new QProcess;
        // Registered before anything can fail, so TearDown ends and deletes the process whatever
        // the test does with the returned pointer, which it must not delete itself.
        started.push_back(process);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        if (temporary.isEmpty()) {
            environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
        } else {
            // The variable has to be removed, not just left unset here: the child would otherwise
            // inherit the one of the session the tests run in. TMPDIR is where QDir::tempPath()
            // looks first on Unix.
            environment.remove(QStringLiteral("XDG_RUNTIME_DIR"));
            environment.insert(QStringLiteral("TMPDIR"), temporary);
        }
        process->setProcessEnvironment(environment);
        process->start(program, {});
        // This covers the launch of the program alone. The marker is taken some time later, which
        // is what WaitUntilHolding is for.
        EXPECT_TRUE(process->waitForStarted(30000));
        return process;
    }
    QString Marker(const QString& folder = QString()) const
    {
        return QDir(folder.isEmpty() ? runtime.path() : folder).filePath(SingleCopy::MarkerName());
    }
    // The process id written into the marker, 0 while there is none.
    qint64 MarkerHolder(const QString& folder = QString()) const
    {
        QFile file(Marker(folder));
        if (!file.open(QIODevice::ReadOnly))
            return 0;
        // The process id stands on the first line of the lock file, and readLine keeps the line
        // end, hence the trim. Text that is no number gives 0, so a file caught half written
        // counts as having no holder and the caller polls again.
        return file.readLine().trimmed().toLongLong();
    }
    // Waits (at most a generous bound, not a measured time) until the marker names the process.
    bool WaitUntilHolding(const QProcess* process, const QString& folder = QString()) const
    {
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < 30000) {
            // Comparing with the id of this very process matters after a crash: the file is
            // already there then, but names the dead copy until the new one has replaced it.
            if (MarkerHolder(folder) == process->processId())
                return true;
            if (process->state() == QProcess::NotRunning)
                return false;
            QThread::msleep(20);
        }
        return false;
    }

    QString program;
    // Google Test builds a new fixture object for each test, so each has a fresh folder and its
    // copies meet neither those of another test nor an editor in use on the machine.
    QTemporaryDir runtime;
    // Owns the processes; TearDown deletes them.
    std::vector<QProcess*> started;
};

// The second start must end quietly and leave the holder as it was, with the same process running
// and its id still in the marker. The empty error output tells this case apart from a start that
// runs unguarded, which reports a line there.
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
    EXPECT_EQ(MarkerHolder(), first->processId());

    // Once the first copy has ended, a new start runs.
    first->terminate();
    // The first copy has to be gone before the third starts, otherwise the third would be turned
    // away like the second.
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
    // Makes sure the case is real: had the killed copy's file vanished, the next start would
    // merely find an empty folder.
    ASSERT_TRUE(QFileInfo::exists(Marker()));

    QProcess* next = Start();
    EXPECT_TRUE(WaitUntilHolding(next));
}

// Without a runtime folder the marker goes into a folder of the user's own under the temporary
// folder; where that cannot be had (another user made it first, open to all), the editor runs
// anyway, without the guard, and says so in one line.
TEST_F(SingleCopyTest, WithoutARuntimeFolderTheUsersOwnFolderHoldsTheMarkerOrTheEditorRunsUnguarded)
{
    QTemporaryDir temporary;
    ASSERT_TRUE(temporary.isValid());
    // The expected folder carries the effective user id, so user 1000 gets solmerica-editor-1000.
    // Different users sharing one temporary folder thus have different names.
    const QString own = QDir(temporary.path()).filePath(QStringLiteral("solmerica-editor-%1").arg(::geteuid()));
    // What any other user can make in a shared temporary folder: the marker's name, taken first.
    ASSERT_TRUE(QDir(temporary.path()).mkdir(SingleCopy::MarkerName()));
    // The socket's name is taken as well, by a link that leads nowhere. Both obstacles lie
    // directly in the temporary folder, so they do no harm as long as the editor works inside its
    // own subfolder.
    ASSERT_TRUE(QFile::link(QStringLiteral("/nonexistent"), QDir(temporary.path()).filePath(SingleCopy::SocketName())));

    QProcess* first = Start(temporary.path());
    ASSERT_TRUE(WaitUntilHolding(first, own));
    struct stat facts {};
    // lstat looks at the entry itself, so a link put there would not pass for the folder it points
    // to. The mask 07777 includes the sticky and set-id bits, which must be clear too.
    ASSERT_EQ(::lstat(QFile::encodeName(own).constData(), &facts), 0);
    EXPECT_EQ(facts.st_mode & 07777, 0700u);
    QProcess* second = Start(temporary.path());
    ASSERT_TRUE(second->waitForFinished(30000));
    EXPECT_EQ(second->exitCode(), 0);
    // Looks for the editor's own prefix instead of demanding empty output, because Qt may print
    // messages of its own when no runtime folder is set.
    EXPECT_FALSE(second->readAllStandardError().contains("solmerica-editor:"));
    first->terminate();
    ASSERT_TRUE(first->waitForFinished(30000));

    // The folder the first copy made is cleared away so that the second half begins with one whose
    // mode is set here.
    ASSERT_TRUE(QDir(own).removeRecursively());
    ASSERT_EQ(::mkdir(QFile::encodeName(own).constData(), 0700), 0);
    // mkdir's mode is cut by the process's umask (0777 under umask 022 becomes 0755), so the wide
    // mode is set by chmod, which is not.
    ASSERT_EQ(::chmod(QFile::encodeName(own).constData(), 0777), 0);  // as a stranger would leave it
    // Two rounds without ending the first copy: the second unguarded start meets one already
    // running and must run as well.
    for (int copy = 0; copy < 2; ++copy) {
        QProcess* unguarded = Start(temporary.path());
        // Here a wait that times out is the success: false means the copy is still running after
        // 1.5 seconds. The pause also gives it time to write its line before the output is read.
        EXPECT_FALSE(unguarded->waitForFinished(1500)) << "ended instead of running unguarded";
        const QList<QByteArray> lines = unguarded->readAllStandardError().split('\n');
        const auto said = std::count_if(lines.begin(), lines.end(),
                                        [](const QByteArray& line) { return line.startsWith("solmerica-editor: "); });
        EXPECT_EQ(said, 1);
        const auto line = std::find_if(lines.begin(), lines.end(),
                                       [](const QByteArray& l) { return l.startsWith("solmerica-editor: "); });
        // The count above is only an EXPECT, so the test gets here even with no such line, and the
        // end iterator must not be dereferenced.
        if (line != lines.end()) {
            EXPECT_TRUE(line->contains(QFile::encodeName(own))) << line->toStdString();
            EXPECT_TRUE(line->endsWith("starting without the single-copy guard")) << line->toStdString();
        }
    }
    // The editor must not have left a marker in the folder it refused.
    EXPECT_FALSE(QFileInfo::exists(Marker(own)));
}

// The check takes mode and owner as plain values, so the table can cover root and other users
// without such files existing. Any permission bit for group or others decides against the folder:
// 0710 leaves 010 under the mask 077, while 0500 leaves nothing and passes although the owner
// cannot write.
TEST(SingleCopyFolder, OnlyADirectoryOfTheUserWithNoAccessForOthersIsTheUsersAlone)
{
    struct Case {
        const char* name;
        mode_t mode;
        uid_t owner;
        bool alone;
    };
    const uid_t me = 1000, other = 1001;
    const Case cases[] = {
        {"0700", S_IFDIR | 0700, me, true},
        {"0500", S_IFDIR | 0500, me, true},
        {"group may enter", S_IFDIR | 0710, me, false},
        {"others may write", S_IFDIR | 0702, me, false},
        {"open to all, sticky", S_IFDIR | 01777, me, false},
        {"another user's", S_IFDIR | 0700, other, false},
        {"root's", S_IFDIR | 0700, 0, false},
        {"a link", S_IFLNK | 0777, me, false},
        {"a file", S_IFREG | 0600, me, false},
        {"a socket", S_IFSOCK | 0600, me, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SingleCopy::IsFolderOfUserAlone(c.mode, c.owner, me), c.alone) << c.name;
}

// Each row builds a situation at two paths, the runtime folder and the user's own folder under the
// temporary one, and names which of them MarkerFolder must return. An unfit runtime folder leads
// on to the own folder; an unfit own folder has nothing after it and gives an empty result with a
// reason.
TEST(SingleCopyFolder, TheRuntimeFolderWhenItIsTheUsersAloneElseAFolderOfTheUsersOwn)
{
    enum class Is { Runtime, Own, None };
    struct Case {
        const char* name;
        // Called before MarkerFolder, with paths at which nothing exists yet; a row that leaves
        // one alone tests the missing folder.
        std::function<void(const QString& runtime, const QString& own)> make;
        // False passes an empty value for the runtime folder, as when the variable is not set.
        // That differs from a set path with nothing at it, which has a row of its own.
        bool runtimeSet;
        Is chosen;
    };
    // The mode is applied by chmod so that the umask cannot narrow it. A failed ASSERT leaves just
    // this lambda, not the test, but still marks the test as failed.
    const auto dir = [](const QString& path, mode_t mode) {
        ASSERT_EQ(::mkdir(QFile::encodeName(path).constData(), 0700), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), mode), 0);
    };
    const auto file = [](const QString& path) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    };
    const auto link = [](const QString& target, const QString& path) {
        ASSERT_EQ(::symlink(QFile::encodeName(target).constData(), QFile::encodeName(path).constData()), 0);
    };
    const Case cases[] = {
        {"a runtime folder of the user alone", [&](const QString& r, const QString&) { dir(r, 0700); }, true,
         Is::Runtime},
        {"no runtime folder set", [](const QString&, const QString&) {}, false, Is::Own},
        {"a runtime folder that is missing", [](const QString&, const QString&) {}, true, Is::Own},
        {"a runtime folder others may enter", [&](const QString& r, const QString&) { dir(r, 0755); }, true, Is::Own},
        {"a runtime folder that is a link to one of the user alone",
         [&](const QString& r, const QString&) {
             // The target would pass by itself, so this row fails if the check follows the link
             // instead of judging the entry at the given path.
             dir(r + QStringLiteral(".real"), 0700);
             link(r + QStringLiteral(".real"), r);
         },
         true, Is::Own},
        {"a runtime folder that is a file", [&](const QString& r, const QString&) { file(r); }, true, Is::Own},
        {"the user's own folder made before", [&](const QString&, const QString& o) { dir(o, 0700); }, false, Is::Own},
        {"the own folder open to all", [&](const QString&, const QString& o) { dir(o, 0777); }, false, Is::None},
        {"the own folder a link to a folder of the user alone",
         [&](const QString&, const QString& o) {
             dir(o + QStringLiteral(".real"), 0700);
             link(o + QStringLiteral(".real"), o);
         },
         false, Is::None},
        {"the own folder a file", [&](const QString&, const QString& o) { file(o); }, false, Is::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new base for each row keeps a folder made or refused in one row from deciding the
        // next.
        QTemporaryDir base;
        ASSERT_TRUE(base.isValid());
        const QString runtime = QDir(base.path()).filePath(QStringLiteral("runtime"));
        const QString temporary = QDir(base.path()).filePath(QStringLiteral("tmp"));
        // The temporary folder exists in each row, as on a real system. The runtime folder is not
        // made here because its absence is one of the cases.
        ASSERT_TRUE(QDir().mkpath(temporary));
        const QString own = QDir(temporary).filePath(QStringLiteral("solmerica-editor-%1").arg(::geteuid()));
        c.make(runtime, own);
        QString why;
        const QString chosen =
            SingleCopy::MarkerFolder(c.runtimeSet ? QFile::encodeName(runtime) : QByteArray(), temporary, &why);
        switch (c.chosen) {
        case Is::Runtime: EXPECT_EQ(chosen.toStdString(), runtime.toStdString()); break;
        case Is::Own: {
            EXPECT_EQ(chosen.toStdString(), own.toStdString());
            struct stat facts {};
            // Whether MarkerFolder made the folder itself or found it from before, it must end up
            // a real directory with exactly mode 0700.
            ASSERT_EQ(::lstat(QFile::encodeName(own).constData(), &facts), 0);
            EXPECT_TRUE(S_ISDIR(facts.st_mode));
            EXPECT_EQ(facts.st_mode & 07777, 0700u);
            break;
        }
        case Is::None:
            EXPECT_TRUE(chosen.isEmpty()) << chosen.toStdString();
            // The reason must name the refused folder and stay on one line, since the editor
            // reports it as a single line of error output.
            EXPECT_TRUE(why.contains(own)) << why.toStdString();
            EXPECT_FALSE(why.contains(QLatin1Char('\n')));
            break;
        }
        // A folder that was chosen must also accept a marker. The lock is released at the end of
        // this block, before the temporary base is removed.
        if (c.chosen != Is::None) {
            SingleCopy marker;
            EXPECT_TRUE(marker.Acquire(chosen));
        }
    }
}

// Only a lock of a running copy ends a start; anything else where the marker should be (left by a
// script, a broken disk) lets the editor run without the guard, with the reason.
TEST(SingleCopyMarker, WhatIsNoRunningCopysLockNeverEndsAStartSilently)
{
    struct Case {
        const char* name;
        std::function<void(const QString& marker)> make;
        // Together the two flags tell the outcomes apart: acquired without a problem is a normal
        // start, neither acquired nor a problem means a running copy holds the marker, and not
        // acquired with a problem means the editor runs unguarded. The middle one has no row; it
        // is checked below with a second object.
        bool acquired;
        bool problem;
    };
    const auto write = [](const QString& path, const QByteArray& text) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    };
    const Case cases[] = {
        {"nothing", [](const QString&) {}, true, false},
        {"a lock of a copy that is gone",
         [&](const QString& m) {
             // The text has the form of a QLockFile: process id, program name, host name. The id
             // is higher than Linux hands out, so no such process exists, and the host must be
             // this machine because a process id can be checked only where it was given.
             write(m, "999999999\nsolmerica-editor\n" + QSysInfo::machineHostName().toUtf8() + "\n");
         },
         true, false},
        {"a folder", [](const QString& m) { ASSERT_TRUE(QDir().mkdir(m)); }, false, true},
        {"a file that is no lock", [&](const QString& m) { write(m, "not a lock\n"); }, false, true},
        {"an empty file", [&](const QString& m) { write(m, ""); }, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        c.make(QDir(folder.path()).filePath(SingleCopy::MarkerName()));
        SingleCopy marker;
        EXPECT_EQ(marker.Acquire(folder.path()), c.acquired);
        EXPECT_EQ(!marker.Problem().isEmpty(), c.problem) << marker.Problem().toStdString();
        EXPECT_FALSE(marker.Problem().contains(QLatin1Char('\n')));
        if (c.acquired) {
            // The outer marker is still in scope and holds the lock, so this is the same file seen
            // as that of a live process. The attempt must fail without giving a reason.
            SingleCopy later;  // a live copy's lock: the later start is only turned away
            EXPECT_FALSE(later.Acquire(folder.path()));
            EXPECT_TRUE(later.Problem().isEmpty()) << later.Problem().toStdString();
        }
    }
    // The empty path is what MarkerFolder returns when no folder will do; passing it on must yield
    // a reason, not look like a running copy.
    SingleCopy nowhere;
    EXPECT_FALSE(nowhere.Acquire(QString()));
    EXPECT_FALSE(nowhere.Problem().isEmpty());
}

TEST(SingleCopyMarker, IsHeldByOneOwnerAtATimeWithinAProcessFolder)
{
    QTemporaryDir folder;
    SingleCopy first;
    ASSERT_TRUE(first.Acquire(folder.path()));
    // The file name is written out here instead of taken from MarkerName(), so a change of the
    // name on disk makes this test fail.
    EXPECT_TRUE(QFileInfo::exists(QDir(folder.path()).filePath(QStringLiteral("EX_Mutex"))));
    SingleCopy second;
    EXPECT_FALSE(second.Acquire(folder.path()));
}

// A later start's request, sent from a thread of its own as from another process, while this
// thread runs the holder's event loop until the answer is in.
bool AskFromElsewhere(const QString& token, const QString& folder)
{
    // The launch policy is given because a deferred task would not run until get(), on this
    // thread, and would never be reported as ready. Token and folder are captured by value, so the
    // thread has its own copies.
    std::future<bool> asked =
        std::async(std::launch::async, [token, folder] { return SingleCopy::AskHolderForward(token, folder); });
    // Waiting through qWaitFor, not on the future itself, keeps events running; a blocked thread
    // could not let the holder answer.
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return asked.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }, 30000));
    return asked.get();
}

// One token as a later start sends it and as the holder's callback must get it. Where the two
// differ, the request still arrives but with an empty token.
struct TokenCase {
    const char* name;
    QString sent;
    QString received;
};

// The marker and socket must serve one request after another and be gone with their holder. A
// token is passed whole or not at all: one of kMaxToken characters arrives unchanged, one
// character more arrives as empty, and so does one with a space or line end in it.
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
        // The holder lives in this inner block so that its destructor has run before the folder is
        // checked for leftovers.
        SingleCopy holder;
        ASSERT_TRUE(holder.Acquire(folder.path()));
        std::vector<QString> requests;
        // The callback runs in the event loop of this thread, so the list needs no lock, but it
        // fills only while the test is waiting in qWaitFor.
        ASSERT_TRUE(holder.ListenForLaterStarts([&requests](const QString& token) { requests.push_back(token); }));
        for (const TokenCase& c : cases) {
            SCOPED_TRACE(c.name);
            requests.clear();
            SingleCopy later;
            // A later start tries for the marker before it asks. Repeating that for each row also
            // shows that a refused attempt leaves the holder's socket working.
            ASSERT_FALSE(later.Acquire(folder.path()));
            EXPECT_TRUE(AskFromElsewhere(c.sent, folder.path()));
            // The asking side may have its answer before the callback has run, so the request is
            // waited for separately.
            ASSERT_TRUE(QTest::qWaitFor([&] { return !requests.empty(); }, 30000));
            ASSERT_EQ(requests.size(), 1u);
            EXPECT_EQ(requests.front().toStdString(), c.received.toStdString());
        }
        // QDir lists sockets only with the System filter, so without it the second name would be
        // missing here and a leftover socket would go unnoticed below.
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System),
                  QStringList({QStringLiteral("EX_Mutex"), QStringLiteral("EX_Mutex.socket")}));
    }
    EXPECT_TRUE(QDir(folder.path()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System))
        << QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).join(QLatin1Char(' ')).toStdString();
    // With the holder gone, asking must fail again as it did before there was one.
    EXPECT_FALSE(SingleCopy::AskHolderForward(QString(), folder.path()));
}

// A plain file stands in for the stale socket. Binding a Unix socket to a path that exists fails,
// so the holder has to clear the path before it can listen. Holding the marker is what entitles it
// to do so, hence Acquire comes first.
TEST(SingleCopyMarker, ASocketLeftByACrashedHolderIsReplaced)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    {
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

// Two raw connections misbehave, one by staying silent and one by closing in the middle of its
// line. Neither may produce a request or keep a proper start from being heard.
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
    // Strictly less, so that a zero byte remains after the path.
    ASSERT_LT(static_cast<std::size_t>(path.size()), sizeof address.sun_path);
    std::memcpy(address.sun_path, path.constData(), static_cast<std::size_t>(path.size()));
    const int silent = ::socket(AF_UNIX, SOCK_STREAM, 0);
    // Connecting to a listening Unix socket succeeds as soon as there is room in its queue, before
    // the holder accepts. That is why this thread can connect without running the holder's loop.
    ASSERT_EQ(::connect(silent, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    const int halfway = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_EQ(::connect(halfway, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    // Twelve bytes without a line end, then the connection closes: the holder must not take what
    // it has read so far for a token.
    ASSERT_EQ(::write(halfway, "half-a-token", 12), 12);
    ::close(halfway);

    // The silent one still hangs on while the next start is heard.
    EXPECT_TRUE(AskFromElsewhere(QStringLiteral("next"), folder.path()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !requests.empty(); }, 30000));
    // Comparing the whole list shows that the half token was neither delivered by itself nor
    // joined to the next one.
    EXPECT_EQ(requests, std::vector<QString>{QStringLiteral("next")});
    ::close(silent);
}

// --- The listener under connections that send nothing ---------------------------------------------

int OpenDescriptors()
{
    // The count includes the descriptor that reading the directory itself opens. It is there at
    // each call, so comparing two counts is exact although a single one is one too high.
    return static_cast<int>(
        std::distance(std::filesystem::directory_iterator("/proc/self/fd"), std::filesystem::directory_iterator{}));
}

// The entries of the directory are named after the descriptor numbers, so the largest name is the
// highest number in use, possibly that of the directory being read.
int HighestDescriptor()
{
    int highest = 0;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd"))
        highest = std::max(highest, std::atoi(entry.path().filename().c_str()));
    return highest;
}

sockaddr_un SocketAddress(const QString& folder)
{
    const QByteArray path = QFile::encodeName(QDir(folder).filePath(SingleCopy::SocketName()));
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    EXPECT_LT(static_cast<std::size_t>(path.size()), sizeof address.sun_path);
    // EXPECT lets the function go on after a path that is too long, so the copy is bounded as
    // well: with the 108 bytes Linux has for sun_path, at most 107 are copied and the last one
    // stays zero.
    std::memcpy(address.sun_path, path.constData(), std::min(sizeof address.sun_path - 1, std::size_t(path.size())));
    return address;
}

// A connection that sends nothing; -1 when the holder's queue is full.
int Silent(const sockaddr_un& address)
{
    // Non-blocking, because this thread also runs the holder's loop: a connect that waited for
    // room in a full queue would keep the holder from making any. The caller closes the descriptor
    // returned.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd >= 0 && ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// True once the holder has hung up on the connection without a word.
bool HungUp(int fd)
{
    char c = 0;
    // recv gives 0 at the end of the stream and -1 while the connection is open with nothing to
    // read. A byte that did arrive gives 1, so a holder that answered before closing does not
    // count at that call.
    return ::recv(fd, &c, 1, MSG_DONTWAIT) == 0;
}

// The process's descriptor limit, lowered for a test and put back after it.
class DescriptorLimit {
public:
    explicit DescriptorLimit(rlim_t limit)
    {
        ::getrlimit(RLIMIT_NOFILE, &old_);
        rlimit lowered = old_;
        // Just the soft limit changes, so the destructor can raise it again without privileges. It
        // may not exceed the hard one: asking for 1024 under a hard limit of 512 sets 512.
        // Descriptors already open above the limit stay usable.
        lowered.rlim_cur = std::min(limit, old_.rlim_max);
        EXPECT_EQ(::setrlimit(RLIMIT_NOFILE, &lowered), 0) << std::strerror(errno);
    }
    ~DescriptorLimit() { ::setrlimit(RLIMIT_NOFILE, &old_); }
    // A copy would put the old limit back when it went away, while the test still relies on the
    // lowered one.
    DescriptorLimit(const DescriptorLimit&) = delete;
    DescriptorLimit& operator=(const DescriptorLimit&) = delete;

private:
    rlimit old_{};
};

// User and system time of the whole process, all threads included. With 1.25 s of user and 0.05 s
// of system time it returns 1300. Only the difference between two calls says anything about a
// test.
long CpuMilliseconds()
{
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000L +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1000L;
}

TEST(SingleCopyListener, AFewSilentStartsAreHeldForASecondAndAnyBeyondThemAreHungUpOnAtOnce)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    SingleCopy holder;
    ASSERT_TRUE(holder.Acquire(folder.path()));
    std::vector<QString> requests;
    ASSERT_TRUE(holder.ListenForLaterStarts([&requests](const QString& token) { requests.push_back(token); }));
    // Counted after the holder began to listen, so its own sockets are part of the base and later
    // differences come from connections alone.
    const int before = OpenDescriptors();
    const sockaddr_un address = SocketAddress(folder.path());

    std::vector<int> silent;
    for (std::size_t i = 0; i < SingleCopy::kMaxKnocks; ++i) {
        silent.push_back(Silent(address));
        ASSERT_GE(silent.back(), 0);
    }
    // Each one held takes a descriptor of the holder's besides the test's own.
    const int held = before + 2 * static_cast<int>(SingleCopy::kMaxKnocks);
    // Waiting for the exact count makes sure the holder has accepted all of them before one more
    // is tried; until then they might still sit in the queue.
    ASSERT_TRUE(QTest::qWaitFor([&] { return OpenDescriptors() == held; }, 10000)) << OpenDescriptors();
    const int beyond = Silent(address);
    ASSERT_GE(beyond, 0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return HungUp(beyond); }, 10000)) << "a connection beyond the few is held";
    // Checked right after the extra one was dropped: it must be the newcomer that is refused, not
    // an older connection that is pushed out for it.
    EXPECT_EQ(std::count_if(silent.begin(), silent.end(), HungUp), 0) << "hung up on before its second was over";
    ::close(beyond);

    // Now the held ones run out of time. The test's ends stay open throughout, so an end of stream
    // here can come only from the holder.
    EXPECT_TRUE(QTest::qWaitFor([&] { return std::all_of(silent.begin(), silent.end(), HungUp); }, 10000))
        << "a silent connection is held for good";
    EXPECT_TRUE(requests.empty());
    // Their places must be free again, or this start would be refused like the extra one.
    EXPECT_TRUE(AskFromElsewhere(QStringLiteral("next"), folder.path()));
    EXPECT_TRUE(QTest::qWaitFor([&] { return requests == std::vector<QString>{QStringLiteral("next")}; }, 10000));
    for (const int fd : silent)
        ::close(fd);
    // Back at the base once the test has closed its own ends, which shows the holder closed its
    // side of each connection too.
    EXPECT_TRUE(QTest::qWaitFor([&] { return OpenDescriptors() == before; }, 10000)) << OpenDescriptors();
}

// Another program of the user's holds a thousand connections open without a word, under the
// descriptor limit of a usual session: the holder's loop keeps running its timers, it never holds
// more than the few, and once the program is gone it has the descriptors it started with.
TEST(SingleCopyListener, AThousandSilentConnectionsNeitherStallTheHolderNorUseUpItsDescriptors)
{
    // Close enough to the limit of 1024 set below that a holder keeping them all would have next
    // to nothing left.
    constexpr int kConnections = 1000;
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    SingleCopy holder;
    ASSERT_TRUE(holder.Acquire(folder.path()));
    std::vector<QString> requests;
    ASSERT_TRUE(holder.ListenForLaterStarts([&requests](const QString& token) { requests.push_back(token); }));
    // Set before the fork, so the child that makes the connections inherits it.
    const DescriptorLimit limit(1024);
    const int start = OpenDescriptors();
    const sockaddr_un address = SocketAddress(folder.path());

    // The child reports its count of connections through made, and release tells it when to stop:
    // closing the parent's write end is the signal. This works only if each process closes the
    // ends it does not use, since any open copy of the write end would hold back the end of the
    // stream.
    int made[2], release[2];
    ASSERT_EQ(::pipe(made), 0);
    ASSERT_EQ(::pipe(release), 0);
    const pid_t program = ::fork();
    ASSERT_GE(program, 0);
    if (program == 0) {
        ::close(made[0]);
        ::close(release[1]);
        testing_support::ConnectSilentlyAndHold(address, kConnections, 200000, made[1], release[0]);
    }
    ::close(made[1]);
    ::close(release[0]);
    const int before = start + 2;  // the test's ends of the two pipes

    int ticks = 0;
    int most = OpenDescriptors();
    QTimer tick;
    // The timer runs in the same event loop as the listener, so its ticks show that the loop is
    // not stuck, and each tick samples how many descriptors are open at that moment.
    QObject::connect(&tick, &QTimer::timeout, [&] {
        ++ticks;
        most = std::max(most, OpenDescriptors());
    });
    tick.start(10);
    int connected = 0;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            // The poll with no timeout keeps the check from blocking in read. The holder has to go
            // on accepting here, or the child could not complete its connections.
            pollfd ready{made[0], POLLIN, 0};
            return ::poll(&ready, 1, 0) == 1 && ::read(made[0], &connected, sizeof connected) == sizeof connected;
        },
        60000));
    EXPECT_EQ(connected, kConnections);
    const int ticksThen = ticks;
    QTest::qWait(1500);  // all of them silent for longer than a start may be
    // At one tick each 10 ms, 1.5 seconds would give about 150; asking for 20 leaves room for a
    // slow machine and still catches a stalled loop.
    EXPECT_GE(ticks, ticksThen + 20) << "the holder's timers stalled";
    EXPECT_LE(most, before + static_cast<int>(SingleCopy::kMaxKnocks)) << "the holder held more than the few";
    // All the silent connections have been dropped by now, although the child still holds its ends
    // open.
    EXPECT_EQ(OpenDescriptors(), before);

    // A start is heard while the thousand still hang on.
    EXPECT_TRUE(AskFromElsewhere(QStringLiteral("heard"), folder.path()));
    EXPECT_TRUE(QTest::qWaitFor([&] { return requests == std::vector<QString>{QStringLiteral("heard")}; }, 10000));

    ::close(release[1]);
    int status = 0;
    // The child waits on the release pipe, so this wait may come only after its write end was
    // closed above.
    ASSERT_EQ(::waitpid(program, &status, 0), program);
    EXPECT_TRUE(WIFEXITED(status));
    ::close(made[0]);
    // The two pipe ends are closed as well, so the count must be that from before the pipes were
    // made.
    EXPECT_TRUE(QTest::qWaitFor([&] { return OpenDescriptors() == start; }, 10000)) << OpenDescriptors();
}

// With no descriptor left to accept a connection with, the socket stays readable: the holder must
// wait for a while then, not try again at once for ever, and hear the start once it has one again.
TEST(SingleCopyListener, WithNoDescriptorLeftTheHolderWaitsInsteadOfSpinning)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    SingleCopy holder;
    ASSERT_TRUE(holder.Acquire(folder.path()));
    std::vector<QString> requests;
    ASSERT_TRUE(holder.ListenForLaterStarts([&requests](const QString& token) { requests.push_back(token); }));
    const sockaddr_un address = SocketAddress(folder.path());
    // One start heard first, so that nothing in the holder's path meets a first time without a
    // descriptor to spare (the sanitizers' checks of a first call open a pipe).
    EXPECT_TRUE(AskFromElsewhere(QStringLiteral("before"), folder.path()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !requests.empty(); }, 10000));
    requests.clear();
    // Made while descriptors are still to be had. It is also the one copied below to use up the
    // rest.
    const int later = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    ASSERT_GE(later, 0);

    long spent = 0;
    {
        // The limit is an upper bound on descriptor numbers: with 20 as the highest, it is 36 and
        // the last usable number is 35. The margin lets the loop below fill a small, known range.
        const DescriptorLimit limit(static_cast<rlim_t>(HighestDescriptor() + 16));
        std::vector<int> fillers;
        // dup takes the lowest free number each time, so gaps below the highest descriptor are
        // filled too. The loop ends when dup fails.
        for (int fd; (fd = ::dup(later)) >= 0;)
            fillers.push_back(fd);
        // Confirms that the loop ended for lack of descriptors and not for another reason, since
        // the rest of the test depends on it.
        ASSERT_EQ(errno, EMFILE);
        // Connecting needs no new descriptor on this side. The connection waits in the queue,
        // where the holder sees it but cannot accept it.
        ASSERT_EQ(::connect(later, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
        const long before = CpuMilliseconds();
        QTest::qWait(1000);
        // Processor time, not elapsed time: during this second a loop that retries at once would
        // use close to 1000 ms, a waiting one hardly any. The bound of 500 lies between them.
        spent = CpuMilliseconds() - before;
        // Closing the copies gives the holder descriptors again; the limit itself is put back at
        // the end of the block.
        for (const int fd : fillers)
            ::close(fd);
    }
    EXPECT_LT(spent, 500) << "the holder spun while it could not accept";

    // Sent on the connection made during the shortage, so this shows that the waiting start was
    // kept and not lost. MSG_NOSIGNAL turns a hung-up connection into a failed send instead of a
    // signal that would end the tests.
    ASSERT_EQ(::send(later, "again\n", 6, MSG_NOSIGNAL), 6);
    EXPECT_TRUE(QTest::qWaitFor([&] { return requests == std::vector<QString>{QStringLiteral("again")}; }, 10000));
    ::close(later);
}

// --- Another user ------------------------------------------------------------------------------------

// A second real user, made for the test and removed after it; only root may make one.
class OtherUser {
public:
    OtherUser()
    {
        // When no user can be made, the reason is kept and the constructor returns normally; the
        // test asks Missing() and skips.
        if (::geteuid() != 0 || !QFileInfo::exists(QStringLiteral("/usr/sbin/useradd"))) {
            why_ = "needs root and useradd to make a second user";
            return;
        }
        // The process id in the name keeps test runs going on at the same time from making the
        // same user.
        name_ = "solmerica-t" + std::to_string(::getpid());
        const std::string make =
            "/usr/sbin/useradd --system --no-create-home --shell /usr/sbin/nologin " + name_ + " >/dev/null 2>&1";
        if (std::system(make.c_str()) != 0) {
            why_ = "useradd could not make a second user here";
            // An empty name tells the destructor that there is no user to remove.
            name_.clear();
            return;
        }
        // If the lookup finds nothing, the id stays 0. The test compares it with its own id, which
        // is 0 as well since root is required, and so stops there instead of acting as root.
        if (const passwd* entry = ::getpwnam(name_.c_str())) {
            uid_ = entry->pw_uid;
            gid_ = entry->pw_gid;
        }
    }
    ~OtherUser()
    {
        if (!name_.empty())
            static_cast<void>(std::system(("/usr/sbin/userdel " + name_ + " >/dev/null 2>&1").c_str()));
    }
    OtherUser(const OtherUser&) = delete;
    OtherUser& operator=(const OtherUser&) = delete;

    const std::string& Missing() const { return why_; }
    uid_t Uid() const { return uid_; }

    // Runs `act` as this user in a process of its own; returns `act`'s status. `act` makes system
    // calls only. `ready`, when given, is written to by the process once it is set up.
    pid_t Start(const std::function<int()>& act) const
    {
        // The caller gets the process id and must wait for it; a failed fork comes back as -1. The
        // child of a process with several threads has just the forking one, which is why its work
        // is kept to system calls.
        const pid_t child = ::fork();
        if (child == 0) {
            // The order matters: once the user id is given up, the process may no longer change
            // its groups. Status 100 marks a failed change, apart from the small numbers the
            // actions return. _exit skips the exit handlers and buffered output inherited from the
            // test process.
            if (::setgroups(0, nullptr) != 0 || ::setgid(gid_) != 0 || ::setuid(uid_) != 0)
                ::_exit(100);
            ::_exit(act());
        }
        return child;
    }
    int Run(const std::function<int()>& act) const
    {
        const pid_t child = Start(act);
        int status = 0;
        ::waitpid(child, &status, 0);
        // An end by a signal has no exit status and is reported as -1, which no test takes for
        // success.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

private:
    std::string name_, why_;
    uid_t uid_ = 0;
    gid_t gid_ = 0;
};

// Three attempts by a real second user, in turn: taking the user's folder before the editor makes
// it, listening in a folder of its own where a start asks, and asking a holder whose socket it can
// reach. File modes cover the first; the other two can fail only if each side finds out who is at
// the other end.
TEST(SingleCopyOtherUser, CanNeitherTakeTheMarkersFolderNorHearAStartNorAskTheHolder)
{
    const OtherUser stranger;
    if (!stranger.Missing().empty())
        GTEST_SKIP() << stranger.Missing();
    ASSERT_NE(stranger.Uid(), ::geteuid());
    QTemporaryDir base;
    ASSERT_TRUE(base.isValid());
    // QTemporaryDir makes its folder for the owner alone, so the stranger could not even get to
    // the shared folder inside.
    ASSERT_EQ(::chmod(QFile::encodeName(base.path()).constData(), 0755), 0);
    const QString shared = QDir(base.path()).filePath(QStringLiteral("tmp"));  // as /tmp is
    ASSERT_EQ(::mkdir(QFile::encodeName(shared).constData(), 0700), 0);
    // With the sticky bit anyone may create entries there but not remove or rename those of
    // others, as in the system's temporary folder.
    ASSERT_EQ(::chmod(QFile::encodeName(shared).constData(), 01777), 0);
    const QString own = QDir(shared).filePath(QStringLiteral("solmerica-editor-%1").arg(::geteuid()));
    // Converted before the fork, so that the child needs nothing but system calls.
    const QByteArray ownPath = QFile::encodeName(own);

    // The stranger makes the folder meant for the user first, open to all or as its own alone.
    for (const mode_t mode : {mode_t{0777}, mode_t{0700}}) {
        SCOPED_TRACE(mode);
        ASSERT_EQ(stranger.Run([&] {
            // Both modes must be refused: 0777 because others have access, and 0700 because the
            // owner is someone else although the mode looks right.
            return ::mkdir(ownPath.constData(), 0700) == 0 && ::chmod(ownPath.constData(), mode) == 0 ? 0 : 1;
        }),
                  0);
        QString why;
        EXPECT_TRUE(SingleCopy::MarkerFolder(QByteArray(), shared, &why).isEmpty());
        EXPECT_TRUE(why.contains(own)) << why.toStdString();
        ASSERT_EQ(::rmdir(ownPath.constData()), 0);
    }

    // A stranger listening where a start might look is told no token.
    const QString fake = QDir(shared).filePath(QStringLiteral("fake"));
    const sockaddr_un fakeAddress = SocketAddress(fake);
    int ready[2], heard[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(heard), 0);
    const QByteArray fakePath = QFile::encodeName(fake);
    const pid_t listener = stranger.Start([&] {
        ::close(ready[0]);
        ::close(heard[0]);
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        // The folder and the socket are opened to all so that the start can connect. What is
        // tested is whether it then speaks.
        if (::mkdir(fakePath.constData(), 0777) != 0 || ::chmod(fakePath.constData(), 0777) != 0 ||
            ::bind(fd, reinterpret_cast<const sockaddr*>(&fakeAddress), sizeof fakeAddress) != 0 ||
            ::listen(fd, 4) != 0 || ::chmod(fakeAddress.sun_path, 0777) != 0)
            return 1;
        // Written only after listen has succeeded, so the parent cannot ask too early.
        [[maybe_unused]] const auto said = ::write(ready[1], "r", 1);
        pollfd waiting{fd, POLLIN, 0};
        if (::poll(&waiting, 1, 30000) != 1)
            return 2;
        const int start = ::accept(fd, nullptr, nullptr);
        char buffer[256];
        for (ssize_t got; (got = ::read(start, buffer, sizeof buffer)) > 0;)
            [[maybe_unused]] const auto passed = ::write(heard[1], buffer, static_cast<std::size_t>(got));
        return 0;
    });
    ASSERT_GT(listener, 0);
    ::close(ready[1]);
    ::close(heard[1]);
    char r = 0;
    // Blocks until the stranger is listening. If it gave up before that, its end of the pipe is
    // closed, read returns 0 and the test stops here.
    ASSERT_EQ(::read(ready[0], &r, 1), 1);
    EXPECT_FALSE(SingleCopy::AskHolderForward(QStringLiteral("launcher-token-4711"), fake));
    QByteArray received;
    char buffer[256];
    // Runs until the listener has ended and its end of the pipe is closed. The parent's copy was
    // closed above, otherwise this would not finish.
    for (ssize_t got; (got = ::read(heard[0], buffer, sizeof buffer)) > 0;)
        received.append(buffer, got);
    int status = 0;
    ASSERT_EQ(::waitpid(listener, &status, 0), listener);
    // Status 0 also means that a connection did arrive, since the listener returns 2 without one.
    // The start reached the stranger and still told it nothing.
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_TRUE(received.isEmpty()) << received.toStdString();
    ::close(ready[0]);
    ::close(heard[0]);

    // A stranger that reaches the holder's socket (here opened to all for the test) is not heard.
    const QString open = QDir(shared).filePath(QStringLiteral("open"));
    // Others may enter this folder, unlike one chosen by MarkerFolder. It is handed to Acquire
    // directly, so that only the check of the asking user stands between the stranger and the
    // holder.
    ASSERT_EQ(::mkdir(QFile::encodeName(open).constData(), 0755), 0);
    SingleCopy holder;
    ASSERT_TRUE(holder.Acquire(open));
    std::vector<QString> requests;
    ASSERT_TRUE(holder.ListenForLaterStarts([&requests](const QString& token) { requests.push_back(token); }));
    const sockaddr_un address = SocketAddress(open);
    // Linux demands write permission on the socket file for a connect.
    ASSERT_EQ(::chmod(address.sun_path, 0666), 0);
    int answer[2];
    ASSERT_EQ(::pipe(answer), 0);
    const pid_t asker = stranger.Start([&] {
        ::close(answer[0]);
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
            return 1;
        // A complete line with its end, so a refusal cannot be due to the form of the request.
        [[maybe_unused]] const auto sent = ::send(fd, "stranger\n", 9, MSG_NOSIGNAL);
        char reply[8];
        for (ssize_t got; (got = ::read(fd, reply, sizeof reply)) > 0;)
            [[maybe_unused]] const auto passed = ::write(answer[1], reply, static_cast<std::size_t>(got));
        return 0;
    });
    ::close(answer[1]);
    // Polled without blocking because the asker reads until the holder hangs up, and the holder
    // can do that only while this thread runs its events.
    ASSERT_TRUE(QTest::qWaitFor([&] { return ::waitpid(asker, &status, WNOHANG) == asker; }, 30000));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    // A little longer, so that a request handled late would still show up in the list.
    QTest::qWait(100);
    EXPECT_TRUE(requests.empty());
    // With both write ends closed, 0 is the end of a pipe into which nothing was written.
    EXPECT_EQ(::read(answer[0], buffer, sizeof buffer), 0) << "the stranger was answered";
    ::close(answer[0]);
}

// A state of the window before the request; whether the focus goes to the window or to the dialog
// follows from modalDialog.
struct ForwardCase {
    const char* name;
    bool minimised;
    bool modalDialog;
};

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
        // Declared after the window and thus destroyed before it, so the parent does not try to
        // delete a dialog that lives on the stack. It exists in each row but is shown only where a
        // question is up.
        QDialog question(&window);
        if (c.modalDialog) {
            question.setModal(true);
            question.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&question));
        }
        QWidget other;  // the emulator the player went back to
        other.show();
        other.activateWindow();
        // Another window must really be active first; otherwise the final check could pass without
        // ComeForward having done anything.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
        // Done last, so that showing the other window comes before it and the window is still
        // minimised when the request arrives.
        if (c.minimised) {
            window.showMinimized();
            ASSERT_TRUE(QTest::qWaitFor([&] { return window.isMinimized(); }));
        }

        // An empty token, as from a start that was given none.
        ComeForward(window, QString());
        // A modal dialog blocks input to the window behind it, so bringing the focus to that
        // window would leave the user unable to type anywhere.
        QWidget* const focused = c.modalDialog ? static_cast<QWidget*>(&question) : &window;
        EXPECT_TRUE(QTest::qWaitForWindowActive(focused));
        EXPECT_FALSE(window.isMinimized());
        EXPECT_TRUE(window.isVisible());
        EXPECT_EQ(QApplication::activeWindow(), focused);
    }
}

}  // namespace
