#include "CliFixture.h"
#include "cli/DocumentFormat.h"

#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

#include <fstream>

namespace savecli::testing_support {
namespace {

using nlohmann::json;

// The page lists the keys as the document's table does, row for row.
TEST(FormatPageTest, KeyTableIsTheOneTheDocumentIsMadeOf)
{
    std::ifstream in(std::string(SOURCE_DIR) + "/docs/save-json.md");
    ASSERT_TRUE(in) << "docs/save-json.md";
    const std::string page{std::istreambuf_iterator<char>(in), {}};
    EXPECT_NE(page.find(KeyTable()), std::string::npos)
        << "docs/save-json.md must hold this key table (made from the document's table):\n"
        << KeyTable();
}

}  // namespace
}  // namespace savecli::testing_support
