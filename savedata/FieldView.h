#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace savedata {

enum class Direction { Load, Store };
enum class CheckList { clstOugi, clstJutu, clstItem, clstEvnt };
// The check-list boxes' names in the window, in the order of CheckList.
inline constexpr std::array<std::string_view, 4> kCheckListNames{"clstOugi", "clstJutu", "clstItem", "clstEvnt"};
constexpr std::string_view CheckListName(CheckList list) { return kCheckListNames[static_cast<std::size_t>(list)]; }
enum class Combo { cmbChara, cmbTitle };

// The window's numbered controls by name. A grid's, box's or label's number is the number in its
// name (sGrid3, txtValue10, lblSoubi8), and for grids and boxes also its Tag.
enum GridNumber : int {
    kLeadGrid = 1,       // sGrid1, the lead character
    kCompanionGrid = 2,  // sGrid2, the companion position shown
    kInventoryGrid = 3,  // sGrid3, the inventory
};
inline constexpr int kGridCount = 3;

// Columns: the character grids show a label and a value; the inventory a place, the item code, its
// count and its name.
enum GridColumn : int { kLabelColumn = 0, kValueColumn = 1, kCodeColumn = 1, kCountColumn = 2, kNameColumn = 3 };

// Rows of the two character grids, in the order of the stat labels; sGrid2 ends with the equipment.
enum StatRow : int {
    kLevelRow = 1,
    kCurrentHpRow,
    kMaxHpRow,
    kCurrentTpRow,
    kMaxTpRow,
    kExperienceRow,
    kStrengthRow,
    kConstitutionRow,
    kAgilityRow,
    kLuckRow,
    kBaseHitRow,
    kBaseEvasionRow,
    kFirstEquipmentRow,  // seven equipment slots, weapon first
    kLastEquipmentRow = kFirstEquipmentRow + 6,
    kFirstRangeRow,  // four range values
    kLastRangeRow = kFirstRangeRow + 3,
    kStarsRow,
};

enum BoxNumber : int {
    kMasteryBox = 1,  // txtValue1, on the lead page; the others are on the events and items page
    kBoxX,
    kBoxY,
    kBoxZ,
    kHoursBox,
    kMinutesBox,
    kMoneyBox,
    kFoodBox,
    kEncounterBox,
    kItemCountBox,  // txtValue10, the count that btnSetItem gives every held item
};
inline constexpr int kBoxCount = kItemCountBox;

// The party positions of the companions (rdoChara2..5); position 1 is the lead character.
inline constexpr int kFirstCompanion = 2, kLastCompanion = 5;

// lblSoubi1..7 name the lead's equipment, lblSoubi8..14 the companion's.
enum SoubiLabelNumber : int { kLeadSoubiLabel = 1, kCompanionSoubiLabel = 8 };
inline constexpr int kSoubiLabelCount = 14;

// The operations on named controls through which the walks read and write the window.
// The main form implements it. Grids, boxes and labels go by the numbers above.
class FieldView {
public:
    virtual ~FieldView() = default;
    virtual std::string CellText(int grid, int col, int row) const = 0;
    virtual void SetCellText(int grid, int col, int row, std::string_view text) = 0;  // runs no entry rule
    virtual std::string EditText(int box) const = 0;
    // Runs the box's change handling (the clamp of kEditBoxLimits) exactly as typing does.
    virtual void SetEditText(int box, std::string_view text) = 0;
    virtual bool Checked(CheckList list, int item) const = 0;
    virtual void SetChecked(CheckList list, int item, bool checked) = 0;  // a program change: no click-check event
    virtual int ItemCount(CheckList list) const = 0;
    virtual int ItemIndex(Combo combo) const = 0;  // -1 when nothing is selected
    virtual void SetItemIndex(Combo combo, int index) = 0;
    virtual bool NpcChecked() const = 0;  // chkNpc
    virtual void SetNpcChecked(bool checked) = 0;
    virtual void SetSoubiCaption(int number,
                                 std::string_view caption) = 0;  // lblSoubi<number>; a missing label: nothing
    virtual void SetMasteryBoxEnabled(bool enabled) = 0;  // txtValue1 enabled + clWindow, or disabled + clBtnFace
    // The companion page's spell list: clstJutu gets the names of the character chosen in cmbChara,
    // unchecked, and ShownCharacter becomes that character, unless `rebuild` is false and its list is
    // shown already. True when the list was rebuilt while a file is loaded: the slot's spell flags of
    // the position then go into its check marks (RefreshSpellList in FieldMap.h does both steps).
    virtual bool FillSpellList(bool rebuild) = 0;

    // What the walks do a thousand times per load or store, by number instead of text. Each has exactly
    // the effect of the text operation in its comment, which is what a view that keeps them gets; a
    // window may override them to skip converting between numbers, UTF-8 and its own texts.
    virtual std::uint32_t CellValue(int grid, int col, int row) const;           // TextToValue(CellText)
    virtual void SetCellValue(int grid, int col, int row, std::uint32_t value);  // SetCellText(ValueToText)
    virtual std::uint32_t EditValue(int box) const;                              // TextToValue(EditText)
    virtual void SetEditValue(int box, std::uint32_t value);                     // SetEditText(ValueToText)
    virtual void SetCellItemName(int grid, int col, int row, int code);          // SetCellText(ItemName)
    virtual void SetSoubiItemName(int number, int code);                         // SetSoubiCaption(ItemName)
    // Selection state, read at the moment of each call.
    virtual int CompanionNo() const = 0;     // kFirstCompanion..kLastCompanion
    virtual int SkillIndex() const = 0;      // 0..36
    virtual int ShownCharacter() const = 0;  // cmbChara index whose spell list clstJutu holds
};

}  // namespace savedata
