/*
 * Keeps the window's controls as plain values: the texts of cells and boxes, ticks and combo box
 * indexes. ShowSlot builds a view and has LoadSequence fill it from the save. Access to a box or
 * list item first passes HasBox or HasItem, which hand a bad number to Misuse. That throws here;
 * under an override that returns, the setters change nothing and the getters read as empty.
 */
#include "savedata/SlotView.h"

#include "savedata/FieldMap.h"
#include "savedata/Limits.h"
#include "savedata/NameTables.h"
#include "savedata/TextNumber.h"

#include <algorithm>
#include <stdexcept>

namespace savedata {

SlotView::SlotView(int companionNo, int skillIndex) : companionNo_(companionNo), skillIndex_(skillIndex)
{
    lists_[CheckList::clstOugi].assign(SkillNames.size(), false);
    lists_[CheckList::clstItem].assign(ValuableNames.size(), false);
    lists_[CheckList::clstEvnt].assign(EventNames.size(), false);
    // Creates the spell list's entry, still empty, because Items looks lists up with at(), which
    // throws for a key that is not there.
    lists_[CheckList::clstJutu];
    boxes_.fill("0");
}

std::string SlotView::CellText(int grid, int col, int row) const
{
    const auto it = cells_.find({grid, col, row});
    return it == cells_.end() ? std::string{} : it->second;
}

void SlotView::SetCellText(int grid, int col, int row, std::string_view text)
{
    cells_[{grid, col, row}] = std::string(text);
}

std::string SlotView::EditText(int box) const
{
    return HasBox(box) ? boxes_[static_cast<std::size_t>(box)] : std::string{};
}

void SlotView::SetEditText(int box, std::string_view text)
{
    if (!HasBox(box))
        return;
    // HasBox has just found a limit for this box, so there is a value to dereference. With a limit
    // of 99, a text worth 150 is stored as the text for 99.
    const std::uint32_t limit = *EditBoxLimit(box);
    boxes_[static_cast<std::size_t>(box)] = ValueToText(std::min(TextToValue(text), limit));
}

bool SlotView::Checked(CheckList list, int item) const
{
    return HasItem(list, item) && Items(list)[static_cast<std::size_t>(item)];
}

void SlotView::SetChecked(CheckList list, int item, bool checked)
{
    if (HasItem(list, item))
        Items(list)[static_cast<std::size_t>(item)] = checked;
}

int SlotView::ItemCount(CheckList list) const { return static_cast<int>(Items(list).size()); }

int SlotView::ItemIndex(Combo combo) const { return combo == Combo::cmbChara ? chara_ : title_; }

void SlotView::SetItemIndex(Combo combo, int index)
{
    // Only the index changes here: clstJutu keeps the former character's spells until
    // FillSpellList runs.
    const auto count = static_cast<int>(combo == Combo::cmbChara ? CharacterNames.size() : TitleNames.size());
    (combo == Combo::cmbChara ? chara_ : title_) = index >= 0 && index < count ? index : -1;
}

void SlotView::SetNpcChecked(bool checked) { npc_ = checked; }

void SlotView::SetSoubiCaption(int number, std::string_view caption)
{
    if (number < 1 || number > kSoubiLabelCount)
        return Misuse("the window has no label lblSoubi" + std::to_string(number));
    soubi_[number] = std::string(caption);
}

std::string SlotView::SoubiCaption(int number) const
{
    const auto it = soubi_.find(number);
    return it == soubi_.end() ? std::string{} : it->second;
}

bool SlotView::FillSpellList(bool rebuild)
{
    // Both indexes start at 0, so a fresh view asked without rebuild returns false and keeps its
    // empty list, which matches SpellList(0).
    if (!rebuild && chara_ == shownCharacter_)
        return false;
    ShowSpellListOf(chara_);
    return true;
}

void SlotView::ShowSpellListOf(int character)
{
    shownCharacter_ = character;
    // assign also drops the old ticks. SpellList gives an empty span for -1, so with no character
    // selected the list has no items.
    lists_[CheckList::clstJutu].assign(SpellList(character).size(), false);
}

void SlotView::Misuse(const std::string& what) const { throw std::logic_error(what); }

bool SlotView::HasBox(int box) const
{
    if (EditBoxLimit(box))
        return true;
    Misuse("the window has no box txtValue" + std::to_string(box));
    return false;
}

bool SlotView::HasItem(CheckList list, int item) const
{
    if (item >= 0 && item < ItemCount(list))
        return true;
    Misuse("the window's " + std::string(CheckListName(list)) + " has no item " + std::to_string(item));
    return false;
}

std::vector<bool>& SlotView::Items(CheckList list) { return lists_.at(list); }
const std::vector<bool>& SlotView::Items(CheckList list) const { return lists_.at(list); }

SlotView ShowSlot(SaveFile& save)
{
    SlotView view(kFirstCompanion, kMasterySkills.front());
    LoadSequence(save, view);
    return view;
}

void SlotView::Select(int companionNo, int skillIndex)
{
    // Cells, boxes and ticks still show the former selection after this.
    companionNo_ = companionNo;
    skillIndex_ = skillIndex;
}

}  // namespace savedata
