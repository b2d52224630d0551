#pragma once
// The application-wide report of an error that no caller caught. No exception may cross Qt's
// event loop: every place where Qt calls into our code (event handlers, slots, queued calls)
// catches what escapes and hands it here, and the operation it interrupted stops where the error
// arose.

#include <exception>
#include <functional>

// Installs the report. An empty handler restores the default, which writes the error's message
// to stderr through qWarning.
void SetApplicationExceptionHandler(std::function<void(const std::exception&)> handler);

// Reports error through the installed handler. Should the handler itself raise, that error's
// message goes to stderr instead.
void HandleApplicationException(const std::exception& error) noexcept;
