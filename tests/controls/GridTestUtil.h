#pragma once
// Small helpers shared by the grid tests: a grid of known geometry, colours as the image holds
// them, giving a widget the keyboard focus on the offscreen platform, and the selection tests' two
// parameters.

#include "controls/StrCGrid.h"

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <memory>

namespace gridtest {

// A grid of cols x rows cells, colWidth x rowHeight each, with one grid line between cells, big
// enough to show every cell without scroll bars.
inline std::unique_ptr<TStrColGrid> MakeGrid(int cols, int rows, int fixedCols, int fixedRows, int colWidth = 50,
                                             int rowHeight = 16)
{
    auto grid = std::make_unique<TStrColGrid>();
    grid->BeginLoading();
    grid->SetColCount(cols);
    grid->SetRowCount(rows);
    grid->SetFixedCols(fixedCols);
    grid->SetFixedRows(fixedRows);
    grid->SetDefaultColWidth(colWidth);
    grid->SetDefaultRowHeight(rowHeight);
    grid->Loaded();
    grid->resize(cols * (colWidth + 1) + 40, rows * (rowHeight + 1) + 40);
    return grid;
}

// A window of the given size holding a grid above a line edit that can take the focus away.
struct GridWindow {
    GridWindow(int width, int height) : window(std::make_unique<QWidget>())
    {
        auto* layout = new QVBoxLayout(window.get());
        grid = new TStrColGrid;
        other = new QLineEdit;
        layout->addWidget(grid);
        layout->addWidget(other);
        window->resize(width, height);
    }

    std::unique_ptr<QWidget> window;
    TStrColGrid* grid = nullptr;
    QLineEdit* other = nullptr;
};

// The colour a canvas writes for c, as the image stores it.
inline QRgb Rgb(TColor c) { return ColorToQColor(c).rgb() | 0xFF000000u; }

inline QRgb At(const QImage& image, int x, int y) { return image.pixel(x, y) | 0xFF000000u; }

// Pixels of rect that differ from bg.
inline int CountInk(const QImage& image, const TRect& r, QRgb bg)
{
    int n = 0;
    for (int y = r.Top; y < r.Bottom; ++y)
        for (int x = r.Left; x < r.Right; ++x)
            n += At(image, x, y) != bg;
    return n;
}

// Shows the widget's window, makes it active and gives the widget the keyboard focus.
inline bool GiveFocus(QWidget& w)
{
    QWidget* win = w.window();
    win->show();
    if (!QTest::qWaitForWindowExposed(win))
        return false;
    win->activateWindow();
    if (!QTest::qWaitForWindowActive(win))
        return false;
    w.setFocus(Qt::OtherFocusReason);
    QApplication::processEvents();
    return QApplication::focusWidget() == &w;
}

// The grid options the selection tests start from (no editing).
inline const TGridOptions kGridOptions{goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine, goRangeSelect};

struct SelectionParams {
    TSCGCellParam* X;
    TSCGCellParam* N;
};

// The selection tests' two parameters on a 4 x 4 grid with one fixed row and column, added while
// the grid is loading: X on cell (1,1) alone, N editable on the range (2..3, 1..2).
inline SelectionParams AddSelectionParams(TStrColGrid& grid)
{
    TSCGCellParam* const X = grid.CellParams().Add();
    X->SetName("X");
    X->SetCol(1);
    X->SetRow(1);
    TSCGCellParam* const N = grid.CellParams().Add();
    N->SetName("N");
    N->SetRangeEnabled(true);
    N->SetCol(2);
    N->SetColMax(3);
    N->SetRow(1);
    N->SetRowMax(2);
    N->SetOptions(kGridOptions + goEditing);
    N->SetOptionsEnabled(true);
    return {X, N};
}

}  // namespace gridtest
