/*
 * Finds which window controls a stretch of slot data fills by running the load rules against a
 * recording view, and numbers those controls in load order. ControlsOf loads one field of a
 * default SaveFile into a Recorder and returns what was noted. TheOrders feeds the walk rows
 * through ControlsOf and keeps two numberings, one for the first selection and one for a single
 * companion. WalkOrder looks a control up there and shifts companion numbers by position.
 */
#include "cli/WalkControls.h"

#include "savedata/FieldMap.h"
#include "savedata/FormCounts.h"

#include <algorithm>
#include <limits>
#include <map>

namespace savecli {

namespace {

using savedata::CheckList;
using savedata::Combo;

// A window that notes every control a Load sets, once, in order.
class Recorder final : public savedata::FieldView {
public:
    explicit Recorder(int character) : character_(character) {}

    std::string CellText(int, int, int) const override { return {}; }
    void SetCellText(int grid, int col, int row, std::string_view) override
    {
        Note({Control::Kind::Cell, grid, col, row});
    }
    std::string EditText(int) const override { return {}; }
    void SetEditText(int box, std::string_view) override { Note({Control::Kind::Box, box}); }
    bool Checked(CheckList, int) const override { return false; }
    void SetChecked(CheckList list, int item, bool) override
    {
        Note({Control::Kind::Item, static_cast<int>(list), 0, item});
    }
    int ItemCount(CheckList) const override { return 0; }
    int ItemIndex(Combo) const override { return 0; }
    void SetItemIndex(Combo combo, int) override { Note({Control::Kind::Combo, static_cast<int>(combo)}); }
    bool NpcChecked() const override { return false; }
    void SetNpcChecked(bool) override { Note({Control::Kind::Npc}); }
    void SetSoubiCaption(int number, std::string_view) override { Note({Control::Kind::Label, number}); }
    void SetMasteryBoxEnabled(bool) override {}
    bool FillSpellList(bool) override { return false; }
    // The two selections here match the records TheOrders loads: that of kFirstCompanion and that
    // of the first mastery skill.
    int CompanionNo() const override { return savedata::kFirstCompanion; }
    int SkillIndex() const override { return savedata::kMasterySkills.front(); }
    int ShownCharacter() const override { return character_; }

    std::vector<Control> controls;

private:
    void Note(const Control& c)
    {
        if (std::find(controls.begin(), controls.end(), c) == controls.end())
            controls.push_back(c);
    }
    int character_;
};

// Every control of a list of walk rows, in the walk's order, from `start`.
void Collect(const std::vector<savedata::WalkRow>& rows, int start, std::map<Control, long>& order)
{
    for (const savedata::WalkRow& row : rows) {
        for (int i = 0; i < row.count; ++i) {
            // With start 100, row offset 8 and width 2, element i = 3 is loaded from 100 + 8 + 3 *
            // 2 = 114. The size is read before the insertion, so numbers run 0, 1, 2 without gaps,
            // and emplace leaves a control met again at its earlier number.
            for (const Control& c : ControlsOf(start + row.offset + i * row.width, row.width))
                order.emplace(c, static_cast<long>(order.size()));
        }
    }
}

struct Orders {
    std::map<Control, long> first;      // the common walk and the mastery box
    std::map<Control, long> companion;  // the companion walk and the spell list
};

const Orders& TheOrders()
{
    // Built on the first call and shared afterwards, because it runs a Load for each element of
    // the walk rows.
    static const Orders orders = [] {
        Orders o;
        Collect(savedata::CommonWalkRows(), 0, o.first);
        Collect({savedata::MasteryRow()}, savedata::kMasterySkills.front(), o.first);
        const int record = savedata::CompanionRecordStart(savedata::kFirstCompanion);
        Collect(savedata::CompanionWalkRows(), record, o.companion);
        const savedata::WalkRow spells = savedata::SpellFlagsRow();
        // The spell flags load as one field, and their items continue the numbering after the
        // companion walk.
        for (const Control& c : ControlsOf(savedata::SpellFlagsStart(savedata::kFirstCompanion), spells.width))
            o.companion.emplace(c, static_cast<long>(o.companion.size()));
        return o;
    }();
    return orders;
}

}  // namespace

std::vector<Control> ControlsOf(int offset, int width, int character)
{
    savedata::SaveFile save;
    Recorder view(character);
    savedata::LoadField(save, view, offset, width);
    return view.controls;
}

long WalkOrder(const Control& control, int position)
{
    const Orders& o = TheOrders();
    const auto& map = position == 0 ? o.first : o.companion;
    const auto it = map.find(control);
    if (it == map.end())
        return std::numeric_limits<long>::max();
    if (position == 0)
        return it->second;
    const auto first = static_cast<long>(o.first.size()), each = static_cast<long>(o.companion.size());
    // One companion numbering serves all positions, shifted by a block for each. With 500 first
    // controls and 200 per companion, number 3 at the position after kFirstCompanion becomes 500 +
    // 200 * 1 + 3 = 703.
    return first + each * (position - savedata::kFirstCompanion) + it->second;
}

}  // namespace savecli
