#pragma once

#include "savedata/FieldTable.h"
#include "savedata/FieldView.h"
#include "savedata/SaveFile.h"

#include <array>
#include <compare>
#include <cstdint>
#include <string_view>
#include <vector>

namespace savedata {

// Moves values between the current slot of `save` and the window. Offsets are relative to the slot.
void LoadField(SaveFile& save, FieldView& view, int offset, int width);   // an unlisted offset does nothing
void StoreField(SaveFile& save, FieldView& view, int offset, int width);  // an unlisted offset changes nothing
void WalkCommonFields(SaveFile& save, FieldView& view, Direction dir);
void WalkCompanionFields(SaveFile& save, FieldView& view, Direction dir);
void TransferSkillMastery(SaveFile& save, FieldView& view, Direction dir);
void TransferCompanionSpells(SaveFile& save, FieldView& view, Direction dir);
// The spell-list refresh, as FieldView::FillSpellList states it: the view's step, then the slot's
// spell flags of position CompanionNo when the view asks for them.
void RefreshSpellList(SaveFile& save, FieldView& view, bool rebuild);
// The load sequence that an open and a slot switch run: every control of the three pages shows the
// current slot (the common walk, the mastery byte, the companion's record, then its spell list).
void LoadSequence(SaveFile& save, FieldView& view);
// The store sequence that a save and a slot switch run: every value the window shows for the current
// slot goes back into it (the common walk, the mastery byte, the companion's record and spell flags).
void StoreSequence(SaveFile& save, FieldView& view);

bool IsMasterySkill(int skillIndex);
inline constexpr std::array<int, 12> kMasterySkills{0, 1, 4, 5, 6, 11, 12, 13, 14, 15, 16, 18};
// The all-masteries command: the byte of every mastery skill in the current slot's MasteryTable
// becomes 100, written directly, learned or not; the mastery box shows 100.
void FillMasteryTable(SaveFile& save, FieldView& view);

// A control of the window that a field's Load shows a value in. `number` is the grid, box, label,
// check list or combo box; a cell has a column and a row, a list item its item in `row`.
struct Control {
    enum class Kind : std::uint8_t { Cell, Box, Item, Combo, Npc, Label };
    Kind kind;
    int number = 0;
    int column = 0;
    int row = 0;
    auto operator<=>(const Control&) const = default;
};

// The cmbChara index whose spell list is the longest (アーチェ, 24 spells): the list that a
// description of the spell flags shows.
inline constexpr int kLongestSpellList = 3;

// The controls the field at `offset` (in the slot) shows, in the order its Load first sets them, as
// its rule states beside its load and store; for the spell flags, the longest list's items.
std::vector<Control> ControlsOf(int offset, int width);
// The same for field `field` of a row of kFieldTable (its first by default), wherever its walk puts it.
std::vector<Control> ControlsOf(const FieldGroup& row, int field = 0);
// The control that holds value `value` of a row: one of its first field's controls, or, for a group
// in an object, the control of the group's field `value`.
Control ControlOfValue(const FieldGroup& row, std::size_t value);

// Where a control comes in the order in which the load sequence shows the slot: the first
// selection's controls (the common walk, then the mastery box) in the order of the walk, then the
// companion walk and spell list of each position 2..5 in turn. `position` is 0 for the first
// selection's controls; unknown controls come last.
long WalkOrder(const Control& control, int position = 0);

// The rows of the walks' tables, as the format's documentation lists them: `count` fields of one
// width side by side. What a field shows, ControlsOf tells.
struct WalkRow {
    std::string_view name;
    int offset;  // in the slot; for the companion walk, in the party record
    int width;
    int count;
};
std::vector<WalkRow> CommonWalkRows();      // WalkCommonFields, in the order it visits them
std::vector<WalkRow> CompanionWalkRows();   // WalkCompanionFields, at offsets in the party record
WalkRow MasteryRow();                       // TransferSkillMastery: byte SkillIndex of this table
WalkRow SpellFlagsRow();                    // TransferCompanionSpells: at SpellFlagsOffset(CompanionNo)
int CompanionRecordStart(int companionNo);  // the party record of position 2..5
int SpellFlagsStart(int companionNo);       // the spell flags of position 2..5

}  // namespace savedata
