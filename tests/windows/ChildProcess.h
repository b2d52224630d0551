#pragma once
// Windows programs started by a test, with their standard input and output through pipes: the
// companion as a player's console or script starts it (a wide command line), and a program that holds
// a file open.
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>
#include <windows.h>

namespace windows_testing {

// The folder of the running test program, where the build puts every program.
inline std::filesystem::path ProgramFolder()
{
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length < path.size()) {
            path.resize(length);
            return std::filesystem::path(path).parent_path();
        }
        path.resize(path.size() * 2);
    }
}

// An argument quoted as the C runtime's command-line parser takes it apart again.
inline std::wstring Quoted(const std::wstring& argument)
{
    if (!argument.empty() && argument.find_first_of(L" \t\"") == std::wstring::npos)
        return argument;
    std::wstring quoted = L"\"";
    std::size_t backslashes = 0;
    for (const wchar_t c : argument) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        quoted.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
        backslashes = 0;
        quoted += c;
    }
    quoted.append(backslashes * 2, L'\\');
    return quoted + L"\"";
}

class ChildProcess {
public:
    // Starts `program` from the program folder with `arguments`. With closedOutput, the reading end of
    // its standard output is closed before it writes a byte.
    ChildProcess(const std::wstring& program, const std::vector<std::wstring>& arguments, bool closedOutput = false)
    {
        SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
        HANDLE childIn = nullptr, childOut = nullptr, childErr = nullptr;
        if (!CreatePipe(&childIn, &input_, &inherit, 0) || !CreatePipe(&output_, &childOut, &inherit, 0) ||
            !CreatePipe(&errors_, &childErr, &inherit, 0))
            throw std::runtime_error("CreatePipe failed");
        SetHandleInformation(input_, HANDLE_FLAG_INHERIT, 0);
        SetHandleInformation(output_, HANDLE_FLAG_INHERIT, 0);
        SetHandleInformation(errors_, HANDLE_FLAG_INHERIT, 0);
        if (closedOutput) {
            CloseHandle(output_);
            output_ = nullptr;
        }
        const std::wstring path = (ProgramFolder() / program).wstring();
        std::wstring line = Quoted(path);
        for (const std::wstring& argument : arguments)
            line += L" " + Quoted(argument);
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdInput = childIn;
        startup.hStdOutput = childOut;
        startup.hStdError = childErr;
        PROCESS_INFORMATION process{};
        const BOOL started = CreateProcessW(path.c_str(), line.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW,
                                            nullptr, nullptr, &startup, &process);
        CloseHandle(childIn);
        CloseHandle(childOut);
        CloseHandle(childErr);
        if (!started)
            throw std::runtime_error("cannot start " + std::filesystem::path(path).string());
        CloseHandle(process.hThread);
        process_ = process.hProcess;
    }
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;
    ~ChildProcess()
    {
        CloseInput();
        if (process_ != nullptr) {
            if (WaitForSingleObject(process_, 10000) != WAIT_OBJECT_0)
                TerminateProcess(process_, 99);
            CloseHandle(process_);
        }
        for (HANDLE pipe : {output_, errors_}) {
            if (pipe != nullptr)
                CloseHandle(pipe);
        }
    }

    // One line of its standard output, without the line end; empty once the output has ended.
    std::string ReadLine()
    {
        std::string line;
        char c = 0;
        DWORD got = 0;
        while (ReadFile(output_, &c, 1, &got, nullptr) && got == 1 && c != '\n')
            line += c;
        return line;
    }
    void CloseInput()
    {
        if (input_ != nullptr)
            CloseHandle(input_);
        input_ = nullptr;
    }
    // Closes its input, reads what remains of its output and errors and waits for its exit status.
    int Finish(std::string& out, std::string& err, const std::string& input = {})
    {
        DWORD wrote = 0;
        if (!input.empty())
            WriteFile(input_, input.data(), static_cast<DWORD>(input.size()), &wrote, nullptr);
        CloseInput();
        out = output_ != nullptr ? ReadAll(output_) : std::string();
        err = ReadAll(errors_);
        WaitForSingleObject(process_, INFINITE);
        DWORD status = 0;
        GetExitCodeProcess(process_, &status);
        return static_cast<int>(status);
    }

private:
    // Output and errors are small here, so reading one to its end before the other cannot fill a pipe.
    static std::string ReadAll(HANDLE pipe)
    {
        std::string all;
        char buffer[4096];
        DWORD got = 0;
        while (ReadFile(pipe, buffer, sizeof buffer, &got, nullptr) && got > 0)
            all.append(buffer, got);
        return all;
    }

    HANDLE process_ = nullptr;
    HANDLE input_ = nullptr;
    HANDLE output_ = nullptr;
    HANDLE errors_ = nullptr;
};

}  // namespace windows_testing
