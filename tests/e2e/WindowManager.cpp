// The scenarios run under a window manager, as the editor runs on a player's desktop: openbox frames,
// places and focuses its windows and answers what the editor asks of it, from the first scenario to
// the last.
#include "EditorSession.h"

#include <csignal>

namespace e2e {
namespace {

class WindowManager : public ::testing::Environment {
public:
    void SetUp() override
    {
        ASSERT_TRUE(Capture("xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null").find("window id") == std::string::npos)
            << "another window manager runs on this display";
        pid_ = fork();
        if (pid_ == 0) {
            execlp("openbox", "openbox", "--sm-disable", static_cast<char*>(nullptr));
            _exit(127);
        }
        // A window manager announces itself on the root window once it manages the screen.
        const bool running = WaitUntil([] {
            return Capture("xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null").find("window id") != std::string::npos;
        });
        ASSERT_TRUE(running) << "openbox did not start; scripts/install-deps installs it";
    }
    void TearDown() override
    {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }

private:
    pid_t pid_ = -1;
};

[[maybe_unused]] ::testing::Environment* const kWindowManager = ::testing::AddGlobalTestEnvironment(new WindowManager);

}  // namespace
}  // namespace e2e
