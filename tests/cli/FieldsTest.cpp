/*
 * Checks the listing that the fields command prints, first as JSON and then as a text table. The
 * JSON part compares field totals and then looks up single rows by walk and name. The text part
 * runs the command again, so out changes from JSON to the table, and checks chosen rows and the
 * alignment of the path column.
 */
#include "CliFixture.h"

#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

namespace savecli::testing_support {
namespace {

using ::testing::HasSubstr;

int Fields(const nlohmann::json& rows)
{
    // One row can stand for several fields, so the counts are added up: rows with counts 1 and 3
    // make 4 fields, not 2.
    int n = 0;
    for (const auto& row : rows)
        n += row["count"].get<int>();
    return n;
}

// The listing comes from the walks: as many fields as each walk visits, what each shows, its limit.
TEST_F(CliTest, FieldsListsEveryFieldOfTheWalks)
{
    ASSERT_EQ(Run({"fields", "--json"}), kSuccess) << err;
    const auto listing = nlohmann::json::parse(out);
    EXPECT_EQ(Fields(listing["common"]), 399);
    EXPECT_EQ(Fields(listing["companion"]), 21);
    EXPECT_EQ(listing["mastery"].size(), 12u);
    EXPECT_EQ(listing["spell_flags"]["count"], 32);

    // A name that is not found marks the test as failed and gives a null value. Indexing that
    // value yields null again, so the caller's comparison fails too and the remaining checks still
    // run.
    const auto row = [&](const char* walk, const char* name) {
        for (const auto& r : listing[walk]) {
            if (r["name"] == name)
                return r;
        }
        ADD_FAILURE() << name;
        return nlohmann::json();
    };
    // The whole object is compared, so an added or missing key fails as well as a wrong value.
    EXPECT_EQ(row("common", "Level"), (nlohmann::json{{"name", "Level"},
                                                      {"offset", 85},
                                                      {"width", 1},
                                                      {"count", 1},
                                                      {"shown_in", "sGrid1 row 1 col 1"},
                                                      {"limit", 255},
                                                      {"paths", {"/lead/level"}},
                                                      {"limits", {255}}}));
    EXPECT_EQ(row("common", "InventoryCodes")["shown_in"], "sGrid3 row 1 cols 1..3");
    // Each row names the JSON paths that load takes for it, and the limit of each.
    EXPECT_EQ(row("common", "InventoryCodes")["paths"], (nlohmann::json{"/inventory[]/code", "/inventory[]/count"}));
    // The limits stand in the order of the paths: 319 for the code, 15 for the count.
    EXPECT_EQ(row("common", "InventoryCodes")["limits"], (nlohmann::json{319, 15}));
    EXPECT_EQ(row("common", "Money")["paths"], (nlohmann::json{"/world/money"}));
    EXPECT_EQ(row("common", "TitleIndex")["paths"], (nlohmann::json{"/lead/title/index"}));
    EXPECT_EQ(row("companion", "CharacterByte")["paths"],
              (nlohmann::json{"/companions[]/character/index", "/companions[]/npc"}));
    EXPECT_EQ(listing["mastery"][0]["paths"], (nlohmann::json{"/lead/skills[]/mastery"}));
    EXPECT_EQ(listing["spell_flags"]["paths"], (nlohmann::json{"/companions[]/spells[]/learned"}));
    EXPECT_EQ(row("common", "event byte 1385")["shown_in"], "clstEvnt items 5, 7, 9");
    EXPECT_EQ(row("common", "FoodWords")["limit"], 60000);
    EXPECT_EQ(row("common", "StarBits")["limit"], 8);
    EXPECT_EQ(row("companion", "CharacterByte")["shown_in"], "cmbChara, chkNpc");
    // The positions start at 2, so index 3 is position 5.
    EXPECT_EQ(listing["companion_positions"][3],
              (nlohmann::json{{"position", 5}, {"record", 259}, {"spell_flags", 486}}));

    ASSERT_EQ(Run({"fields"}), kSuccess) << err;
    EXPECT_THAT(out, HasSubstr("Money             2303 (0x8FF)     3     1  txtValue7"));
    EXPECT_THAT(out, HasSubstr("MasteryTable[18]   568 (0x238)"));
    // The spaces around the name keep the search from stopping at a longer name that contains it.
    const auto inventory = out.find("  InventoryCodes ");
    ASSERT_NE(inventory, std::string::npos);
    const std::string inventoryRow = out.substr(inventory, out.find('\n', inventory) - inventory);
    EXPECT_THAT(inventoryRow, HasSubstr("/inventory[]/code, /inventory[]/count "));
    EXPECT_THAT(inventoryRow, ::testing::EndsWith(" 319, 15"));
    // The columns fit the longest entries: every row's path starts where the header's does.
    std::istringstream lines(out);
    // No row is measured until a header has been seen, and a later header replaces the column, so
    // rows are held to the header most recently printed above them.
    std::size_t pathColumn = std::string::npos;
    for (std::string line; std::getline(lines, line);) {
        const auto at = line.find("  /");
        if (line.find("JSON path") != std::string::npos) {
            pathColumn = line.find("JSON path");
        } else if (at != std::string::npos && pathColumn != std::string::npos) {
            // The match begins at the two spaces before the slash, hence the 2: spaces at columns
            // 60 and 61 put the path at 62.
            EXPECT_EQ(at + 2, pathColumn) << line;
        }
    }
}

}  // namespace
}  // namespace savecli::testing_support
