/*
 * Presents a string grid to Qt's accessibility layer as a table whose cell interfaces are built on
 * demand. GridFactory makes the table object when Qt asks about a grid, and InstallFactory has to
 * run before that, because Qt keeps the first interface it makes for an object. Two numberings
 * meet here: children count every grid cell, while table rows and columns count only the
 * scrollable ones. Both end in Cell, which makes or finds the one interface for a grid position.
 * The static announcements go the other way, sending Qt an event that names the cell by its child
 * index.
 */
#include "platform/GridAccessible.h"

#include "platform/GridCellAccessible.h"
#include "platform/StringGrid.h"

#include <QLatin1StringView>
#include <QStringList>

namespace {

QAccessibleInterface* GridFactory(const QString& className, QObject* object)
{
    // Asked for every class of an object from the most derived up, so a derived grid lands here too.
    if (className != QLatin1StringView(TStringGrid::staticMetaObject.className()))
        return nullptr;
    auto* grid = qobject_cast<TStringGrid*>(object);
    return grid ? new GridAccessible(grid) : nullptr;
}

// The texts of the fixed cells that head a cell, nearest last, without the empty ones.
QString HeaderText(const TStringGrid& grid, int col, int row, bool ofRow)
{
    QStringList parts;
    // A row is headed by its cells in the fixed columns, a column by its cells in the fixed rows,
    // so the count comes from the opposite direction.
    const int fixed = ofRow ? grid.FixedCols() : grid.FixedRows();
    for (int i = 0; i < fixed; ++i) {
        const QString text = ofRow ? grid.Cells(i, row) : grid.Cells(col, i);
        if (!text.isEmpty())
            parts.append(text);
    }
    return parts.join(QLatin1Char(' '));
}

// Asking Qt builds the table if the grid has none yet. The cast gives nullptr when Qt answers with
// another kind of interface or none.
GridAccessible* TableOf(TStringGrid* grid)
{
    return dynamic_cast<GridAccessible*>(QAccessible::queryAccessibleInterface(grid));
}

}  // namespace

GridAccessible::GridAccessible(TStringGrid* grid) : QAccessibleWidget(grid, QAccessible::Table) {}

GridAccessible::~GridAccessible() { DropCells(); }

void GridAccessible::InstallFactory()
{
    static bool installed = false;
    if (installed)
        return;
    QAccessible::installFactory(&GridFactory);
    installed = true;
}

bool GridAccessible::Listening() { return QAccessible::isActive(); }

void GridAccessible::CurrentCellMoved(TStringGrid* grid)
{
    if (!QAccessible::isActive() || !grid->hasFocus())
        return;
    GridAccessible* table = TableOf(grid);
    if (!table)
        return;
    QAccessibleEvent event(grid, QAccessible::Focus);
    // The event names the grid and a child number, which Qt resolves through child(), so IndexOf
    // and child() must keep the same numbering.
    event.setChild(table->IndexOf(grid->Col(), grid->Row()));
    QAccessible::updateAccessibility(&event);
}

void GridAccessible::CellTextChanged(TStringGrid* grid, int col, int row)
{
    // A grid not on screen (a page not shown) announces nothing: it is read when it appears.
    if (!QAccessible::isActive() || !grid->isVisible() || col < 0 || row < 0 || col >= grid->ColCount() ||
        row >= grid->RowCount())
        return;
    GridAccessible* table = TableOf(grid);
    // The lookup in cells_ comes first, so a cell already made is announced even when scrolled out
    // of view; otherwise an empty CellRect ends it here.
    if (!table || (!table->cells_.contains(Key(col, row)) && grid->CellRect(col, row).IsEmpty()))
        return;
    QAccessibleEvent event(grid, QAccessible::NameChanged);
    event.setChild(table->IndexOf(col, row));
    QAccessible::updateAccessibility(&event);
}

QString GridAccessible::EditorName(const TStringGrid& grid, int col, int row)
{
    QStringList parts;
    for (const QString& header : {HeaderText(grid, col, row, true), HeaderText(grid, col, row, false)})
        if (!header.isEmpty())
            parts.append(header);
    return parts.join(QLatin1Char(' '));
}

// Null once the widget is destroyed, since Qt can hold this interface longer; hence the checks in
// the callers.
TStringGrid* GridAccessible::Grid() const { return static_cast<TStringGrid*>(widget()); }

// Row in the upper half, column in the lower: column 3, row 2 gives 2 * 2^32 + 3. Unlike IndexOf,
// the key does not depend on the column count, so it still fits its cell after columns are added
// or removed.
quint64 GridAccessible::Key(int col, int row) { return (static_cast<quint64>(row) << 32) | static_cast<quint32>(col); }

GridCellAccessible* GridAccessible::Cell(int col, int row) const
{
    const TStringGrid* grid = Grid();
    if (!grid || col < 0 || row < 0 || col >= grid->ColCount() || row >= grid->RowCount())
        return nullptr;
    const quint64 key = Key(col, row);
    if (const auto found = cells_.constFind(key); found != cells_.constEnd())
        return static_cast<GridCellAccessible*>(QAccessible::accessibleInterface(found.value()));
    auto* cell = new GridCellAccessible(Grid(), col, row);
    // Registering hands the cell to Qt's registry, which owns it from then on; the hash keeps only
    // the id, through which DropCells deletes it.
    cells_.insert(key, QAccessible::registerAccessibleInterface(cell));
    return cell;
}

// With 5 columns, column 3 of row 2 is child 2 * 5 + 3 = 13, and child() turns 13 back into 13 % 5
// = 3 and 13 / 5 = 2. Needs a live grid.
int GridAccessible::IndexOf(int col, int row) const { return row * Grid()->ColCount() + col; }

void GridAccessible::DropCells()
{
    for (const QAccessible::Id id : std::as_const(cells_))
        QAccessible::deleteAccessibleInterface(id);
    cells_.clear();
}

QAccessible::Role GridAccessible::role() const { return QAccessible::Table; }

int GridAccessible::childCount() const
{
    const TStringGrid* grid = Grid();
    return grid ? grid->ColCount() * grid->RowCount() : 0;
}

QAccessibleInterface* GridAccessible::child(int index) const
{
    const TStringGrid* grid = Grid();
    // This check also guards the division below: a grid without columns has no children, so every
    // index is turned away first.
    if (!grid || index < 0 || index >= childCount())
        return nullptr;
    return Cell(index % grid->ColCount(), index / grid->ColCount());
}

int GridAccessible::indexOfChild(const QAccessibleInterface* child) const
{
    const auto* cell = dynamic_cast<const GridCellAccessible*>(child);
    if (!cell || cell->Grid() != Grid() || !cell->isValid())
        return -1;
    return IndexOf(cell->Col(), cell->Row());
}

QAccessibleInterface* GridAccessible::childAt(int x, int y) const
{
    TStringGrid* grid = Grid();
    if (!grid)
        return nullptr;
    // Qt passes screen coordinates, while MouseCoord takes those of the viewport.
    const QPoint p = grid->viewport()->mapFromGlobal(QPoint(x, y));
    const TGridCoord hit = grid->MouseCoord(p.x(), p.y());
    return hit.X < 0 ? nullptr : Cell(hit.X, hit.Y);
}

QAccessibleInterface* GridAccessible::focusChild() const
{
    TStringGrid* grid = Grid();
    if (!grid)
        return nullptr;
    // An open editor that holds the focus is reported itself, in place of the cell beneath it.
    if (TInplaceEdit* editor = grid->InplaceEditor(); editor && grid->EditorMode() && editor->hasFocus())
        return QAccessible::queryAccessibleInterface(editor);
    return grid->hasFocus() ? Cell(grid->Col(), grid->Row()) : nullptr;
}

void* GridAccessible::interface_cast(QAccessible::InterfaceType type)
{
    if (type == QAccessible::TableInterface)
        return static_cast<QAccessibleTableInterface*>(this);
    // The table interface is a second base class, so its pointer must come from the cast above; a
    // plain this would point at the wrong part of the object.
    return QAccessibleWidget::interface_cast(type);
}

QAccessibleInterface* GridAccessible::caption() const { return nullptr; }
QAccessibleInterface* GridAccessible::summary() const { return nullptr; }

QString GridAccessible::columnDescription(int column) const
{
    const TStringGrid* grid = Grid();
    // Row 0 is only a filler, as column headers are read from the fixed rows. With one fixed
    // column, table column 2 is grid column 3.
    return grid ? HeaderText(*grid, column + grid->FixedCols(), 0, false) : QString();
}

QString GridAccessible::rowDescription(int row) const
{
    const TStringGrid* grid = Grid();
    return grid ? HeaderText(*grid, 0, row + grid->FixedRows(), true) : QString();
}

int GridAccessible::columnCount() const
{
    const TStringGrid* grid = Grid();
    return grid ? grid->ColCount() - grid->FixedCols() : 0;
}

int GridAccessible::rowCount() const
{
    const TStringGrid* grid = Grid();
    return grid ? grid->RowCount() - grid->FixedRows() : 0;
}

QAccessibleInterface* GridAccessible::cellAt(int row, int column) const
{
    const TStringGrid* grid = Grid();
    // Bounds are tested before the fixed cells are added: with one fixed row, row -1 would become
    // grid row 0 and return a header cell.
    if (!grid || row < 0 || column < 0 || row >= rowCount() || column >= columnCount())
        return nullptr;
    return Cell(column + grid->FixedCols(), row + grid->FixedRows());
}

int GridAccessible::selectedCellCount() const
{
    const TStringGrid* grid = Grid();
    if (!grid)
        return 0;
    const TGridRect sel = grid->Selection();
    // Both ends of the selection are included: columns 1 to 3 and rows 2 to 3 make 3 * 2 = 6
    // cells.
    return (sel.Right - sel.Left + 1) * (sel.Bottom - sel.Top + 1);
}

int GridAccessible::selectedColumnCount() const { return static_cast<int>(selectedColumns().size()); }
int GridAccessible::selectedRowCount() const { return static_cast<int>(selectedRows().size()); }

QList<QAccessibleInterface*> GridAccessible::selectedCells() const
{
    QList<QAccessibleInterface*> cells;
    const TStringGrid* grid = Grid();
    if (!grid)
        return cells;
    const TGridRect sel = grid->Selection();
    for (int row = sel.Top; row <= sel.Bottom; ++row)
        for (int col = sel.Left; col <= sel.Right; ++col)
            cells.append(Cell(col, row));
    return cells;
}

QList<int> GridAccessible::selectedColumns() const
{
    QList<int> columns;
    for (int column = 0; column < columnCount(); ++column)
        if (isColumnSelected(column))
            columns.append(column);
    return columns;
}

QList<int> GridAccessible::selectedRows() const
{
    QList<int> rows;
    for (int row = 0; row < rowCount(); ++row)
        if (isRowSelected(row))
            rows.append(row);
    return rows;
}

bool GridAccessible::isColumnSelected(int column) const
{
    const TStringGrid* grid = Grid();
    if (!grid)
        return false;
    const TGridRect sel = grid->Selection();
    const int col = column + grid->FixedCols();
    // A column counts as selected only when the selection spans every scrollable row: with 10
    // rows, one of them fixed, from row 1 to row 9.
    return col >= sel.Left && col <= sel.Right && sel.Top == grid->FixedRows() && sel.Bottom == grid->RowCount() - 1;
}

bool GridAccessible::isRowSelected(int row) const
{
    const TStringGrid* grid = Grid();
    if (!grid)
        return false;
    const TGridRect sel = grid->Selection();
    const int r = row + grid->FixedRows();
    return r >= sel.Top && r <= sel.Bottom && sel.Left == grid->FixedCols() && sel.Right == grid->ColCount() - 1;
}

bool GridAccessible::selectRow(int) { return false; }
bool GridAccessible::selectColumn(int) { return false; }
bool GridAccessible::unselectRow(int) { return false; }
bool GridAccessible::unselectColumn(int) { return false; }

void GridAccessible::modelChange(QAccessibleTableModelChangeEvent* event)
{
    // Cells are kept by their place in the grid, so a change of counts leaves the ones still inside
    // it right; only a reset starts afresh.
    if (event->modelChangeType() == QAccessibleTableModelChangeEvent::ModelReset)
        DropCells();
}
