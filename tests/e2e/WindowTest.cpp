// Drives the built editor in a real X window: open a save whose path holds Japanese characters and
// spaces, change a value, save, and check the file's bytes; a second start must end at once.
#include "EditorSession.h"

namespace e2e {
namespace {

TEST_F(EditorWindow, OpensEditsAndSavesOnlyTheCurrentSlotSealed)
{
    OpenThroughDialog();
    Screenshot("page1-lead");

    // sGrid1 sits at (10, 12) on the page: label column 60 wide, rows 16 high; row 1 is the level.
    ClickOnPage(10 + 60 + 25, 12 + 16 + 8);
    Key("9 9 Return");
    Key("ctrl+s");
    const std::string question = WaitForWindow("保存確認", 10s);
    ASSERT_FALSE(question.empty()) << "the save question did not appear";
    Key("Return");  // はい(Y) is the default button
    std::this_thread::sleep_for(500ms);

    const std::vector<std::uint8_t> saved = ReadAll(file_);
    ASSERT_EQ(saved.size(), original_.size()) << "the file's length changed";
    const std::size_t slot1 = savedata::kImageOffset;
    EXPECT_EQ(saved[slot1 + kLevelOffset], 99);
    unsigned sum = 0;
    for (std::size_t i = 0; i <= savedata::kChecksumOffset; ++i)
        sum += saved[slot1 + i];
    EXPECT_EQ(sum % 256, 0u) << "slot 1 is not sealed";
    EXPECT_EQ(saved[slot1 + savedata::kSlotIndexOffset], 0);
    // Outside slot 1's checksummed data nothing moved: lead-in, the other slots, slot 1's tail, trailer.
    for (std::size_t i = 0; i < saved.size(); ++i) {
        const bool inSlot1 = i >= slot1 && i <= slot1 + savedata::kChecksumOffset;
        if (!inSlot1) {
            ASSERT_EQ(saved[i], original_[i]) << "byte " << i << " changed";
        }
    }

    Key("ctrl+Tab");
    Screenshot("page2-companion");
    Key("ctrl+Tab");
    Screenshot("page3-events-items");
}

TEST_F(EditorWindow, ASecondStartEndsAtOnceWithoutAWindow)
{
    const auto start = std::chrono::steady_clock::now();
    const int status = std::system(EDITOR_PATH);
    const auto took = std::chrono::steady_clock::now() - start;
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_LT(took, 10s) << "the second copy did not end by itself";
    const std::string windows = Capture("xdotool search --onlyvisible --name ソルメリカ | wc -l");
    EXPECT_EQ(windows, "1");
}

}  // namespace
}  // namespace e2e
