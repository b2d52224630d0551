/*
 * Maps a button's tag to a character grid and to twelve stat values, handed out by reference from
 * tables that are never changed.
 */
#include "app/Presets.h"

#include "savedata/Limits.h"

namespace Presets {

namespace {

constexpr Values kRecommended{99, 9999, 9999, 999, 999, 9999999, 9999, 255, 255, 255, 255, 255};
constexpr Values kWeakest{1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};

// The strongest preset is, row by row, the largest value typing may enter.
Values MakeStrongest()
{
    Values values{};
    for (int row = 1; row <= kRows; ++row)
        values[static_cast<std::size_t>(row - 1)] = savedata::StatRowRule(row).largest;
    return values;
}

struct TagPreset {
    int tag;
    const Values* values;
};

}  // namespace

// Integer division groups the tags: 3 / 4 + 1 is 1, while 4 / 4 + 1 is 2.
int GridNumberOf(int buttonTag) { return buttonTag / 4 + 1; }

const Values& PresetOf(int buttonTag)
{
    // Built on the first call and kept until exit, so the returned reference stays valid.
    static const Values kStrongest = MakeStrongest();
    static const TagPreset kByTag[] = {
        {1, &kRecommended},
        {4, &kRecommended},
        {2, &kStrongest},
        {5, &kStrongest},
    };
    for (const TagPreset& entry : kByTag) {
        if (entry.tag == buttonTag)
            return *entry.values;
    }
    return kWeakest;
}

}  // namespace Presets
