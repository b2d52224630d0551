#pragma once

#include "savedata/FieldView.h"
#include "savedata/SaveFile.h"

#include <array>
#include <map>
#include <string>
#include <tuple>
#include <vector>

namespace savedata {

// The window as plain values: every control the walks reach, behaving as the form's controls do
// where that decides a stored byte. Cells keep any text; a box clamps every text set into it to its
// limit, as the form's change handler does; a combo box index outside its list selects nothing (-1);
// a check list holds as many items as its name table, and the spell list that of the character last
// shown. The companion reads and enters documents through it; the save data tests and fuzz targets
// use it with their own misuse reports, without the companion.
class SlotView : public FieldView {
public:
    SlotView(int companionNo, int skillIndex);

    std::string CellText(int grid, int col, int row) const override;
    void SetCellText(int grid, int col, int row, std::string_view text) override;
    std::string EditText(int box) const override;
    void SetEditText(int box, std::string_view text) override;
    bool Checked(CheckList list, int item) const override;
    void SetChecked(CheckList list, int item, bool checked) override;
    int ItemCount(CheckList list) const override;
    int ItemIndex(Combo combo) const override;
    void SetItemIndex(Combo combo, int index) override;
    bool NpcChecked() const override { return npc_; }
    void SetNpcChecked(bool checked) override;
    void SetSoubiCaption(int number, std::string_view caption) override;
    void SetMasteryBoxEnabled(bool) override {}  // decides no stored byte
    int CompanionNo() const override { return companionNo_; }
    int SkillIndex() const override { return skillIndex_; }
    int ShownCharacter() const override { return shownCharacter_; }
    // The view always stands for a window with a file loaded.
    bool FillSpellList(bool rebuild) override;

    std::string SoubiCaption(int number) const;
    // The position and skill selected, as rdoChara2..5 and clstOugi select them; the caller runs the
    // walks that the window runs on the switch.
    void Select(int companionNo, int skillIndex);

protected:
    // A walk reached a box, list item or label that the window lacks: a fault in the program, thrown
    // as std::logic_error. A view that reports it and goes on instead gets a call that changes
    // nothing and reads as empty.
    virtual void Misuse(const std::string& what) const;
    // clstJutu holds the list of this character, unchecked, whatever cmbChara shows.
    void ShowSpellListOf(int character);

private:
    std::vector<bool>& Items(CheckList list);
    const std::vector<bool>& Items(CheckList list) const;
    bool HasItem(CheckList list, int item) const;
    bool HasBox(int box) const;

    int companionNo_;
    int skillIndex_;
    int shownCharacter_ = 0;
    int chara_ = 0;
    int title_ = 0;
    bool npc_ = false;
    std::map<std::tuple<int, int, int>, std::string> cells_;
    std::array<std::string, kBoxCount + 1> boxes_;
    std::map<CheckList, std::vector<bool>> lists_;
    std::map<int, std::string> soubi_;
};

// The current slot of `save` as the window shows a slot it opens: a fresh view with the first
// position and the first skill selected, filled by the window's load sequence.
SlotView ShowSlot(SaveFile& save);

}  // namespace savedata
