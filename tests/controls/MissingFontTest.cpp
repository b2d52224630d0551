// A cell parameter whose FontName names no font (possible only through loading) raises its error
// where the grid draws, selects or creates the editor on that cell. Those happen where Qt calls
// into the grid, so the error goes to the application's report, nothing crosses Qt's event loop,
// and the paint, the move or the opening stops there.

#include "GridTestUtil.h"
#include "QStringPrint.h"
#include "controls/StrCGrid.h"
#include "platform/Application.h"

#include <QApplication>
#include <QStringList>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using namespace gridtest;

namespace {

const QString kNotRegistered = QStringLiteral("CellParams で指定されたフォント名が Fonts に登録されていません");

// A window with a 4 x 3 grid (one fixed row and column) that anyone may edit, and a line edit to
// take the focus away. Cell (2,1) has a parameter naming the font "ghost", which no font has.
class MissingFontFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetApplicationExceptionHandler([this](const std::exception& e) { errors << QString::fromUtf8(e.what()); });
        host = std::make_unique<GridWindow>(300, 200);
        grid = host->grid;
        other = host->other;
        grid->BeginLoading();
        grid->SetColCount(4);
        grid->SetRowCount(3);
        grid->SetDefaultColWidth(50);
        grid->SetDefaultRowHeight(16);
        grid->SetOptions(grid->Options() + goEditing);
        TSCGCellParam* ghost = grid->CellParams().Add();
        ghost->SetCol(2);
        ghost->SetRow(1);
        ghost->SetFontName(QStringLiteral("ghost"));
        grid->Loaded();
        grid->OnDrawCell = [this](QObject*, int c, int r, TRect, TGridDrawState) {
            drawn << QStringLiteral("%1,%2").arg(c).arg(r);
        };
    }
    void TearDown() override { SetApplicationExceptionHandler(nullptr); }

    // Shows the window with the grid focused, and the editor created on (1,1) and closed again.
    void ShowWithEditor()
    {
        ASSERT_TRUE(GiveFocus(*grid));
        QTest::keyClick(grid, Qt::Key_F2);
        ASSERT_NE(grid->InplaceEditor(), nullptr);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        ASSERT_FALSE(grid->EditorMode());
        QApplication::processEvents();
        errors.clear();
    }

    std::unique_ptr<GridWindow> host;
    TStrColGrid* grid = nullptr;
    QLineEdit* other = nullptr;
    QStringList errors;
    QStringList drawn;
};

}  // namespace

TEST_F(MissingFontFixture, PaintStopsAtTheCellAndReportsOnceThePaintIsOver)
{
    host->window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(host->window.get()));
    QApplication::processEvents();
    errors.clear();
    drawn.clear();

    EXPECT_NO_THROW(grid->viewport()->repaint());
    // Rows are painted from the top, each from the left: the paint got as far as (1,1).
    EXPECT_EQ(drawn, (QStringList{"0,0", "1,0", "2,0", "3,0", "0,1", "1,1"}));
    EXPECT_TRUE(errors.isEmpty());                 // not from inside the paint
    EXPECT_NO_THROW(grid->viewport()->repaint());  // failing again before the report: one report
    EXPECT_NO_THROW(QApplication::processEvents());
    EXPECT_EQ(errors, QStringList{kNotRegistered});
}

TEST_F(MissingFontFixture, MovingOntoTheCellIsReportedAndDoesNotHappen)
{
    ShowWithEditor();
    EXPECT_NO_THROW(QTest::keyClick(grid, Qt::Key_Right));
    EXPECT_EQ(errors, QStringList{kNotRegistered});
    EXPECT_EQ(grid->Col(), 1);
    EXPECT_EQ(grid->LastCol(), 1);

    errors.clear();
    const TRect cell = grid->CellRect(2, 1);
    EXPECT_NO_THROW(QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, QPoint(cell.Left + 5, cell.Top + 5)));
    EXPECT_EQ(errors, QStringList{kNotRegistered});
    EXPECT_EQ(grid->Col(), 1);

    // The rest of the grid is still reachable.
    errors.clear();
    QTest::keyClick(grid, Qt::Key_Down);
    EXPECT_EQ(grid->Row(), 2);
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(MissingFontFixture, OpeningTheEditorOnTheCellIsReportedAndNoEditorIsLeft)
{
    grid->SetDesigning(true);  // the designer's selection does not touch the editor or the fonts
    grid->FocusCell(2, 1);
    grid->SetDesigning(false);
    ASSERT_TRUE(GiveFocus(*grid));
    errors.clear();

    for (Qt::Key open : {Qt::Key_F2, Qt::Key_Return, Qt::Key_5}) {
        errors.clear();
        EXPECT_NO_THROW(QTest::keyClick(grid, open)) << open;
        EXPECT_EQ(errors, QStringList{kNotRegistered}) << open;
        EXPECT_FALSE(grid->EditorMode()) << open;
        EXPECT_EQ(grid->InplaceEditor(), nullptr) << open;
        EXPECT_TRUE(grid->findChildren<TInplaceEdit*>().isEmpty()) << open;
    }
}

TEST_F(MissingFontFixture, EnteringTheGridOnTheCellIsReported)
{
    ShowWithEditor();
    grid->SetDesigning(true);
    grid->FocusCell(2, 1);
    grid->SetDesigning(false);
    int entered = 0;
    grid->OnEnter = [&](QObject*) { ++entered; };
    other->setFocus();
    errors.clear();

    // DoEnter raises OnEnter, then applies the current cell, whose font is missing.
    EXPECT_NO_THROW(grid->setFocus());
    EXPECT_EQ(entered, 1);
    EXPECT_EQ(errors, QStringList{kNotRegistered});
    EXPECT_TRUE(grid->hasFocus());
}
