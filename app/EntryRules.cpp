/*
 * Turns a grid's equipment row into the number of its item name label, using a table of each
 * grid's first label.
 */
#include "app/EntryRules.h"

#include "savedata/FieldView.h"

#include <array>

namespace EntryRules {

namespace {

struct SoubiColumn {
    int gridTag;
    int firstLabel;  // the label of the first equipment row
};
constexpr std::array<SoubiColumn, 2> kSoubiColumns{{
    {savedata::kLeadGrid, savedata::kLeadSoubiLabel},
    {savedata::kCompanionGrid, savedata::kCompanionSoubiLabel},
}};

}  // namespace

bool IsEquipmentRow(int row) { return row >= savedata::kFirstEquipmentRow && row <= savedata::kLastEquipmentRow; }

std::optional<int> SoubiLabelNumber(int gridTag, int row)
{
    if (!IsEquipmentRow(row))
        return std::nullopt;
    for (const SoubiColumn& column : kSoubiColumns) {
        // Labels run on with the rows: the first equipment row gives firstLabel itself, the third
        // firstLabel + 2.
        if (column.gridTag == gridTag)
            return column.firstLabel + (row - savedata::kFirstEquipmentRow);
    }
    return std::nullopt;
}

}  // namespace EntryRules
