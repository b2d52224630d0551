// The ends of what a document holds: the first entry of a choice, several entries of one list in one
// document, and the last entry of every list, through dump, load, its dry run and diff.
#include "CliFixture.h"
#include "savedata/LittleEndian.h"

#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

#include <functional>

namespace savecli::testing_support {
namespace {

using nlohmann::json;
using ::testing::HasSubstr;

// A field of slot 1 by its offset and width, with a value.
struct Value {
    int offset;
    int width;
    std::uint32_t value;
};

void Put(Bytes& bytes, const Value& v)
{
    savedata::WriteLE(std::span<std::uint8_t>(bytes).subspan(FileOffset(1)), static_cast<std::size_t>(v.offset),
                      v.width, v.value);
}

std::uint32_t Get(const Bytes& bytes, const Value& v)
{
    return savedata::ReadLE(std::span<const std::uint8_t>(bytes).subspan(FileOffset(1)),
                            static_cast<std::size_t>(v.offset), v.width);
}

// --- What a load writes ---------------------------------------------------------------------------------

struct LoadCase {
    const char* name;
    const char* document;
    std::vector<Value> before;  // in the slot before the load
    std::vector<Value> after;   // in the slot after it
};
void PrintTo(const LoadCase& c, std::ostream* os) { *os << c.name; }

class LoadWritesEach : public CliTest, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(LoadWritesEach, ValueOfTheDocument)
{
    Bytes bytes = SaveBytes({1}, 12);
    for (const Value& v : GetParam().before)
        Put(bytes, v);
    const std::string file = Write("game.srm", bytes);
    ASSERT_EQ(Run({"load", file, "--slot", "1"}, GetParam().document), kSuccess) << err;
    EXPECT_THAT(out, HasSubstr("slot 1 written"));
    const Bytes after = Read(file);
    for (const Value& v : GetParam().after)
        EXPECT_EQ(Get(after, v), v.value) << "slot offset " << v.offset;
    EXPECT_EQ(Run({"check", file}), kSuccess) << out;
}

INSTANTIATE_TEST_SUITE_P(
    Documents, LoadWritesEach,
    ::testing::Values(
        // The first entry of a choice is an entry like the others, not "nothing selected".
        LoadCase{"first_title", R"({"lead": {"title": {"index": 0}}})", {{2362, 1, 5}}, {{2362, 1, 0}}},
        LoadCase{
            "first_character", R"({"companions": [{"character": {"index": 0}}]})", {{118, 1, 0x02}}, {{118, 1, 0x00}}},
        // Each mastery goes into its own byte, whichever the document names after it.
        LoadCase{"three_masteries",
                 R"({"lead": {"skills": [{"mastery": 10}, {"mastery": 20}, {}, {}, {"mastery": 30}]}})",
                 {{550, 1, 1}, {551, 1, 1}, {554, 1, 1}},
                 {{550, 1, 10}, {551, 1, 20}, {554, 1, 30}}},
        LoadCase{"masteries_first_and_last",
                 R"({"lead": {"skills": [{"mastery": 40}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {},
                                         {}, {}, {}, {"mastery": 50}]}})",
                 {{550, 1, 1}, {568, 1, 1}},
                 {{550, 1, 40}, {568, 1, 50}}}),
    [](const auto& p) { return std::string(p.param.name); });

// --- The last entry of every list -------------------------------------------------------------------------

constexpr int kArcheCode = 3;            // her spell list is the longest, 24 spells
constexpr int kPosition5 = 71 + 47 * 4;  // the party record of position 5
constexpr int kSpellsOfPosition5 = 390 + 32 * 3;
constexpr int kLastAttribute = 889 + 319;  // count and code bit 8 of inventory place 320

struct LastEntry {
    const char* name;
    const char* pointer;
    Value a, b;  // the field in the first file and in the second
    json shownA, shownB;
};
void PrintTo(const LastEntry& c, std::ostream* os) { *os << c.name; }

// A document that gives `value` at `pointer` and nothing else: the entries before it are empty objects.
json DocumentWith(const std::string& pointer, const json& value)
{
    json document = json::object();
    document[json::json_pointer(pointer)] = value;
    const std::function<void(json&)> fill = [&](json& j) {
        if (j.is_null())
            j = json::object();
        if (j.is_structured()) {
            for (auto& child : j)
                fill(child);
        }
    };
    fill(document);
    return document;
}

class LastEntryTest : public CliTest, public ::testing::WithParamInterface<LastEntry> {
protected:
    // A save whose companion at position 5 is アーチェ and whose last inventory code is below 256,
    // with the case's field set to `v`.
    std::string SaveWith(const std::string& name, const Value& v)
    {
        Bytes bytes = SaveBytes({1}, 14);
        Put(bytes, {kPosition5, 1, 0x80 | kArcheCode});
        Put(bytes, {kPosition5 + 1, 1, 0x00});
        Put(bytes, {kLastAttribute, 1, 0x02});
        Put(bytes, v);
        return Write(name, bytes);
    }
};

TEST_P(LastEntryTest, IsDumpedComparedAndLoaded)
{
    const LastEntry& c = GetParam();
    const std::string a = SaveWith("a.srm", c.a), b = SaveWith("b.srm", c.b);
    const json::json_pointer at(c.pointer);

    ASSERT_EQ(Run({"dump", a, "--slot", "1"}), kSuccess) << err;
    EXPECT_EQ(json::parse(out).at(at), c.shownA);
    ASSERT_EQ(Run({"dump", b, "--slot", "1"}), kSuccess) << err;
    EXPECT_EQ(json::parse(out).at(at), c.shownB);

    // Two files that differ only there.
    EXPECT_EQ(Run({"diff", a, b, "--slot", "1"}), kAnswerNo) << err;
    EXPECT_EQ(Lines(out).size(), 1u) << out;
    EXPECT_THAT(out, HasSubstr(std::string("slot 1: ") + c.pointer));

    const Bytes untouched = Read(a);
    const std::string document = DocumentWith(c.pointer, c.shownB).dump();
    EXPECT_EQ(Run({"load", a, "--slot", "1", "--dry-run"}, document), kSuccess) << err;
    EXPECT_THAT(out, HasSubstr(std::string("slot 1: ") + c.pointer)) << document;
    EXPECT_EQ(Read(a), untouched);

    EXPECT_EQ(Run({"load", a, "--slot", "1"}, document), kSuccess) << err;
    EXPECT_THAT(out, HasSubstr("slot 1 written"));
    EXPECT_EQ(Get(Read(a), c.a), c.b.value) << document;
    EXPECT_EQ(Run({"diff", a, b, "--slot", "1"}), kSuccess) << out;
}

INSTANTIATE_TEST_SUITE_P(
    Lists, LastEntryTest,
    ::testing::Values(
        LastEntry{
            "inventory_place_320", "/inventory/319/count", {kLastAttribute, 1, 0x02}, {kLastAttribute, 1, 0x09}, 2, 9},
        LastEntry{"inventory_code_320", "/inventory/319/code", {569 + 319, 1, 5}, {569 + 319, 1, 7}, 5, 7},
        LastEntry{"last_event", "/events/11/set", {1401, 1, 0x00}, {1401, 1, 0x10}, false, true},
        LastEntry{"last_valuable", "/valuables/20/set", {1209, 3, 0}, {1209, 3, 1u << 20}, false, true},
        LastEntry{"last_skill", "/lead/skills/36/learned", {353 + 36, 1, 0}, {353 + 36, 1, 1}, false, true},
        LastEntry{"last_mastery", "/lead/skills/18/mastery", {550 + 18, 1, 10}, {550 + 18, 1, 20}, 10, 20},
        LastEntry{"last_lead_equipment", "/lead/equipment/6/code", {93 + 12, 2, 5}, {93 + 12, 2, 7}, 5, 7},
        LastEntry{"position_5", "/companions/3/level", {kPosition5 + 14, 1, 10}, {kPosition5 + 14, 1, 11}, 10, 11},
        LastEntry{"position_5_last_equipment",
                  "/companions/3/equipment/6/code",
                  {kPosition5 + 34, 2, 5},
                  {kPosition5 + 34, 2, 7},
                  5,
                  7},
        LastEntry{"position_5_last_spell",
                  "/companions/3/spells/23/learned",
                  {kSpellsOfPosition5 + 23, 1, 0},
                  {kSpellsOfPosition5 + 23, 1, 1},
                  false,
                  true}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace savecli::testing_support
