// The editor in a real X window, driven by xdotool through XTEST: what every scenario shares.
#pragma once
#include "savedata/SaveFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace e2e {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr std::size_t kFileSize = 8192 + 64;  // a trailer longer than usual must survive a save
constexpr std::size_t kLevelOffset = 85;      // lead character's level byte inside a slot

inline std::string Capture(const std::string& command)
{
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        std::array<char, 256> buf{};
        while (fgets(buf.data(), buf.size(), pipe))
            out += buf.data();
        pclose(pipe);
    }
    while (!out.empty() && (out.back() == '\n' || out.back() == ' '))
        out.pop_back();
    return out;
}

inline std::string Quote(const std::string& s)
{
    std::string q = "'";
    for (char c : s)
        q += (c == '\'') ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

inline std::vector<std::uint8_t> ReadAll(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Where slot `slot` (1..3) starts in the file, and whether the slot there sums to a multiple of 256.
inline std::size_t SlotStart(int slot)
{
    return savedata::kImageOffset + static_cast<std::size_t>(slot - 1) * savedata::kSlotSize;
}

inline bool Sealed(const std::vector<std::uint8_t>& bytes, std::size_t start)
{
    if (bytes.size() < start + savedata::kChecksumOffset + 1)
        return false;
    unsigned sum = 0;
    for (std::size_t i = 0; i <= savedata::kChecksumOffset; ++i)
        sum += bytes[start + i];
    return sum % 256 == 0;
}

// A file with saves in slots 1 and 3; every other byte carries a pattern so that a stray write shows.
inline std::vector<std::uint8_t> MakeSave()
{
    std::vector<std::uint8_t> bytes(kFileSize);
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<std::uint8_t>(i * 7 + 3);
    for (std::size_t slot : {0u, 2u}) {
        const std::size_t base = savedata::kImageOffset + slot * savedata::kSlotSize;
        std::copy(savedata::kSlotSignature.begin(), savedata::kSlotSignature.end(), bytes.begin() + base);
        bytes[base + kLevelOffset] = 10;
    }
    bytes[savedata::kImageOffset + savedata::kSlotSize] = 0;  // slot 2 holds no save
    return bytes;
}

// Waits for a visible window whose title contains `name`; returns its id or "".
inline std::string WaitForWindow(const std::string& name, std::chrono::seconds limit = 20s)
{
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
        std::string id = Capture("xdotool search --onlyvisible --name " + Quote(name) + " 2>/dev/null | head -n 1");
        if (!id.empty())
            return id;
        std::this_thread::sleep_for(200ms);
    }
    return {};
}

// Polls `done` until it holds or `limit` passes, so a scenario waits as long as a loaded machine needs
// and no longer than the answer takes.
template <class Condition>
bool WaitUntil(Condition done, std::chrono::milliseconds limit = 20s)
{
    const auto end = std::chrono::steady_clock::now() + limit;
    for (;;) {
        if (done())
            return true;
        if (std::chrono::steady_clock::now() >= end)
            return false;
        std::this_thread::sleep_for(100ms);
    }
}

// Asked of the one window: a search over every window answers nothing when a window it walks past
// goes away meanwhile (as the file dialog's completer popup does), which would read as "gone".
inline bool WindowShown(const std::string& id)
{
    return Capture("xwininfo -id " + id + " 2>/dev/null").find("Map State: IsViewable") != std::string::npos;
}

inline bool WaitForWindowGone(const std::string& id, std::chrono::milliseconds limit = 20s)
{
    return WaitUntil([&] { return !WindowShown(id); }, limit);
}

// The atoms or numbers of an xprop answer "NAME(TYPE) = a, b, c".
inline std::vector<std::string> PropertyValues(const std::string& window, const std::string& property)
{
    const std::string answer = Capture("xprop -id " + window + " " + property);
    std::vector<std::string> values;
    const std::size_t equals = answer.find(" = ");
    if (equals == std::string::npos)
        return values;
    std::istringstream list(answer.substr(equals + 3));
    std::string value;
    while (std::getline(list, value, ',')) {
        value.erase(0, value.find_first_not_of(" \""));
        value.erase(value.find_last_not_of(" \"") + 1);
        values.push_back(value);
    }
    return values;
}

inline bool Contains(const std::vector<std::string>& values, const std::string& value)
{
    return std::find(values.begin(), values.end(), value) != values.end();
}

struct Geometry {
    int x = 0, y = 0, w = 0, h = 0;
};

// The window's client area on the screen. xwininfo, not xdotool getwindowgeometry: under a window
// manager that frames the window, xdotool adds the frame's offset twice.
inline Geometry WindowGeometry(const std::string& id)
{
    Geometry g;
    const std::string out = Capture("xwininfo -id " + id);
    auto value = [&out](const char* label) {
        const std::size_t at = out.find(label);
        return at == std::string::npos ? 0 : std::atoi(out.c_str() + at + std::char_traits<char>::length(label));
    };
    g.x = value("Absolute upper-left X:");
    g.y = value("Absolute upper-left Y:");
    g.w = value("Width:");
    g.h = value("Height:");
    return g;
}

// Makes the window the active one, through the window manager as a click on it would: focusing it
// behind the manager's back leaves the manager's active window elsewhere, and the manager then hands
// a click on the form to the window it holds active.
inline void Activate(const std::string& id)
{
    std::system(("timeout 10 xdotool windowactivate --sync " + id + " 2>/dev/null").c_str());
}

inline void Key(const std::string& keys)
{
    std::system(("xdotool key --delay 60 " + keys).c_str());
    std::this_thread::sleep_for(300ms);
}

inline void Screenshot(const std::string& name)
{
    fs::create_directories(SCREENSHOT_DIR);
    std::system(
        ("import -window root " + Quote(std::string(SCREENSHOT_DIR) + "/" + name + ".png") + " 2>/dev/null").c_str());
}

class EditorWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir_ = fs::temp_directory_path() / ("e2e テスト " + std::to_string(getpid()));
        fs::create_directories(dir_);
        file_ = dir_ / "セーブ データ.srm";
        original_ = MakeSave();
        std::ofstream(file_, std::ios::binary)
            .write(reinterpret_cast<const char*>(original_.data()), static_cast<std::streamsize>(original_.size()));
        pid_ = fork();
        if (pid_ == 0) {
            for (const auto& [name, value] : environment_)
                setenv(name.c_str(), value.c_str(), 1);
            execl(EDITOR_PATH, EDITOR_PATH, static_cast<char*>(nullptr));
            _exit(127);
        }
        window_ = WaitForWindow("ソルメリカ");
        ASSERT_FALSE(window_.empty()) << "the editor's window did not appear";
        Activate(window_);
        std::this_thread::sleep_for(300ms);
    }
    void TearDown() override
    {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    // Types the save's whole path, or `typed` when given (a name the dialog resolves in its folder).
    void OpenThroughDialog(const std::string& typed = {})
    {
        Key("ctrl+o");
        ASSERT_FALSE(WaitForWindow("開く", 10s).empty()) << "the open dialog did not appear";
        // Now and then a typed Japanese character is lost (xdotool maps each one to a spare key for
        // the moment of its press), and the dialog answers the wrong name with a box of the same
        // title: that box is closed and the whole path typed again. Under a window manager the
        // dialog's window may change its id while it is shown, so the dialog is found by its title
        // each time, as the largest window of that title.
        for (int attempt = 0; attempt < 4; ++attempt) {
            std::vector<std::string> titled = TitledOpen();
            if (titled.empty())
                break;
            std::sort(titled.begin(), titled.end(), [](const std::string& a, const std::string& b) {
                return WindowGeometry(a).w > WindowGeometry(b).w;
            });
            for (std::size_t box = 1; box < titled.size(); ++box) {
                Activate(titled[box]);
                Key("Return");
                WaitForWindowGone(titled[box], 3s);
            }
            Activate(titled[0]);
            if (attempt > 0)
                Key("ctrl+a");
            std::system(("xdotool type --delay 80 " + Quote(typed.empty() ? file_.string() : typed)).c_str());
            Key("Return");
            const bool closed = WaitUntil([] { return TitledOpen().empty(); }, 3s);
            if (closed)
                break;
        }
        if (!TitledOpen().empty())
            Screenshot("open-dialog-stuck");
        ASSERT_TRUE(TitledOpen().empty()) << "the open dialog did not take the path";
        Activate(window_);
    }

    // The visible windows titled 開く: the open dialog, and a box that answers it a wrong name. Read
    // from the window manager's list of the windows it manages, one property read: a search that walks
    // every window answers nothing when one of them goes away meanwhile (the completer's popup does).
    static std::vector<std::string> TitledOpen()
    {
        std::vector<std::string> ids;
        const std::string list = Capture("xprop -root _NET_CLIENT_LIST");
        const std::size_t hash = list.find('#');
        if (hash == std::string::npos)
            return ids;
        std::istringstream items(list.substr(hash + 1));
        for (std::string item; std::getline(items, item, ',');) {
            const std::string id = std::to_string(std::stoul(item, nullptr, 16));
            if (WindowShown(id) && Capture("xdotool getwindowname " + id + " 2>/dev/null") == "開く")
                ids.push_back(id);
        }
        return ids;
    }

    // Clicks a point given relative to the top-left of the current page, below the menu bar and tabs,
    // with xdotool's button number (1 left, 2 middle, 3 right).
    void ClickOnPage(int x, int y, int button = 1)
    {
        const Geometry g = WindowGeometry(window_);
        const int menuBar = g.h - 331;         // the client area below the menu bar is 331 high
        const int pageTop = menuBar + 5 + 23;  // page control at 5, then its tab row
        const std::string to = std::to_string(g.x + x) + " " + std::to_string(g.y + pageTop + y);
        // A synchronous move waits for the pointer to move, so it stalls when the pointer is there already.
        int atX = -1, atY = -1;
        std::sscanf(Capture("xdotool getmouselocation --shell").c_str(), "X=%d\nY=%d", &atX, &atY);
        const bool there = atX == g.x + x && atY == g.y + pageTop + y;
        const std::string move = there ? std::string() : "mousemove --sync " + to + " ";
        std::system(("xdotool " + move + "click " + std::to_string(button)).c_str());
        std::this_thread::sleep_for(300ms);
    }

    // Ends the program through ファイル(F) → 終了(X) and expects it to exit on its own with status 0.
    void ExitThroughMenu()
    {
        Key("alt+f");
        Key("x");  // 終了(&X)
        int status = -1;
        ASSERT_TRUE(WaitUntil([&] { return waitpid(pid_, &status, WNOHANG) == pid_; })) << "the program did not end";
        pid_ = -1;
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0);
    }

    fs::path dir_, file_;
    std::vector<std::uint8_t> original_;
    // Set in the editor's environment, over what the test program has.
    std::vector<std::pair<std::string, std::string>> environment_;
    pid_t pid_ = -1;
    std::string window_;
};

}  // namespace e2e
