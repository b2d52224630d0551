#pragma once
// The texts of a grid's cells. Those inside the grid's counts lie row by row in an array, where the
// painting and the walks find them by index; a cell outside the counts keeps its text in a hash, so
// that a change of counts loses nothing. An empty cell holds no text.

#include <QHash>
#include <QString>

#include <vector>

class CellTexts {
public:
    CellTexts(int cols, int rows);

    // The cell's text, or nullptr for an empty cell or negative indices.
    const QString* TextOf(int col, int row) const;
    // Stores the cell's text; an empty one empties the cell. Returns false, storing nothing, for
    // negative indices.
    bool Store(int col, int row, const QString& text);
    // The counts have become cols × rows: every text moves to where the new counts keep it.
    void Resize(int cols, int rows);

private:
    // The counts the array is laid out for: the grid's, laid out anew with every change.
    int cols_;
    int rows_;
    std::vector<QString> inside_;
    QHash<qint64, QString> outside_;
};
