/*
 * Compares what `names` prints with the name tables the program itself uses, so a listing cannot
 * drift from the numbers and names a document may hold. The JSON form is checked for each row of a
 * parameter list, entry by entry. The text form is checked for the items, and the last test covers
 * arguments that pick no table.
 */
#include "CliFixture.h"
#include "savedata/NameTables.h"

#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

#include <span>

namespace savecli::testing_support {
namespace {

using ::testing::HasSubstr;

struct NamesCase {
    std::vector<std::string> args;
    // A view, not a copy: the table behind it has to live until the tests have run. It is empty
    // for a character without spells.
    std::span<const std::string_view> table;
    const char* key;  // the key a document gives the entry's number under
    int first;        // the number of the first entry
};

class Names : public CliTest, public ::testing::WithParamInterface<NamesCase> {};

// Every entry of the table, in order, under the key and number a document uses for it.
TEST_P(Names, JsonListsTheTableWithTheDocumentsNumbers)
{
    const NamesCase& c = GetParam();
    std::vector<std::string> args = c.args;
    args.push_back("--json");
    ASSERT_EQ(Run(args), kSuccess) << err;
    const auto listing = nlohmann::json::parse(out);
    // Stops the test on a wrong size, since the loop indexes the listing by the table's length.
    // For the empty table this is the whole check, as the loop does not run.
    ASSERT_EQ(listing.size(), c.table.size());
    // The number is `first` plus the position: SkillNames[2] is listed as number 3, ItemNames[2]
    // as code 2.
    for (std::size_t i = 0; i < c.table.size(); ++i)
        EXPECT_EQ(listing[i], (nlohmann::json{{c.key, c.first + static_cast<int>(i)}, {"name", c.table[i]}})) << i;
}

// Spell lists are asked for by character, given as an index or as a name. Without a name generator
// the cases are numbered by their place here, so inserting a row renumbers those after it.
INSTANTIATE_TEST_SUITE_P(Kinds, Names,
                         ::testing::Values(NamesCase{{"names", "items"}, savedata::ItemNames, "code", 0},
                                           NamesCase{{"names", "titles"}, savedata::TitleNames, "index", 0},
                                           NamesCase{{"names", "characters"}, savedata::CharacterNames, "index", 0},
                                           NamesCase{{"names", "skills"}, savedata::SkillNames, "number", 1},
                                           NamesCase{{"names", "events"}, savedata::EventNames, "index", 0},
                                           NamesCase{{"names", "valuables"}, savedata::ValuableNames, "index", 0},
                                           NamesCase{{"names", "spells", "1"}, savedata::SpellList1, "index", 0},
                                           NamesCase{{"names", "spells", "アーチェ"}, savedata::SpellList3, "index", 0},
                                           NamesCase{{"names", "spells", "4"}, {}, "index", 0}));

// One line per code, the codes right-aligned, so `grep` finds an item and `cut` its code.
TEST_F(CliTest, NamesItemsPrintsEveryCodeWithItsName)
{
    ASSERT_EQ(Run({"names", "items"}), kSuccess) << err;
    std::istringstream lines(out);
    std::string line;
    int code = 0;
    while (std::getline(lines, line)) {
        char number[8];
        std::snprintf(number, sizeof number, "%3d  ", code);
        EXPECT_EQ(line, number + std::string(savedata::ItemNames[static_cast<std::size_t>(code)])) << code;
        ++code;
    }
    // The loop passes on a listing that ends early, even an empty one; this count is what catches
    // it.
    EXPECT_EQ(code, 320);
}

TEST_F(CliTest, NamesRefusesWhatIsNotATable)
{
    // 8 and -1 lie just outside 0..7, the range `load` takes for a character's index.
    const std::vector<std::vector<std::string>> bad = {
        {"names"},
        {"names", "monsters"},
        {"names", "spells"},
        {"names", "spells", "8"},
        {"names", "spells", "-1"},
        {"names", "spells", "クラース"}};  // the window's name has a half-width mark
    for (const auto& args : bad) {
        EXPECT_EQ(Run(args), kError) << args.back();
        EXPECT_EQ(out, "") << args.back();
        EXPECT_NE(err, "") << args.back();
    }
    // Run again so that `err` belongs to this name whatever row comes last above.
    Run({"names", "spells", "クラース"});
    EXPECT_THAT(err, HasSubstr("\"クラース\" is not a character"));
}

}  // namespace
}  // namespace savecli::testing_support
