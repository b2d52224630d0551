/*
 * Feeds `load` documents it must refuse, and `load`, `dump` and `diff` slots, files or arguments
 * they cannot use, then compares the save file with the bytes it started from. The refused
 * documents are a table behind one parameterised test, which writes a row's text to edit.json,
 * loads it into slot 2 and looks for the row's message in `err`. The two tests at the end run
 * several commands on one file and read it back once, after the last, so a write by an earlier
 * command shows there too. `out` and `err` are those of the latest Run, so checks on them stand
 * before the next one.
 */
#include "CliFixture.h"

#include <gmock/gmock.h>

namespace savecli::testing_support {
namespace {

using ::testing::HasSubstr;

struct BadDocument {
    // Becomes the end of the test's name, so it has to be unique in the table and made of letters,
    // digits and underscores only.
    const char* name;
    std::string document;
    const char* says;  // the path and the problem the message must name
};

class LoadBadDocument : public CliTest, public ::testing::WithParamInterface<BadDocument> {};

// Every fault is an error that names the problem; the file is byte for byte as it was, even where
// the document's other values were good and came first.
TEST_P(LoadBadDocument, ErrorNamesTheProblemAndNothingIsWritten)
{
    // Slot 2 has to hold a save; otherwise the error could be about the slot and say nothing of
    // the document.
    Bytes bytes = SaveBytes({1, 2}, 12);
    bytes[FileOffset(2, 40)] ^= 1;  // a broken seal, which a load would mend
    const std::string file = Write("game.srm", bytes);
    const std::string document = WriteText("edit.json", GetParam().document);
    EXPECT_EQ(Run({"load", file, "--slot", "2", document}), kError);
    // A substring match: a row may give the path alone, as skill_name_mismatch does, or the path
    // with the whole problem.
    EXPECT_THAT(err, HasSubstr(GetParam().says));
    EXPECT_THAT(err, HasSubstr("edit.json"));
    EXPECT_EQ(out, "");
    // Compares the whole file, so a mended seal in slot 2 fails here just as a stored value would.
    EXPECT_EQ(Read(file), bytes);
}

// Paths count entries from 0, and `{}` fills the entries before the bad one: twelve of them put
// the count of -1 at /inventory/12. The `place` and `position` values run differently: inventory
// entry 0 has place 1 and companion entry 0 has position 2. The large numbers step past one type
// after another: 2147483648 is one more than a signed 32-bit integer holds, 1e30 is beyond 64 bits
// and 1e400 beyond a double. -1e400 is expected to be called too large, not negative.
INSTANTIATE_TEST_SUITE_P(
    Documents, LoadBadDocument,
    ::testing::Values(
        BadDocument{"does_not_parse", R"({"lead": {"level": 3,}})", "does not parse"},
        BadDocument{"empty", "", "does not parse"}, BadDocument{"not_an_object", "[1, 2]", "/: must be an object"},
        BadDocument{"unknown_top_key", R"({"party": {}})", "/party: unknown key"},
        BadDocument{"unknown_inner_key", R"({"lead": {"lvl": 3}})", "/lead/lvl: unknown key"},
        BadDocument{"misspelt_after_good_values", R"({"world": {"money": 5, "fod": 3}})", "/world/fod: unknown key"},
        BadDocument{"wrong_format", R"({"format": "solmerica-save/2"})", "/format: must be"},
        BadDocument{"string_for_number", R"({"lead": {"level": "12"}})", "/lead/level: must be a number"},
        BadDocument{"number_for_flag", R"({"events": [{"set": 1}]})", "/events/0/set: must be true or false"},
        BadDocument{"object_for_array", R"({"inventory": {"code": 1}})", "/inventory: must be an array"},
        BadDocument{"negative_count",
                    R"({"inventory": [{}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {"count": -1}]})",
                    "/inventory/12/count: must not be negative"},
        BadDocument{"negative_money", R"({"world": {"money": -5}})", "/world/money: must not be negative"},
        BadDocument{"huge", R"({"world": {"money": 2147483648}})", "/world/money: is too large"},
        BadDocument{"huger_than_64_bits", R"({"lead": {"experience": 1e30}})", "/lead/experience: is too large"},
        BadDocument{"beyond_a_double", R"({"lead": {"experience": 1e400}})", "/lead/experience: is too large"},
        BadDocument{"beyond_a_double_in_an_array", R"({"inventory": [{}, {"count": -1e400}]})",
                    "/inventory/1/count: is too large"},
        BadDocument{"fraction", R"({"lead": {"level": 1.5}})", "/lead/level: must be a whole number"},
        BadDocument{"item_name_mismatch", R"({"inventory": [{"code": 5, "name": "ロングソード"}]})",
                    "/inventory/0/name: \"ロングソード\" does not match \"!エメラルド\""},
        BadDocument{"skill_name_mismatch", R"({"lead": {"skills": [{"name": "02 : 魔神剣"}]}})", "/lead/skills/0/name"},
        BadDocument{"character_name_mismatch", R"({"companions": [{"character": {"index": 1, "name": "リア"}}]})",
                    "/companions/0/character/name"},
        BadDocument{"character_out_of_list", R"({"companions": [{"character": {"index": 8}}]})",
                    "/companions/0/character/index: must be 0..7"},
        BadDocument{"title_out_of_list", R"({"lead": {"title": {"index": 14}}})", "/lead/title/index: must be 0..13"},
        BadDocument{"mastery_without_mastery", R"({"lead": {"skills": [{}, {}, {"mastery": 5}]}})",
                    "/lead/skills/2/mastery: this skill has no mastery"},
        BadDocument{"mastery_wrong_type_later_skill", R"({"lead": {"skills": [{}, {"mastery": "x"}]}})",
                    "/lead/skills/1/mastery: must be a number"},
        BadDocument{"wrong_position", R"({"companions": [{"position": 3}]})", "/companions/0/position: must be 2"},
        BadDocument{"wrong_place", R"({"inventory": [{"place": 0}]})", "/inventory/0/place: must be 1"},
        BadDocument{"too_many_companions", R"({"companions": [{}, {}, {}, {}, {}]})", "/companions: has 5 entries"},
        BadDocument{"too_many_spells",
                    R"({"companions": [{"character": {"index": 4}, "spells": [{"learned": true}]}]})",
                    "/companions/0/spells: has 1 entries; the character's spell list has 0"},
        BadDocument{"bad_value_in_last_position", R"({"companions": [{}, {}, {}, {"level": true}]})",
                    "/companions/3/level: must be a number"}),
    [](const auto& p) { return std::string(p.param.name); });

// The document `{}` asks for no change, so the first and third errors can only come from the slot
// argument; the second names a document path that was never written.
TEST_F(CliTest, LoadRefusesASlotWithoutASaveAndAMissingDocument)
{
    const Bytes bytes = SaveBytes({1}, 13);
    const std::string file = Write("game.srm", bytes);
    EXPECT_EQ(Run({"load", file, "--slot", "2"}, "{}"), kError);
    EXPECT_THAT(err, HasSubstr("slot 2 holds no save"));
    EXPECT_EQ(Run({"load", file, "--slot", "1", Path("missing.json")}), kError);
    EXPECT_THAT(err, HasSubstr("missing.json"));
    EXPECT_EQ(Run({"load", file}, "{}"), kError);
    EXPECT_THAT(err, HasSubstr("--slot"));
    EXPECT_EQ(Read(file), bytes);
}

// `diff` answers kAnswerNo when the slots differ, so expecting kError tells a refusal from a
// difference found.
TEST_F(CliTest, DumpAndDiffRefuseBadFilesWithoutWriting)
{
    const Bytes bytes = SaveBytes({1}, 14);
    const std::string file = Write("game.srm", bytes);
    EXPECT_EQ(Run({"dump", file, "--slot", "3"}), kError);
    EXPECT_THAT(err, HasSubstr("slot 3 holds no save"));
    EXPECT_EQ(Run({"diff", file, Path("missing.srm"), "--slot", "1"}), kError);
    EXPECT_THAT(err, HasSubstr("missing.srm: no such file"));
    // With a single file, --other-slot names the second side of the comparison in that same file;
    // here that side is the empty slot.
    EXPECT_EQ(Run({"diff", file, "--slot", "1", "--other-slot", "2"}), kError);
    EXPECT_THAT(err, HasSubstr("slot 2 holds no save"));
    EXPECT_EQ(Run({"diff", file}), kError);
    EXPECT_EQ(Read(file), bytes);
}

}  // namespace
}  // namespace savecli::testing_support
