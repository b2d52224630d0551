// The menu driven by keyboard, the refusal of a short file, the inventory fill and the exit entry,
// each checked on the file's bytes or the process's end rather than on the window's insides.
#include "EditorSession.h"

namespace e2e {
namespace {

constexpr std::size_t kInventoryCodes = 569, kInventoryAttributes = 889, kInventoryPlaces = 320;

// A slot whose checksum does not add up yet, so that a finished save shows in the file as a sealed slot.
void Unseal(std::vector<std::uint8_t>& bytes, std::size_t start)
{
    if (Sealed(bytes, start))
        ++bytes[start + savedata::kChecksumOffset];
}

class MenuAndKeys : public EditorWindow {
protected:
    void Rewrite(std::vector<std::uint8_t> bytes)
    {
        original_ = std::move(bytes);
        std::ofstream(file_, std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(original_.data()), static_cast<std::streamsize>(original_.size()));
    }

    // Without a window manager nobody hands the focus back when a message box closes.
    void FocusMain() { Activate(window_); }

    // Ctrl+S answered Yes, then waits until the file shows `slot` sealed.
    void SaveAndWaitForSeal(int slot)
    {
        FocusMain();
        Key("ctrl+s");
        const std::string question = WaitForWindow("保存確認", 10s);
        ASSERT_FALSE(question.empty()) << "the save question did not appear";
        Key("Return");  // はい(Y) is the default button
        ASSERT_TRUE(WaitForWindowGone(question));
        ASSERT_TRUE(WaitUntil([&] { return Sealed(ReadAll(file_), SlotStart(slot)); }))
            << "slot " << slot << " was not written";
    }

    // Every byte outside `slot`'s checksummed data is as the file held it before the scenario.
    void ExpectOnlySlotChanged(const std::vector<std::uint8_t>& saved, int slot)
    {
        ASSERT_EQ(saved.size(), original_.size()) << "the file's length changed";
        const std::size_t start = SlotStart(slot);
        for (std::size_t i = 0; i < saved.size(); ++i) {
            if (i < start || i > start + savedata::kChecksumOffset) {
                ASSERT_EQ(saved[i], original_[i]) << "byte " << i << " outside slot " << slot << " changed";
            }
        }
    }
};

TEST_F(MenuAndKeys, ASlotChosenInTheMenuByKeyboardIsTheOneSaved)
{
    std::vector<std::uint8_t> bytes = MakeSave();
    Unseal(bytes, SlotStart(1));
    Unseal(bytes, SlotStart(3));
    Rewrite(bytes);
    ASSERT_NO_FATAL_FAILURE(OpenThroughDialog());

    Key("alt+v");
    Key("3");                                // セーブ3(&3）
    ClickOnPage(10 + 60 + 25, 12 + 16 + 8);  // sGrid1's level cell
    Key("9 9 Return");
    SaveAndWaitForSeal(3);

    const std::vector<std::uint8_t> saved = ReadAll(file_);
    const std::size_t slot3 = SlotStart(3);
    EXPECT_EQ(saved[slot3 + kLevelOffset], 99);
    EXPECT_EQ(saved[slot3 + savedata::kSlotIndexOffset], 2);
    EXPECT_FALSE(Sealed(saved, SlotStart(1))) << "slot 1 was written too";
    ExpectOnlySlotChanged(saved, 3);
}

TEST_F(MenuAndKeys, AFileOneByteShortIsRefusedAndLeftAsItWas)
{
    std::vector<std::uint8_t> bytes = MakeSave();
    bytes.resize(8191);
    Rewrite(bytes);
    ASSERT_NO_FATAL_FAILURE(OpenThroughDialog());

    const std::string refusal = WaitForWindow("^Error$", 10s);
    ASSERT_FALSE(refusal.empty()) << "no box captioned Error appeared";
    Activate(refusal);
    Key("Return");
    EXPECT_TRUE(WaitForWindowGone(refusal));
    FocusMain();

    // The window is empty again: saving is disabled, so Ctrl+S asks nothing.
    Key("ctrl+s");
    EXPECT_EQ(WaitForWindow("保存確認", 2s), "") << "a refused file can still be saved";
    EXPECT_EQ(ReadAll(file_), original_);
}

TEST_F(MenuAndKeys, F11InTheInventoryFillsItOnYesAndNothingOnNo)
{
    std::vector<std::uint8_t> bytes = MakeSave();
    const std::size_t slot1 = SlotStart(1);
    // A valid inventory of mixed codes and counts; bits 4..6 of each attribute keep the pattern.
    for (std::size_t i = 0; i < kInventoryPlaces; ++i) {
        const unsigned code = (i * 37) % 320, count = i % 16;
        std::uint8_t& attribute = bytes[slot1 + kInventoryAttributes + i];
        bytes[slot1 + kInventoryCodes + i] = static_cast<std::uint8_t>(code & 0xFF);
        attribute = static_cast<std::uint8_t>((attribute & 0x70) | count | (code > 255 ? 0x80 : 0));
    }
    Unseal(bytes, slot1);
    Rewrite(bytes);
    ASSERT_NO_FATAL_FAILURE(OpenThroughDialog());

    Key("ctrl+Tab");
    Key("ctrl+Tab");
    ClickOnPage(149 + 54 + 16, 131 + 16 + 8);  // sGrid3, code of 持物001

    Key("F11");
    std::string question = WaitForWindow("変更確認", 10s);
    ASSERT_FALSE(question.empty()) << "F11 asked nothing";
    Key("n");  // いいえ(N)
    ASSERT_TRUE(WaitForWindowGone(question));
    SaveAndWaitForSeal(1);
    std::vector<std::uint8_t> saved = ReadAll(file_);
    for (std::size_t i = 0; i < kInventoryPlaces; ++i) {
        ASSERT_EQ(saved[slot1 + kInventoryCodes + i], original_[slot1 + kInventoryCodes + i]) << "code of place " << i;
        ASSERT_EQ(saved[slot1 + kInventoryAttributes + i], original_[slot1 + kInventoryAttributes + i])
            << "attribute of place " << i;
    }

    ClickOnPage(149 + 54 + 16, 131 + 16 + 8);  // the save moved the focus to the page control
    Key("F11");
    question = WaitForWindow("変更確認", 10s);
    ASSERT_FALSE(question.empty()) << "F11 asked nothing the second time";
    Key("Return");  // はい(Y)
    ASSERT_TRUE(WaitForWindowGone(question));
    const std::uint8_t lastCode = saved[slot1 + kInventoryCodes + kInventoryPlaces - 1];
    FocusMain();
    Key("ctrl+s");
    question = WaitForWindow("保存確認", 10s);
    ASSERT_FALSE(question.empty()) << "the save question did not appear";
    Key("Return");
    ASSERT_TRUE(WaitUntil([&] {
        const std::vector<std::uint8_t> now = ReadAll(file_);
        return now.size() == saved.size() && now[slot1 + kInventoryCodes + kInventoryPlaces - 1] != lastCode;
    })) << "the filled inventory was not written";
    saved = ReadAll(file_);
    for (std::size_t i = 0; i < kInventoryPlaces; ++i) {
        const unsigned code = i < 319 ? static_cast<unsigned>(i + 1) : 0, count = i < 319 ? 15 : 0;
        const std::uint8_t kept = original_[slot1 + kInventoryAttributes + i] & 0x70;
        ASSERT_EQ(saved[slot1 + kInventoryCodes + i], code & 0xFF) << "code of place " << i;
        ASSERT_EQ(saved[slot1 + kInventoryAttributes + i], kept | count | (code > 255 ? 0x80 : 0))
            << "attribute of place " << i;
    }
    EXPECT_TRUE(Sealed(saved, slot1));
    ExpectOnlySlotChanged(saved, 1);
}

TEST_F(MenuAndKeys, TheExitEntryEndsTheProgramWithStatusZero) { ASSERT_NO_FATAL_FAILURE(ExitThroughMenu()); }

}  // namespace
}  // namespace e2e
