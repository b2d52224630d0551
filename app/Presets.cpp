/*
 * Turns a button's Tag into a grid number and twelve stat values. Both lookups search the same
 * table, so a Tag missing there gives grid 0 together with the weakest values. Two presets are
 * constants, while the strongest is computed from the typing limits.
 */
#include "app/Presets.h"

#include "savedata/FieldView.h"
#include "savedata/Limits.h"

#include <algorithm>
#include <iterator>

namespace Presets {

namespace {

constexpr Values kRecommended{99, 9999, 9999, 999, 999, 9999999, 9999, 255, 255, 255, 255, 255};
constexpr Values kWeakest{1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};

// The strongest preset is, row by row, the largest value typing may enter.
Values MakeStrongest()
{
    Values values{};
    // Rows count from 1 and the array from 0: row 12 fills index 11.
    for (int row = 1; row <= kRows; ++row)
        values[static_cast<std::size_t>(row - 1)] = savedata::StatRowRule(row).largest;
    return values;
}

enum class Preset { Recommended, Strongest, Weakest };

// The six buttons by Tag: the grid each fills and with which preset.
struct Button {
    int tag;
    int grid;
    Preset preset;
};
constexpr Button kButtons[] = {
    {1, savedata::kLeadGrid, Preset::Recommended},    {2, savedata::kLeadGrid, Preset::Strongest},
    {3, savedata::kLeadGrid, Preset::Weakest},        {4, savedata::kCompanionGrid, Preset::Recommended},
    {5, savedata::kCompanionGrid, Preset::Strongest}, {6, savedata::kCompanionGrid, Preset::Weakest},
};

// The pointer leads into the static table and stays valid; null means no button has the Tag.
const Button* ButtonOf(int tag)
{
    const auto it =
        std::find_if(std::begin(kButtons), std::end(kButtons), [tag](const Button& b) { return b.tag == tag; });
    return it == std::end(kButtons) ? nullptr : it;
}

}  // namespace

int GridNumberOf(int buttonTag)
{
    const Button* button = ButtonOf(buttonTag);
    return button != nullptr ? button->grid : 0;
}

const Values& PresetOf(int buttonTag)
{
    // Built on the first call and kept, so the returned reference never dangles.
    static const Values kStrongest = MakeStrongest();
    const Button* button = ButtonOf(buttonTag);
    // The null test must come first. Tag 5 passes on to kStrongest; Tag 9 gets kWeakest just as
    // Tag 3 does, and only GridNumberOf tells those two apart.
    if (button == nullptr || button->preset == Preset::Weakest)
        return kWeakest;
    return button->preset == Preset::Recommended ? kRecommended : kStrongest;
}

}  // namespace Presets
