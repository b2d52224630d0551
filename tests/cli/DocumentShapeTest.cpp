#include "cli/DocumentShape.h"

#include "savedata/FieldMap.h"
#include "savedata/FieldTable.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace savecli {
namespace {

// The document is put together from the field table: every value a row names is a leaf at the row's
// place and key, holding the control the row says, and no leaf shows a control that no row shows.
TEST(DocumentShapeTest, EveryValueOfTheFieldTableIsTheLeafOfItsControl)
{
    std::map<std::string, std::optional<Control>> leaves;  // by pattern, the first entry's
    ForEachLeaf([&leaves](const Node& leaf, const Place& at) { leaves.emplace(at.pattern, ControlOf(leaf, at)); });

    std::map<std::string, Control> named;
    for (const savedata::FieldGroup& row : savedata::kFieldTable) {
        for (std::size_t k = 0; k < row.values.size(); ++k) {
            const savedata::DocumentValue& value = row.values[k];
            if (value.key.empty())
                continue;
            const Control shown = savedata::ControlOfValue(row, k);
            const std::string pattern = std::string(row.in) + "/" + std::string(value.key);
            SCOPED_TRACE(std::string(row.name) + " " + pattern);
            const auto leaf = leaves.find(pattern);
            ASSERT_NE(leaf, leaves.end()) << "no such leaf in the document";
            if (!leaf->second)
                continue;  // a name the document gives beside the code (the label's or the name cell's)
            // A list's leaf is an entry's item: the first entry's, where the row's first item may be another.
            if (shown.kind == Control::Kind::Item) {
                EXPECT_EQ(leaf->second->kind, shown.kind);
                EXPECT_EQ(leaf->second->number, shown.number);
            } else {
                EXPECT_EQ(*leaf->second, shown);
            }
            named.emplace(pattern, shown);
        }
    }
    for (const auto& [pattern, control] : leaves) {
        if (control) {
            EXPECT_TRUE(named.contains(pattern)) << pattern << " shows a control that no row of the table names";
        }
    }
}

}  // namespace
}  // namespace savecli
