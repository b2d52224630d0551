/*
 * Keeps one process-wide error handler in a function-local static and sends errors to it, falling
 * back to qWarning when none is set or the handler itself throws.
 */
#include "platform/Application.h"

#include <QtGlobal>

#include <utility>

namespace {

std::function<void(const std::exception&)>& Handler()
{
    static std::function<void(const std::exception&)> handler;
    return handler;
}

void WriteToStderr(const std::exception& error) noexcept { qWarning("%s", error.what()); }

}  // namespace

void SetApplicationExceptionHandler(std::function<void(const std::exception&)> handler)
{
    Handler() = std::move(handler);
}

void HandleApplicationException(const std::exception& error) noexcept
{
    try {
        if (Handler())
            Handler()(error);
        else
            WriteToStderr(error);
    } catch (const std::exception& failure) {
        WriteToStderr(failure);
    } catch (...) {
        // What was thrown carries no message to read, so the original error is written.
        WriteToStderr(error);
    }
}
