#pragma once
// Running our code where Qt called in: what escapes goes to the application's report instead of
// on into Qt's event loop.

#include "platform/Application.h"

#include <exception>
#include <utility>

// Stands in for an error that is not a std::exception; it needs no memory of its own.
class TUnknownException : public std::exception {
public:
    const char* what() const noexcept override { return "Unknown exception"; }
};

// Inside a catch block: hands the exception being handled to HandleApplicationException.
inline void ReportCurrentException() noexcept
{
    try {
        throw;
    } catch (const std::exception& error) {
        HandleApplicationException(error);
    } catch (...) {
        HandleApplicationException(TUnknownException());
    }
}

// Runs action; an exception that escapes it is reported and goes no further. Returns whether the
// action ran to its end.
template <typename Action>
bool GuardEntry(Action&& action) noexcept
{
    try {
        std::forward<Action>(action)();
        return true;
    } catch (...) {
        ReportCurrentException();
        return false;
    }
}
