#include "CliFixture.h"

#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

namespace savecli::testing_support {
namespace {

using ::testing::HasSubstr;

int Fields(const nlohmann::json& rows)
{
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

    const auto row = [&](const char* walk, const char* name) {
        for (const auto& r : listing[walk]) {
            if (r["name"] == name)
                return r;
        }
        ADD_FAILURE() << name;
        return nlohmann::json();
    };
    EXPECT_EQ(row("common", "Level"), (nlohmann::json{{"name", "Level"},
                                                      {"offset", 85},
                                                      {"width", 1},
                                                      {"count", 1},
                                                      {"shown_in", "sGrid1 row 1 col 1"},
                                                      {"limit", 255}}));
    EXPECT_EQ(row("common", "InventoryCodes")["shown_in"], "sGrid3 row 1 cols 1..3");
    EXPECT_EQ(row("common", "event byte 1385")["shown_in"], "clstEvnt items 5, 7, 9");
    EXPECT_EQ(row("common", "FoodWords")["limit"], 60000);
    EXPECT_EQ(row("common", "StarBits")["limit"], 8);
    EXPECT_EQ(row("companion", "CharacterByte")["shown_in"], "cmbChara, chkNpc");
    EXPECT_EQ(listing["companion_positions"][3],
              (nlohmann::json{{"position", 5}, {"record", 259}, {"spell_flags", 486}}));

    ASSERT_EQ(Run({"fields"}), kSuccess) << err;
    EXPECT_THAT(out, HasSubstr("Money             2303 (0x8FF)     3     1  txtValue7"));
    EXPECT_THAT(out, HasSubstr("MasteryTable[18]   568 (0x238)"));
}

}  // namespace
}  // namespace savecli::testing_support
