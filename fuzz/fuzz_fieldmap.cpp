// Fuzzes the field map over arbitrary slot images and selections (slot, companion position, skill):
// - through a window that behaves like the real one, a load and a store without an edit change
//   exactly what the round-trip oracle says, and random edits between them never reach outside the
//   current slot;
// - through a window that answers every question with arbitrary values, the store still writes
//   nothing outside the current slot;
// and the sealing always leaves a slot whose bytes sum to a multiple of 256.
#include "FuzzInput.h"
#include "savedata/FieldMap.h"
#include "savedata/SaveFile.h"
#include "tests/savedata/RoundTripOracle.h"
#include "tests/savedata/WindowLikeView.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace {

using namespace savedata;
using testing_support::WindowLikeView;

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
    bool FillSpellList(bool) override { return (in_.Byte() & 1) != 0; }
    int CompanionNo() const override { return in_.Int(0, 7); }
    int SkillIndex() const override { return in_.Int(-2, 40); }
    int ShownCharacter() const override { return in_.Int(-2, 10); }

private:
    FuzzInput& in_;
};

// Every byte outside the current slot must be as it was.
void CheckOtherSlots(const SaveFile& save, const std::array<std::uint8_t, kImageSize>& before)
{
    const auto base = static_cast<std::size_t>(save.SlotBase);
    for (std::size_t i = 0; i < kImageSize; ++i) {
        if ((i < base || i >= base + kSlotSize) && save.SaveImage[i] != before[i])
            std::abort();
    }
}

// Edits as the user makes them: cells of the three grids, boxes, check marks, the two combo boxes.
void RandomEdits(SaveFile& save, WindowLikeView& view, FuzzInput& in)
{
    for (int n = in.Int(0, 12); n > 0; --n) {
        switch (in.Byte() % 5) {
        case 0: view.SetCellText(in.Int(1, 3), in.Int(1, 2), in.Int(1, 320), in.Text()); break;
        case 1: view.SetEditText(in.Int(1, 10), in.Text()); break;
        case 2: view.Toggle(static_cast<CheckList>(in.Byte() % 4), in.Int(0, 40)); break;
        case 3:
            if (in.Byte() % 2 == 0) {
                view.SetItemIndex(Combo::cmbTitle, in.Int(0, 13));
            } else {
                // Choosing a character refreshes the spell list as the page does: another character's
                // list is rebuilt and loads its flags, the one shown keeps its marks.
                view.SetItemIndex(Combo::cmbChara, in.Int(0, 7));
                RefreshSpellList(save, view, false);
            }
            break;
        default: view.SetNpcChecked(!view.NpcChecked()); break;
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzInput in(data, size);
    const int mode = in.Byte() % 3;
    const int slot = in.Int(0, 2);
    const int companion = in.Int(2, 5);
    const int skill = in.Int(0, 36);

    SaveFile save;
    std::copy_n(in.Rest(), std::min(in.Remaining(), kImageSize), save.SaveImage.begin());
    save.SlotBase = slot * static_cast<std::int32_t>(kSlotSize);
    FuzzInput answers(in.Rest(), in.Remaining());
    const auto before = save.SaveImage;

    if (mode == 0) {
        // The round-trip property: a load and a store without an edit change what the oracle says.
        SlotBytes slotBefore;
        std::copy_n(save.CurrentSlot().begin(), kSlotSize, slotBefore.begin());
        WindowLikeView view(companion, skill);
        LoadSequence(save, view);
        StoreSequence(save, view);
        const SlotBytes expected = ExpectedAfterRoundTrip(slotBefore, companion);
        if (!std::equal(expected.begin(), expected.end(), save.CurrentSlot().begin()))
            std::abort();
    } else if (mode == 1) {
        WindowLikeView view(companion, skill);
        LoadSequence(save, view);
        RandomEdits(save, view, answers);
        StoreSequence(save, view);
        // What an edited store leaves, a second round trip keeps.
        const auto once = save.SaveImage;
        WindowLikeView again(companion, skill);
        LoadSequence(save, again);
        StoreSequence(save, again);
        if (save.SaveImage != once)
            std::abort();
    } else {
        ArbitraryView view(answers);
        StoreSequence(save, view);
    }
    CheckOtherSlots(save, before);

    save.SealSlot();
    const auto sealed = save.CurrentSlot();
    unsigned sum = 0;
    for (std::size_t k = 0; k <= kChecksumOffset; ++k)
        sum += sealed[k];
    if (sum % 256 != 0 || sealed[kSlotIndexOffset] != slot)
        std::abort();
    CheckOtherSlots(save, before);
    return 0;
}
