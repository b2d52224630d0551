#pragma once

#include "savedata/FileServices.h"

namespace savedata {

// File services for tests that pass every call to real services: a test derives from it and
// overrides only the calls it changes (another program writing before an open, a FIFO swapped in
// after the size, an open that throws).
class ForwardingFileServices : public FileServices {
public:
    explicit ForwardingFileServices(FileServices& real = SystemFileServices()) : real_(real) {}

    std::optional<std::uint64_t> RegularFileSize(const std::filesystem::path& path) override
    {
        return real_.RegularFileSize(path);
    }
    int OpenExisting(const std::filesystem::path& path, OpenedFile& file) override
    {
        return real_.OpenExisting(path, file);
    }
    int OpenReadOnly(const std::filesystem::path& path, OpenedFile& file) override
    {
        return real_.OpenReadOnly(path, file);
    }
    int SizeOf(FileHandle handle, std::uint64_t& size) override { return real_.SizeOf(handle, size); }
    IoResult ReadAt(FileHandle handle, std::span<std::uint8_t> bytes, std::uint64_t offset) override
    {
        return real_.ReadAt(handle, bytes, offset);
    }
    IoResult WriteAt(FileHandle handle, std::span<const std::uint8_t> bytes, std::uint64_t offset) override
    {
        return real_.WriteAt(handle, bytes, offset);
    }
    int Flush(FileHandle handle) override { return real_.Flush(handle); }
    int Close(FileHandle handle) override { return real_.Close(handle); }

protected:
    FileServices& Real() { return real_; }

private:
    FileServices& real_;
};

}  // namespace savedata
