#include "app/EntryRules.h"

#include <array>

namespace EntryRules {

namespace {

struct SoubiOffset {
    int gridTag;
    int offset;  // label number = row + offset
};
// sGrid1 rows 13..19 name lblSoubi1..7, sGrid2 rows 13..19 lblSoubi8..14.
constexpr std::array<SoubiOffset, 2> kSoubiOffsets{{{1, -12}, {2, -5}}};

}  // namespace

bool IsEquipmentRow(int row)
{
    return row >= kFirstEquipmentRow && row <= kLastEquipmentRow;
}

std::optional<int> SoubiLabelNumber(int gridTag, int row)
{
    if (!IsEquipmentRow(row))
        return std::nullopt;
    for (const SoubiOffset& entry : kSoubiOffsets) {
        if (entry.gridTag == gridTag)
            return row + entry.offset;
    }
    return std::nullopt;
}

}  // namespace EntryRules
