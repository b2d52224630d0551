#pragma once

#include "cli/Program.h"
#include "savedata/PathText.h"
#include "savedata/SaveFile.h"
#include "savedata/SystemErrors.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace savecli::testing_support {

using Bytes = std::vector<std::uint8_t>;

// File offset of byte `offset` of slot n (1..3).
constexpr std::size_t FileOffset(int slot, std::size_t offset = 0)
{
    // Slots count from 1, so slot 3 starts two slot sizes after the image offset. A slot of 0
    // would wrap round in the cast to an unsigned type.
    return savedata::kImageOffset + static_cast<std::size_t>(slot - 1) * savedata::kSlotSize + offset;
}

// A file of random bytes in which the chosen slots hold a save (their signature) and are sealed.
inline Bytes SaveBytes(std::initializer_list<int> saves, unsigned seed = 7, std::size_t size = savedata::kMinFileSize)
{
    // The size must reach past the checksum of the highest chosen slot, because the writes below
    // are not bounds-checked.
    Bytes bytes(size);
    std::mt19937 random(seed);
    for (auto& b : bytes)
        b = static_cast<std::uint8_t>(random());
    for (const int slot : saves) {
        std::copy(savedata::kSlotSignature.begin(), savedata::kSlotSignature.end(),
                  bytes.begin() + static_cast<std::ptrdiff_t>(FileOffset(slot)));
        // The index is stored from zero, so slot 3 holds 2. It and the signature must be in place
        // before the sum is taken, or the seal would not match.
        bytes[FileOffset(slot, savedata::kSlotIndexOffset)] = static_cast<std::uint8_t>(slot - 1);
        std::uint32_t sum = 0;
        for (std::size_t k = 0; k < savedata::kChecksumOffset; ++k)
            sum += bytes[FileOffset(slot, k)];
        // The negated sum makes the bytes up to and including this one add up to 0 modulo 256: a
        // sum ending in 0x34 stores 0xCC.
        bytes[FileOffset(slot, savedata::kChecksumOffset)] = static_cast<std::uint8_t>(0u - sum);
    }
    return bytes;
}

// The lines of a program's output.
inline std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// A temporary folder with save files in it, and the program run in-process on them.
class CliTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id keeps test programs running at the same time out of each other's folders.
        dir_ =
            std::filesystem::temp_directory_path() / ("solmerica-save-test-" + std::to_string(::getpid()) + "-" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir_);
        // A parameterised test's name contains a slash, which makes two nested folders, so the
        // plural form is needed.
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    // Paths as the command line gives them: UTF-8 text, also on Windows.
    std::string Path(const std::string& name) const
    {
        return savedata::Utf8FromPath(dir_ / savedata::PathFromUtf8(name));
    }
    std::string Write(const std::string& name, const Bytes& bytes) const
    {
        std::ofstream(savedata::PathFromUtf8(Path(name)), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return Path(name);
    }
    std::string WriteText(const std::string& name, const std::string& text) const
    {
        std::ofstream(savedata::PathFromUtf8(Path(name)), std::ios::binary) << text;
        return Path(name);
    }
    static Bytes Read(const std::string& path)
    {
        std::ifstream in(savedata::PathFromUtf8(path), std::ios::binary);
        return Bytes{std::istreambuf_iterator<char>(in), {}};
    }

    // Runs `solmerica-save args...` with `input` on stdin; out and err keep what it printed.
    int Run(std::vector<std::string> args, const std::string& input = {},
            savedata::FileServices& files = savedata::SystemFileServices())
    {
        args.insert(args.begin(), "solmerica-save");
        std::vector<const char*> argv;
        for (const auto& a : args)
            argv.push_back(a.c_str());
        std::istringstream in(input);
        std::ostringstream outStream, errStream;
        const int status = savecli::Run(static_cast<int>(argv.size()), argv.data(), {in, outStream, errStream}, files);
        out = outStream.str();
        err = errStream.str();
        return status;
    }

    std::string out, err;

private:
    std::filesystem::path dir_;
};

}  // namespace savecli::testing_support
