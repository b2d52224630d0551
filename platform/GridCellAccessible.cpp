/*
 * Answers for a single grid cell by reading the grid at the time of each query; it stores only a
 * guarded grid pointer and its column and row. The pointer turns null when the grid is destroyed,
 * and the counts may shrink below the cell's place, so isValid tests both before text, geometry or
 * state is read. Navigation up and to the headers goes through the grid's table interface, which
 * makes the header cells.
 */
#include "platform/GridCellAccessible.h"

#include "platform/GridAccessible.h"
#include "platform/StringGrid.h"

#include <QWidget>

GridCellAccessible::GridCellAccessible(TStringGrid* grid, int col, int row) : grid_(grid), col_(col), row_(row) {}

bool GridCellAccessible::Fixed() const { return grid_ && (col_ < grid_->FixedCols() || row_ < grid_->FixedRows()); }

bool GridCellAccessible::isValid() const { return grid_ && col_ < grid_->ColCount() && row_ < grid_->RowCount(); }

// A cell has no QObject behind it; it is reached through its parent table instead.
QObject* GridCellAccessible::object() const { return nullptr; }

QWindow* GridCellAccessible::window() const { return grid_ ? grid_->window()->windowHandle() : nullptr; }

QAccessibleInterface* GridCellAccessible::parent() const { return QAccessible::queryAccessibleInterface(grid_); }

QAccessibleInterface* GridCellAccessible::child(int) const { return nullptr; }
int GridCellAccessible::childCount() const { return 0; }
int GridCellAccessible::indexOfChild(const QAccessibleInterface*) const { return -1; }
QAccessibleInterface* GridCellAccessible::childAt(int, int) const { return nullptr; }

QString GridCellAccessible::text(QAccessible::Text t) const
{
    // Only the name carries the cell's text; a description, value or help text is empty.
    if (!isValid() || t != QAccessible::Name)
        return QString();
    return grid_->Cells(col_, row_);
}

void GridCellAccessible::setText(QAccessible::Text, const QString&) {}

QRect GridCellAccessible::rect() const
{
    if (!isValid())
        return QRect();
    // An empty rectangle marks a cell that is not shown, and it is returned before mapping so that
    // it gets no screen position.
    const QRect r = grid_->CellRect(col_, row_).ToQRect();
    if (r.isEmpty())
        return QRect();
    return QRect(grid_->viewport()->mapToGlobal(r.topLeft()), r.size());
}

QAccessible::Role GridCellAccessible::role() const
{
    // The row is tested first, so a corner cell that is fixed both ways is a column header.
    if (grid_ && row_ < grid_->FixedRows())
        return QAccessible::ColumnHeader;
    if (grid_ && col_ < grid_->FixedCols())
        return QAccessible::RowHeader;
    return QAccessible::Cell;
}

QAccessible::State GridCellAccessible::state() const
{
    QAccessible::State s;
    if (!isValid()) {
        s.invalid = true;
        return s;
    }
    s.invisible = !grid_->isVisible();
    // Scrolled out of the viewport: there, but not on screen.
    s.offscreen = grid_->CellRect(col_, row_).IsEmpty();
    s.disabled = !grid_->isEnabled();
    // Header cells stop here and are never selectable, focusable or selected.
    if (Fixed())
        return s;
    s.selectable = true;
    s.focusable = true;
    s.selected = isSelected();
    s.focused = col_ == grid_->Col() && row_ == grid_->Row();
    return s;
}

void* GridCellAccessible::interface_cast(QAccessible::InterfaceType type)
{
    if (type == QAccessible::TableCellInterface && !Fixed())
        return static_cast<QAccessibleTableCellInterface*>(this);
    return nullptr;
}

int GridCellAccessible::columnExtent() const { return 1; }
int GridCellAccessible::rowExtent() const { return 1; }

QList<QAccessibleInterface*> GridCellAccessible::columnHeaderCells() const
{
    QList<QAccessibleInterface*> headers;
    // With the grid gone, table() gives nullptr and the list stays empty, so grid_ is not read.
    if (auto* owner = dynamic_cast<GridAccessible*>(table()))
        for (int row = 0; row < grid_->FixedRows(); ++row)
            headers.append(owner->Cell(col_, row));
    return headers;
}

QList<QAccessibleInterface*> GridCellAccessible::rowHeaderCells() const
{
    QList<QAccessibleInterface*> headers;
    if (auto* owner = dynamic_cast<GridAccessible*>(table()))
        for (int col = 0; col < grid_->FixedCols(); ++col)
            headers.append(owner->Cell(col, row_));
    return headers;
}

// With one fixed column, grid column 3 is table column 2; a header cell comes out negative.
int GridCellAccessible::columnIndex() const { return grid_ ? col_ - grid_->FixedCols() : -1; }
int GridCellAccessible::rowIndex() const { return grid_ ? row_ - grid_->FixedRows() : -1; }

bool GridCellAccessible::isSelected() const { return !Fixed() && isValid() && grid_->Selection().Contains(col_, row_); }

QAccessibleInterface* GridCellAccessible::table() const { return parent(); }
