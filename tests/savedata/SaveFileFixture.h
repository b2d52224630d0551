#pragma once
// The save file's tests share this: file images with every byte telling, the error a call raises, and
// a folder of each test's own whose name holds Japanese characters and spaces.

#include "savedata/SaveFile.h"
#include "savedata/SystemErrors.h"
#include "testsupport/FaultInjectingFileServices.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <random>
#include <string>
#include <vector>

#ifdef _WIN32
#include <process.h>
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace savedata {
namespace testing_files {

namespace fs = std::filesystem;

using Bytes = std::vector<std::uint8_t>;

// File offset of slot n (1..3).
constexpr std::size_t SlotAt(int n) { return kImageOffset + static_cast<std::size_t>(n - 1) * kSlotSize; }

// Every byte different from its neighbours, so that a shifted or misplaced range shows.
inline Bytes PatternFile(std::size_t size, unsigned seed = 1)
{
    Bytes bytes(size);
    std::mt19937 random(seed);
    for (auto& b : bytes)
        b = static_cast<std::uint8_t>(random());
    return bytes;
}

inline void PutSignature(Bytes& file, int slot)
{
    std::copy(kSlotSignature.begin(), kSlotSignature.end(), file.begin() + static_cast<std::ptrdiff_t>(SlotAt(slot)));
}

// The input/output error that `call` raises, or nothing when it raises none.
template <typename Call>
std::optional<FileError> RaisedFileError(Call call)
{
    try {
        call();
    } catch (const FileError& e) {
        return e;
    }
    return std::nullopt;
}

// The files and other objects the process holds open: a transfer that fails must not leave one behind.
inline int OpenDescriptors()
{
#ifdef _WIN32
    DWORD handles = 0;
    GetProcessHandleCount(GetCurrentProcess(), &handles);
    return static_cast<int>(handles);
#else
    return static_cast<int>(std::distance(fs::directory_iterator("/proc/self/fd"), fs::directory_iterator{}));
#endif
}

inline int ProcessId()
{
#ifdef _WIN32
    return _getpid();
#else
    return static_cast<int>(::getpid());
#endif
}

// Each test works in its own folder whose name holds Japanese characters and spaces.
class SaveFileTest : public testing::Test {
protected:
    void SetUp() override
    {
        const auto* info = testing::UnitTest::GetInstance()->current_test_info();
        dir_ = fs::temp_directory_path() / ("savedata テスト " + std::to_string(ProcessId())) / info->name();
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        path_ = dir_ / "ソルメリカ セーブ.srm";
    }
    void TearDown() override { fs::remove_all(dir_.parent_path()); }

    void WriteFile(const Bytes& bytes) const
    {
        std::ofstream out(path_, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    Bytes ReadFile() const
    {
        std::ifstream in(path_, std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), {});
    }
    // A save file of `size` bytes whose slot 1 holds a save.
    SaveFile OpenedSave(const Bytes& file, FileServices& files = SystemFileServices()) const
    {
        WriteFile(file);
        SaveFile save(files);
        save.SaveFileName = path_;
        save.ReadSaveImage();
        return save;
    }

    fs::path dir_;
    fs::path path_;
};

}  // namespace testing_files
}  // namespace savedata
