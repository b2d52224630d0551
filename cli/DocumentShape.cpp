/*
 * Builds the tree of nodes that describes the save document, once and on first use, and walks it
 * leaf by leaf. The objects and arrays come from kFrames, and the values inside them from the rows
 * of savedata::kFieldTable, which also decide the order. The tree grows as Drafts, whose members
 * can still be added to, and is then frozen into Nodes that point at storage kept for the life of
 * the program. A walk carries a Place down the tree, and ControlOf needs that Place besides the
 * leaf, because an array's entry is described once for all its indexes.
 */
#include "cli/DocumentShape.h"

#include "savedata/NameTables.h"

#include <algorithm>
#include <array>
#include <deque>
#include <stdexcept>
#include <string>
#include <vector>

namespace savecli {

namespace {

using savedata::CheckList;
using savedata::Combo;
using J = JsonType;

// Constructors for the nodes below, so that each reads as key, what it holds, where.
constexpr Node Object(std::string_view key, std::span<const Node> members, std::string_view meaning,
                      Holds holds = Holds::Members)
{
    return {.key = key, .type = J::Object, .holds = holds, .meaning = meaning, .members = members};
}
// The key stays empty because an entry is reached by its index.
constexpr Node Entry(std::span<const Node> members, std::string_view meaning, Holds holds = Holds::Members)
{
    return Object({}, members, meaning, holds);
}
// An array; its entry is made as the document is put together.
constexpr Node Array(std::string_view key, std::string_view meaning, Names names, int count, std::string_view entries)
{
    return {.key = key, .type = J::Array, .meaning = meaning, .names = names, .count = count, .entries = entries};
}
constexpr Node Leaf(std::string_view key, JsonType type, Holds holds, std::string_view meaning, int number = 0)
{
    return {.key = key, .type = type, .holds = holds, .meaning = meaning, .number = number};
}
// A choice carries its members in the node itself and not in Frame::first, since ContainerOf
// treats it as finished and adds nothing to it.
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

// --- The document's objects and arrays, by the place a FieldGroup's `in` names, with the members that
// come before the fields' values: the entries' numbers and names. The fields' values themselves are
// savedata::kFieldTable's, in its order.

constexpr std::array kRootFirst{
    Leaf("format", J::String, Holds::Format, "the format's name"),
    Leaf("slot", J::Number, Holds::Slot, "the slot dumped"),
};

// One node serves the lead and the companions alike. It names no grid, as Place::Party supplies
// that during the walk.
constexpr Node kEquipment = Array("equipment", "% slots: ぶき, からだ, たて, あたま, うで, そのた1, そのた2",
                                  Names::None, savedata::kEquipmentSlots, "equipment slots");

constexpr std::array kTitle{
    Leaf("index", J::Number, Holds::ChoiceIndex, "entry of the title list"),
    Leaf("name", J::String, Holds::ChoiceName, "the title's name"),
};

constexpr std::array kSkillFirst{
    Leaf("number", J::Number, Holds::Ordinal, "%, as the window numbers them", 1),
    Leaf("name", J::String, Holds::EntryName, "the skill's name as listed"),
};

constexpr std::array kCompanionFirst{
    Leaf("position", J::Number, Holds::Ordinal, "2人目 … 5人目", savedata::kFirstCompanion),
};

constexpr std::array kCharacter{
    Leaf("index", J::Number, Holds::ChoiceIndex, "entry of the character list"),
    Leaf("name", J::String, Holds::ChoiceName, "the character's name"),
};

constexpr std::array kSpellFirst{
    Leaf("name", J::String, Holds::EntryName, "the spell's name"),
};

constexpr std::array kListedFirst{
    Leaf("name", J::String, Holds::EntryName, "as listed"),
};

constexpr std::array kPlaceFirst{
    Leaf("place", J::Number, Holds::Ordinal, "持物001 … 持物320", 1),
};

// A container of the document: an object, an array (with the meaning and kind of its entry) or a
// combo box's choice, and the members that come first in it (in an array: in its entry).
struct Frame {
    // The path as Add builds it: "[]" follows each array that is passed through, but not the array
    // the frame itself describes, so "/companions" is the array and "/companions[]/spells" a
    // member of its entry.
    std::string_view place;
    Node node;
    std::span<const Node> first{};
    std::string_view entryMeaning{};
    Holds entryHolds = Holds::Members;
};

// Looked up by place, so the order here does not shape the document. A place that a row's `in`
// passes through, or a combo box it shows, must have a frame, or building the tree throws. The
// arrays with a name table give 0 as their count because EntryCount takes the length from the
// names.
constexpr std::array kFrames{
    Frame{"", Object({}, {}, "one slot"), kRootFirst},
    Frame{"/lead", Object("lead", {}, "the lead character (クレス設定)", Holds::Lead)},
    Frame{"/lead/equipment", kEquipment, {}, "one equipment slot"},
    Frame{"/lead/ranges", Object("ranges", {}, "the weapon ranges")},
    Frame{"/lead/title", Choice("title", Combo::cmbTitle, Names::Titles, kTitle, "the title")},
    Frame{"/lead/skills", Array("skills", "the % skills, in the window's order", Names::Skills, 0, "skills"),
          kSkillFirst, "one skill"},
    Frame{"/companions",
          Array("companions", "the % companion positions (仲間キャラ設定)", Names::None, savedata::kCompanionPositions,
                "companion positions"),
          kCompanionFirst, "one position", Holds::Companion},
    Frame{"/companions[]/character",
          Choice("character", Combo::cmbChara, Names::Characters, kCharacter, "the character at the position")},
    Frame{"/companions[]/equipment", kEquipment, {}, "one equipment slot"},
    Frame{"/companions[]/spells",
          Array("spells", "the character's spell list, up to % (empty for characters without one)", Names::Spells, 0,
                "spells"),
          kSpellFirst, "one spell"},
    Frame{"/world", Object("world", {}, "イベント・アイテム: the boxes")},
    Frame{"/world/time", Object("time", {}, "the play time")},
    Frame{"/world/position", Object("position", {}, "the position on the map")},
    Frame{"/events", Array("events", "the % story and world events, in the window's order", Names::Events, 0, "events"),
          kListedFirst, "one event"},
    Frame{"/valuables", Array("valuables", "the % valuable items", Names::Valuables, 0, "valuables"), kListedFirst,
          "one valuable"},
    Frame{"/inventory",
          Array("inventory", "the % places of the inventory", Names::None, savedata::kInventoryPlaces,
                "inventory places"),
          kPlaceFirst, "one place"},
};

// A missing place throws while the tree is being built, so a gap between kFrames and the field
// table shows at the first use of DocumentRoot, whichever part of the document was asked for.
const Frame& FrameAt(std::string_view place)
{
    const auto it = std::find_if(kFrames.begin(), kFrames.end(), [place](const Frame& f) { return f.place == place; });
    if (it == kFrames.end())
        throw std::logic_error("the document has no object or array at " + std::string(place));
    return *it;
}

// A node while the document is put together: a container's members grow as the table's rows are read.
struct Draft {
    Node node;
    bool container = false;
    std::vector<Draft> members;

    // The pointer lasts only until `members` grows again. Null means the key is not there yet.
    Draft* Member(std::string_view key)
    {
        const auto it =
            std::find_if(members.begin(), members.end(), [key](const Draft& d) { return d.node.key == key; });
        return it == members.end() ? nullptr : &*it;
    }
};

Draft ContainerOf(const Frame& frame)
{
    // A choice is an object but no container: were it marked as one, Finished would replace the
    // members its node brought along with the draft's empty list.
    Draft draft{frame.node, frame.node.type != J::Object || frame.node.holds != Holds::Choice, {}};
    if (!draft.container)
        return draft;
    std::vector<Draft> first;
    for (const Node& m : frame.first)
        first.push_back(Draft{m, false, {}});
    // An array gets exactly one member, the pattern for all its entries, and the frame's first
    // members go into that entry. Add and Visit rely on it being there when they take front().
    if (frame.node.type == J::Array) {
        Draft entry{Entry({}, frame.entryMeaning, frame.entryHolds), true, std::move(first)};
        draft.members.push_back(std::move(entry));
    } else {
        draft.members = std::move(first);
    }
    return draft;
}

// The document's leaf that shows `control`, with the key and words the table gives it.
Node LeafOf(const Control& control, const savedata::DocumentValue& value, const std::string& place)
{
    using Kind = Control::Kind;
    // A number is the default; the cases below change the type where the control holds a name or a
    // yes or no. The key and meaning are views into the field table's own text.
    Node leaf{.key = value.key, .type = J::Number, .meaning = value.meaning, .number = control.number};
    switch (control.kind) {
    case Kind::Cell:
        leaf.holds = Holds::Cell;
        leaf.column = control.column;
        leaf.row = control.row;
        if (control.number == savedata::kInventoryGrid && control.column == savedata::kNameColumn) {
            // The name of the item whose code is in the cell beside it.
            leaf.type = J::String;
            leaf.holds = Holds::CodeName;
        } else if (control.number == savedata::kLeadGrid || control.number == savedata::kCompanionGrid) {
            // The lead and the companions have different grids, so the leaf leaves the choice to
            // Place::Party.
            leaf.number = 0;  // the grid of the party record around it
        }
        return leaf;
    case Kind::Box: leaf.holds = control.number == savedata::kMasteryBox ? Holds::Mastery : Holds::Box; return leaf;
    case Kind::Item:
        leaf.type = J::Boolean;
        leaf.holds = Holds::Flag;
        // For an item the control's number tells which check list it is in, so it moves to `list`.
        // The item's index within the list is the array entry's, which ControlOf adds.
        leaf.list = static_cast<CheckList>(control.number);
        leaf.number = 0;
        return leaf;
    case Kind::Npc:
        leaf.type = J::Boolean;
        leaf.holds = Holds::Npc;
        return leaf;
    case Kind::Label:
        // The name of the item whose code the party record's cell holds: in its lblSoubi label.
        return {.key = value.key, .type = J::String, .holds = Holds::CodeName, .meaning = value.meaning};
    // The choice's whole node, with its index and name, comes from its frame: key "title" at
    // "/lead" finds "/lead/title".
    case Kind::Combo: return FrameAt(place + "/" + std::string(value.key)).node;
    }
    throw std::logic_error("a control the document cannot hold");
}

// Puts the values of one row of the table into their object or array, making the containers on the way.
void Add(Draft& root, const savedata::FieldGroup& row)
{
    // A row without a place has no part in the document.
    if (row.in.empty())
        return;
    Draft* at = &root;
    std::string place;
    // Starts at 1 to skip the leading slash. For "/companions[]/equipment" the first turn takes
    // "companions[]", finds or makes "/companions" and steps into its entry; the second starts at
    // 14, takes "equipment" and looks for "/companions[]/equipment". On the last part find gives
    // npos, which min turns into the length, and the loop ends.
    for (std::size_t start = 1; start <= row.in.size();) {
        const std::size_t end = std::min(row.in.find('/', start), row.in.size());
        std::string_view part = row.in.substr(start, end - start);
        const bool entries = part.ends_with("[]");
        if (entries)
            part.remove_suffix(2);
        place += "/" + std::string(part);
        Draft* next = at->Member(part);
        // A container is made when the first row reaches it, so its place among its siblings
        // follows the table's order, and a frame no row reaches stays out of the document.
        if (next == nullptr) {
            at->members.push_back(ContainerOf(FrameAt(place)));
            next = &at->members.back();
        }
        // Growing at->members later does not move the draft `at` points to, since that one lives
        // in its parent's list.
        at = entries ? &next->members.front() : next;
        // Added only after the frame was looked up, because frames name an array without its own
        // brackets.
        if (entries)
            place += "[]";
        start = end + 1;
    }
    for (std::size_t k = 0; k < row.values.size(); ++k) {
        const savedata::DocumentValue& value = row.values[k];
        // Rows that repeat a key, such as those for further entries of one array, add nothing: the
        // first row describes the value. Skipping inside the loop keeps k the value's position in
        // the row, which ControlOfValue needs.
        if (value.key.empty() || at->Member(value.key) != nullptr)
            continue;
        at->members.push_back(Draft{LeafOf(savedata::ControlOfValue(row, k), value, place), false, {}});
    }
}

// The finished nodes: each container's members are kept here, where they never move.
Node Finished(const Draft& draft, std::deque<std::vector<Node>>& kept)
{
    Node node = draft.node;
    if (!draft.container)
        return node;
    std::vector<Node> members;
    for (const Draft& m : draft.members)
        members.push_back(Finished(m, kept));
    // The span points into the kept vector, so copies of the node share its members. The recursion
    // has already stored the children's own lists by now.
    node.members = kept.emplace_back(std::move(members));
    return node;
}

const Node& Built()
{
    // Declared before `root`, whose initializer fills it, and therefore destroyed after it.
    static std::deque<std::vector<Node>> kept;
    static const Node root = [] {
        Draft draft = ContainerOf(FrameAt(""));
        for (const savedata::FieldGroup& row : savedata::kFieldTable)
            Add(draft, row);
        return Finished(draft, kept);
    }();
    return root;
}

}  // namespace

const Node& DocumentRoot() { return Built(); }

std::span<const std::string_view> NameTable(Names names)
{
    // Indexed by the value of Names, so the order must follow the enumerators. The empty spans
    // stand for values without a fixed table; EntryCount deals with None and Spells before it asks
    // here.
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
    // Characters have spell lists of different lengths, so the longest one sets the count and a
    // walk covers every index a list can reach.
    if (array.names == Names::Spells)
        return static_cast<int>(savedata::SpellList(savedata::kLongestSpellList).size());
    return array.names == Names::None ? array.count : static_cast<int>(NameTable(array.names).size());
}

// `pointer` keeps the actual indexes and `pattern` does not: a member may have the pointer
// "/companions/1/spells" and the pattern "/companions[]/spells".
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
    // The innermost array wins: inside /companions/2/equipment/3 both are 3, and the companion's
    // index survives only in what Party stored.
    p.entry = p.rowShift = i;
    p.names = array.names;
    return p;
}

// Called on the place of the record itself, before any inner array replaces `entry`. Any object
// that is not the lead counts as a companion, so the caller must check first.
Place Place::Party(const Node& object) const
{
    Place p = *this;
    const bool lead = object.holds == Holds::Lead;
    p.grid = lead ? savedata::kLeadGrid : savedata::kCompanionGrid;
    p.label = lead ? savedata::kLeadSoubiLabel : savedata::kCompanionSoubiLabel;
    p.position = lead ? 0 : CompanionPosition();
    // Entering companion 2 has set the shift to 2, which would otherwise carry over to the rows of
    // that companion's own grid.
    p.rowShift = 0;
    return p;
}

// Values without a control of their own, such as the format's name, the ordinals and the listed
// names, give nullopt. A flag takes its row from the place, so it has to be asked for with the
// place of its array entry.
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
    // A choice is visited as one leaf, so its index and name do not get visits of their own.
    if (node.type != JsonType::Object || node.holds == Holds::Choice) {
        visit(node, at);
        return;
    }
    // The companions' entry is an object with an empty key, so it arrives here after Entry has set
    // its index, and the party's grid and position are in place before its members are visited.
    const bool party = node.holds == Holds::Lead || node.holds == Holds::Companion;
    const Place inside = party ? at.Party(node) : at;
    for (const Node& m : node.members)
        Visit(m, inside.Member(m.key), visit);
}

}  // namespace

// Visits in document order, with an array's whole entry finished before the next one begins. The
// first call also builds the tree.
void ForEachLeaf(const std::function<void(const Node& leaf, const Place& at)>& visit)
{
    Visit(DocumentRoot(), {}, visit);
}

}  // namespace savecli
