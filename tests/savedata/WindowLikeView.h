#pragma once

#include "savedata/FieldView.h"
#include "savedata/SlotView.h"

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <string_view>

namespace savedata::testing_support {

// What a view does when a walk reaches a control the window does not have.
using MisuseReport = void (*)(const std::string& what);

[[noreturn]] inline void AbortOnMisuse(const std::string& what)
{
    std::fprintf(stderr, "%s\n", what.c_str());
    std::abort();
}

// The companion's view of the window, which behaves as the form's controls do, with what the tests
// and the fuzz targets need on top: a walk that touches a box, list item or label the window lacks
// is reported (the fuzz target aborts, a test fails) instead of thrown, every change is counted,
// and the text handed to each box before its clamp and the mastery box's state are kept.
class WindowLikeView : public savedata::SlotView {
public:
    explicit WindowLikeView(MisuseReport report = AbortOnMisuse) : WindowLikeView(kFirstCompanion, 0, report) {}
    WindowLikeView(int companion, int skill, MisuseReport report = AbortOnMisuse)
        : SlotView(companion, skill), report_(report)
    {}

    // --- FieldView, counted
    void SetCellText(int grid, int col, int row, std::string_view text) override
    {
        SlotView::SetCellText(grid, col, row, text);
        ++changes;
    }
    void SetEditText(int box, std::string_view text) override
    {
        textsGiven[box] = std::string(text);
        SlotView::SetEditText(box, text);
        ++changes;
    }
    void SetChecked(CheckList list, int item, bool checked) override
    {
        SlotView::SetChecked(list, item, checked);
        ++changes;
    }
    void SetItemIndex(Combo combo, int index) override
    {
        SlotView::SetItemIndex(combo, index);
        ++changes;
    }
    void SetNpcChecked(bool checked) override
    {
        SlotView::SetNpcChecked(checked);
        ++changes;
    }
    void SetSoubiCaption(int number, std::string_view caption) override
    {
        SlotView::SetSoubiCaption(number, caption);
        ++changes;
    }
    void SetMasteryBoxEnabled(bool enabled) override
    {
        masteryEnabled = enabled;
        ++changes;
    }

    // --- Test side: the user's edits and selections, which run no walk and count no change
    std::string Cell(int grid, int row, int col = 1) const { return CellText(grid, col, row); }
    void SetCell(int grid, int row, std::string_view text, int col = 1) { SlotView::SetCellText(grid, col, row, text); }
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
    void Choose(Combo combo, int index) { SlotView::SetItemIndex(combo, index); }
    void SetNpc(bool checked) { SlotView::SetNpcChecked(checked); }
    void SelectPosition(int companion) { Select(companion, SkillIndex()); }
    void SelectSkill(int skill) { Select(CompanionNo(), skill); }
    using SlotView::ShowSpellListOf;

    std::map<int, std::string> textsGiven;  // the last text handed to each box, before its clamp
    bool masteryEnabled = false;
    int changes = 0;  // every setter call, to prove that a call touched nothing

private:
    void Misuse(const std::string& what) const override { report_(what); }

    MisuseReport report_;
};

}  // namespace savedata::testing_support
