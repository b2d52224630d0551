// Holds a file open as another program would, for the Windows tests: an emulator that shares it
// (--share), or a program that shares it with nobody (the default). Prints "held" once the file is
// open and keeps it until its standard input ends.
//   hold-file [--share] PATH
#include <cstdio>
#include <cwchar>
#include <windows.h>

int wmain(int argc, wchar_t** argv)
{
    const bool share = argc == 3 && std::wcscmp(argv[1], L"--share") == 0;
    if (argc != (share ? 3 : 2)) {
        std::fputs("usage: hold-file [--share] PATH\n", stderr);
        return 2;
    }
    const HANDLE file =
        CreateFileW(argv[argc - 1], GENERIC_READ | GENERIC_WRITE, share ? FILE_SHARE_READ | FILE_SHARE_WRITE : 0,
                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        std::fprintf(stderr, "hold-file: cannot open the file (error %lu)\n", GetLastError());
        return 1;
    }
    // Written past the C runtime, whose text mode would end the line with a carriage return.
    DWORD wrote = 0;
    WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), "held\n", 5, &wrote, nullptr);
    char buffer[64];
    DWORD got = 0;
    while (ReadFile(GetStdHandle(STD_INPUT_HANDLE), buffer, sizeof buffer, &got, nullptr) && got > 0) {
    }
    CloseHandle(file);
    return 0;
}
