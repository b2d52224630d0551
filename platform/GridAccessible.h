#pragma once
// What assistive technology reads of a string grid: a table of the scrollable cells whose fixed row
// and column are its headers, every cell named by its text, and the announcements the grid raises as
// its cursor moves and its texts change. A cell's interface is made when someone first asks for it
// and kept until the grid goes: a grid of a few hundred rows builds nothing for cells nobody reads.

#include <QAccessibleTableInterface>
#include <QAccessibleWidget>
#include <QHash>
#include <QList>
#include <QString>

class GridCellAccessible;
class TStringGrid;

class GridAccessible : public QAccessibleWidget, public QAccessibleTableInterface {
public:
    explicit GridAccessible(TStringGrid* grid);
    ~GridAccessible() override;

    // Installs the factory that gives every string grid this interface; later calls do nothing.
    static void InstallFactory();

    // Whether assistive technology listens; the announcements are nothing at all while it does not.
    static bool Listening();
    // The cursor moved to another cell: the focus is on that cell, when the grid itself holds it.
    static void CurrentCellMoved(TStringGrid* grid);
    // A cell's text changed: its name changed, for a cell made already or shown in the viewport (a
    // cell nobody has read and nobody sees is read afresh when asked for).
    static void CellTextChanged(TStringGrid* grid, int col, int row);

    // The name of the in-place editor open on a cell: the cell's row header, then its column header.
    static QString EditorName(const TStringGrid& grid, int col, int row);

    TStringGrid* Grid() const;
    // The cell's interface, made on first asking; nullptr outside the grid.
    GridCellAccessible* Cell(int col, int row) const;
    // How many cells have been made so far.
    int CellsMade() const { return static_cast<int>(cells_.size()); }
    // A cell's place among the children: row by row over every cell, the fixed ones included.
    int IndexOf(int col, int row) const;

    QAccessible::Role role() const override;
    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QAccessibleInterface* focusChild() const override;
    void* interface_cast(QAccessible::InterfaceType type) override;

    // The table's rows and columns are the scrollable ones; the fixed ones are their headers.
    QAccessibleInterface* caption() const override;
    QAccessibleInterface* summary() const override;
    QString columnDescription(int column) const override;
    QString rowDescription(int row) const override;
    int columnCount() const override;
    int rowCount() const override;
    QAccessibleInterface* cellAt(int row, int column) const override;
    int selectedCellCount() const override;
    int selectedColumnCount() const override;
    int selectedRowCount() const override;
    QList<QAccessibleInterface*> selectedCells() const override;
    QList<int> selectedColumns() const override;
    QList<int> selectedRows() const override;
    bool isColumnSelected(int column) const override;
    bool isRowSelected(int row) const override;
    // The selection follows the grid's cursor, which only the user moves: these refuse.
    bool selectRow(int row) override;
    bool selectColumn(int column) override;
    bool unselectRow(int row) override;
    bool unselectColumn(int column) override;
    void modelChange(QAccessibleTableModelChangeEvent* event) override;

private:
    static quint64 Key(int col, int row);
    void DropCells();

    // The cells made so far by grid column and row; their ids in Qt's registry of interfaces.
    mutable QHash<quint64, QAccessible::Id> cells_;
};
