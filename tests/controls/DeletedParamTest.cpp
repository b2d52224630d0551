// Handlers that delete cell parameters while the grid is still working with them: the grid checks
// each parameter again after every handler and leaves out the rest of the steps of one that is gone,
// while the steps that do not need it (the grid's own handlers, the text, the frames) go on. Each
// handler reads its own captured state after deleting, so that running it from the parameter that
// owns it would show under the address sanitizer.

#include "GridTestUtil.h"
#include "QStringPrint.h"
#include "controls/StrCGrid.h"

#include <QPointer>
#include <QStringList>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace gridtest;

namespace {

// What a handler deletes when it runs: its own kind of victim, chosen per case.
enum class Victim { X, N, P, All };

// Records every handler that runs under its label; the handler whose label is deleteAt first deletes
// the victim, then records (reading its captured label after the deletion).
class Deleting {
protected:
    void Reset()
    {
        log.clear();
        deleteAt.clear();
        deleted = false;
    }
    void Handled(const QString& label)
    {
        if (label == deleteAt && !deleted) {
            deleted = true;
            Delete();
        }
        log << label;
    }
    virtual void Delete() = 0;

    QStringList log;
    QString deleteAt;
    bool deleted = false;
};

// ------------------------------------------------------------------------------- selection

// A 4 x 4 grid with one fixed row and column: X on cell (1,1), N on the range (2..3, 1..2).
class DeletedDuringSelection : public ::testing::Test, protected Deleting {
protected:
    void SetUp() override
    {
        Reset();
        grid = MakeGrid(4, 4, 1, 1);
        grid->BeginLoading();
        const SelectionParams params = AddSelectionParams(*grid);
        X = params.X;
        N = params.N;
        grid->Loaded();
        for (TSCGCellParam* p : {X.data(), N.data()}) {
            const QString name = p->Name();
            p->OnExitCell = [this, label = name + " exit cell"](auto&&...) { Handled(label); };
            p->OnExitCol = [this, label = name + " exit col"](auto&&...) { Handled(label); };
            p->OnExitRow = [this, label = name + " exit row"](auto&&...) { Handled(label); };
            p->OnEnterCell = [this, label = name + " enter cell"](auto&&...) { Handled(label); };
            p->OnEnterCol = [this, label = name + " enter col"](auto&&...) { Handled(label); };
            p->OnEnterRow = [this, label = name + " enter row"](auto&&...) { Handled(label); };
        }
        grid->OnCellChanged = [this, label = QStringLiteral("grid cell")](auto&&...) { Handled(label); };
        grid->OnColChanged = [this, label = QStringLiteral("grid col")](auto&&...) { Handled(label); };
        grid->OnRowChanged = [this, label = QStringLiteral("grid row")](auto&&...) { Handled(label); };
    }

    void Delete() override
    {
        if (victim == Victim::All)
            grid->CellParams().Clear();
        else
            delete (victim == Victim::X ? X : N).data();
    }

    std::unique_ptr<TStrColGrid> grid;
    QPointer<TSCGCellParam> X;
    QPointer<TSCGCellParam> N;
    Victim victim = Victim::X;
};

struct SelectionCase {
    const char* name;
    int fromCol, fromRow, toCol, toRow;
    const char* deleteAt;
    Victim victim;
    QStringList expected;
};

}  // namespace

TEST_F(DeletedDuringSelection, TheRestOfTheHandlersOfAParameterGoneAreLeftOutAndTheMoveHolds)
{
    const QStringList grid3 = {"grid cell", "grid col", "grid row"};
    const SelectionCase cases[] = {
        {"X deletes itself on exit", 1, 1, 2, 2, "X exit cell", Victim::X,
         QStringList{"X exit cell", "N enter cell", "N enter col", "N enter row"} + grid3},
        {"X deletes N on exit", 1, 1, 2, 2, "X exit cell", Victim::N,
         QStringList{"X exit cell", "X exit col", "X exit row"} + grid3},
        {"X clears all on its last exit", 1, 1, 2, 2, "X exit row", Victim::All,
         QStringList{"X exit cell", "X exit col", "X exit row"} + grid3},
        {"N deletes itself on enter", 1, 1, 2, 2, "N enter cell", Victim::N,
         QStringList{"X exit cell", "X exit col", "X exit row", "N enter cell"} + grid3},
        {"N deletes X after its exits", 1, 1, 2, 2, "N enter col", Victim::X,
         QStringList{"X exit cell", "X exit col", "X exit row", "N enter cell", "N enter col", "N enter row"} + grid3},
        {"the grid clears all", 2, 2, 1, 1, "grid cell", Victim::All,
         QStringList{"N exit cell", "N exit col", "N exit row", "X enter cell", "X enter col", "X enter row"} + grid3},
        // Inside one range the old and the new parameter are the same item.
        {"N deletes itself inside its range", 2, 1, 3, 2, "N exit cell", Victim::N, QStringList{"N exit cell"} + grid3},
    };
    for (const SelectionCase& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        ASSERT_TRUE(grid->FocusCell(c.fromCol, c.fromRow));
        log.clear();
        deleteAt = QString::fromLatin1(c.deleteAt);
        victim = c.victim;

        EXPECT_TRUE(grid->FocusCell(c.toCol, c.toRow));
        EXPECT_TRUE(deleted);
        EXPECT_EQ(log, c.expected);
        EXPECT_EQ(grid->LastCol(), c.toCol);
        EXPECT_EQ(grid->LastRow(), c.toRow);

        // The grid goes on with what is left.
        log.clear();
        EXPECT_TRUE(grid->FocusCell(3, 3));
        EXPECT_TRUE(grid->FocusCell(c.fromCol, c.fromRow));
        EXPECT_EQ(grid->LastCol(), c.fromCol);
    }
}

// --------------------------------------------------------------------------------- drawing

namespace {

// A 3 x 2 grid with one fixed row and column, focused, whose non-fixed row is one range parameter P
// of row selection; both its cells hold a text of two lines. Only the non-fixed cells are logged.
class DeletedDuringDrawing : public ::testing::Test, protected Deleting {
protected:
    void SetUp() override
    {
        Reset();
        window = std::make_unique<GridWindow>(300, 200);
        grid = window->grid;
        grid->BeginLoading();
        grid->SetColCount(3);
        grid->SetRowCount(2);
        grid->SetDefaultColWidth(50);
        grid->SetDefaultRowHeight(32);
        P = grid->CellParams().Add();
        P->SetName("P");
        P->SetRangeEnabled(true);
        P->SetCol(1);
        P->SetColMax(2);
        P->SetRow(1);
        P->SetRowMax(1);
        P->SetOptions(kGridOptions + goRowSelect);
        P->SetOptionsEnabled(true);
        grid->Loaded();
        grid->SetColor(clWhite);
        grid->SetFocusCellColor(clWhite);
        grid->SetFocusDraw(false);
        grid->SetCells(1, 1, QStringLiteral("a\rb"));
        grid->SetCells(2, 1, QStringLiteral("c\rd"));
        ASSERT_TRUE(GiveFocus(*grid));
        ASSERT_EQ(grid->Row(), 1);

        // Each handler's label names it and the cell (and the line) it runs for.
        auto cell = [](const QString& name, int c, int r) {
            return QStringLiteral("%1 %2,%3").arg(name).arg(c).arg(r);
        };
        auto line = [](const QString& name, int c, int i) {
            return QStringLiteral("%1 %2 #%3").arg(name).arg(c).arg(i);
        };
        grid->OnOutCellText = [=, this, name = QStringLiteral("grid out")](QObject*, TStrColGrid*, TRect, int c, int r,
                                                                           const QString&, QString&, bool&) {
            if (r == 1 && c >= 1)
                Handled(cell(name, c, r));
        };
        P->OnOutCellText = [=, this, name = QStringLiteral("P out")](QObject*, TStrColGrid*, TRect, int c, int r,
                                                                     const QString&, QString&,
                                                                     bool&) { Handled(cell(name, c, r)); };
        grid->OnDrawTextOneLine = [=, this, name = QStringLiteral("grid line")](QObject*, TStrColGrid*, TRect, int c,
                                                                                int r, int i, TGridDrawState, QString&,
                                                                                TAlignment&, TTextLayout&, bool&) {
            if (r == 1 && c >= 1)
                Handled(line(name, c, i));
        };
        P->OnDrawTextOneLine = [=, this, name = QStringLiteral("P line")](
                                   QObject*, TStrColGrid*, TRect, int c, int, int i, TGridDrawState, QString&,
                                   TAlignment&, TTextLayout&, bool&) { Handled(line(name, c, i)); };
        grid->OnDrawCell = [=, this, name = QStringLiteral("grid cell")](QObject*, int c, int r, TRect,
                                                                         TGridDrawState) {
            if (r == 1 && c >= 1)
                Handled(cell(name, c, r));
        };
        P->OnDrawCell = [=, this, name = QStringLiteral("P cell")](QObject*, TStrColGrid*, int c, int r, TRect,
                                                                   TGridDrawState) { Handled(cell(name, c, r)); };
    }

    void Delete() override
    {
        if (victim == Victim::All)
            grid->CellParams().Clear();
        else
            delete P.data();
    }

    std::unique_ptr<GridWindow> window;
    TStrColGrid* grid = nullptr;
    QPointer<TSCGCellParam> P;
    Victim victim = Victim::P;
};

struct DrawingCase {
    const char* deleteAt;
    Victim victim;
    QStringList firstCell;  // the handlers that run for cell (1,1); cell (2,1) is then drawn without P
};

}  // namespace

TEST_F(DeletedDuringDrawing, TheRestOfTheStepsOfAParameterGoneAreLeftOutAndTheCellIsFinished)
{
    const DrawingCase cases[] = {
        {"P out 1,1", Victim::P, {"P out 1,1", "grid line 1 #0", "grid line 1 #1", "grid cell 1,1"}},
        {"grid line 1 #0", Victim::All, {"P out 1,1", "grid line 1 #0", "grid line 1 #1", "grid cell 1,1"}},
        {"P line 1 #0", Victim::P, {"P out 1,1", "grid line 1 #0", "P line 1 #0", "grid line 1 #1", "grid cell 1,1"}},
        {"grid cell 1,1",
         Victim::P,
         {"P out 1,1", "grid line 1 #0", "P line 1 #0", "grid line 1 #1", "P line 1 #1", "grid cell 1,1"}},
        // The focus frame of row selection reads the parameter's span after its OnDrawCell.
        {"P cell 1,1",
         Victim::All,
         {"P out 1,1", "grid line 1 #0", "P line 1 #0", "grid line 1 #1", "P line 1 #1", "grid cell 1,1",
          "P cell 1,1"}},
    };
    const QStringList secondCell = {"grid out 2,1", "grid line 2 #0", "grid line 2 #1", "grid cell 2,1"};
    for (const DrawingCase& c : cases) {
        SCOPED_TRACE(c.deleteAt);
        SetUp();
        deleteAt = QString::fromLatin1(c.deleteAt);
        victim = c.victim;

        const QImage image = grid->RenderToImage();
        EXPECT_TRUE(deleted);
        EXPECT_TRUE(P.isNull());
        EXPECT_EQ(log, c.firstCell + secondCell);

        // Both cells are finished with their text. The first keeps its piece of the row's focus frame,
        // in the grid's span now that the parameter is gone (the span it had); the second, drawn
        // without the parameter, follows the grid's options, which hold no row selection.
        const QRgb white = qRgb(255, 255, 255);
        for (int col : {1, 2}) {
            const TRect r = grid->CellRect(col, 1);
            EXPECT_GT(CountInk(image, TRect{r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1}, white), 0) << col;
            EXPECT_EQ(At(image, r.Left + 2, r.Top) != white, col == 1) << col;
            EXPECT_EQ(At(image, r.Left, r.Top + 2) != white, col == 1) << col;
            EXPECT_EQ(At(image, r.Right - 1, r.Top + 2), white) << col;
        }
    }
}
