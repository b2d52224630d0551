// The wheel over a combo box without the focus changes nothing, and Ctrl+Tab turns the page from a
// combo box, in a real window; checked on the saved file's bytes.
#include "EditorSession.h"

namespace e2e {
namespace {

constexpr std::size_t kTitleOffset = 2362;              // lead character's title index inside a slot
constexpr std::size_t kCompanionLevelOffset = 85 + 47;  // companion position 2's level byte

class WheelAndPageKeys : public EditorWindow {
protected:
    void PointAtPage(int x, int y)
    {
        const Geometry g = WindowGeometry(window_);
        const int pageTop = g.h - 331 + 5 + 23;
        std::system(
            ("xdotool mousemove --sync " + std::to_string(g.x + x) + " " + std::to_string(g.y + pageTop + y)).c_str());
    }
};

TEST_F(WheelAndPageKeys, TheWheelLeavesAnUnfocusedComboAloneAndCtrlTabLeavesAFocusedOne)
{
    std::vector<std::uint8_t> bytes = MakeSave();
    const std::size_t slot1 = savedata::kImageOffset;
    bytes[slot1 + kTitleOffset] = 3;
    bytes[slot1 + kCompanionLevelOffset] = 20;
    unsigned sum = 0;
    for (std::size_t i = 0; i <= savedata::kChecksumOffset; ++i)
        sum += bytes[slot1 + i];
    if (sum % 256 == 0)
        ++bytes[slot1 + savedata::kChecksumOffset];  // unsealed, so any save shows
    original_ = bytes;
    std::ofstream(file_, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    ASSERT_NO_FATAL_FAILURE(OpenThroughDialog());

    ClickOnPage(10 + 60 + 25, 12 + 16 + 8);  // sGrid1's level cell takes the focus
    PointAtPage(232 + 72, 154 + 10);         // over cmbTitle
    for (int turn = 0; turn < 3; ++turn)
        std::system("xdotool click 5");  // the wheel, downwards
    std::this_thread::sleep_for(300ms);

    // A click opens the combo box's list and gives it the focus; Escape closes the list.
    ClickOnPage(232 + 72, 154 + 10);
    Key("Escape");
    Key("ctrl+Tab");                         // to the companion page, from the combo box
    ClickOnPage(10 + 60 + 25, 12 + 16 + 8);  // sGrid2's level cell, where sGrid1's was
    Key("3 3 Return");

    Key("ctrl+s");
    const std::string question = WaitForWindow("保存確認", 10s);
    ASSERT_FALSE(question.empty()) << "the save question did not appear";
    Key("Return");
    ASSERT_TRUE(WaitForWindowGone(question));
    ASSERT_TRUE(WaitUntil([&] { return ReadAll(file_) != original_; })) << "nothing was saved";
    const std::vector<std::uint8_t> saved = ReadAll(file_);
    EXPECT_EQ(saved[slot1 + kCompanionLevelOffset], 33)
        << "Ctrl+Tab from the combo box did not turn to the companion page";
    EXPECT_EQ(saved[slot1 + kTitleOffset], 3) << "the wheel changed the title of a combo box without the focus";
}

}  // namespace
}  // namespace e2e
