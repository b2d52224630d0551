#pragma once

#include "savedata/FieldView.h"
#include "savedata/SaveFile.h"

#include <array>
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
inline constexpr int kMasteryTableOffset = 550;
// The all-masteries command: the byte of every mastery skill in the current slot's MasteryTable
// becomes 100, written directly, learned or not; the mastery box shows 100.
void FillMasteryTable(SaveFile& save, FieldView& view);

// The rows of the walks' tables, as the format's documentation lists them: `count` fields of one
// width side by side. What a field shows, LoadField on a view tells.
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
