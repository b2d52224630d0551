#pragma once
// One cell of a string grid as assistive technology reads it: named by its text, a header where it
// lies in the fixed row or column, selected and focused as the grid's selection and cursor say.
// Only the grid's table interface makes these, and it owns them.

#include <QAccessibleInterface>
#include <QAccessibleTableCellInterface>
#include <QPointer>

class TStringGrid;

class GridCellAccessible : public QAccessibleInterface, public QAccessibleTableCellInterface {
public:
    GridCellAccessible(TStringGrid* grid, int col, int row);

    // The cell's place in the grid, fixed rows and columns counted.
    int Col() const { return col_; }
    int Row() const { return row_; }
    TStringGrid* Grid() const { return grid_; }
    bool Fixed() const;

    bool isValid() const override;
    QObject* object() const override;
    QWindow* window() const override;
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int index) const override;
    int childCount() const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QString text(QAccessible::Text t) const override;
    // Assistive technology reads a cell; a value goes in through the editor, as the user types it.
    void setText(QAccessible::Text t, const QString& text) override;
    QRect rect() const override;
    QAccessible::Role role() const override;
    QAccessible::State state() const override;
    // Only a scrollable cell is a cell of the table; a header cell answers as a header.
    void* interface_cast(QAccessible::InterfaceType type) override;

    // Indices count the scrollable rows and columns, as the table's do.
    int columnExtent() const override;
    QList<QAccessibleInterface*> columnHeaderCells() const override;
    int columnIndex() const override;
    int rowExtent() const override;
    QList<QAccessibleInterface*> rowHeaderCells() const override;
    int rowIndex() const override;
    bool isSelected() const override;
    QAccessibleInterface* table() const override;

private:
    QPointer<TStringGrid> grid_;
    int col_;
    int row_;
};
