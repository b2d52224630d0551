#pragma once

#include <sys/types.h>

namespace savedata {

// The system calls through which the POSIX file services move a save's bytes and make them
// lasting. They go through these pointers, so that a test can see a call being made, or have it
// fail, on a real file; everything else calls the system directly.
struct PosixSystemCalls {
    ssize_t (*pread)(int fd, void* buffer, size_t count, off_t offset);
    ssize_t (*pwrite)(int fd, const void* buffer, size_t count, off_t offset);
    int (*fsync)(int fd);
    int (*close)(int fd);
};

PosixSystemCalls& PosixFileServicesCalls();

}  // namespace savedata
