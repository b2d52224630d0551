#pragma once

#include "savedata/FieldView.h"
#include "savedata/SaveFile.h"

#include <array>
#include <map>
#include <string>
#include <tuple>
#include <vector>

namespace savecli {

// The companion's window: every control the walks reach, kept as plain values. It behaves as the
// form's controls do where that decides a stored byte: a box clamps every text set into it to its
// limit, a combo box index outside its list selects nothing (-1), a check list holds as many items
// as its name table, and the spell list holds the list of the character last refreshed.
class SlotView final : public savedata::FieldView {
public:
    SlotView(int companionNo, int skillIndex);

    std::string CellText(int grid, int col, int row) const override;
    void SetCellText(int grid, int col, int row, std::string_view text) override;
    std::string EditText(int box) const override;
    void SetEditText(int box, std::string_view text) override;
    bool Checked(savedata::CheckList list, int item) const override;
    void SetChecked(savedata::CheckList list, int item, bool checked) override;
    int ItemCount(savedata::CheckList list) const override;
    int ItemIndex(savedata::Combo combo) const override;
    void SetItemIndex(savedata::Combo combo, int index) override;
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

private:
    std::vector<bool>& Items(savedata::CheckList list);
    const std::vector<bool>& Items(savedata::CheckList list) const;

    int companionNo_;
    int skillIndex_;
    int shownCharacter_ = 0;
    int chara_ = 0;
    int title_ = 0;
    bool npc_ = false;
    std::map<std::tuple<int, int, int>, std::string> cells_;
    std::array<std::string, 11> boxes_;
    std::map<savedata::CheckList, std::vector<bool>> lists_;
    std::map<int, std::string> soubi_;
};

// The current slot of `save` as the window shows it with this companion position and skill selected:
// a fresh view filled by the window's load sequence.
SlotView ShowSlot(savedata::SaveFile& save, int companionNo, int skillIndex);

}  // namespace savecli
