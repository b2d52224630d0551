#pragma once

#include "savedata/FieldMap.h"
#include "savedata/FieldView.h"
#include "savedata/Limits.h"
#include "savedata/NameTables.h"
#include "savedata/TextNumber.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

namespace savedata::testing_support {

// What a view does when a walk reaches a control the window does not have.
using MisuseReport = void (*)(const std::string& what);

[[noreturn]] inline void AbortOnMisuse(const std::string& what)
{
    std::fprintf(stderr, "%s\n", what.c_str());
    std::abort();
}

// The window as the walks see it, behaving as the main form's controls do: cells keep any text; boxes
// clamp every text set into them by their Tag, as the form's change handler does; the combo boxes
// hold as many entries as their name tables, and an index outside them selects nothing (-1); the
// check lists hold as many items as theirs, and the spell list that of the character shown. A walk
// that touches a box, list item or label the window lacks is reported (the fuzz target aborts, a
// test fails), as it would misbehave in the window. One view serves the tests and the fuzz target.
class WindowLikeView : public FieldView {
public:
    explicit WindowLikeView(MisuseReport report = AbortOnMisuse) : report_(report)
    {
        lists_[CheckList::clstOugi].assign(SkillNames.size(), false);
        lists_[CheckList::clstItem].assign(ValuableNames.size(), false);
        lists_[CheckList::clstEvnt].assign(EventNames.size(), false);
        lists_[CheckList::clstJutu].clear();
        boxes_.fill("0");
    }
    WindowLikeView(int companion, int skill, MisuseReport report = AbortOnMisuse) : WindowLikeView(report)
    {
        companionNo = companion;
        skillIndex = skill;
    }

    // --- FieldView
    std::string CellText(int grid, int col, int row) const override
    {
        const auto it = cells_.find({grid, col, row});
        return it == cells_.end() ? std::string{} : it->second;
    }
    void SetCellText(int grid, int col, int row, std::string_view text) override
    {
        cells_[{grid, col, row}] = std::string(text);
        ++changes;
    }
    std::string EditText(int box) const override { return boxes_[CheckedBox(box)]; }
    void SetEditText(int box, std::string_view text) override
    {
        textsGiven[box] = std::string(text);
        std::string value(text);
        if (const auto limit = EditBoxLimit(box))
            value = ValueToText(std::min(TextToValue(text), *limit));
        boxes_[CheckedBox(box)] = value;
        ++changes;
    }
    bool Checked(CheckList list, int item) const override
    {
        const auto& items = lists_.at(list);
        if (!HasItem(list, item, "read"))
            return false;
        return items[static_cast<std::size_t>(item)];
    }
    void SetChecked(CheckList list, int item, bool checked) override
    {
        if (!HasItem(list, item, "check"))
            return;
        lists_.at(list)[static_cast<std::size_t>(item)] = checked;
        ++changes;
    }
    int ItemCount(CheckList list) const override { return static_cast<int>(lists_.at(list).size()); }
    int ItemIndex(Combo combo) const override { return combo == Combo::cmbChara ? chara : title; }
    void SetItemIndex(Combo combo, int index) override
    {
        const int count = static_cast<int>(combo == Combo::cmbChara ? CharacterNames.size() : TitleNames.size());
        (combo == Combo::cmbChara ? chara : title) = index >= 0 && index < count ? index : -1;
        ++changes;
    }
    bool NpcChecked() const override { return npc; }
    void SetNpcChecked(bool checked) override
    {
        npc = checked;
        ++changes;
    }
    void SetSoubiCaption(int number, std::string_view caption) override
    {
        if (number < 1 || number > kSoubiLabels)
            return report_("caption of missing label lblSoubi" + std::to_string(number));
        soubi[number] = std::string(caption);
        ++changes;
    }
    void SetMasteryBoxEnabled(bool enabled) override
    {
        masteryEnabled = enabled;
        ++changes;
    }
    // The view stands for a window with a file loaded.
    bool FillSpellList(bool rebuild) override
    {
        if (!rebuild && chara == shownCharacter)
            return false;
        ShowSpellListOf(chara);
        return true;
    }
    int CompanionNo() const override { return companionNo; }
    int SkillIndex() const override { return skillIndex; }
    int ShownCharacter() const override { return shownCharacter; }

    // --- Test side
    std::string Cell(int grid, int row, int col = 1) const { return CellText(grid, col, row); }
    void SetCell(int grid, int row, std::string_view text, int col = 1)
    {
        cells_[{grid, col, row}] = std::string(text);
    }
    std::string Box(int box) const { return EditText(box); }
    void SetBox(int box, std::string_view text) { SetEditText(box, text); }
    bool Item(CheckList list, int item) const { return Checked(list, item); }
    void Check(CheckList list, int item, bool checked = true) { SetChecked(list, item, checked); }
    // An edit as the user makes one: the check mark of an item, where the list has it.
    void Toggle(CheckList list, int item)
    {
        if (item >= 0 && item < ItemCount(list))
            SetChecked(list, item, !Checked(list, item));
    }
    // clstJutu holds the list of this character, unchecked, whatever cmbChara shows.
    void ShowSpellListOf(int charaIndex)
    {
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
    static constexpr int kSoubiLabels = 14;

    bool HasItem(CheckList list, int item, const char* what) const
    {
        if (item >= 0 && item < ItemCount(list))
            return true;
        report_(std::string(what) + " of missing list item " + std::to_string(item));
        return false;
    }
    std::size_t CheckedBox(int box) const
    {
        if (!EditBoxLimit(box))
            report_("no box txtValue" + std::to_string(box));
        return static_cast<std::size_t>(std::clamp(box, 1, static_cast<int>(boxes_.size()) - 1));
    }

    MisuseReport report_;
    std::map<std::tuple<int, int, int>, std::string> cells_;
    std::array<std::string, kEditBoxLimits.size()> boxes_;
    std::map<CheckList, std::vector<bool>> lists_;
};

}  // namespace savedata::testing_support
