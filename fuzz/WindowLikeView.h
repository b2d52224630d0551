#pragma once

#include <algorithm>
#include <cstdlib>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "savedata/FieldMap.h"
#include "savedata/FieldView.h"
#include "savedata/Limits.h"
#include "savedata/NameTables.h"
#include "savedata/TextNumber.h"

namespace savedata {

// A window that behaves like the real one's controls: cells keep any text, boxes clamp every text set
// into them by their Tag, combo boxes hold as many entries as their name tables (an index outside
// them selects nothing, -1), and check lists hold as many items as theirs. A walk that touches a list
// item that does not exist aborts, as it would misbehave in the window.
class WindowLikeView : public FieldView {
public:
    WindowLikeView(int companion, int skill) : companion_(companion), skill_(skill) {
        lists_[CheckList::clstOugi].assign(SkillNames.size(), false);
        lists_[CheckList::clstItem].assign(ValuableNames.size(), false);
        lists_[CheckList::clstEvnt].assign(EventNames.size(), false);
        lists_[CheckList::clstJutu];
    }
    std::string CellText(int grid, int col, int row) const override {
        const auto it = cells_.find({grid, col, row});
        return it == cells_.end() ? std::string{} : it->second;
    }
    void SetCellText(int grid, int col, int row, std::string_view text) override { cells_[{grid, col, row}] = std::string(text); }
    std::string EditText(int box) const override {
        if (box < 1 || box >= static_cast<int>(kEditBoxLimits.size())) std::abort();
        const auto it = boxes_.find(box);
        return it == boxes_.end() ? "0" : it->second;
    }
    void SetEditText(int box, std::string_view text) override {
        const auto limit = EditBoxLimit(box);
        if (!limit) std::abort();  // the window has no such box
        boxes_[box] = ValueToText(std::min(TextToValue(text), *limit));
    }
    bool Checked(CheckList list, int item) const override { return Item(list, item); }
    void SetChecked(CheckList list, int item, bool checked) override { Item(list, item) = checked; }
    int ItemCount(CheckList list) const override { return static_cast<int>(lists_.at(list).size()); }
    int ItemIndex(Combo combo) const override { return combo == Combo::cmbChara ? chara_ : title_; }
    void SetItemIndex(Combo combo, int index) override {
        const int count = static_cast<int>(combo == Combo::cmbChara ? CharacterNames.size() : TitleNames.size());
        (combo == Combo::cmbChara ? chara_ : title_) = index >= 0 && index < count ? index : -1;
    }
    bool NpcChecked() const override { return npc_; }
    void SetNpcChecked(bool checked) override { npc_ = checked; }
    void SetSoubiCaption(int number, std::string_view) override {
        if (number < 1 || number > 14) std::abort();
    }
    void SetMasteryBoxEnabled(bool) override {}
    int CompanionNo() const override { return companion_; }
    int SkillIndex() const override { return skill_; }
    int ShownCharacter() const override { return shown_; }

    // The spell-list refresh of the companion page: the list of the character selected, unchecked.
    void FillSpellList() {
        shown_ = std::max(chara_, 0);
        lists_[CheckList::clstJutu].assign(SpellList(shown_).size(), false);
    }
    // An edit as the user makes one: a cell, a box, a check mark or a combo box index.
    void SetCell(int grid, int col, int row, std::string_view text) { SetCellText(grid, col, row, text); }
    void Toggle(CheckList list, int item) {
        if (item >= 0 && item < ItemCount(list)) Item(list, item) = !Item(list, item);
    }

private:
    std::vector<bool>::reference Item(CheckList list, int item) {
        auto& items = lists_.at(list);
        if (item < 0 || item >= static_cast<int>(items.size())) std::abort();
        return items[static_cast<std::size_t>(item)];
    }
    bool Item(CheckList list, int item) const {
        const auto& items = lists_.at(list);
        if (item < 0 || item >= static_cast<int>(items.size())) std::abort();
        return items[static_cast<std::size_t>(item)];
    }

    int companion_, skill_, shown_ = 0, chara_ = 0, title_ = 0;
    bool npc_ = false;
    std::map<std::tuple<int, int, int>, std::string> cells_;
    std::map<int, std::string> boxes_;
    std::map<CheckList, std::vector<bool>> lists_;
};

// The window's load sequence: the walks, then the spell-list refresh, which loads the spell flags.
inline void FullLoad(SaveFile& save, WindowLikeView& view) {
    WalkCommonFields(save, view, Direction::Load);
    TransferSkillMastery(save, view, Direction::Load);
    WalkCompanionFields(save, view, Direction::Load);
    view.FillSpellList();
    TransferCompanionSpells(save, view, Direction::Load);
}

}  // namespace savedata
