// Fuzzes the slot scan, the sealing and the field walks of savedata over arbitrary slot images, once
// through a window that keeps what it is given (a load and store must then be a fixed point after
// the first round) and once through a window that answers every question with arbitrary values (the
// walks must still write nothing outside the current slot).
#include <algorithm>
#include <array>
#include <cstdlib>
#include <map>
#include <tuple>
#include <vector>

#include "FuzzInput.h"
#include "savedata/FieldMap.h"
#include "savedata/Limits.h"
#include "savedata/NameTables.h"
#include "savedata/SaveFile.h"
#include "savedata/TextNumber.h"

namespace {

using namespace savedata;

// A window that keeps texts, checks and indices, and clamps its boxes as the real one does.
class KeepingView : public FieldView {
public:
    KeepingView(int companion, int skill) : companion_(companion), skill_(skill) {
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
        const auto it = boxes_.find(box);
        return it == boxes_.end() ? "0" : it->second;
    }
    void SetEditText(int box, std::string_view text) override {
        const auto limit = EditBoxLimit(box);
        boxes_[box] = limit ? ValueToText(std::min(TextToValue(text), *limit)) : std::string(text);
    }
    bool Checked(CheckList list, int item) const override {
        const auto& items = lists_.at(list);
        if (item < 0 || item >= static_cast<int>(items.size())) std::abort();  // the walks stay inside the lists
        return items[static_cast<std::size_t>(item)];
    }
    void SetChecked(CheckList list, int item, bool checked) override {
        auto& items = lists_.at(list);
        if (item < 0 || item >= static_cast<int>(items.size())) std::abort();
        items[static_cast<std::size_t>(item)] = checked;
    }
    int ItemCount(CheckList list) const override { return static_cast<int>(lists_.at(list).size()); }
    int ItemIndex(Combo combo) const override { return combo == Combo::cmbChara ? chara_ : title_; }
    void SetItemIndex(Combo combo, int index) override { (combo == Combo::cmbChara ? chara_ : title_) = index; }
    bool NpcChecked() const override { return npc_; }
    void SetNpcChecked(bool checked) override { npc_ = checked; }
    void SetSoubiCaption(int, std::string_view) override {}
    void SetMasteryBoxEnabled(bool) override {}
    int CompanionNo() const override { return companion_; }
    int SkillIndex() const override { return skill_; }
    int ShownCharacter() const override { return shown_; }

    void FillSpellList() {
        shown_ = chara_;
        lists_[CheckList::clstJutu].assign(SpellList(chara_).size(), false);
    }

private:
    int companion_, skill_, shown_ = 0, chara_ = 0, title_ = 0;
    bool npc_ = false;
    std::map<std::tuple<int, int, int>, std::string> cells_;
    std::map<int, std::string> boxes_;
    std::map<CheckList, std::vector<bool>> lists_;
};

// A window whose every answer comes from the input: any text, index, count or selection.
class ArbitraryView : public FieldView {
public:
    explicit ArbitraryView(FuzzInput& in) : in_(in) {}
    std::string CellText(int, int, int) const override { return in_.Text(); }
    void SetCellText(int, int, int, std::string_view) override {}
    std::string EditText(int) const override { return in_.Text(); }
    void SetEditText(int, std::string_view) override {}
    bool Checked(CheckList, int) const override { return (in_.Byte() & 1) != 0; }
    void SetChecked(CheckList, int, bool) override {}
    int ItemCount(CheckList) const override { return in_.Int(-2, 40); }
    int ItemIndex(Combo) const override { return in_.Int(-3, 20); }
    void SetItemIndex(Combo, int) override {}
    bool NpcChecked() const override { return (in_.Byte() & 1) != 0; }
    void SetNpcChecked(bool) override {}
    void SetSoubiCaption(int, std::string_view) override {}
    void SetMasteryBoxEnabled(bool) override {}
    int CompanionNo() const override { return in_.Int(0, 7); }
    int SkillIndex() const override { return in_.Int(-2, 40); }
    int ShownCharacter() const override { return in_.Int(-2, 10); }

private:
    FuzzInput& in_;
};

void FullLoad(SaveFile& save, KeepingView& view) {
    WalkCommonFields(save, view, Direction::Load);
    TransferSkillMastery(save, view, Direction::Load);
    WalkCompanionFields(save, view, Direction::Load);
    view.FillSpellList();
    TransferCompanionSpells(save, view, Direction::Load);
}

// Every byte outside the current slot must be as it was.
void CheckOtherSlots(const SaveFile& save, const std::array<std::uint8_t, kImageSize>& before) {
    for (std::size_t i = 0; i < kImageSize; ++i) {
        const bool inSlot = i >= static_cast<std::size_t>(save.SlotBase) && i < static_cast<std::size_t>(save.SlotBase) + kSlotSize;
        if (!inSlot && save.SaveImage[i] != before[i]) std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    FuzzInput in(data, size);
    const int mode = in.Byte() % 2;
    const int companion = in.Int(2, 5);
    const int skill = in.Int(0, 36);

    SaveFile save;
    std::copy_n(in.Rest(), std::min(in.Remaining(), kImageSize), save.SaveImage.begin());
    const bool any = save.ScanSaveSlots() == 1;
    if (!any) save.SlotBase = static_cast<std::int32_t>(data[0] % 3) * static_cast<std::int32_t>(kSlotSize);
    FuzzInput answers(in.Rest(), in.Remaining());

    const auto before = save.SaveImage;
    if (mode == 0) {
        KeepingView first(companion, skill);
        FullLoad(save, first);
        StoreSequence(save, first);
        const auto once = save.SaveImage;
        KeepingView second(companion, skill);
        FullLoad(save, second);
        StoreSequence(save, second);
        if (save.SaveImage != once) std::abort();  // the first round trip leaves a fixed point
    } else {
        ArbitraryView view(answers);
        StoreSequence(save, view);
    }
    CheckOtherSlots(save, before);

    save.SealSlot();
    const auto slot = save.CurrentSlot();
    unsigned sum = 0;
    for (std::size_t k = 0; k <= kChecksumOffset; ++k) sum += slot[k];
    if (sum % 256 != 0) std::abort();
    CheckOtherSlots(save, before);

    StrToIntDef0(std::string_view(reinterpret_cast<const char*>(data), std::min<std::size_t>(size, 24)));
    return 0;
}
