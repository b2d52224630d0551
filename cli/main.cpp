#include "cli/Program.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <new>

namespace {

constexpr const char* kOutOfMemory = "solmerica-save: out of memory\n";

std::terminate_handler usualEnd = nullptr;

// Memory can run out where nothing may throw (the JSON library frees a document with a list it
// allocates, in its destructor): that is still out of memory, one line and the status of an error.
// Any other end is the usual one, with its message and core.
[[noreturn]] void End()
{
    if (const std::exception_ptr thrown = std::current_exception()) {
        try {
            std::rethrow_exception(thrown);
        } catch (const std::bad_alloc&) {
            std::fputs(kOutOfMemory, stderr);
            std::_Exit(savecli::kError);
        } catch (...) {
        }
    }
    usualEnd();
    std::abort();
}

int RunGuarded(int argc, const char* const* argv)
{
    usualEnd = std::set_terminate(End);
    try {
        return savecli::Run(argc, argv, {std::cin, std::cout, std::cerr});
    } catch (const std::bad_alloc&) {
        // Memory ran out before a command began (or while its error was being told).
        std::fputs(kOutOfMemory, stderr);
        return savecli::kError;
    }
}

}  // namespace

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <string>
#include <vector>
#include <windows.h>

namespace {

std::string Utf8(const wchar_t* text)
{
    const int bytes = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    std::string utf8(bytes > 0 ? static_cast<std::size_t>(bytes - 1) : 0, '\0');
    if (bytes > 1)
        WideCharToMultiByte(CP_UTF8, 0, text, -1, utf8.data(), bytes, nullptr, nullptr);
    return utf8;
}

// Restores the console's code page however the program ends, so the prompt it returns to is as it was.
struct ConsoleOutputCodePage {
    UINT before = GetConsoleOutputCP();
    ConsoleOutputCodePage() { SetConsoleOutputCP(CP_UTF8); }
    ~ConsoleOutputCodePage()
    {
        if (before != 0)
            SetConsoleOutputCP(before);
    }
};

}  // namespace

// The wide command line: argv in the local code page would turn a Japanese file name into question
// marks. Each argument goes on as UTF-8, and a path is made from it as UTF-8.
int wmain(int argc, wchar_t** argv)
{
    // The same bytes as on Linux, to a pipe or a file: UTF-8 and "\n", and a document read as it is
    // (text mode would end it at a Ctrl+Z and drop carriage returns). A console shows UTF-8 once its
    // output code page says so.
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
    const ConsoleOutputCodePage console;
    std::vector<std::string> arguments;
    for (int i = 0; i < argc; ++i)
        arguments.push_back(Utf8(argv[i]));
    std::vector<const char*> pointers;
    for (const std::string& argument : arguments)
        pointers.push_back(argument.c_str());
    pointers.push_back(nullptr);
    return RunGuarded(argc, pointers.data());
}
#else
int main(int argc, char** argv) { return RunGuarded(argc, argv); }
#endif
