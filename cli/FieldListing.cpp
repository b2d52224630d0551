/*
 * Joins the rows of the savedata walks to the document's JSON paths through the window controls
 * both refer to, and prints the result as aligned text. For each row, Entry asks ControlsOf which
 * controls show the bytes at its slot offset, then has Named, PathOf and LimitOf turn them into
 * text, paths and limits. FieldListing groups these entries by walk, and PrintFieldListing works
 * from that JSON alone, so the keys written by the one must match those read by the other. The
 * only state kept between calls is PathOf's lookup map, built on first use.
 */
#include "cli/FieldListing.h"

#include "cli/DocumentShape.h"
#include "savedata/FieldMap.h"
#include "savedata/Limits.h"
#include "savedata/NameTables.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace savecli {

namespace {

using nlohmann::ordered_json;
using savedata::WalkRow;

// Indexed by a Combo control's number, so the order must follow the values of savedata::Combo.
constexpr std::array<std::string_view, 2> kComboNames{"cmbChara", "cmbTitle"};

// " item 3", " items 5, 7, 9", " items 0..20"; the word comes with the control's name.
std::string Numbers(const std::vector<int>& numbers)
{
    if (numbers.empty())
        return {};
    // The text is glued to a name ending in "item" or "col", so the plural "s" comes before the
    // space: "item" and two numbers give "items 5, 7".
    std::string text = numbers.size() == 1 ? " " : "s ";
    for (std::size_t i = 0; i < numbers.size();) {
        // Each pass takes one run of consecutive numbers, i to j. {0, 1, 2, 5, 6} gives "0..2" for
        // the first run and ", 5, 6" for the second, since a run of two is no shorter with dots.
        // The numbers are not sorted here, so a run is found only where they already ascend.
        std::size_t j = i;
        while (j + 1 < numbers.size() && numbers[j + 1] == numbers[j] + 1)
            ++j;
        if (i != 0)
            text += ", ";
        text += std::to_string(numbers[i]);
        if (j >= i + 2)
            text += ".." + std::to_string(numbers[j]);
        else if (j == i + 1)
            text += ", " + std::to_string(numbers[j]);
        i = j + 1;
    }
    return text;
}

// The controls as the form names them, "sGrid1 row 3 col 1", "clstEvnt items 5, 7, 9", "cmbChara, chkNpc":
// the cells of one row and the items of one list together.
std::string Named(const std::vector<Control>& controls)
{
    // A vector rather than a map, so the names keep the order in which the controls first show
    // them.
    std::vector<std::pair<std::string, std::vector<int>>> named;
    for (const Control& c : controls) {
        std::string name;
        // Stays -1 for a control whose name already says everything; its number list stays empty
        // and Numbers adds nothing.
        int number = -1;
        switch (c.kind) {
        case Control::Kind::Cell:
            name = "sGrid" + std::to_string(c.number) + " row " + std::to_string(c.row) + " col";
            number = c.column;
            break;
        case Control::Kind::Box: name = "txtValue" + std::to_string(c.number); break;
        case Control::Kind::Item:
            name = std::string(savedata::kCheckListNames[static_cast<std::size_t>(c.number)]) + " item";
            number = c.row;
            break;
        case Control::Kind::Combo: name = kComboNames[static_cast<std::size_t>(c.number)]; break;
        case Control::Kind::Npc: name = "chkNpc"; break;
        case Control::Kind::Label: name = "lblSoubi" + std::to_string(c.number); break;
        }
        auto it = std::find_if(named.begin(), named.end(), [&](const auto& n) { return n.first == name; });
        if (it == named.end())
            it = named.insert(named.end(), {name, {}});
        if (number >= 0)
            it->second.push_back(number);
    }
    std::string text;
    for (const auto& [name, numbers] : named)
        text += (text.empty() ? "" : ", ") + name + Numbers(numbers);
    return text;
}

// The JSON path of the document that shows a control's value, with [] for an array's entries; the
// companion walk's controls are those of a position.
std::string PathOf(const Control& control, bool companion)
{
    // The whole document is walked once, on the first call. A control can turn up at several
    // leaves, and emplace keeps the first in document order. The flag in the key separates leaves
    // inside a companion position from the rest, and a Choice gets "/index" because its own
    // pattern names the object, not the number in it.
    static const auto paths = [] {
        std::map<std::pair<Control, bool>, std::string> found;
        ForEachLeaf([&found](const Node& leaf, const Place& at) {
            if (const auto c = ControlOf(leaf, at))
                found.emplace(std::pair{*c, at.position != 0},
                              leaf.holds == Holds::Choice ? at.pattern + "/index" : at.pattern);
        });
        return found;
    }();
    const auto it = paths.find({control, companion});
    return it == paths.end() ? std::string{} : it->second;
}

// The largest value the window lets a control hold; null where it shows a flag or a name.
ordered_json LimitOf(const Control& c)
{
    switch (c.kind) {
    case Control::Kind::Cell: {
        const auto rule = savedata::CellRuleOf(c.number, c.column, c.row);
        return rule ? ordered_json(rule->largest) : ordered_json(nullptr);
    }
    case Control::Kind::Box: return *savedata::EditBoxLimit(c.number);
    case Control::Kind::Combo:
        // Indices count from 0, so the largest is one less than the table's size: eight names give
        // 7.
        return (c.number == static_cast<int>(savedata::Combo::cmbChara) ? savedata::CharacterNames.size()
                                                                        : savedata::TitleNames.size()) -
               1;
    default: return nullptr;
    }
}

// `base` is where the row's offsets start in the slot: 0, or the first companion's record or spell flags.
// The paths and limits are those of every value the row's first field shows.
ordered_json Entry(const WalkRow& row, int offset, int base = 0)
{
    // ControlsOf takes an offset in the slot, hence the added base; the entry itself lists the
    // offset without it.
    const std::vector<Control> controls = savedata::ControlsOf(base + offset, row.width);
    ordered_json paths = ordered_json::array(), limits = ordered_json::array();
    for (const Control& c : controls) {
        // A base other than 0 also marks the row as a companion's, so a companion row must be
        // given its base to find its paths.
        const std::string path = PathOf(c, base != 0);
        // A path already listed is skipped together with its limit, so paths and limits stay the
        // same length and pair up by index.
        if (path.empty() || std::find(paths.begin(), paths.end(), path) != paths.end())
            continue;
        paths.push_back(path);
        limits.push_back(LimitOf(c));
    }
    return ordered_json{{"name", row.name},
                        {"offset", offset},
                        {"width", row.width},
                        {"count", row.count},
                        {"shown_in", Named(controls)},
                        {"limit", controls.empty() ? ordered_json(nullptr) : LimitOf(controls.front())},
                        {"paths", paths},
                        {"limits", limits}};
}

ordered_json Entries(const std::vector<WalkRow>& rows, int base = 0)
{
    ordered_json entries = ordered_json::array();
    for (const WalkRow& row : rows)
        entries.push_back(Entry(row, row.offset, base));
    return entries;
}

}  // namespace

ordered_json FieldListing()
{
    ordered_json listing;
    listing["common"] = Entries(savedata::CommonWalkRows());

    // The walk has one row for the whole table; it is listed here once per skill that has a
    // mastery, at the row's offset plus the skill's number. The "skill" member added afterwards is
    // what makes the printed name "MasteryTable[n]".
    const WalkRow mastery = savedata::MasteryRow();
    ordered_json masteries = ordered_json::array();
    for (const int skill : savedata::kMasterySkills) {
        WalkRow row = mastery;
        row.name = "MasteryTable";
        masteries.push_back(Entry(row, mastery.offset + skill));
        masteries.back()["skill"] = skill;
    }
    listing["mastery"] = masteries;

    ordered_json positions = ordered_json::array();
    for (int p = savedata::kFirstCompanion; p <= savedata::kLastCompanion; ++p) {
        positions.push_back({{"position", p},
                             {"record", savedata::CompanionRecordStart(p)},
                             {"spell_flags", savedata::SpellFlagsStart(p)}});
    }
    listing["companion_positions"] = positions;
    // One position stands for all of them: the offsets are relative to the record, and the starts
    // listed above place them in the slot.
    listing["companion"] = Entries(savedata::CompanionWalkRows(), savedata::CompanionRecordStart(2));
    // The base is already the start of the flags, so the offset is 0. This is a single object, not
    // an array like the other walks.
    listing["spell_flags"] = Entry(savedata::SpellFlagsRow(), 0, savedata::SpellFlagsStart(2));
    return listing;
}

void PrintFieldListing(const ordered_json& listing, std::ostream& out)
{
    const auto nameOf = [](const ordered_json& e) {
        std::string name = e["name"].get<std::string>();
        if (e.contains("skill"))
            name += "[" + std::to_string(e["skill"].get<int>()) + "]";
        return name;
    };
    const auto joined = [](const ordered_json& values) {
        std::string text;
        // Strings are taken out with get because dump would put them in quotes. A null limit
        // prints as "-", as does an empty list.
        for (const auto& v : values)
            text += (text.empty() ? "" : ", ") + (v.is_string() ? v.get<std::string>() : v.is_null() ? "-" : v.dump());
        return text.empty() ? std::string("-") : text;
    };
    // The pointers refer into the caller's listing, which is not changed while they are in use.
    std::vector<const ordered_json*> rows;
    for (const char* walk : {"common", "mastery", "companion"}) {
        for (const auto& e : listing[walk])
            rows.push_back(&e);
    }
    rows.push_back(&listing["spell_flags"]);
    // Every column as wide as its longest entry, in every section alike.
    std::size_t nameWidth = std::string_view("name").size(), shownWidth = std::string_view("shown in").size(),
                pathWidth = std::string_view("JSON path").size();
    for (const ordered_json* e : rows) {
        nameWidth = std::max(nameWidth, nameOf(*e).size());
        shownWidth = std::max(shownWidth, (*e)["shown_in"].get<std::string>().size());
        pathWidth = std::max(pathWidth, joined((*e)["paths"]).size());
    }
    const auto cell = [](std::string text, std::size_t width) {
        // Pads but never cuts: text longer than the width is kept whole.
        text.resize(std::max(text.size(), width), ' ');
        return text;
    };
    const auto print = [&](const ordered_json& e) {
        char numbers[64];
        const auto offset = e["offset"].get<int>();
        // An offset of 291 prints as "  291 (0x123)".
        std::snprintf(numbers, sizeof numbers, "%5d (0x%03X) %5d %5d", offset, offset, e["width"].get<int>(),
                      e["count"].get<int>());
        std::string line = "  " + cell(nameOf(e), nameWidth) + " " + numbers + "  " +
                           cell(e["shown_in"].get<std::string>(), shownWidth) + "  " +
                           cell(joined(e["paths"]), pathWidth) + "  " + joined(e["limits"]);
        out << line << '\n';
    };
    // "offset" and its eight spaces cover the 14 characters that the decimal and hex offset take
    // in a row, so a change to the number format needs the same change here.
    const std::string header = "  " + cell("name", nameWidth) + " offset        width count  " +
                               cell("shown in", shownWidth) + "  " + cell("JSON path", pathWidth) + "  limit\n";
    out << "WalkCommonFields, offsets in the slot (the first field of each row):\n" << header;
    for (const auto& e : listing["common"])
        print(e);
    out << "\nTransferSkillMastery, byte of the selected skill:\n" << header;
    for (const auto& e : listing["mastery"])
        print(e);
    out << "\nWalkCompanionFields, offsets in the party record of the companion position:\n";
    // A row's offset is added to these starts: with a record at 1000, a row at 20 lies at slot
    // byte 1020.
    for (const auto& p : listing["companion_positions"]) {
        out << "  position " << p["position"].get<int>() << ": record at " << p["record"].get<int>()
            << ", spell flags at " << p["spell_flags"].get<int>() << '\n';
    }
    out << header;
    for (const auto& e : listing["companion"])
        print(e);
    out << "\nTransferCompanionSpells, offsets from the position's spell flags:\n" << header;
    print(listing["spell_flags"]);
}

}  // namespace savecli
