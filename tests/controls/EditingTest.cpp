// Editing through the grid, driven by keys: which cells may be edited (a grid configured as the
// companion page configures its grid), and the reports of the editor for typing, deleting, Enter,
// moving away and the focus leaving, with a text limit that does not cut loaded text.

#include "GridTestUtil.h"
#include "QStringPrint.h"
#include "controls/StrCGrid.h"

#include <QApplication>
#include <QLineEdit>
#include <QStringList>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace gridtest;

namespace {

const TGridOptions kNoEditing{goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine, goRangeSelect};

void AddEditingParam(TStrColGrid& grid, const QString& name, int row, int rowMax, TAlignment alignment)
{
    TSCGCellParam* p = grid.CellParams().Add();
    p->SetName(name);
    p->SetCol(1);
    p->SetColMax(1);
    p->SetRow(row);
    p->SetRowMax(rowMax);
    p->SetAlignment(alignment);
    p->SetCellColor(clWindow);
    p->SetFontColor(clWindowText);
    p->SetFontWidth(1);
    p->SetImeMode(imDisable);
    p->SetImeModeEnabled(false);
    p->SetOptions(grid.Options() + goEditing);
    p->SetOptionsEnabled(true);
    p->SetRangeEnabled(true);
    p->SetTag(0);
}

// The companion page's grid as its form describes it: 2 columns, 20 rows, one fixed row and
// column, no grid-wide goEditing; param0 on the header cell (1,0) and param1 on the value cells
// (1, 1..19) grant it.
void ConfigureCompanionGrid(TStrColGrid& grid, int fixedCols = 1)
{
    grid.BeginLoading();
    grid.SetColCount(2);
    grid.SetRowCount(20);
    grid.SetFixedCols(fixedCols);
    grid.SetFixedRows(1);
    grid.SetDefaultRowHeight(16);
    grid.SetColWidths(0, 60);
    grid.SetColWidths(1, 50);
    grid.SetOptions(kNoEditing);
    grid.SetDefaultDrawing(false);
    grid.SetFocusDraw(false);
    grid.SetImeMode(imDisable);
    grid.SetTag(2);
    AddEditingParam(grid, QStringLiteral("param0"), 0, 0, taCenter);
    AddEditingParam(grid, QStringLiteral("param1"), 1, 19, taRightJustify);
    grid.SetCells(1, 0, QStringLiteral("値"));
    for (int r = 1; r < 20; ++r) {
        grid.SetCells(0, r, QStringLiteral("stat%1").arg(r));
        grid.SetCells(1, r, QStringLiteral("0"));
    }
    grid.Loaded();
}

// A window with the grid and another control to take the focus away.
class EditingFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        host = std::make_unique<GridWindow>(200, 400);
        grid = host->grid;
        other = host->other;
        ConfigureCompanionGrid(*grid);
        grid->OnSetEditText = [this](QObject*, int c, int r, const QString& v) {
            reports << v;
            // The grid stores the text before it reports it.
            EXPECT_EQ(grid->Cells(c, r), v);
            if (onReport)
                onReport(c, r, v);
        };
        ASSERT_TRUE(GiveFocus(*grid));
    }

    // Sends a key to whichever widget holds the focus, as the keyboard would.
    void Key(Qt::Key key)
    {
        QTest::keyClick(QApplication::focusWidget(), key);
        QApplication::processEvents();
    }
    void Type(const char* digits)
    {
        for (const char* d = digits; *d; ++d) {
            QTest::keyClick(QApplication::focusWidget(), *d);
            QApplication::processEvents();
        }
    }
    QString EditorText() const { return grid->InplaceEditor() ? grid->InplaceEditor()->text() : QString(); }

    std::unique_ptr<GridWindow> host;
    TStrColGrid* grid = nullptr;
    QLineEdit* other = nullptr;
    QStringList reports;
    std::function<void(int, int, const QString&)> onReport;
};

}  // namespace

// ------------------------------------------------------------------------------ editing right

TEST(EditingRight, CompanionGridEditsExactlyTheValueCells)
{
    QWidget window;
    auto* grid = new TStrColGrid(&window);
    grid->resize(200, 400);
    ConfigureCompanionGrid(*grid);
    ASSERT_TRUE(GiveFocus(*grid));
    EXPECT_EQ(grid->FindCellParam(1, 0)->GetDisplayName(), QStringLiteral("param0 (  1,  0)-(  1,  0)"));
    EXPECT_EQ(grid->FindCellParam(1, 19)->GetDisplayName(), QStringLiteral("param1 (  1,  1)-(  1, 19)"));

    for (int r = 1; r < 20; ++r) {
        ASSERT_TRUE(grid->FocusCell(1, r));
        QTest::keyClick(grid, '4');
        EXPECT_TRUE(grid->EditorMode()) << r;
        EXPECT_EQ(grid->InplaceEditor()->text(), QStringLiteral("4")) << r;
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_FALSE(grid->EditorMode()) << r;
        EXPECT_EQ(grid->Cells(1, r), QStringLiteral("4")) << r;
    }
    // The label column and the header row are fixed: a click there neither moves nor edits.
    grid->FocusCell(1, 7);
    const TRect label = grid->CellRect(0, 3);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, QPoint(label.Left + 5, label.Top + 5));
    EXPECT_EQ(grid->Col(), 1);
    EXPECT_EQ(grid->Row(), 7);
    EXPECT_EQ(grid->Cells(0, 3), QStringLiteral("stat3"));
    // The grid's own options never gained the right.
    EXPECT_EQ(grid->Options(), kNoEditing);
}

TEST(EditingRight, WithoutTheParametersNothingIsEditable)
{
    QWidget window;
    auto* grid = new TStrColGrid(&window);
    grid->resize(200, 400);
    ConfigureCompanionGrid(*grid);
    grid->CellParams().Clear();
    ASSERT_TRUE(GiveFocus(*grid));
    grid->FocusCell(1, 2);
    QTest::keyClick(grid, '4');
    EXPECT_FALSE(grid->EditorMode());
    EXPECT_EQ(grid->Cells(1, 2), QStringLiteral("0"));
}

TEST(EditingRight, MovingOffTheParameterTakesTheRightAway)
{
    // The same parameters on a grid whose label column is not fixed.
    QWidget window;
    auto* grid = new TStrColGrid(&window);
    grid->resize(200, 400);
    ConfigureCompanionGrid(*grid, 0);
    ASSERT_TRUE(GiveFocus(*grid));

    grid->FocusCell(0, 3);
    EXPECT_FALSE(grid->BaseOptions().contains(goEditing));
    QTest::keyClick(grid, '4');
    EXPECT_FALSE(grid->EditorMode());
    EXPECT_EQ(grid->Cells(0, 3), QStringLiteral("stat3"));

    QTest::keyClick(grid, Qt::Key_Right);
    EXPECT_EQ(grid->Col(), 1);
    EXPECT_TRUE(grid->BaseOptions().contains(goEditing));
    QTest::keyClick(grid, '4');
    EXPECT_TRUE(grid->EditorMode());
    // Leaving the value cell with the editor open takes the right away again (Left leaves the
    // editor from the start of its text).
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left);
    EXPECT_EQ(grid->Col(), 1);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left);
    EXPECT_EQ(grid->Col(), 0);
    EXPECT_FALSE(grid->EditorMode());
    EXPECT_FALSE(grid->BaseOptions().contains(goEditing));
    EXPECT_EQ(grid->Options(), kNoEditing);
}

// ----------------------------------------------------------------------------------- reports

TEST_F(EditingFixture, TypingReportsEveryChangeAndEnterOnceMore)
{
    grid->SetCells(1, 1, QStringLiteral("5"));
    Type("12");
    EXPECT_EQ(reports, (QStringList{"1", "12"}));
    Key(Qt::Key_Return);
    EXPECT_EQ(reports, (QStringList{"1", "12", "12"}));
    EXPECT_FALSE(grid->EditorMode());
    EXPECT_EQ(grid->Cells(1, 1), QStringLiteral("12"));
}

TEST_F(EditingFixture, DeletingReportsLikeTyping)
{
    grid->SetCells(1, 1, QStringLiteral("345"));
    Key(Qt::Key_F2);
    EXPECT_EQ(EditorText(), QStringLiteral("345"));
    Key(Qt::Key_End);
    Key(Qt::Key_Backspace);
    Key(Qt::Key_Backspace);
    Key(Qt::Key_Return);
    EXPECT_EQ(reports, (QStringList{"34", "3", "3"}));
    EXPECT_EQ(grid->Cells(1, 1), QStringLiteral("3"));
}

TEST_F(EditingFixture, OpeningAndClosingWithoutTypingReportsOnce)
{
    grid->SetCells(1, 1, QStringLiteral("8"));
    Key(Qt::Key_Return);
    EXPECT_TRUE(grid->EditorMode());
    EXPECT_TRUE(reports.isEmpty());  // the fill is not reported
    Key(Qt::Key_Return);
    EXPECT_EQ(reports, QStringList{"8"});
}

TEST_F(EditingFixture, MovingAwayReportsTheFinalTextForTheCellLeft)
{
    QList<int> rows;
    onReport = [&](int, int r, const QString&) { rows << r; };
    Type("7");
    Key(Qt::Key_Down);
    EXPECT_EQ(reports, (QStringList{"7", "7"}));
    EXPECT_EQ(rows, (QList<int>{1, 1}));
    EXPECT_EQ(grid->Row(), 2);
    EXPECT_EQ(grid->Cells(1, 1), QStringLiteral("7"));
}

TEST_F(EditingFixture, FocusLeavingTheGridReportsTheFinalText)
{
    Type("9");
    other->setFocus(Qt::OtherFocusReason);
    QApplication::processEvents();
    EXPECT_EQ(reports, (QStringList{"9", "9"}));
    EXPECT_FALSE(grid->EditorMode());
}

TEST_F(EditingFixture, LimitRefusesGrowthButNeverCutsLoadedText)
{
    grid->OnGetEditText = [this](QObject*, int, int, QString&) {
        if (TInplaceEdit* editor = grid->InplaceEditor())
            editor->SetTextLimit(3);
    };
    grid->SetCells(1, 1, QStringLiteral("12345"));
    Key(Qt::Key_F2);
    QApplication::processEvents();  // the limit lands after the fill
    EXPECT_EQ(EditorText(), QStringLiteral("12345"));
    Key(Qt::Key_End);
    Type("6");
    EXPECT_EQ(EditorText(), QStringLiteral("12345"));
    Key(Qt::Key_Backspace);
    Key(Qt::Key_Backspace);
    Type("6");
    Key(Qt::Key_Return);
    EXPECT_EQ(reports, (QStringList{"1234", "123", "123"}));
}

TEST_F(EditingFixture, HandlerSettingTheCellRefillsTheEditorWithoutAReport)
{
    onReport = [this](int c, int r, const QString& v) {
        if (v.toInt() > 255)
            grid->SetCells(c, r, QStringLiteral("255"));
    };
    Type("300");
    EXPECT_EQ(reports, (QStringList{"3", "30", "300"}));
    EXPECT_EQ(EditorText(), QStringLiteral("255"));
    Key(Qt::Key_Return);
    EXPECT_EQ(reports, (QStringList{"3", "30", "300", "255"}));
    EXPECT_EQ(grid->Cells(1, 1), QStringLiteral("255"));
}
