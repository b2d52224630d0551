#include "CliFixture.h"
#include "cli/SaveDocument.h"
#include "savedata/LittleEndian.h"
#include "tests/savedata/RoundTripOracle.h"

#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <map>
#include <random>
#include <set>

namespace savecli::testing_support {
namespace {

using nlohmann::json;
using ::testing::HasSubstr;

// Every path of a document with its type, array indices written as [].
void Paths(const json& value, const std::string& at, std::map<std::string, std::string>& out)
{
    const char* type = value.is_object()    ? "object"
                       : value.is_array()   ? "array"
                       : value.is_boolean() ? "boolean"
                       : value.is_number()  ? "number"
                       : value.is_string()  ? "string"
                                            : "null";
    if (!at.empty())
        out[at] = type;
    if (value.is_object()) {
        for (const auto& [key, child] : value.items())
            Paths(child, at + "/" + key, out);
    } else if (value.is_array()) {
        for (const auto& child : value)
            Paths(child, at + "[]", out);
    }
}

// The table of docs/save-json.md: path and type of every key.
std::map<std::string, std::string> PublishedPaths()
{
    std::ifstream in(std::string(SOURCE_DIR) + "/docs/save-json.md");
    EXPECT_TRUE(in) << "docs/save-json.md";
    std::map<std::string, std::string> paths;
    // Rows of the form "| `/lead/level` | number | ... |".
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("| `/", 0) != 0)
            continue;
        const auto end = line.find('`', 3);
        const auto type = line.find("| ", end) + 2;
        paths[line.substr(3, end - 3)] = line.substr(type, line.find(' ', type) - type);
    }
    return paths;
}

// A save whose slot `slot` holds random bytes behind its signature, with a companion of each kind
// of spell list, so that every path of the document appears.
savedata::SaveFile RandomSave(unsigned seed, int slot = 1)
{
    savedata::SaveFile save;
    std::mt19937 random(seed);
    for (auto& b : save.SaveImage)
        b = static_cast<std::uint8_t>(random());
    save.SlotBase = static_cast<std::int32_t>((slot - 1) * savedata::kSlotSize);
    const auto bytes = save.CurrentSlot();
    std::copy(savedata::kSlotSignature.begin(), savedata::kSlotSignature.end(), bytes.begin());
    return save;
}

TEST(DocumentTest, PublishedFormatMatchesWhatDumpWrites)
{
    savedata::SaveFile save = RandomSave(3);
    // Characters with each spell list at the four positions: ミント (2), クラｰス (6), アーチェ (3), none (4).
    const std::array<std::uint8_t, 4> codes{2, 6, 3, 4};
    for (std::size_t p = 0; p < codes.size(); ++p) {
        auto& byte = save.CurrentSlot()[118 + 47 * p];
        byte = static_cast<std::uint8_t>((byte & 0xF0) | codes[p]);
    }
    std::map<std::string, std::string> dumped;
    Paths(json(DumpSlot(save)), "", dumped);
    const auto published = PublishedPaths();
    ASSERT_FALSE(published.empty());
    for (const auto& [path, type] : dumped) {
        const auto it = published.find(path);
        EXPECT_NE(it, published.end()) << path << " is written but not published";
        if (it != published.end()) {
            EXPECT_EQ(it->second, type) << path;
        }
    }
    for (const auto& [path, type] : published)
        EXPECT_TRUE(dumped.count(path)) << path << " is published but not written";
}

TEST(DocumentTest, DumpShowsWhatTheWindowShows)
{
    savedata::SaveFile save = RandomSave(5, 2);
    const auto slot = save.CurrentSlot();
    slot[85] = 42;                              // lead level
    savedata::WriteLE(slot, 107, 3, 12345678);  // lead experience above what the grid shows
    slot[550 + 4] = 150;                        // mastery of skill 4 above 100
    slot[2362] = 20;                            // title above the list
    slot[569 + 11] = 0x10;                      // inventory place 12: code 272, count 5
    slot[889 + 11] = 0x95;
    slot[165] = static_cast<std::uint8_t>((slot[165] & 0xF0) | 9);  // position 3: an unknown character code
    const json document = DumpSlot(save);
    EXPECT_EQ(document["slot"], 2);
    EXPECT_EQ(document["lead"]["level"], 42);
    EXPECT_EQ(document["lead"]["experience"], 9999999);
    EXPECT_EQ(document["lead"]["skills"][4]["mastery"], 100);
    EXPECT_FALSE(document["lead"]["skills"][2].contains("mastery"));
    EXPECT_EQ(document["lead"]["title"], (json{{"index", 13}, {"name", "（空白）"}}));
    EXPECT_EQ(document["inventory"][11],
              (json{{"place", 12}, {"code", 272}, {"name", "マジカルルージュ"}, {"count", 5}}));
    EXPECT_EQ(document["companions"][1]["position"], 3);
    EXPECT_EQ(document["companions"][1]["character"]["name"], "？？？？");
    EXPECT_EQ(document["companions"][1]["spells"], json::array());
}

// What the window's save without an edit gives after the user has visited every companion position:
// each visit stores that position's record and spell flags; the common fields and the mastery bytes
// come out as one round trip leaves them.
savedata::SlotBytes WindowSaveAfterVisitingEveryPosition(savedata::SlotBytes slot, int slotNumber)
{
    for (int position = 2; position <= 5; ++position)
        slot = savedata::ExpectedAfterRoundTrip(slot, position);
    slot[savedata::kSlotIndexOffset] = static_cast<std::uint8_t>(slotNumber - 1);
    slot[savedata::kChecksumOffset] = savedata::SlotChecksum(slot);
    return slot;
}

TEST(DocumentTest, DumpThenLoadOfTheUnchangedDocumentGivesTheWindowsSaveWithoutAnEdit)
{
    for (unsigned seed = 1; seed <= 200; ++seed) {
        const int slotNumber = 1 + static_cast<int>(seed % 3);
        savedata::SaveFile save = RandomSave(seed, slotNumber);
        savedata::SlotBytes before;
        std::copy_n(save.CurrentSlot().begin(), savedata::kSlotSize, before.begin());
        const auto imageBefore = save.SaveImage;

        const json document = DumpSlot(save);
        const auto warnings = ApplyDocument(save, document);
        save.SealSlot();
        EXPECT_THAT(warnings, ::testing::IsEmpty()) << "seed " << seed;

        const savedata::SlotBytes expected = WindowSaveAfterVisitingEveryPosition(before, slotNumber);
        for (std::size_t i = 0; i < savedata::kSlotSize; ++i) {
            ASSERT_EQ(save.CurrentSlot()[i], expected[i]) << "seed " << seed << ", slot offset " << i;
        }
        for (std::size_t i = 0; i < savedata::kImageSize; ++i) {
            if (i / savedata::kSlotSize != static_cast<std::size_t>(slotNumber - 1)) {
                ASSERT_EQ(save.SaveImage[i], imageBefore[i]) << i;
            }
        }
        // And the document of the saved slot is the one that was loaded.
        EXPECT_EQ(json(DumpSlot(save)), document) << "seed " << seed;
    }
}

// The same through the program and real files: dump to text, load from stdin.
TEST_F(CliTest, DumpThenLoadThroughTheProgramWritesOnlyTheSlot)
{
    const std::string file = Write("game.srm", SaveBytes({1, 2, 3}, 21, 8200));
    const Bytes before = Read(file);
    ASSERT_EQ(Run({"dump", file, "--slot", "2"}), kSuccess) << err;
    const std::string text = out;
    ASSERT_EQ(Run({"load", file, "--slot", "2"}, text), kSuccess) << err;
    EXPECT_EQ(err, "");
    const Bytes after = Read(file);
    ASSERT_EQ(after.size(), before.size());
    savedata::SlotBytes slot;
    std::copy_n(before.begin() + static_cast<std::ptrdiff_t>(FileOffset(2)), savedata::kSlotSize, slot.begin());
    const auto expected = WindowSaveAfterVisitingEveryPosition(slot, 2);
    for (std::size_t i = 0; i < after.size(); ++i) {
        const bool inSlot = i >= FileOffset(2) && i < FileOffset(3);
        EXPECT_EQ(after[i], inSlot ? expected[i - FileOffset(2)] : before[i]) << "file offset " << i;
    }
}

struct Edit {
    const char* name;
    const char* document;  // the edit as a document
    std::vector<std::string> warnings;
};

class DocumentEdit : public CliTest, public ::testing::WithParamInterface<Edit> {};

// A value above its limit is brought down as the window does, with one warning naming it.
TEST_P(DocumentEdit, ClampsWithOneWarningEach)
{
    const std::string file = Write("game.srm", SaveBytes({1}, 4));
    ASSERT_EQ(Run({"load", file, "--slot", "1"}, GetParam().document), kSuccess) << err;
    std::vector<std::string> lines;
    std::istringstream in(err);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    ASSERT_EQ(lines.size(), GetParam().warnings.size()) << err;
    for (std::size_t i = 0; i < lines.size(); ++i)
        EXPECT_THAT(lines[i], HasSubstr(GetParam().warnings[i]));
    EXPECT_EQ(Run({"check", file}), kSuccess) << out;
}

INSTANTIATE_TEST_SUITE_P(
    Limits, DocumentEdit,
    ::testing::Values(
        Edit{"level", R"({"lead": {"level": 300}})", {"/lead/level: 300 is above its limit; 255 is stored"}},
        Edit{"stars", R"({"lead": {"stars": 9}})", {"/lead/stars: 9 is above its limit; 8 is stored"}},
        Edit{"equipment",
             R"({"companions": [{"equipment": [{"code": 400}]}]})",
             {"/companions/0/equipment/0/code: 400 is above its limit; 319 is stored"}},
        Edit{"money_and_food",
             R"({"world": {"money": 20000000, "food": 60001}})",
             {"/world/money: 20000000 is above its limit; 16777215", "/world/food: 60001 is above its limit; 60000"}},
        Edit{"mastery",
             R"({"lead": {"skills": [{}, {}, {}, {}, {"mastery": 101}]}})",
             {"/lead/skills/4/mastery: 101 is above its limit; 100"}},
        Edit{"inventory",
             R"({"inventory": [{}, {"code": 320, "count": 16}]})",
             {"/inventory/1/code: 320 is above its limit; 319", "/inventory/1/count: 16 is above its limit; 15"}},
        Edit{"within_limits",
             R"({"lead": {"level": 255, "experience": 9999999}, "world": {"time": {"hours": 255}}})",
             {}}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(CliTest, LoadedValuesReachTheSlotBytes)
{
    const std::string file = Write("game.srm", SaveBytes({3}, 8));
    const char* document = R"({"lead": {"level": 300, "equipment": [{"code": 103, "name": "ロングソード"}]},
        "companions": [{}, {"character": {"index": 2, "name": "クラｰス"}, "spells": [{"learned": true}]}],
        "world": {"money": 123456},
        "inventory": [{"place": 1, "code": 272, "count": 7}]})";
    ASSERT_EQ(Run({"load", file, "--slot", "3"}, document), kSuccess) << err;
    const Bytes after = Read(file);
    auto at = [&](std::size_t offset) { return after[FileOffset(3, offset)]; };
    EXPECT_EQ(at(85), 255);
    EXPECT_EQ(at(93) | at(94) << 8, 103);
    EXPECT_EQ(at(165) & 0x0F, 6);     // position 3: クラｰス
    EXPECT_EQ(at(165) & 0x80, 0x80);  // and her spell kind
    EXPECT_EQ(at(166) & 0x01, 0x01);
    EXPECT_EQ(at(422) & 0x01, 0x01);  // her first spell learned
    EXPECT_EQ(at(2303) | at(2304) << 8 | at(2305) << 16, 123456);
    EXPECT_EQ(at(569), 272 - 256);
    EXPECT_EQ(at(889) & 0x8F, 0x80 | 7);
    EXPECT_EQ(Run({"check", file}), kSuccess) << out;
}

}  // namespace
}  // namespace savecli::testing_support
