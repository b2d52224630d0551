/*
 * Describes the save document in two forms from one tree of nodes: a Markdown table of its paths
 * and a JSON Schema. Both walks start at DocumentRoot() and carry down the node, its place, and
 * the number of entries offered by the choice or array around it. Meaning words the nodes for
 * both, so table and schema descriptions agree. An array is described through its first member at
 * entry 0, which therefore has to stand for the other entries too.
 */
#include "cli/DocumentFormat.h"

#include "cli/DocumentShape.h"
#include "savedata/Limits.h"
#include "savedata/NameTables.h"
#include "savedata/SaveFile.h"

#include <limits>

namespace savecli {

namespace {

using nlohmann::ordered_json;

// KeyTable indexes this by the value of JsonType, so the order here must stay that of the
// enumerators.
constexpr std::array<std::string_view, 5> kTypeNames{"object", "array", "number", "boolean", "string"};

// The largest number the window's text-to-number conversion takes, which load takes anywhere.
constexpr auto kLargestNumber = static_cast<std::uint32_t>(std::numeric_limits<std::int32_t>::max());

// The largest value the window's control takes (a larger one is brought down to it), or nullopt.
std::optional<std::uint32_t> LimitOf(const Node& node, const Place& at)
{
    if (node.holds == Holds::Cell)
        return savedata::CellRuleOf(at.Grid(node), node.column, at.Row(node))->largest;
    // The use of node.number depends on the kind: here it selects the edit box, while for an
    // Ordinal it is the first number of the range.
    if (node.holds == Holds::Box || node.holds == Holds::Mastery)
        return savedata::EditBoxLimit(node.number);
    return std::nullopt;
}

std::string Range(std::uint32_t first, std::uint32_t last)
{
    return std::to_string(first) + ".." + std::to_string(last);
}

// What a node takes, in the page's words: "0..255", "1..37", "37" entries of an array, the format's name.
std::string Takes(const Node& node, const Place& at, int entries)
{
    if (const auto limit = LimitOf(node, at))
        return Range(0, *limit);
    switch (node.holds) {
    case Holds::Slot: return Range(1, savedata::kSlotCount);
    case Holds::Ordinal:
        // An Ordinal starting at 1 among 37 entries gives 1..37; a ChoiceIndex among the same 37
        // counts from 0 and gives 0..36.
        return Range(static_cast<std::uint32_t>(node.number), static_cast<std::uint32_t>(node.number + entries - 1));
    case Holds::ChoiceIndex: return Range(0, static_cast<std::uint32_t>(entries - 1));
    case Holds::Format: return "\"" + std::string(kDocumentFormat) + "\"";
    default: break;
    }
    // An array reports its length; the empty text for the rest tells Meaning that there is nothing
    // to add.
    return node.type == JsonType::Array ? std::to_string(EntryCount(node)) : std::string{};
}

// The page's words for a node: its meaning (or the grid row's label) with what it takes in place
// of the meaning's %, or after it.
std::string Meaning(const Node& node, const Place& at, int entries)
{
    std::string text(node.meaning);
    // Grid rows count from 1 and the labels from 0, so row 1 takes StatLabels[0].
    if (text.empty() && node.holds == Holds::Cell && node.number == 0)
        text = savedata::StatLabels[static_cast<std::size_t>(node.row - 1)];
    const std::string takes = Takes(node, at, entries);
    if (const auto mark = text.find('%'); mark != std::string::npos)
        return text.replace(mark, 1, takes);
    // "Level" with "0..255" becomes "Level, 0..255"; when either is empty, the other stands alone
    // without a comma.
    return takes.empty() ? text : text.empty() ? takes : text + ", " + takes;
}

// The entries that the members of `node` count in: a choice's, or those of the array around it.
int Inner(const Node& node, int entries)
{
    // Passing the count on unchanged lets an Ordinal inside an object still see the length of the
    // array around that object.
    return node.holds == Holds::Choice ? static_cast<int>(NameTable(node.names).size()) : entries;
}

// Every node with its place, arrays by their entry (`[]`), the objects before their members.
template <typename Visit>
void EveryNode(const Node& node, const Place& at, int entries, Visit&& visit)
{
    visit(node, at, entries);
    if (node.type == JsonType::Array) {
        // An array node needs at least one member, as front() is taken untested.
        EveryNode(node.members.front(), at.Entry(node, 0), EntryCount(node), visit);
        return;
    }
    const bool party = node.holds == Holds::Lead || node.holds == Holds::Companion;
    // The members of a lead or companion node are placed within that party record; the node itself
    // was visited at the plain place.
    const Place inside = party ? at.Party(node) : at;
    for (const Node& m : node.members)
        EveryNode(m, inside.Member(m.key), Inner(node, entries), visit);
}

// Goes down the tree by the same rules as EveryNode, but nests each result in its parent's, so a
// change to the places or entry counts belongs in both.
ordered_json SchemaOf(const Node& node, const Place& at, int entries)
{
    ordered_json schema;
    const std::string meaning = Meaning(node, at, entries);
    if (!meaning.empty())
        schema["description"] = meaning;
    switch (node.type) {
    case JsonType::Object: {
        schema["type"] = "object";
        const bool party = node.holds == Holds::Lead || node.holds == Holds::Companion;
        const Place inside = party ? at.Party(node) : at;
        ordered_json properties = ordered_json::object();
        for (const Node& m : node.members)
            properties[std::string(m.key)] = SchemaOf(m, inside.Member(m.key), Inner(node, entries));
        schema["properties"] = properties;
        // Unknown keys fail validation, but no key is listed as required, so a document may leave
        // members out.
        schema["additionalProperties"] = false;
        break;
    }
    case JsonType::Array:
        schema["type"] = "array";
        schema["items"] = SchemaOf(node.members.front(), at.Entry(node, 0), EntryCount(node));
        // Only the upper bound is set, so a shorter array passes.
        schema["maxItems"] = EntryCount(node);
        break;
    case JsonType::Number: {
        schema["type"] = "integer";
        // Cells and edit boxes keep this wide range, since a larger value is brought down rather
        // than refused. A box limited to 255 says 0..255 in its description, yet its maximum here
        // is 2147483647.
        std::uint32_t first = 0, last = kLargestNumber;
        if (node.holds == Holds::Slot)
            first = 1, last = savedata::kSlotCount;
        if (node.holds == Holds::Ordinal)
            first = static_cast<std::uint32_t>(node.number), last = first + static_cast<std::uint32_t>(entries) - 1;
        // Needs at least one entry: with 0 the subtraction would give -1, which turns into
        // 4294967295 as unsigned.
        if (node.holds == Holds::ChoiceIndex)
            last = static_cast<std::uint32_t>(entries - 1);
        schema["minimum"] = first;
        schema["maximum"] = last;
        break;
    }
    case JsonType::Boolean: schema["type"] = "boolean"; break;
    case JsonType::String:
        schema["type"] = "string";
        if (node.holds == Holds::Format)
            schema["const"] = kDocumentFormat;
        break;
    }
    return schema;
}

}  // namespace

std::string KeyTable()
{
    std::string table = "| Path | Type | Meaning |\n|---|---|---|\n";
    EveryNode(DocumentRoot(), {}, 0, [&table](const Node& node, const Place& at, int entries) {
        // The root has an empty path and so gets no row, but the walk still goes on to its
        // members.
        if (at.pattern.empty())
            return;
        table += "| `" + at.pattern + "` | " + std::string(kTypeNames[static_cast<std::size_t>(node.type)]) + " | " +
                 Meaning(node, at, entries) + " |\n";
    });
    return table;
}

ordered_json DocumentSchema()
{
    ordered_json schema;
    schema["$schema"] = "https://json-schema.org/draft/2020-12/schema";
    schema["title"] = "A save slot of Solmerica, as solmerica-save dump writes it and load takes it";
    // Merged in last, so that the two keys above come first in the ordered output.
    schema.update(SchemaOf(DocumentRoot(), {}, 0));
    return schema;
}

}  // namespace savecli
