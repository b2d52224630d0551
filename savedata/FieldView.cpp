/*
 * Routes the by-number operations through the view's own text operations, so its box clamping
 * applies to numbers as well.
 */
#include "savedata/FieldView.h"

#include "savedata/NameTables.h"
#include "savedata/TextNumber.h"

namespace savedata {

std::uint32_t FieldView::CellValue(int grid, int col, int row) const { return TextToValue(CellText(grid, col, row)); }

void FieldView::SetCellValue(int grid, int col, int row, std::uint32_t value)
{
    SetCellText(grid, col, row, ValueToText(value));
}

std::uint32_t FieldView::EditValue(int box) const { return TextToValue(EditText(box)); }

// With kBoxX limited to 255, a value of 300 ends up as 255.
void FieldView::SetEditValue(int box, std::uint32_t value) { SetEditText(box, ValueToText(value)); }

// A code outside ItemNames, such as -1, shows entry 0.
void FieldView::SetCellItemName(int grid, int col, int row, int code) { SetCellText(grid, col, row, ItemName(code)); }

void FieldView::SetSoubiItemName(int number, int code) { SetSoubiCaption(number, ItemName(code)); }

}  // namespace savedata
