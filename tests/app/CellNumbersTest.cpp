// What the form remembers of the numbers its grids show must never outlive the texts it came from:
// after any mix of its own writes and reads, other changes of cells and changes of counts, every
// cell reads as its text does.
#include "QtPrint.h"
#include "app/CellNumbers.h"
#include "app/Utf8.h"
#include "platform/StringGrid.h"
#include "savedata/TextNumber.h"

#include <QString>

#include <gtest/gtest.h>

#include <random>

namespace {

std::uint32_t TextNumber(const TStringGrid& grid, int col, int row)
{
    return savedata::TextToValue(Utf16(grid.Cells(col, row)));
}

void ExpectEveryCellReadsAsItsText(CellNumbers& numbers, const TStringGrid& grid, int step)
{
    for (int row = -1; row <= grid.RowCount() + 1; ++row) {
        for (int col = -1; col <= grid.ColCount() + 1; ++col)
            ASSERT_EQ(numbers.Read(grid, col, row), TextNumber(grid, col, row))
                << "cell " << col << "," << row << " after step " << step;
    }
}

TEST(CellNumbersTest, NothingRememberedOutlivesTheTextItCameFrom)
{
    std::mt19937 random(9);
    auto pick = [&random](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    TStringGrid grid;
    grid.SetColCount(4);
    grid.SetRowCount(12);
    CellNumbers numbers;
    const QString foreignTexts[] = {QStringLiteral("5"), QStringLiteral("0"), QStringLiteral("123"),
                                    QStringLiteral("x"), QString(), QStringLiteral("（なし）")};
    for (int step = 0; step < 3000; ++step) {
        // Cells a little beyond the counts too, which the grid keeps apart.
        const int col = pick(grid.ColCount() + 2) - 1, row = pick(grid.RowCount() + 2) - 1;
        switch (pick(10)) {
        case 0:
        case 1:
        case 2: {  // the walks show a number
            const auto value = static_cast<std::uint32_t>(pick(3) == 0 ? random() : random() % 20);
            numbers.Write(grid, col, row, QString::number(value), value);
            break;
        }
        case 3:  // the walks show a name
            numbers.Write(grid, col, row, QStringLiteral("（なし）"), std::nullopt);
            break;
        case 4:
        case 5:
        case 6:  // the walks read a number
            ASSERT_EQ(numbers.Read(grid, col, row), TextNumber(grid, col, row)) << "step " << step;
            break;
        case 7:
        case 8:  // typing, a preset, the inventory keys: the grid changes behind the walks' back
            grid.SetCells(col, row, foreignTexts[pick(std::size(foreignTexts))]);
            break;
        case 9:  // the counts change, and texts move between the grid's stores
            if (pick(2) == 0)
                grid.SetColCount(2 + pick(4));
            else
                grid.SetRowCount(2 + pick(14));
            break;
        }
        if (step % 100 == 99)
            ExpectEveryCellReadsAsItsText(numbers, grid, step);
    }
}

// A handler run by the grid's own write (the editor open on the cell refills through it) may set
// other cells; what was remembered of those must not survive.
TEST(CellNumbersTest, CellsSetByAHandlerDuringAWriteAreReadAgain)
{
    TStringGrid grid;
    grid.SetColCount(3);
    grid.SetRowCount(5);
    CellNumbers numbers;
    numbers.Write(grid, 2, 3, QStringLiteral("40"), 40);
    ASSERT_EQ(numbers.Read(grid, 2, 3), 40u);
    grid.SetBaseOptions(grid.BaseOptions() + TGridOptions{goEditing});
    grid.FocusCell(1, 1);
    grid.SetEditorMode(true);
    ASSERT_TRUE(grid.EditorMode());
    grid.OnGetEditText = [&grid](QObject*, int, int, QString&) { grid.SetCells(2, 3, QStringLiteral("41")); };
    numbers.Write(grid, 1, 1, QStringLiteral("7"), 7);
    EXPECT_EQ(grid.Cells(2, 3), QStringLiteral("41"));
    EXPECT_EQ(numbers.Read(grid, 2, 3), 41u);
    EXPECT_EQ(numbers.Read(grid, 1, 1), 7u);
    grid.OnGetEditText = nullptr;
}

}  // namespace
