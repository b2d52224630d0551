// Mouse clicks on the check-list boxes in a real window, where the press on an entry's check box
// goes through Qt's item delegate: the clicked entry must be the selected one when its toggle is
// reported, only the left button may select, and the bottom entry in view takes its click.
#include "EditorSession.h"

#include <locale.h>
#include <optional>

namespace e2e {
namespace {

// Slot offsets of the fields these scenarios look at.
constexpr std::size_t kSkillFlags = 353;
constexpr std::size_t kMasteryTable = 550;
constexpr std::size_t kWorldState = 2354;
constexpr std::size_t kCompanion2 = 118;   // position 2's record, its character byte first
constexpr std::size_t kSpellFlags2 = 390;  // position 2's spell marks, one byte per entry
constexpr std::uint8_t kArche = 3;         // the character code of "アーチェ", 24 spells
constexpr std::size_t kArcheSpells = 24;

// Where the lists sit on their pages: group box origin plus the list's place in it.
constexpr int kSkillsX = 152 + 12, kSkillsY = 7 + 18;   // clstOugi in gbox1
constexpr int kEventsX = 10 + 12, kEventsY = 7 + 18;    // clstEvnt in gbox4
constexpr int kSpellsX = 152 + 12, kSpellsY = 50 + 18;  // clstJutu in gbox3
constexpr int kSpellsInView = 8;                        // 100 pixels less the two 2-pixel edges hold eight entries
constexpr int kMasteryX = 152 + 180 + 17, kMasteryY = 7 + 98 + 10;  // the middle of txtValue1
// Inside a list: the frame, then entries 12 pixels high whose check box starts a few pixels in.
constexpr int kListFrame = 2, kItemHeight = 12, kCheckBoxX = 9, kTextX = 60;
constexpr int kMiddle = 2, kRight = 3;  // xdotool's button numbers; ClickOnPage clicks the left one

constexpr int EntryY(int listY, int entry) { return listY + kListFrame + kItemHeight * entry + kItemHeight / 2; }

class ListClickWindow : public EditorWindow {
protected:
    // The scenario's own slot 1 contents, written over the shared session's file before it opens.
    void PutSlot1(std::size_t offset, std::uint8_t value)
    {
        original_[savedata::kImageOffset + offset] = value;
        std::ofstream(file_, std::ios::binary)
            .write(reinterpret_cast<const char*>(original_.data()), static_cast<std::streamsize>(original_.size()));
    }
    std::uint8_t SavedSlot1(std::size_t offset) const { return ReadAll(file_).at(savedata::kImageOffset + offset); }

    void SaveAnsweringYes()
    {
        Key("ctrl+s");
        ASSERT_FALSE(WaitForWindow("保存確認", 10s).empty()) << "the save question did not appear";
        Key("Return");
        std::this_thread::sleep_for(500ms);
    }
    void TypeMastery(const std::string& digits)
    {
        ClickOnPage(kMasteryX, kMasteryY);
        Key("ctrl+a");
        Key(digits);
    }
};

TEST_F(ListClickWindow, ACheckBoxClickSelectsItsEntryBeforeTheToggleIsReported)
{
    PutSlot1(kMasteryTable + 0, 30);
    PutSlot1(kMasteryTable + 4, 44);
    PutSlot1(kSkillFlags + 4, 0);
    PutSlot1(kWorldState, 0x51);  // the past world
    OpenThroughDialog();
    ASSERT_TRUE(WaitForWindow("開く", 1s).empty()) << "the open dialog did not take the path";

    // Entry 0 of both lists is selected since the open. A mastery typed now belongs to skill 0.
    TypeMastery("5 5");
    ClickOnPage(kSkillsX + kCheckBoxX, EntryY(kSkillsY, 4));  // the check box of "05 : 秋沙雨"
    TypeMastery("6 6");
    Screenshot("list-click-skill-check-box");

    Key("ctrl+Tab");
    Key("ctrl+Tab");
    ClickOnPage(kEventsX + kCheckBoxX, EntryY(kEventsY, 1));  // "世界状況・未来（いれかえ可）"
    Screenshot("list-click-world-state-check-box");
    SaveAnsweringYes();

    EXPECT_EQ(SavedSlot1(kSkillFlags + 4), 1) << "the skill's check box did not toggle";
    EXPECT_EQ(SavedSlot1(kMasteryTable + 0), 55) << "the mastery typed before the click went elsewhere";
    EXPECT_EQ(SavedSlot1(kMasteryTable + 4), 66) << "the mastery typed after the click is not the clicked skill's";
    EXPECT_EQ(SavedSlot1(kWorldState), 0x52) << "the future world the user checked was not saved";
}

TEST_F(ListClickWindow, RightAndMiddleClicksLeaveTheSelectedSkillAlone)
{
    PutSlot1(kMasteryTable + 0, 30);
    PutSlot1(kMasteryTable + 1, 31);
    PutSlot1(kMasteryTable + 5, 35);
    PutSlot1(kSkillFlags + 4, 0);
    OpenThroughDialog();
    ASSERT_TRUE(WaitForWindow("開く", 1s).empty()) << "the open dialog did not take the path";

    ClickOnPage(kSkillsX + kTextX, EntryY(kSkillsY, 0));  // the keyboard focus into the list
    ClickOnPage(kSkillsX + kTextX, EntryY(kSkillsY, 4), kRight);
    ClickOnPage(kSkillsX + kCheckBoxX, EntryY(kSkillsY, 4), kRight);
    ClickOnPage(kSkillsX + kTextX, EntryY(kSkillsY, 3), kMiddle);
    Screenshot("list-click-right-and-middle");
    // Down selects the entry below the selected one: "02 : 魔神剣" when the highlight stayed on
    // entry 0, "06 : 真空破斬" had the highlight moved to entry 4 without the mastery box.
    Key("Down");
    TypeMastery("7 7");
    SaveAnsweringYes();

    EXPECT_EQ(SavedSlot1(kMasteryTable + 0), 30);
    EXPECT_EQ(SavedSlot1(kMasteryTable + 1), 77) << "the highlight moved away from the selected skill";
    EXPECT_EQ(SavedSlot1(kMasteryTable + 5), 35);
    EXPECT_EQ(SavedSlot1(kSkillFlags + 4), 0) << "another button than the left toggled a check box";
}

// The Japanese locale once gave the names a wider face, and the list a sideways scroll bar over its
// bottom entry, so that a click there toggled nothing. The editor runs in that locale here.
class ListClickJapaneseWindow : public ListClickWindow {
protected:
    void SetUp() override
    {
        if (locale_t japanese = newlocale(LC_ALL_MASK, "ja_JP.UTF-8", nullptr)) {
            freelocale(japanese);
        } else {
            FAIL() << "the locale ja_JP.UTF-8 is not installed: scripts/install-deps generates it";
        }
        if (const char* before = std::getenv("LC_ALL"))
            saved_ = before;
        setenv("LC_ALL", "ja_JP.UTF-8", 1);
        ListClickWindow::SetUp();
    }
    void TearDown() override
    {
        ListClickWindow::TearDown();
        if (saved_)
            setenv("LC_ALL", saved_->c_str(), 1);
        else
            unsetenv("LC_ALL");
    }
    std::optional<std::string> saved_;
};

TEST_F(ListClickJapaneseWindow, TheBottomSpellInViewTogglesByItsCheckBox)
{
    PutSlot1(kCompanion2, kArche);
    for (std::size_t i = 0; i < kArcheSpells; ++i)
        PutSlot1(kSpellFlags2 + i, 0);
    OpenThroughDialog();
    ASSERT_TRUE(WaitForWindow("開く", 1s).empty()) << "the open dialog did not take the path";

    Key("ctrl+Tab");
    ClickOnPage(kSpellsX + kCheckBoxX, EntryY(kSpellsY, kSpellsInView - 1));
    Screenshot("list-click-bottom-spell-in-view");
    SaveAnsweringYes();

    const std::vector<std::uint8_t> saved = ReadAll(file_);
    for (std::size_t i = 0; i < kArcheSpells; ++i) {
        EXPECT_EQ(static_cast<int>(saved.at(savedata::kImageOffset + kSpellFlags2 + i)),
                  i == static_cast<std::size_t>(kSpellsInView - 1) ? 1 : 0)
            << "spell " << i;
    }
}

}  // namespace
}  // namespace e2e
