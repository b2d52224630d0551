#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace savedata {

enum class Direction { Load, Store };
enum class CheckList { clstOugi, clstJutu, clstItem, clstEvnt };
enum class Combo { cmbChara, cmbTitle };

// The operations on named controls through which the walks read and write the window.
// The main form implements it. Grid numbers are 1..3 (sGrid1..sGrid3); box numbers 1..10 (txtValue1..10).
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
    virtual void SetSoubiCaption(int number, std::string_view caption) = 0;  // lblSoubi<number>; a missing label: nothing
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
    virtual int CompanionNo() const = 0;     // 2..5
    virtual int SkillIndex() const = 0;      // 0..36
    virtual int ShownCharacter() const = 0;  // cmbChara index whose spell list clstJutu holds
};

}  // namespace savedata
