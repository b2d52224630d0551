// The JSON Schema checked by Python's validator on the host, through a POSIX shell: the Windows build
// prints the same schema, which its own test run cannot hand to the host's Python.
#include "CliFixture.h"
#include "cli/SaveDocument.h"

#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <fstream>

namespace savecli::testing_support {
namespace {

using nlohmann::json;

// The schema checked by an independent validator (python3-jsonschema), not by our own code: every
// dump of random slots is valid, and each kind of fault that load refuses makes a document invalid.
class SchemaTest : public CliTest {
protected:
    // The files among `documents` that the validator finds invalid against `schema`.
    std::vector<std::string> Invalid(const std::string& schema, const std::vector<std::string>& documents)
    {
        std::string command = "/usr/bin/python3 -c 'import json, sys, jsonschema\n"
                              "schema = json.load(open(sys.argv[1]))\n"
                              "jsonschema.Draft202012Validator.check_schema(schema)\n"
                              "v = jsonschema.Draft202012Validator(schema)\n"
                              "for f in sys.argv[2:]:\n"
                              "    if not v.is_valid(json.load(open(f))): print(f)\n' " +
                              schema;
        for (const std::string& d : documents)
            command += " " + d;
        command += " > " + Path("invalid.txt");
        EXPECT_EQ(std::system(command.c_str()), 0) << "python3-jsonschema (scripts/install-deps) on " << schema;
        std::ifstream in(Path("invalid.txt"));
        std::vector<std::string> invalid;
        for (std::string line; std::getline(in, line);)
            invalid.push_back(line);
        return invalid;
    }
};

TEST_F(SchemaTest, EveryDumpIsValidAndEachFaultIsNot)
{
    ASSERT_EQ(Run({"schema"}), kSuccess) << err;
    const std::string schema = WriteText("schema.json", out);
    EXPECT_EQ(json::parse(out)["$schema"], "https://json-schema.org/draft/2020-12/schema");

    std::vector<std::string> dumps;
    for (unsigned seed = 1; seed <= 12; ++seed) {
        const std::string file = Write("game" + std::to_string(seed) + ".srm", SaveBytes({1, 2, 3}, seed));
        const std::string slot = std::to_string(1 + seed % 3);
        ASSERT_EQ(Run({"dump", file, "--slot", slot}), kSuccess) << err;
        dumps.push_back(WriteText("dump" + std::to_string(seed) + ".json", out));
    }
    EXPECT_THAT(Invalid(schema, dumps), ::testing::IsEmpty());

    const std::vector<std::string> faults{
        R"({"party": {}})",                         // an unknown key
        R"({"lead": {"lvl": 3}})",                  // an unknown key inside
        R"({"lead": {"level": "12"}})",             // a wrong type
        R"({"events": [{"set": 1}]})",              // a wrong type in an entry
        R"({"world": {"money": -5}})",              // a negative number
        R"({"inventory": [{"count": -1}]})",        // a negative number in an entry
        R"({"lead": {"level": 1.5}})",              // a fraction
        R"({"format": "solmerica-save/2"})",        // another format
        R"({"companions": [{}, {}, {}, {}, {}]})",  // more positions than there are
        R"({"lead": {"title": {"index": 14}}})",    // a title outside the list
    };
    std::vector<std::string> files;
    for (std::size_t i = 0; i < faults.size(); ++i)
        files.push_back(WriteText("fault" + std::to_string(i) + ".json", faults[i]));
    EXPECT_EQ(Invalid(schema, files), files);

    // Whole numbers written with a fraction of nothing are numbers the schema and load both take.
    const std::string whole = WriteText("whole.json", R"({"lead": {"level": 5.0}, "world": {"money": 1e3}})");
    EXPECT_THAT(Invalid(schema, {whole}), ::testing::IsEmpty());
}

}  // namespace
}  // namespace savecli::testing_support
