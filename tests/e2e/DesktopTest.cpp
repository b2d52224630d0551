// The editor's window as the player's desktop sees it: the menu entry it belongs to, and a title bar
// that offers no maximise for a form whose layout is fixed to the pixel.
#include "EditorSession.h"

namespace e2e {
namespace {

// The value of `key` in the desktop entry's main group, or "".
std::string EntryValue(const fs::path& entry, const std::string& key)
{
    std::ifstream in(entry);
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind(key + "=", 0) == 0)
            return line.substr(key.size() + 1);
    }
    return {};
}

TEST_F(EditorWindow, ItsClassIsTheMenuEntrysIdThatDocksGroupItUnder)
{
    const std::string id = fs::path(DESKTOP_ENTRY).stem().string();
    EXPECT_EQ(EntryValue(DESKTOP_ENTRY, "StartupWMClass"), id);
    // WM_CLASS holds the instance, then the class that docks match against the entry.
    const std::vector<std::string> wmClass = PropertyValues(window_, "WM_CLASS");
    ASSERT_EQ(wmClass.size(), 2u) << Capture("xprop -id " + window_ + " WM_CLASS");
    EXPECT_EQ(wmClass[1], id);
}

TEST_F(EditorWindow, TheTitleBarOffersNoMaximiseAndARequestKeepsTheFixedSize)
{
    // What the window manager allows, as it read the editor's size hints and Motif hints.
    const std::vector<std::string> allowed = PropertyValues(window_, "_NET_WM_ALLOWED_ACTIONS");
    EXPECT_TRUE(Contains(allowed, "_NET_WM_ACTION_MINIMIZE")) << "the title bar offers no minimise";
    EXPECT_TRUE(Contains(allowed, "_NET_WM_ACTION_CLOSE"));
    for (const char* action : {"_NET_WM_ACTION_MAXIMIZE_HORZ", "_NET_WM_ACTION_MAXIMIZE_VERT", "_NET_WM_ACTION_RESIZE"})
        EXPECT_FALSE(Contains(allowed, action)) << action << " is allowed";
    // Motif hints: flags, functions, decorations; bit 1 of the flags says the functions are given.
    constexpr unsigned long kFunctionsGiven = 0x1, kDecorationsGiven = 0x2, kMaximize = 0x10, kMaximizeButton = 0x40;
    const std::vector<std::string> motif = PropertyValues(window_, "_MOTIF_WM_HINTS");
    ASSERT_GE(motif.size(), 3u) << "the window gives no Motif hints";
    const unsigned long flags = std::stoul(motif[0], nullptr, 0);
    ASSERT_TRUE(flags & kFunctionsGiven);
    EXPECT_FALSE(std::stoul(motif[1], nullptr, 0) & kMaximize) << "the functions allow maximising";
    if (flags & kDecorationsGiven) {
        EXPECT_FALSE(std::stoul(motif[2], nullptr, 0) & kMaximizeButton) << "the decorations hold a maximise button";
    }

    // A maximise asked for anyway, as a dock's menu or a key binding would: the form keeps its size.
    const Geometry before = WindowGeometry(window_);
    std::system(("wmctrl -i -r " + window_ + " -b add,maximized_vert,maximized_horz").c_str());
    std::this_thread::sleep_for(1s);
    const Geometry after = WindowGeometry(window_);
    EXPECT_EQ(after.w, before.w);
    EXPECT_EQ(after.h, before.h);
    const std::vector<std::string> state = PropertyValues(window_, "_NET_WM_STATE");
    EXPECT_FALSE(Contains(state, "_NET_WM_STATE_MAXIMIZED_VERT") || Contains(state, "_NET_WM_STATE_MAXIMIZED_HORZ"));
}

}  // namespace
}  // namespace e2e
