/*
 * Checks where an exception passed to HandleApplicationException ends up: in Qt's message log by
 * default, or in the handler last set with SetApplicationExceptionHandler. MessageLog diverts Qt's
 * messages into its own list through a file-level pointer, so one at a time may be alive, and each
 * block opens a fresh one. The installed handler outlives the blocks, so the steps depend on their
 * order.
 */
#include "platform/Application.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// Qt's handler is a plain function that carries no object, so Capture finds the current list here;
// null drops the message.
QStringList* captured = nullptr;

void Capture(QtMsgType, const QMessageLogContext&, const QString& message)
{
    if (captured)
        *captured << message;
}

// Collects what Qt's message log receives while it lives.
class MessageLog {
public:
    MessageLog() : previous_(qInstallMessageHandler(Capture)) { captured = &lines; }
    ~MessageLog()
    {
        qInstallMessageHandler(previous_);
        captured = nullptr;
    }
    MessageLog(const MessageLog&) = delete;
    MessageLog& operator=(const MessageLog&) = delete;
    QStringList lines;

private:
    QtMessageHandler previous_;
};

}  // namespace

TEST(ApplicationExceptionHandler, DefaultWritesTheMessageAndAnInstalledHandlerReplacesIt)
{
    {
        MessageLog log;
        HandleApplicationException(std::runtime_error("ディスクがいっぱいです"));
        EXPECT_EQ(log.lines, QStringList{QStringLiteral("ディスクがいっぱいです")});
    }
    QStringList seen;
    // The lambda refers to the local list, so it has to be replaced before the test returns.
    SetApplicationExceptionHandler([&](const std::exception& e) { seen << QString::fromUtf8(e.what()); });
    {
        MessageLog log;
        HandleApplicationException(std::runtime_error("first"));
        EXPECT_EQ(seen, QStringList{QStringLiteral("first")});
        EXPECT_TRUE(log.lines.isEmpty());
    }
    // A handler that raises does not take the program down: its own error is written instead.
    SetApplicationExceptionHandler([](const std::exception&) { throw std::logic_error("report failed"); });
    {
        MessageLog log;
        HandleApplicationException(std::runtime_error("second"));
        EXPECT_EQ(log.lines, QStringList{QStringLiteral("report failed")});
    }
    // An empty handler restores the default.
    SetApplicationExceptionHandler(nullptr);
    {
        MessageLog log;
        HandleApplicationException(std::runtime_error("third"));
        EXPECT_EQ(log.lines, QStringList{QStringLiteral("third")});
    }
}
