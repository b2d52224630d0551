#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "savedata/FieldView.h"
#include "savedata/Limits.h"
#include "savedata/NameTables.h"
#include "savedata/TextNumber.h"

namespace savedata::testing_support {

// The window as the walks see it: texts, checks, indices and captions kept by control. Boxes clamp
// every text set into them by their Tag, as the window's change handler does; cells take text as is.
// Touching a list item that does not exist fails the test, as it would misbehave in the window.
class FakeFieldView : public FieldView {
public:
    FakeFieldView() {
        lists_[CheckList::clstOugi].assign(SkillNames.size(), false);
        lists_[CheckList::clstItem].assign(ValuableNames.size(), false);
        lists_[CheckList::clstEvnt].assign(EventNames.size(), false);
        lists_[CheckList::clstJutu].clear();
        boxes_.fill("0");
    }

    // --- FieldView
    std::string CellText(int grid, int col, int row) const override {
        const auto it = cells_.find({grid, col, row});
        return it == cells_.end() ? std::string{} : it->second;
    }
    void SetCellText(int grid, int col, int row, std::string_view text) override {
        cells_[{grid, col, row}] = std::string(text);
        ++changes;
    }
    std::string EditText(int box) const override { return boxes_.at(CheckedBox(box)); }
    void SetEditText(int box, std::string_view text) override {
        textsGiven[box] = std::string(text);
        std::string value(text);
        if (const auto limit = EditBoxLimit(box)) value = ValueToText(std::min(TextToValue(text), *limit));
        boxes_.at(CheckedBox(box)) = value;
        ++changes;
    }
    bool Checked(CheckList list, int item) const override {
        const auto& items = lists_.at(list);
        if (item < 0 || item >= static_cast<int>(items.size())) {
            ADD_FAILURE() << "read of missing list item " << item;
            return false;
        }
        return items[static_cast<std::size_t>(item)];
    }
    void SetChecked(CheckList list, int item, bool checked) override {
        auto& items = lists_.at(list);
        if (item < 0 || item >= static_cast<int>(items.size())) {
            ADD_FAILURE() << "check of missing list item " << item;
            return;
        }
        items[static_cast<std::size_t>(item)] = checked;
        ++changes;
    }
    int ItemCount(CheckList list) const override { return static_cast<int>(lists_.at(list).size()); }
    int ItemIndex(Combo combo) const override { return combo == Combo::cmbChara ? chara : title; }
    void SetItemIndex(Combo combo, int index) override {
        (combo == Combo::cmbChara ? chara : title) = index;
        ++changes;
    }
    bool NpcChecked() const override { return npc; }
    void SetNpcChecked(bool checked) override {
        npc = checked;
        ++changes;
    }
    void SetSoubiCaption(int number, std::string_view caption) override {
        soubi[number] = std::string(caption);
        ++changes;
    }
    void SetMasteryBoxEnabled(bool enabled) override {
        masteryEnabled = enabled;
        ++changes;
    }
    int CompanionNo() const override { return companionNo; }
    int SkillIndex() const override { return skillIndex; }
    int ShownCharacter() const override { return shownCharacter; }

    // --- Test side
    std::string Cell(int grid, int row, int col = 1) const { return CellText(grid, col, row); }
    void SetCell(int grid, int row, std::string_view text, int col = 1) { cells_[{grid, col, row}] = std::string(text); }
    std::string Box(int box) const { return EditText(box); }
    void SetBox(int box, std::string_view text) { SetEditText(box, text); }
    bool Item(CheckList list, int item) const { return Checked(list, item); }
    void Check(CheckList list, int item, bool checked = true) { SetChecked(list, item, checked); }
    // What the spell-list refresh does: clstJutu gets the list of the character shown, unchecked.
    void FillSpellList(int charaIndex) {
        shownCharacter = charaIndex;
        lists_[CheckList::clstJutu].assign(SpellList(charaIndex).size(), false);
    }

    int chara = 0;
    int title = 0;
    bool npc = false;
    std::map<int, std::string> soubi;
    std::map<int, std::string> textsGiven;  // the last text handed to each box, before its clamp
    bool masteryEnabled = false;
    int companionNo = 2;
    int skillIndex = 0;
    int shownCharacter = 0;
    int changes = 0;  // every setter call, to prove that a call touched nothing

private:
    static std::size_t CheckedBox(int box) {
        EXPECT_TRUE(box >= 1 && box <= 10) << "no box txtValue" << box;
        return static_cast<std::size_t>(std::clamp(box, 1, 10));
    }

    std::map<std::tuple<int, int, int>, std::string> cells_;
    std::array<std::string, 11> boxes_;
    std::map<CheckList, std::vector<bool>> lists_;
};

}  // namespace savedata::testing_support
