// Another program of the user's holds a thousand connections open on the single-copy socket without
// a word, while the editor runs under the descriptor limit of a usual session: the window still
// opens its dialog and its menu and saves, and once the program is gone the editor holds the
// descriptors it held before.
#include "EditorSession.h"
#include "tests/SilentConnectionHolder.h"

#include <algorithm>
#include <cstring>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/un.h>

namespace e2e {
namespace {

constexpr int kConnections = 1000;

class SilentConnections : public EditorWindow {
protected:
    void SetUp() override
    {
        // The editor inherits the limit of `ulimit -n 1024`; the test itself goes on with its own.
        rlimit old{};
        ::getrlimit(RLIMIT_NOFILE, &old);
        rlimit low = old;
        low.rlim_cur = std::min<rlim_t>(1024, old.rlim_max);
        ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &low), 0);
        EditorWindow::SetUp();
        ::setrlimit(RLIMIT_NOFILE, &old);
    }
    void TearDown() override
    {
        Release();
        EditorWindow::TearDown();
    }

    // What each of the editor's descriptors is open on ("socket:[…]", a file's path, "anon_inode:…").
    std::vector<std::string> EditorDescriptorTargets() const
    {
        std::vector<std::string> targets;
        std::error_code error;
        for (const auto& fd : fs::directory_iterator("/proc/" + std::to_string(pid_) + "/fd", error)) {
            std::error_code gone;
            targets.push_back(fs::read_symlink(fd.path(), gone).string());
        }
        std::sort(targets.begin(), targets.end());
        return targets;
    }
    int EditorDescriptors() const { return static_cast<int>(EditorDescriptorTargets().size()); }
    // A connection kept is a socket. The window may open a file of its own now and then (a dialog's
    // folder watch, a font), which says nothing about the connections, so those are compared apart.
    int EditorSockets() const
    {
        const auto targets = EditorDescriptorTargets();
        return static_cast<int>(std::count_if(targets.begin(), targets.end(),
                                              [](const std::string& t) { return t.rfind("socket:", 0) == 0; }));
    }
    static std::string Listed(const std::vector<std::string>& targets)
    {
        std::string list;
        for (const std::string& t : targets)
            list += "\n  " + t;
        return list;
    }

    // A process that connects kConnections times to the editor's socket, says how many it made, and
    // holds them all until Release().
    int HoldConnections()
    {
        const char* runtime = std::getenv("XDG_RUNTIME_DIR");
        if (runtime == nullptr)
            return -1;
        const std::string path = (fs::path(runtime) / "EX_Mutex.socket").string();
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        if (path.size() >= sizeof address.sun_path)
            return -1;
        std::memcpy(address.sun_path, path.c_str(), path.size());
        int made[2], release[2];
        if (::pipe(made) != 0 || ::pipe(release) != 0)
            return -1;
        holder_ = ::fork();
        if (holder_ == 0) {
            ::close(made[0]);
            ::close(release[1]);
            testing_support::ConnectSilentlyAndHold(address, kConnections, 400000, made[1], release[0]);
        }
        ::close(made[1]);
        ::close(release[0]);
        release_ = release[1];
        int connected = -1;
        if (::read(made[0], &connected, sizeof connected) != sizeof connected)
            connected = -1;
        ::close(made[0]);
        return connected;
    }
    void Release()
    {
        if (holder_ <= 0)
            return;
        ::close(release_);
        ::waitpid(holder_, nullptr, 0);
        holder_ = -1;
    }

    // The file through the open dialog, the slot through the menu, the lead's level typed, the save
    // answered: until the file holds the level.
    void EditAndSave(int slot, std::uint8_t level)
    {
        ASSERT_NO_FATAL_FAILURE(OpenThroughDialog());
        Key("alt+v");
        Key(std::to_string(slot));               // セーブn(&n)
        ClickOnPage(10 + 60 + 25, 12 + 16 + 8);  // sGrid1's level cell
        Key(std::string(1, static_cast<char>('0' + level / 10)) + " " +
            std::string(1, static_cast<char>('0' + level % 10)) + " Return");
        Activate(window_);
        Key("ctrl+s");
        const std::string question = WaitForWindow("保存確認", 10s);
        ASSERT_FALSE(question.empty()) << "the save question did not appear";
        Key("Return");
        ASSERT_TRUE(WaitForWindowGone(question));
        ASSERT_TRUE(WaitUntil([&] { return ReadAll(file_)[SlotStart(slot) + kLevelOffset] == level; }))
            << "slot " << slot << " was not saved";
    }

    pid_t holder_ = -1;
    int release_ = -1;
};

TEST_F(SilentConnections, AThousandHeldOpenLeaveTheWindowWorkingAndItsDescriptorsAsTheyWere)
{
    // Once through everything first, so that what the dialogs keep open for later is counted before.
    ASSERT_NO_FATAL_FAILURE(EditAndSave(1, 41));
    std::this_thread::sleep_for(500ms);
    const auto before = EditorDescriptorTargets();
    const int sockets = EditorSockets();
    ASSERT_GT(before.size(), 0u);

    ASSERT_EQ(HoldConnections(), kConnections);
    std::this_thread::sleep_for(1500ms);  // every connection silent for longer than a start may be
    EXPECT_LE(EditorDescriptors(), static_cast<int>(before.size()) + 4) << "the editor holds the silent connections";
    ASSERT_NO_FATAL_FAILURE(EditAndSave(3, 52));

    Release();
    EXPECT_TRUE(WaitUntil([&] { return EditorSockets() == sockets; }, 10s))
        << EditorSockets() << " sockets, " << sockets << " before; descriptors before:" << Listed(before)
        << "\nnow:" << Listed(EditorDescriptorTargets());
    // Beyond the sockets, at most a file or two that the window opened for itself since.
    EXPECT_LE(EditorDescriptors(), static_cast<int>(before.size()) + 2)
        << "descriptors before:" << Listed(before) << "\nnow:" << Listed(EditorDescriptorTargets());
    ASSERT_NO_FATAL_FAILURE(ExitThroughMenu());
}

}  // namespace
}  // namespace e2e
