#include "cli/Program.h"

#include <iostream>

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
    return savecli::Run(argc, pointers.data(), {std::cin, std::cout, std::cerr});
}
#else
int main(int argc, char** argv) { return savecli::Run(argc, argv, {std::cin, std::cout, std::cerr}); }
#endif
