// Another process rewrites the open save, as an emulator left running flushes its battery memory:
// the save asks before it overwrites that newer slot, and the file stays as the other process left
// it until the player says so.
#include "EditorSession.h"

namespace e2e {
namespace {

class OtherWriter : public EditorWindow {
protected:
    // The other process's save of slot 1: the lead at `level`, sealed, the whole file written in place.
    std::vector<std::uint8_t> OtherProcessSaves(std::uint8_t level)
    {
        std::vector<std::uint8_t> bytes = ReadAll(file_);
        const std::size_t start = SlotStart(1);
        bytes[start + kLevelOffset] = level;
        bytes[start + savedata::kSlotIndexOffset] = 0;
        unsigned sum = 0;
        for (std::size_t i = 0; i < savedata::kChecksumOffset; ++i)
            sum += bytes[start + i];
        bytes[start + savedata::kChecksumOffset] = static_cast<std::uint8_t>(0u - sum);
        std::fstream(file_, std::ios::binary | std::ios::in | std::ios::out)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return bytes;
    }

    // Ctrl+S answered はい; returns the overwrite question's window, or "" when none came.
    std::string SaveAskingOverwrite(std::chrono::seconds wait)
    {
        Activate(window_);
        Key("ctrl+s");
        const std::string question = WaitForWindow("保存確認", 10s);
        EXPECT_FALSE(question.empty()) << "the save question did not appear";
        Key("Return");  // はい(Y) is the save question's default button
        EXPECT_TRUE(WaitForWindowGone(question));
        return WaitForWindow("上書き確認", wait);
    }
};

TEST_F(OtherWriter, ASlotRewrittenSinceTheOpenIsOverwrittenOnlyAfterTheSecondQuestion)
{
    ASSERT_NO_FATAL_FAILURE(OpenThroughDialog());
    ClickOnPage(10 + 60 + 25, 12 + 16 + 8);  // sGrid1's level cell
    Key("4 2 Return");

    // Each refusal by another key: the default button (Return), Escape, and いいえ's access key N.
    std::uint8_t level = 70;
    for (const char* refuse : {"Return", "Escape", "n"}) {
        SCOPED_TRACE(refuse);
        const std::vector<std::uint8_t> other = OtherProcessSaves(++level);
        const std::string question = SaveAskingOverwrite(10s);
        ASSERT_FALSE(question.empty()) << "no question before overwriting the other process's save";
        Key(refuse);
        ASSERT_TRUE(WaitForWindowGone(question));
        std::this_thread::sleep_for(500ms);
        ASSERT_EQ(ReadAll(file_), other) << "the file was written after いいえ";
    }

    // Nothing changed outside since: the save question alone, and the window's slot is written.
    const std::vector<std::uint8_t> before = ReadAll(file_);
    EXPECT_EQ(SaveAskingOverwrite(2s), "") << "asked again with nothing changed outside";
    ASSERT_TRUE(WaitUntil([&] { return ReadAll(file_)[SlotStart(1) + kLevelOffset] == 42; }))
        << "the slot was not written";
    const std::vector<std::uint8_t> saved = ReadAll(file_);
    ASSERT_EQ(saved.size(), before.size());
    EXPECT_TRUE(Sealed(saved, SlotStart(1)));
    for (std::size_t i = 0; i < saved.size(); ++i) {
        if (i < SlotStart(1) || i >= SlotStart(2)) {
            ASSERT_EQ(saved[i], before[i]) << "byte " << i << " outside slot 1 changed";
        }
    }

    // Another outside save, and はい(Y) to the second question: the window's slot goes over it.
    OtherProcessSaves(90);
    const std::string question = SaveAskingOverwrite(10s);
    ASSERT_FALSE(question.empty()) << "no question after a new outside save";
    Key("y");
    ASSERT_TRUE(WaitForWindowGone(question));
    ASSERT_TRUE(WaitUntil([&] { return ReadAll(file_)[SlotStart(1) + kLevelOffset] == 42; }))
        << "はい did not write the slot";
    EXPECT_TRUE(Sealed(ReadAll(file_), SlotStart(1)));
}

}  // namespace
}  // namespace e2e
