#pragma once

#include "savedata/FieldMap.h"
#include "savedata/FieldView.h"
#include "savedata/FormCounts.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace savecli {

using savedata::Control;

inline constexpr std::string_view kDocumentFormat = "solmerica-save/1";

// The JSON type of a node's value.
enum class JsonType : std::uint8_t { Object, Array, Number, Boolean, String };

// What a node of the document holds: where `dump` reads it in the window and `load` enters it.
enum class Holds : std::uint8_t {
    Members,      // an object's members, or an array's entries (one entry node)
    Lead,         // the lead's object: its cells are in sGrid1, its equipment names in lblSoubi1..7
    Companion,    // a position's object: the position is selected first; sGrid2 and lblSoubi8..14
    Choice,       // an object {index, name} of a combo box: an entry of the name table is chosen
    Format,       // kDocumentFormat
    Slot,         // the slot the document came from; not used by a load
    Cell,         // a number in a grid cell; in an array, entry i is `row` + i
    Box,          // a number in an edit box
    Mastery,      // the mastery box, with the entry's skill selected; only skills that have one
    Flag,         // the check mark of the entry's item in a check list
    Npc,          // chkNpc
    ChoiceIndex,  // the index of the combo box of the Choice around it
    ChoiceName,   // the name of that index
    Ordinal,      // the entry's number: `number` for the first entry, counting up
    EntryName,    // the entry's name in the array's name table
    CodeName,     // the name of the item whose code is the member "code" beside it
};

// The name tables that name an array's entries (and give their count) or a combo box's entries.
enum class Names : std::uint8_t { None, Skills, Spells, Events, Valuables, Titles, Characters };

// One node of the document: a member of an object (with its key) or the entry of an array.
struct Node {
    std::string_view key;  // empty for an array's entry
    JsonType type;
    Holds holds = Holds::Members;
    std::string_view meaning{};       // for the format page
    std::span<const Node> members{};  // an object's members in document order; an array's entry
    int number = 0;                   // Cell: the grid (0: the party record's); Box: the box; Ordinal: the first
    int column = 0;                   // Cell, CodeName: the column (a CodeName without a grid: lblSoubi)
    int row = 0;                      // Cell, CodeName: the row, or the first entry's row in an array
    savedata::CheckList list = savedata::CheckList::clstOugi;  // Flag
    savedata::Combo combo = savedata::Combo::cmbChara;         // Choice
    Names names = Names::None;                                 // an array's entries, or a Choice's entries
    int count = 0;                                             // an array's entries when no name table counts them
    std::string_view entries{};                                // an array's entries, in words: "equipment slots"
};

// The entries of a name table; empty for Names::None and Names::Spells, whose entries are those of
// the character shown.
std::span<const std::string_view> NameTable(Names names);
// The entries of an array: its count, or the size of its name table; for the spell list the longest.
int EntryCount(const Node& array);

// Where a node is: its JSON pointer (and the pointer with [] for every array entry), the entry of
// the innermost array and that array's name table, and the party record around it.
struct Place {
    std::string pointer;
    std::string pattern;
    int entry = 0;
    int rowShift = 0;  // added to a cell's row: the entry, outside a party record's own rows
    Names names = Names::None;
    int grid = 0;  // the party record's grid and first lblSoubi
    int label = 0;
    int position = 0;  // the companion position selected for it; 0 outside the companions

    Place Member(std::string_view key) const;
    Place Entry(const Node& array, int i) const;
    // Inside the lead's (position 0) or a companion's object: its grid and labels; its cells go by
    // their own rows.
    Place Party(const Node& object) const;
    int Grid(const Node& n) const { return n.number != 0 ? n.number : grid; }
    int Row(const Node& n) const { return n.row + rowShift; }
    int CompanionPosition() const { return savedata::kFirstCompanion + entry; }
};

// The control of the window that shows a leaf's value (a cell, a box, a list item, a combo box,
// chkNpc); nullopt for the leaves that only name or number their entry.
std::optional<Control> ControlOf(const Node& leaf, const Place& at);

// Every leaf of the document with its place, in document order, arrays at their longest.
void ForEachLeaf(const std::function<void(const Node& leaf, const Place& at)>& visit);

// The document: an object whose members are the format, the slot, the lead, the companion
// positions, the world's boxes, the events, the valuables and the inventory. Its leaves are the values
// of savedata::kFieldTable, in the table's order, in the objects and arrays the table's rows name;
// the document adds only its containers and the numbers and names of their entries.
const Node& DocumentRoot();

}  // namespace savecli
