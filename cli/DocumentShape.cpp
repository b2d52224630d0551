#include "cli/DocumentShape.h"

#include "savedata/NameTables.h"

#include <algorithm>
#include <array>

namespace savecli {

namespace {

using savedata::CheckList;
using savedata::Combo;
using J = JsonType;

// Constructors for the rows below, so that each row reads as key, what it holds, where.
constexpr Node Object(std::string_view key, std::span<const Node> members, std::string_view meaning,
                      Holds holds = Holds::Members)
{
    return {.key = key, .type = J::Object, .holds = holds, .meaning = meaning, .members = members};
}
constexpr Node Entry(std::span<const Node> members, std::string_view meaning, Holds holds = Holds::Members)
{
    return Object({}, members, meaning, holds);
}
constexpr Node Array(std::string_view key, const Node& entry, std::string_view meaning, Names names, int count,
                     std::string_view entries)
{
    return {.key = key,
            .type = J::Array,
            .meaning = meaning,
            .members = std::span<const Node>(&entry, 1),
            .names = names,
            .count = count,
            .entries = entries};
}
// A cell of the party record's grid (the lead's or the companion's), or of `grid`.
constexpr Node Cell(std::string_view key, int row, std::string_view meaning = {}, int grid = 0,
                    int column = savedata::kValueColumn)
{
    return {.key = key,
            .type = J::Number,
            .holds = Holds::Cell,
            .meaning = meaning,
            .number = grid,
            .column = column,
            .row = row};
}
constexpr Node Box(std::string_view key, int box, std::string_view meaning = {})
{
    return {.key = key, .type = J::Number, .holds = Holds::Box, .meaning = meaning, .number = box};
}
constexpr Node Leaf(std::string_view key, JsonType type, Holds holds, std::string_view meaning, int number = 0)
{
    return {.key = key, .type = type, .holds = holds, .meaning = meaning, .number = number};
}
constexpr Node Flag(std::string_view key, CheckList list, std::string_view meaning)
{
    return {.key = key, .type = J::Boolean, .holds = Holds::Flag, .meaning = meaning, .list = list};
}
constexpr Node Choice(std::string_view key, Combo combo, Names names, std::span<const Node> members,
                      std::string_view meaning)
{
    return {.key = key,
            .type = J::Object,
            .holds = Holds::Choice,
            .meaning = meaning,
            .members = members,
            .combo = combo,
            .names = names};
}
// The name of the item whose code is beside it: in the party record's lblSoubi labels, or in a cell.
constexpr Node CodeName(std::string_view meaning, int grid = 0, int column = 0, int row = 0)
{
    return {.key = "name",
            .type = J::String,
            .holds = Holds::CodeName,
            .meaning = meaning,
            .number = grid,
            .column = column,
            .row = row};
}

template <std::size_t... N>
constexpr auto Concat(const std::array<Node, N>&... parts)
{
    std::array<Node, (N + ...)> all{};
    std::size_t k = 0;
    ((std::copy(parts.begin(), parts.end(), all.begin() + static_cast<std::ptrdiff_t>(k)), k += N), ...);
    return all;
}

// --- The party records: the lead's and every companion's share the stats, in the order of the grid rows.

constexpr std::array kEquipmentSlot{
    Cell("code", savedata::kFirstEquipmentRow, "item code: dump shows it as stored (up to 65535); the window takes %"),
    CodeName("the item's name"),
};
constexpr Node kEquipmentEntry = Entry(kEquipmentSlot, "one equipment slot");

constexpr std::array kPartyStats{
    Cell("level", savedata::kLevelRow),
    Cell("current_hp", savedata::kCurrentHpRow),
    Cell("max_hp", savedata::kMaxHpRow),
    Cell("current_tp", savedata::kCurrentTpRow),
    Cell("max_tp", savedata::kMaxTpRow),
    Cell("experience", savedata::kExperienceRow),
    Cell("strength", savedata::kStrengthRow),
    Cell("constitution", savedata::kConstitutionRow),
    Cell("agility", savedata::kAgilityRow),
    Cell("luck", savedata::kLuckRow),
    Cell("base_hit", savedata::kBaseHitRow),
    Cell("base_evasion", savedata::kBaseEvasionRow),
    Array("equipment", kEquipmentEntry, "% slots: ぶき, からだ, たて, あたま, うで, そのた1, そのた2", Names::None,
          savedata::kEquipmentSlots, "equipment slots"),
};

// --- The lead (クレス設定)

constexpr std::array kRanges{
    Cell("short_slash", savedata::kFirstRangeRow),
    Cell("short_thrust", savedata::kFirstRangeRow + 1),
    Cell("long_slash", savedata::kFirstRangeRow + 2),
    Cell("long_thrust", savedata::kFirstRangeRow + 3),
};

constexpr std::array kTitle{
    Leaf("index", J::Number, Holds::ChoiceIndex, "entry of the title list"),
    Leaf("name", J::String, Holds::ChoiceName, "the title's name"),
};

constexpr std::array kSkill{
    Leaf("number", J::Number, Holds::Ordinal, "%, as the window numbers them", 1),
    Leaf("name", J::String, Holds::EntryName, "the skill's name as listed"),
    Flag("learned", CheckList::clstOugi, "checked in the list"),
    Leaf("mastery", J::Number, Holds::Mastery, "修得率, %; only for the twelve skills that have one",
         savedata::kMasteryBox),
};
constexpr Node kSkillEntry = Entry(kSkill, "one skill");

constexpr auto kLead = Concat(
    kPartyStats, std::array{
                     Object("ranges", kRanges, "the weapon ranges"),
                     Cell("stars", savedata::kStarsRow),
                     Choice("title", Combo::cmbTitle, Names::Titles, kTitle, "the title"),
                     Array("skills", kSkillEntry, "the % skills, in the window's order", Names::Skills, 0, "skills"),
                 });

// --- The companion positions (仲間キャラ設定)

constexpr std::array kCharacter{
    Leaf("index", J::Number, Holds::ChoiceIndex, "entry of the character list"),
    Leaf("name", J::String, Holds::ChoiceName, "the character's name"),
};

constexpr std::array kSpell{
    Leaf("name", J::String, Holds::EntryName, "the spell's name"),
    Flag("learned", CheckList::clstJutu, "checked in the list"),
};
constexpr Node kSpellEntry = Entry(kSpell, "one spell");

constexpr auto kCompanion = Concat(
    std::array{
        Leaf("position", J::Number, Holds::Ordinal, "2人目 … 5人目", savedata::kFirstCompanion),
        Choice("character", Combo::cmbChara, Names::Characters, kCharacter, "the character at the position"),
        Leaf("npc", J::Boolean, Holds::Npc, "the NPC mark"),
    },
    kPartyStats,
    std::array{
        Array("spells", kSpellEntry, "the character's spell list, up to % (empty for characters without one)",
              Names::Spells, 0, "spells"),
    });
constexpr Node kCompanionEntry = Entry(kCompanion, "one position", Holds::Companion);

// --- The boxes of the events and items page, the lists and the inventory

constexpr std::array kTime{
    Box("hours", savedata::kHoursBox),
    Box("minutes", savedata::kMinutesBox),
};
constexpr std::array kPosition{
    Box("x", savedata::kBoxX),
    Box("y", savedata::kBoxY),
    Box("z", savedata::kBoxZ),
};
constexpr std::array kWorld{
    Box("money", savedata::kMoneyBox, "ガルド"),
    Box("food", savedata::kFoodBox,
        "フード, %; a sum of the three words above 60000 is dumped as 60000, and a load stores the food "
        "as the window's save does: 60000 in the first word, 0 in the others"),
    Box("encounter", savedata::kEncounterBox, "ｴﾝｶｳﾝﾄ"),
    Object("time", kTime, "the play time"),
    Object("position", kPosition, "the position on the map"),
};

constexpr std::array kNamedFlag{
    Leaf("name", J::String, Holds::EntryName, "as listed"),
    Flag("set", CheckList::clstEvnt, "checked in the list"),
};
constexpr Node kEventEntry = Entry(kNamedFlag, "one event");
constexpr std::array kValuable{
    Leaf("name", J::String, Holds::EntryName, "as listed"),
    Flag("set", CheckList::clstItem, "checked in the list"),
};
constexpr Node kValuableEntry = Entry(kValuable, "one valuable");

constexpr std::array kPlace{
    Leaf("place", J::Number, Holds::Ordinal, "持物001 … 持物320", 1),
    Cell("code", 1, "item code: dump shows it as stored (up to 511); the window takes %", savedata::kInventoryGrid,
         savedata::kCodeColumn),
    CodeName("the item's name", savedata::kInventoryGrid, savedata::kNameColumn, 1),
    Cell("count", 1, {}, savedata::kInventoryGrid, savedata::kCountColumn),
};
constexpr Node kPlaceEntry = Entry(kPlace, "one place");

constexpr std::array kDocument{
    Leaf("format", J::String, Holds::Format, "the format's name"),
    Leaf("slot", J::Number, Holds::Slot, "the slot dumped"),
    Object("lead", kLead, "the lead character (クレス設定)", Holds::Lead),
    Array("companions", kCompanionEntry, "the % companion positions (仲間キャラ設定)", Names::None,
          savedata::kCompanionPositions, "companion positions"),
    Object("world", kWorld, "イベント・アイテム: the boxes"),
    Array("events", kEventEntry, "the % story and world events, in the window's order", Names::Events, 0, "events"),
    Array("valuables", kValuableEntry, "the % valuable items", Names::Valuables, 0, "valuables"),
    Array("inventory", kPlaceEntry, "the % places of the inventory", Names::None, savedata::kInventoryPlaces,
          "inventory places"),
};
constexpr Node kRoot = Object({}, kDocument, "one slot");

}  // namespace

const Node& DocumentRoot() { return kRoot; }

std::span<const std::string_view> NameTable(Names names)
{
    static constexpr std::array<std::span<const std::string_view>, 7> kTables{{{},
                                                                               savedata::SkillNames,
                                                                               {},
                                                                               savedata::EventNames,
                                                                               savedata::ValuableNames,
                                                                               savedata::TitleNames,
                                                                               savedata::CharacterNames}};
    return kTables[static_cast<std::size_t>(names)];
}

int EntryCount(const Node& array)
{
    if (array.names == Names::Spells)
        return static_cast<int>(savedata::SpellList(savedata::kLongestSpellList).size());
    return array.names == Names::None ? array.count : static_cast<int>(NameTable(array.names).size());
}

Place Place::Member(std::string_view key) const
{
    Place p = *this;
    p.pointer += "/";
    p.pointer += key;
    p.pattern += "/";
    p.pattern += key;
    return p;
}

Place Place::Entry(const Node& array, int i) const
{
    Place p = *this;
    p.pointer += "/" + std::to_string(i);
    p.pattern += "[]";
    p.entry = p.rowShift = i;
    p.names = array.names;
    return p;
}

Place Place::Party(const Node& object) const
{
    Place p = *this;
    const bool lead = object.holds == Holds::Lead;
    p.grid = lead ? savedata::kLeadGrid : savedata::kCompanionGrid;
    p.label = lead ? savedata::kLeadSoubiLabel : savedata::kCompanionSoubiLabel;
    p.position = lead ? 0 : CompanionPosition();
    p.rowShift = 0;
    return p;
}

std::optional<Control> ControlOf(const Node& leaf, const Place& at)
{
    switch (leaf.holds) {
    case Holds::Cell: return Control{Control::Kind::Cell, at.Grid(leaf), leaf.column, at.Row(leaf)};
    case Holds::Box:
    case Holds::Mastery: return Control{Control::Kind::Box, leaf.number};
    case Holds::Flag: return Control{Control::Kind::Item, static_cast<int>(leaf.list), 0, at.entry};
    case Holds::Npc: return Control{Control::Kind::Npc};
    case Holds::Choice: return Control{Control::Kind::Combo, static_cast<int>(leaf.combo)};
    default: return std::nullopt;
    }
}

namespace {

void Visit(const Node& node, const Place& at, const std::function<void(const Node&, const Place&)>& visit)
{
    if (node.type == JsonType::Array) {
        for (int i = 0, n = EntryCount(node); i < n; ++i)
            Visit(node.members.front(), at.Entry(node, i), visit);
        return;
    }
    if (node.type != JsonType::Object || node.holds == Holds::Choice) {
        visit(node, at);
        return;
    }
    const bool party = node.holds == Holds::Lead || node.holds == Holds::Companion;
    const Place inside = party ? at.Party(node) : at;
    for (const Node& m : node.members)
        Visit(m, inside.Member(m.key), visit);
}

}  // namespace

void ForEachLeaf(const std::function<void(const Node& leaf, const Place& at)>& visit) { Visit(kRoot, {}, visit); }

}  // namespace savecli
