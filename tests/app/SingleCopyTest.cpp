// The single-copy marker with real processes of the built program.
#include "app/SingleCopy.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

namespace {

class SingleCopyTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        program = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("solmerica-editor"));
        if (!QFileInfo(program).isExecutable())
            GTEST_SKIP() << "the editor is not built next to the tests";
        ASSERT_TRUE(runtime.isValid());
    }
    void TearDown() override
    {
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
        started.push_back(process);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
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
        QFile file(Marker());
        if (!file.open(QIODevice::ReadOnly))
            return 0;
        return file.readLine().trimmed().toLongLong();
    }
    // Waits (at most a generous bound, not a measured time) until the marker names the process.
    bool WaitUntilHolding(const QProcess* process) const
    {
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
    EXPECT_EQ(MarkerHolder(), first->processId());

    // Once the first copy has ended, a new start runs.
    first->terminate();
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
    ASSERT_TRUE(QFileInfo::exists(Marker()));

    QProcess* next = Start();
    EXPECT_TRUE(WaitUntilHolding(next));
}

TEST(SingleCopyMarker, IsHeldByOneOwnerAtATimeWithinAProcessFolder)
{
    QTemporaryDir folder;
    SingleCopy first;
    ASSERT_TRUE(first.Acquire(folder.path()));
    EXPECT_TRUE(QFileInfo::exists(QDir(folder.path()).filePath(QStringLiteral("EX_Mutex"))));
    SingleCopy second;
    EXPECT_FALSE(second.Acquire(folder.path()));
}

}  // namespace
