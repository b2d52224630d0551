// A second start while the player has the editor minimised (behind the emulator, say): the second
// copy ends silently, and the running window comes back, on top and focused, through the window
// manager.
#include "EditorSession.h"

namespace e2e {
namespace {

// The windows a root-window property names ("NAME(TYPE): window id # 0x1, 0x2"), as decimal ids.
std::vector<std::string> RootWindows(const std::string& property)
{
    std::vector<std::string> ids;
    const std::string answer = Capture("xprop -root " + property);
    const std::size_t hash = answer.find('#');
    if (hash == std::string::npos)
        return ids;
    std::istringstream list(answer.substr(hash + 1));
    for (std::string item; std::getline(list, item, ',');)
        ids.push_back(std::to_string(std::stoul(item, nullptr, 16)));
    return ids;
}

bool Hidden(const std::string& window)
{
    return Contains(PropertyValues(window, "_NET_WM_STATE"), "_NET_WM_STATE_HIDDEN") || !WindowShown(window);
}

TEST_F(EditorWindow, ASecondStartBringsTheMinimisedWindowBackOnTopAndFocusedAndEndsWithoutAWindow)
{
    std::system(("xdotool windowminimize --sync " + window_).c_str());
    ASSERT_TRUE(WaitUntil([&] { return Hidden(window_); })) << "the window did not minimise";
    ASSERT_FALSE(Contains(RootWindows("_NET_ACTIVE_WINDOW"), window_));

    // The second copy: whatever it says, and its status.
    const std::string said = Capture(std::string(EDITOR_PATH) + " 2>&1; echo \"exit $?\"");
    EXPECT_EQ(said, "exit 0") << "the second copy said something or failed";

    EXPECT_TRUE(WaitUntil([&] { return !Hidden(window_); })) << "the window stayed minimised";
    // The window shown is the first copy's, and the only one.
    EXPECT_EQ(Capture("xdotool search --onlyvisible --name ソルメリカ"), window_);
    EXPECT_TRUE(WaitUntil([&] { return Contains(RootWindows("_NET_ACTIVE_WINDOW"), window_); }))
        << "the window did not take the focus: " << Capture("xprop -root _NET_ACTIVE_WINDOW");
    EXPECT_TRUE(WaitUntil([&] {
        const std::vector<std::string> stacking = RootWindows("_NET_CLIENT_LIST_STACKING");
        return !stacking.empty() && stacking.back() == window_;
    })) << "the window is not on top: "
        << Capture("xprop -root _NET_CLIENT_LIST_STACKING");
}

}  // namespace
}  // namespace e2e
