#pragma once
// The child's side of a program that opens connections on the single-copy socket and never says a
// word: the listener tests and the window scenario fork it, and each waits for its report in the way
// its own process allows (the listener under test runs in the test's own event loop).
#include <cstdlib>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace testing_support {

// In a forked child: connects up to `count` times to `address` (trying at most `tries` times, a
// moment apart while the listener's queue is full), writes how many it made to `report`, holds them
// all until `release` is closed or written, and ends. Only system calls: the parent's other threads
// did not come along into the child.
[[noreturn]] inline void ConnectSilentlyAndHold(const sockaddr_un& address, int count, int tries, int report,
                                                int release)
{
    rlimit room{2048, 2048};
    ::setrlimit(RLIMIT_NOFILE, &room);
    int connected = 0;
    for (int tried = 0; connected < count && tried < tries; ++tried) {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0);
        if (fd < 0)
            break;
        if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) {
            ++connected;  // held open until the test lets go
            continue;
        }
        ::close(fd);
        ::usleep(200);  // the holder's queue is full: it takes them as its loop comes round
    }
    [[maybe_unused]] const auto wrote = ::write(report, &connected, sizeof connected);
    char go = 0;
    [[maybe_unused]] const auto read = ::read(release, &go, 1);
    ::_exit(0);
}

}  // namespace testing_support
