#pragma once

#include <optional>

// Where the window's grids show what typing enters. The limits themselves (editor length, largest
// value) are savedata's CellRuleOf and StatRowRule, beside the edit boxes' kEditBoxLimits, and the
// grids' rows and columns are named beside FieldView, so that every front end goes by one table.
namespace EntryRules {

// The label showing the item name of an equipment row, by grid Tag: lblSoubi1..7 for sGrid1,
// lblSoubi8..14 for sGrid2; nullopt for any other row or grid.
std::optional<int> SoubiLabelNumber(int gridTag, int row);

bool IsEquipmentRow(int row);

}  // namespace EntryRules
