// Cell drawing, checked on the painted image where a rule is exact: focus frame dots, the inverted
// pixel, inner lines and bands, FontWidth, the raised frame of fixed cells, backgrounds and the
// highlight; and the drawing events with what each may change.

#include "GridTestUtil.h"
#include "QStringPrint.h"
#include "controls/StrCGrid.h"

#include <QImage>

#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

using namespace gridtest;

namespace {

// Registers a parameter for one cell and hands it back for further setup. The grid keeps the
// entry, so the tests hold the pointer only while their grid lives and never delete it. Settings
// other than the position stay at their defaults.
TSCGCellParam* AddCellParam(TStrColGrid& grid, int col, int row)
{
    TSCGCellParam* p = grid.CellParams().Add();
    p->SetCol(col);
    p->SetRow(row);
    return p;
}

// The lines that OnDrawTextOneLine sees for one cell, with their bands.
struct LineRecord {
    QString text;
    TRect band;
};

// Paints the whole grid once and keeps the line events of the one cell asked for, in the order
// they arrive. It takes over the grid's OnDrawTextOneLine and leaves it empty, so a test that
// needs its own handler must set it after this call.
std::vector<LineRecord> LinesOf(TStrColGrid& grid, int col, int row)
{
    std::vector<LineRecord> lines;
    grid.OnDrawTextOneLine = [&](QObject*, TStrColGrid*, TRect r, int c, int rr, int, TGridDrawState, QString& text,
                                 TAlignment&, TTextLayout&, bool&) {
        if (c == col && rr == row)
            lines.push_back({text, r});
    };
    grid.RenderToImage();
    // The handler refers to local variables of this function. If it stayed set, the next paint
    // would write to a vector that no longer exists.
    grid.OnDrawTextOneLine = nullptr;
    return lines;
}

}  // namespace

// ------------------------------------------------------------------------------ focus frame

TEST(FocusFrame, DotsOfA50x16CellByTheSidesAsked)
{
    struct Case {
        bool left, right;
    };
    const Case cases[] = {{true, true}, {true, false}, {false, true}, {false, false}};
    for (const Case& c : cases) {
        // Without fixed cells a rectangle at 0,0 counts as a normal cell. With a fixed row or
        // column the same place would get no frame, as the next test shows.
        auto grid = MakeGrid(2, 2, 0, 0);
        // The image is larger than the 50x16 frame, so a dot drawn past the right or bottom edge
        // is found too.
        QImage image(60, 20, QImage::Format_RGB32);
        image.fill(Qt::white);
        grid->Canvas().BeginPaint(&image);
        grid->DrawFocusFrame(TRect{0, 0, 50, 16}, c.left, c.right);
        grid->Canvas().EndPaint();

        // Both horizontal edges take their dots from x alone: 0, 2, ... 48, even on row 15, which
        // is odd. The corners at x 0 are therefore black whether or not the left side is asked
        // for, and those at x 49 stay white.
        std::set<std::pair<int, int>> dots;
        for (int x = 0; x <= 48; x += 2) {
            dots.insert({x, 0});
            dots.insert({x, 15});
        }
        // The sides use even y from 2 to 14. The right side is column 49, an odd x that the
        // horizontal edges never touch, so without c.right that whole column stays white.
        for (int y = 2; y <= 14; y += 2) {
            if (c.left)
                dots.insert({0, y});
            if (c.right)
                dots.insert({49, y});
        }
        // Each pixel is compared, so missing and surplus dots both fail. ASSERT stops at the first
        // difference instead of reporting up to 1200 of them.
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                ASSERT_EQ(At(image, x, y), dots.count({x, y}) ? qRgb(0, 0, 0) : qRgb(255, 255, 255))
                    << "left " << c.left << " right " << c.right << " at " << x << "," << y;
    }
}

// Covers both kinds of fixed cell: (0,1) lies in the fixed column and (1,0) in the fixed row.
// DrawFocusFrame gets only a rectangle, so the kind of cell has to follow from its position. Both
// sides are asked for, and still no pixel may change.
TEST(FocusFrame, NothingForAFixedCell)
{
    auto grid = MakeGrid(3, 3, 1, 1);
    QImage image(grid->viewport()->size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    grid->Canvas().BeginPaint(&image);
    grid->DrawFocusFrame(grid->CellRect(0, 1), true, true);
    grid->DrawFocusFrame(grid->CellRect(1, 0), true, true);
    grid->Canvas().EndPaint();
    EXPECT_EQ(CountInk(image, TRect{0, 0, image.width(), image.height()}, qRgb(255, 255, 255)), 0);
}

TEST(FocusFrame, PaintedOnTheCurrentCellOnlyWhileTheGridHoldsTheFocus)
{
    auto grid = MakeGrid(3, 3, 1, 1);
    grid->SetColor(clWhite);
    const TRect r = grid->CellRect(1, 1);
    // The loops below count on a 50x16 cell, so another default size must stop the test here and
    // not show up as wrong dots.
    ASSERT_EQ(r.Width(), 50);
    ASSERT_EQ(r.Height(), 16);

    // With FocusDraw on, the selected cell would be highlighted while the grid has no focus, and
    // the highlight would count as ink on the white cell.
    grid->SetFocusDraw(false);
    const QImage unfocused = grid->RenderToImage();
    EXPECT_EQ(CountInk(unfocused, r, qRgb(255, 255, 255)), 0);

    ASSERT_TRUE(GiveFocus(*grid));
    const QImage focused = grid->RenderToImage();
    // Dots are counted from the cell's own corner, not from the image origin. On the white
    // background an inverted pixel is black, so even offsets are black and odd ones keep the
    // background.
    for (int x = 0; x < 50; ++x) {
        const QRgb expect = x % 2 == 0 ? qRgb(0, 0, 0) : qRgb(255, 255, 255);
        EXPECT_EQ(At(focused, r.Left + x, r.Top), expect) << x;
        EXPECT_EQ(At(focused, r.Left + x, r.Bottom - 1), expect) << x;
    }
    // The corners are left to the loop above because the two rules disagree there: at offset
    // (0,15) the row rule gives black for the even x, while the column rule would give white for
    // the odd y.
    for (int y = 1; y < 15; ++y) {
        const QRgb expect = y % 2 == 0 ? qRgb(0, 0, 0) : qRgb(255, 255, 255);
        EXPECT_EQ(At(focused, r.Left, r.Top + y), expect) << y;
        EXPECT_EQ(At(focused, r.Right - 1, r.Top + y), expect) << y;
    }
    // The neighbour has no frame.
    const TRect n = grid->CellRect(2, 1);
    EXPECT_EQ(CountInk(focused, n, qRgb(255, 255, 255)), 0);
}

// A pixel normally becomes its complement, 255 minus each channel. If the three channel
// differences between old and new colour add up to less than 24, the change would hardly show, and
// the pixel becomes white instead.
TEST(FocusFrame, InvertedPixelTurnsNearGreysWhite)
{
    struct Case {
        QRgb before;
        QRgb after;
    };
    // A channel v differs from its complement by |2v - 255|, which is odd, and three odd numbers
    // have an odd sum. A sum of 24 therefore can't occur, and the cases with 23 and 25 are the
    // closest possible on either side of the limit.
    const Case cases[] = {
        {qRgb(255, 255, 255), qRgb(0, 0, 0)},
        {qRgb(0, 0, 0), qRgb(255, 255, 255)},
        {qRgb(0xC0, 0xC0, 0xC0), qRgb(0x3F, 0x3F, 0x3F)},
        {qRgb(255, 0, 0), qRgb(0, 255, 255)},
        {qRgb(0x80, 0x80, 0x80), qRgb(255, 255, 255)},  // differences 1+1+1
        {qRgb(0x7F, 0x7F, 0x7F), qRgb(255, 255, 255)},
        {qRgb(0x83, 0x83, 0x83), qRgb(255, 255, 255)},     // 7+7+7 = 21, still below 24
        {qRgb(0x84, 0x84, 0x84), qRgb(0x7B, 0x7B, 0x7B)},  // 9+9+9 = 27
        {qRgb(0x80, 0x80, 0x8B), qRgb(0x7F, 0x7F, 0x74)},  // 1+1+23 = 25
        {qRgb(0x80, 0x80, 0x8A), qRgb(255, 255, 255)},     // 1+1+21 = 23
    };
    auto grid = MakeGrid(2, 2, 0, 0);
    QImage image(1, 1, QImage::Format_RGB32);
    for (const Case& c : cases) {
        image.setPixel(0, 0, c.before);
        grid->Canvas().BeginPaint(&image);
        grid->InvertFocusPixel(0, 0);
        grid->Canvas().EndPaint();
        EXPECT_EQ(At(image, 0, 0), c.after) << std::hex << c.before;
    }
}

// ---------------------------------------------------------------------- lines and bands

TEST(CellLines, InnerLineAtTheTopOfTheSecondBandByCellKind)
{
    // The field top is the colour of the first pixel row of the second band. shadowAbove tells
    // whether the last row of the first band carries a shadow line.
    struct Case {
        const char* what;
        int col, row;
        bool ctl3D;
        TColor top;
        bool shadowAbove;
    };
    const Case cases[] = {
        {"normal cell", 1, 1, true, clSilver, false},
        {"fixed cell, 3D", 0, 1, true, clBtnHighlight, true},
        {"fixed cell, flat", 0, 1, false, clSilver, true},
    };
    for (const Case& c : cases) {
        auto grid = MakeGrid(3, 3, 1, 1);
        // Cell (1,1) is the current cell. Its highlight would replace the grid colour that the
        // check above the line expects.
        grid->SetFocusDraw(false);
        grid->SetCtl3D(c.ctl3D);
        // Two lines in a 16 pixel cell give two bands of 8, so the inner line lies at offset 8 and
        // a shadow line at offset 7.
        grid->SetCells(c.col, c.row, QStringLiteral("1\r2"));
        const QImage image = grid->RenderToImage();
        const TRect r = grid->CellRect(c.col, c.row);
        // The frame of a fixed cell takes the outer columns.
        for (int x = r.Left + 1; x < r.Right - 1; ++x) {
            EXPECT_EQ(At(image, x, r.Top + 8), Rgb(c.top)) << c.what << " x " << x;
            if (c.shadowAbove) {
                EXPECT_EQ(At(image, x, r.Top + 7), Rgb(clBtnShadow)) << c.what << " x " << x;
            }
        }
        // Without a shadow, row 7 still belongs to the first line of text. The pixel is taken near
        // the right edge, where the single digit doesn't reach.
        if (!c.shadowAbove) {
            EXPECT_EQ(At(image, r.Right - 3, r.Top + 7), Rgb(grid->Color())) << c.what;
        }
    }
}

TEST(CellLines, WithoutHorzLineInTheCellOptionsNoInnerLine)
{
    auto grid = MakeGrid(3, 3, 1, 1);
    grid->SetFocusDraw(false);
    TSCGCellParam* p = AddCellParam(*grid, 1, 1);
    // The cell's options are the grid's minus one flag, so a missing line can only come from
    // goHorzLine. They count for this cell once OptionsEnabled is set.
    p->SetOptions(grid->Options() - goHorzLine);
    p->SetOptionsEnabled(true);
    grid->SetCells(1, 1, QStringLiteral("1\r2"));
    const QImage image = grid->RenderToImage();
    const TRect r = grid->CellRect(1, 1);
    // This is the row where the previous test finds the silver line for the same text and cell
    // size.
    EXPECT_EQ(At(image, r.Right - 3, r.Top + 8), Rgb(grid->Color()));
}

TEST(CellLines, ThreeLinesInSixteenPixelsMakeBandsOfFiveFiveAndSix)
{
    auto grid = MakeGrid(3, 3, 1, 1);
    grid->SetFocusDraw(false);
    grid->SetCells(1, 1, QStringLiteral("a\rb\rc"));
    const TRect r = grid->CellRect(1, 1);
    const std::vector<LineRecord> lines = LinesOf(*grid, 1, 1);
    ASSERT_EQ(lines.size(), 3u);
    // 16 / 3 gives 5 with 1 left over, and the last band takes the rest: 0-5, 5-10, 10-16. A
    // bottom is exclusive, so it equals the top of the next band and no pixel row is lost or
    // shared.
    const int tops[] = {0, 5, 10}, bottoms[] = {5, 10, 16};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(lines[i].band, (TRect{r.Left, r.Top + tops[i], r.Right, r.Top + bottoms[i]})) << i;
    }
    const QImage image = grid->RenderToImage();
    // Both inner lines must run unbroken over the full width. A normal cell has no frame to cut
    // them short, and the text of a band may not cover its first row.
    for (int y : {5, 10})
        for (int x = r.Left; x < r.Right; ++x)
            ASSERT_EQ(At(image, x, r.Top + y), Rgb(clSilver)) << x << "," << y;
}

TEST(CellLines, TextSplitsAtEveryKindOfBreakAndCaptionTypesComposeIt)
{
    struct Case {
        const char* what;
        bool param;
        TSCGCellCaptionType type;
        const char* caption;
        const char* cell;
        std::vector<const char*> lines;
    };
    // A break ends a line, so nothing follows a final one: "\r\r" gives two empty lines, not
    // three. Only CR followed by LF counts as a pair. ctTop with an empty text still gives two
    // lines although "a\r" gives one, so caption and text can't simply be joined with a break and
    // then split.
    const std::vector<Case> cases = {
        {"CR", false, ctCellText, "", "a\rb", {"a", "b"}},
        {"LF", false, ctCellText, "", "a\nb", {"a", "b"}},
        {"CRLF is one break", false, ctCellText, "", "a\r\nb", {"a", "b"}},
        {"LF CR is two", false, ctCellText, "", "a\n\rb", {"a", "", "b"}},
        {"break at the end adds nothing", false, ctCellText, "", "a\r", {"a"}},
        {"two breaks are two empty lines", false, ctCellText, "", "\r\r", {"", ""}},
        {"empty text is one empty line", false, ctCellText, "", "", {""}},
        {"ctCaption with caption", true, ctCaption, "cap", "txt", {"cap"}},
        {"ctCaption without caption", true, ctCaption, "", "txt", {"txt"}},
        {"ctCellText with text", true, ctCellText, "cap", "txt", {"txt"}},
        {"ctCellText without text", true, ctCellText, "cap", "", {"cap"}},
        {"ctCellText both empty", true, ctCellText, "", "", {""}},
        {"ctHeader", true, ctHeader, "cap", "txt", {"captxt"}},
        {"ctFooter", true, ctFooter, "cap", "txt", {"txtcap"}},
        {"ctTop", true, ctTop, "cap", "txt", {"cap", "txt"}},
        {"ctTop keeps the upper line without text", true, ctTop, "cap", "", {"cap", ""}},
        {"ctBottom", true, ctBottom, "cap", "txt", {"txt", "cap"}},
        {"ctBottom without text", true, ctBottom, "cap", "", {"", "cap"}},
    };
    for (const Case& c : cases) {
        auto grid = MakeGrid(3, 3, 1, 1);
        // When param is false the cell gets no parameter at all, and the type and caption in that
        // row of the table are not used.
        if (c.param) {
            TSCGCellParam* p = AddCellParam(*grid, 1, 1);
            p->SetCaptionType(c.type);
            p->SetCaption(QString::fromUtf8(c.caption));
        }
        grid->SetCells(1, 1, QString::fromUtf8(c.cell));
        const std::vector<LineRecord> lines = LinesOf(*grid, 1, 1);
        // The sizes must agree before the loop indexes both lists by the same i.
        ASSERT_EQ(lines.size(), c.lines.size()) << c.what;
        for (size_t i = 0; i < lines.size(); ++i)
            EXPECT_EQ(lines[i].text, QString::fromUtf8(c.lines[i])) << c.what << " line " << i;
    }
}

TEST(CellLines, CellDivideOffWrapsTheTextWithoutLineEvents)
{
    // Rows are 60 pixels high here, which leaves room for several rows of wrapped text in the 50
    // pixel wide cell.
    auto grid = MakeGrid(3, 3, 1, 1, 50, 60);
    grid->SetFocusDraw(false);
    grid->SetCellDivide(false);
    grid->SetCells(1, 1, QStringLiteral("wwww wwww wwww"));
    // The text is then drawn as one block and not band by band, so OnDrawTextOneLine is not raised
    // for the cell.
    EXPECT_TRUE(LinesOf(*grid, 1, 1).empty());

    const QImage image = grid->RenderToImage();
    const TRect r = grid->CellRect(1, 1);
    const QRgb bg = Rgb(grid->Color());
    // The top two pixel rows and the right two columns must stay empty, even with text that fills
    // the width.
    EXPECT_EQ(CountInk(image, TRect{r.Left, r.Top, r.Right, r.Top + 2}, bg), 0);
    EXPECT_EQ(CountInk(image, TRect{r.Right - 2, r.Top, r.Right, r.Bottom}, bg), 0);
    // More than one row of text: the words were wrapped.
    EXPECT_GT(CountInk(image, TRect{r.Left, r.Top + 2, r.Right, r.Top + 16}, bg), 0);
    EXPECT_GT(CountInk(image, TRect{r.Left, r.Top + 20, r.Right, r.Top + 32}, bg), 0);
}

// ------------------------------------------------------------------------------- FontWidth

TEST(CellText, FontWidthDrawsThatManyCopiesAPixelApart)
{
    // left starts above and right below any x in the image, so the first ink pixel sets both.
    // Without ink they keep these values, and only count means anything.
    struct Ink {
        int count = 0, left = 1 << 20, right = -1;
    };
    // Builds a new grid for each width, so the three measurements share no state. Ink is a pixel
    // in the cell that differs from the background.
    auto inkFor = [](int width) {
        auto grid = MakeGrid(3, 3, 1, 1);
        grid->SetFocusDraw(false);
        AddCellParam(*grid, 1, 1)->SetFontWidth(width);
        grid->SetCells(1, 1, QStringLiteral("888"));
        const QImage image = grid->RenderToImage();
        const TRect r = grid->CellRect(1, 1);
        const QRgb bg = Rgb(grid->Color());
        Ink ink;
        for (int y = r.Top; y < r.Bottom; ++y)
            for (int x = r.Left; x < r.Right; ++x)
                if (At(image, x, y) != bg) {
                    ++ink.count;
                    ink.left = std::min(ink.left, x);
                    ink.right = std::max(ink.right, x);
                }
        return ink;
    };
    // Width 0 draws nothing and width 1 draws the text once. Width 2 draws it again one pixel to
    // the right, so the left edge stays and the right edge moves by 1: ink from 3 to 20 would
    // become 3 to 21.
    const Ink none = inkFor(0), one = inkFor(1), two = inkFor(2);
    EXPECT_EQ(none.count, 0);
    ASSERT_GT(one.count, 0);
    EXPECT_GT(two.count, one.count);
    EXPECT_EQ(two.left, one.left);
    EXPECT_EQ(two.right, one.right + 1);
}

TEST(CellText, RightAlignedTextWiderThanItsCellIsClippedToIt)
{
    auto grid = MakeGrid(4, 3, 1, 1);
    // The left neighbour (1,1) is the current cell. Its highlight would count as ink in the check
    // that no text runs into it.
    grid->SetFocusDraw(false);
    AddCellParam(*grid, 2, 1)->SetAlignment(taRightJustify);
    grid->SetCells(2, 1, QStringLiteral("12345678901234567890"));
    const QImage image = grid->RenderToImage();
    const QRgb bg = Rgb(grid->Color());
    const TRect r = grid->CellRect(2, 1);
    EXPECT_GT(CountInk(image, TRect{r.Left, r.Top, r.Left + 5, r.Bottom}, bg), 0);  // starts left of the cell
    // Right-aligned text that is too wide runs over to the left, so the left neighbour is the cell
    // that clipping has to protect.
    EXPECT_EQ(CountInk(image, grid->CellRect(1, 1), bg), 0);
    EXPECT_EQ(CountInk(image, TRect{r.Right - 2, r.Top, r.Right, r.Bottom}, bg), 0);
}

// ------------------------------------------------------------------------- fixed cell frame

TEST(FixedCellFrame, RaisedWithCtl3DAndNoneWithout)
{
    for (bool ctl3D : {true, false}) {
        auto grid = MakeGrid(3, 3, 1, 1);
        grid->SetCtl3D(ctl3D);
        // Yellow differs from both frame colours, so a missing frame and a drawn one can't be
        // confused.
        grid->SetFixedColor(clYellow);
        const QImage image = grid->RenderToImage();
        const TRect r = grid->CellRect(0, 1);
        const QRgb light = ctl3D ? Rgb(clBtnHighlight) : Rgb(clYellow);
        const QRgb grey = ctl3D ? Rgb(clGray) : Rgb(clYellow);
        for (int x = r.Left; x < r.Right; ++x)
            EXPECT_EQ(At(image, x, r.Top), light) << "top " << x;
        // The corners have fixed owners. The light top row includes the upper right corner, and
        // the grey bottom row includes the lower left one, so the left side ends one pixel early
        // and the right side starts one pixel late.
        for (int y = r.Top; y < r.Bottom - 1; ++y)
            EXPECT_EQ(At(image, r.Left, y), light) << "left " << y;
        for (int x = r.Left; x < r.Right; ++x)
            EXPECT_EQ(At(image, x, r.Bottom - 1), grey) << "bottom " << x;
        for (int y = r.Top + 1; y < r.Bottom; ++y)
            EXPECT_EQ(At(image, r.Right - 1, y), grey) << "right " << y;
        // One pixel further in the fixed colour shows again, so the frame is one pixel thick.
        EXPECT_EQ(At(image, r.Left + 1, r.Top + 1), Rgb(clYellow));
    }
}

// ------------------------------------------------------------------ background and highlight

TEST(CellBackground, ColourByParameterAndCellKind)
{
    auto grid = MakeGrid(4, 4, 1, 1);
    grid->SetFocusDraw(false);
    grid->SetColor(clAqua);
    grid->SetFixedColor(clYellow);
    AddCellParam(*grid, 2, 1)->SetCellColor(clRed);  // without CellColorEnabled
    TSCGCellParam* red = AddCellParam(*grid, 3, 1);
    red->SetCellColor(clRed);
    red->SetCellColorEnabled(true);
    TSCGCellParam* fixedRed = AddCellParam(*grid, 0, 2);
    fixedRed->SetCellColor(clRed);
    // A parameter colour also replaces FixedColor: (0,2) is expected red while its fixed neighbour
    // (0,1) stays yellow.
    fixedRed->SetCellColorEnabled(true);
    TSCGCellParam* brush = AddCellParam(*grid, 2, 2);
    brush->Brush().SetColor(clBlue);
    brush->SetBrushEnabled(true);

    const QImage image = grid->RenderToImage();
    struct Case {
        int col, row;
        TColor color;
    };
    const Case cases[] = {
        {1, 1, clAqua}, {2, 1, clAqua}, {3, 1, clRed}, {0, 1, clYellow}, {0, 2, clRed}, {2, 2, clBlue},
    };
    for (const Case& c : cases) {
        const TRect r = grid->CellRect(c.col, c.row);
        // The sample lies near the lower left corner, inside the one pixel frame that fixed cells
        // have.
        EXPECT_EQ(At(image, r.Left + 2, r.Bottom - 3), Rgb(c.color)) << c.col << "," << c.row;
    }
    // The brush fills exactly the cell: its last column and row, and not the grid line after them.
    const TRect b = grid->CellRect(2, 2);
    EXPECT_EQ(At(image, b.Right - 1, b.Bottom - 1), Rgb(clBlue));
    EXPECT_EQ(At(image, b.Right, b.Top + 3), Rgb(clSilver));
    EXPECT_EQ(At(image, b.Left + 3, b.Bottom), Rgb(clSilver));
}

TEST(CellBackground, HighlightOfSelectedCellsByFocusAndFocusDraw)
{
    struct Case {
        const char* what;
        bool focus;
        bool focusDraw;
        bool drawFocusSelected;
        TColor current;  // the current cell (1,1)
        TColor other;    // another selected cell (2,1)
    };
    // Without the focus, FocusDraw alone decides for both selected cells. With the focus, the
    // other selected cells are highlighted even though FocusDraw is off, and the current cell
    // joins them only with goDrawFocusSelected.
    const Case cases[] = {
        {"unfocused, FocusDraw", false, true, false, clYellow, clYellow},
        {"unfocused, no FocusDraw", false, false, false, clAqua, clAqua},
        {"focused", true, false, false, clAqua, clYellow},
        {"focused, goDrawFocusSelected", true, false, true, clYellow, clYellow},
    };
    for (const Case& c : cases) {
        auto grid = MakeGrid(4, 3, 1, 1);
        grid->SetColor(clAqua);
        grid->SetFocusCellColor(clYellow);
        grid->SetFocusDraw(c.focusDraw);
        if (c.drawFocusSelected)
            grid->SetOptions(grid->Options() + goDrawFocusSelected);
        // The rectangle is given in cells and includes its right and bottom ends: columns 1 to 2
        // of row 1. Cell (3,1) stays outside and must keep the grid colour in each case.
        grid->SetSelection(TGridRect{1, 1, 2, 1});
        if (c.focus) {
            ASSERT_TRUE(GiveFocus(*grid)) << c.what;
        }
        const QImage image = grid->RenderToImage();
        const TRect cur = grid->CellRect(1, 1), other = grid->CellRect(2, 1), plain = grid->CellRect(3, 1);
        EXPECT_EQ(At(image, cur.Left + 3, cur.Bottom - 3), Rgb(c.current)) << c.what;
        EXPECT_EQ(At(image, other.Left + 3, other.Bottom - 3), Rgb(c.other)) << c.what;
        EXPECT_EQ(At(image, plain.Left + 3, plain.Bottom - 3), Rgb(clAqua)) << c.what;
    }
}

TEST(CellBackground, FontColourOfHighlightedCells)
{
    struct Case {
        const char* what;
        bool focusFontEnabled;
        bool paramFontEnabled;
        int col;
        TColor expected;
    };
    // For a highlighted cell the focus font colour wins over the parameter's, and the font's own
    // colour is used when neither is enabled. In the last case both are enabled, but column 3 is
    // not selected, so the focus font colour doesn't apply.
    const Case cases[] = {
        {"focus font colour first", true, true, 2, clRed},
        {"else the parameter's", false, true, 2, clGreen},
        {"else the font's own", false, false, 2, clWindowText},
        {"not highlighted: the parameter's", true, true, 3, clGreen},
    };
    for (const Case& c : cases) {
        auto grid = MakeGrid(4, 3, 1, 1);
        grid->SetFocusCellFontColor(clRed);
        grid->SetFocusCellFontColorEnabled(c.focusFontEnabled);
        // Columns 2 and 3 get the same parameter, so only the highlight can make their font
        // colours differ.
        for (int col : {2, 3}) {
            TSCGCellParam* p = AddCellParam(*grid, col, 1);
            p->SetFontColor(clGreen);
            p->SetFontColorEnabled(c.paramFontEnabled);
        }
        grid->SetSelection(TGridRect{1, 1, 2, 1});  // unfocused, FocusDraw: (1,1) and (2,1) highlighted
        // No case expects this value, so the check also fails if the line event for the cell never
        // comes.
        TColor seen = -1;
        grid->OnDrawTextOneLine = [&](QObject*, TStrColGrid* g, TRect, int col, int row, int, TGridDrawState, QString&,
                                      TAlignment&, TTextLayout&, bool&) {
            if (col == c.col && row == 1)
                seen = g->Canvas().Font().Color();
        };
        grid->RenderToImage();
        EXPECT_EQ(seen, c.expected) << c.what;
    }
}

TEST(FocusFrame, RowSelectFramesTheCurrentRowInPieces)
{
    auto grid = MakeGrid(4, 3, 1, 1);
    grid->SetColor(clWhite);
    // The row is highlighted while the grid has the focus. A white highlight keeps the background
    // white, so the inverted dots come out black; on a coloured one they would be its complement.
    grid->SetFocusCellColor(clWhite);
    grid->SetFocusDraw(false);
    grid->SetOptions(grid->Options() + goRowSelect);
    ASSERT_TRUE(GiveFocus(*grid));
    const QImage image = grid->RenderToImage();
    const QRgb black = qRgb(0, 0, 0);
    struct Case {
        int col;
        bool left, right;
    };
    // Only the ends of the row get a vertical side: the left one in column 1, the right one in
    // column 3. The top and bottom dots run through all three cells, so the pieces look like one
    // frame.
    const Case cases[] = {{1, true, false}, {2, false, false}, {3, false, true}};
    for (const Case& c : cases) {
        const TRect r = grid->CellRect(c.col, 1);
        EXPECT_EQ(At(image, r.Left + 2, r.Top), black) << c.col;
        EXPECT_EQ(At(image, r.Left + 2, r.Bottom - 1), black) << c.col;
        // Offset 2 is even and away from the corners, so it is black only if that side was really
        // drawn.
        EXPECT_EQ(At(image, r.Left, r.Top + 2) == black, c.left) << c.col;
        EXPECT_EQ(At(image, r.Right - 1, r.Top + 2) == black, c.right) << c.col;
        EXPECT_EQ(CountInk(image, grid->CellRect(c.col, 2), qRgb(255, 255, 255)), 0) << c.col;
    }
}

// --------------------------------------------------------------------------- drawing events

TEST(DrawingEvents, OrderForCellsWithAndWithoutAParameter)
{
    // With two cells and no fixed ones the log stays short, and it shows the cell without a
    // parameter next to the cell with one.
    auto grid = MakeGrid(2, 1, 0, 0);
    grid->SetCaption(QStringLiteral("gridcap"));
    TSCGCellParam* p = AddCellParam(*grid, 1, 0);
    p->SetCaption(QStringLiteral("pcap"));
    grid->SetCells(0, 0, QStringLiteral("x"));
    grid->SetCells(1, 0, QStringLiteral("y"));

    QStringList log;
    // Handlers log whether the sender is the object they are set on, or for the grid's
    // OnOutCellText the grid it is passed. The comparison prints as 1 when it holds.
    grid->BeforeDraw = [&](QObject* s) { log << QStringLiteral("before %1").arg(s == grid.get()); };
    grid->OnOutCellText = [&](QObject* s, TStrColGrid* g, TRect, int c, int r, const QString& cap, QString& v, bool&) {
        log << QStringLiteral("grid out %1,%2 %3 %4 %5").arg(c).arg(r).arg(cap, v).arg(s == g);
    };
    p->OnOutCellText = [&](QObject* s, TStrColGrid*, TRect, int c, int r, const QString& cap, QString& v, bool&) {
        log << QStringLiteral("param out %1,%2 %3 %4 %5").arg(c).arg(r).arg(cap, v).arg(s == p);
    };
    grid->OnDrawTextOneLine = [&](QObject* s, TStrColGrid*, TRect, int c, int r, int i, TGridDrawState, QString& t,
                                  TAlignment&, TTextLayout&, bool&) {
        log << QStringLiteral("grid line %1,%2 #%3 %4 %5").arg(c).arg(r).arg(i).arg(t).arg(s == grid.get());
    };
    p->OnDrawTextOneLine = [&](QObject* s, TStrColGrid*, TRect, int c, int r, int i, TGridDrawState, QString& t,
                               TAlignment&, TTextLayout&, bool&) {
        log << QStringLiteral("param line %1,%2 #%3 %4 %5").arg(c).arg(r).arg(i).arg(t).arg(s == p);
    };
    grid->OnDrawCell = [&](QObject* s, int c, int r, TRect, TGridDrawState) {
        log << QStringLiteral("grid cell %1,%2 %3").arg(c).arg(r).arg(s == grid.get());
    };
    p->OnDrawCell = [&](QObject* s, TStrColGrid* g, int c, int r, TRect, TGridDrawState) {
        log << QStringLiteral("param cell %1,%2 %3 %4").arg(c).arg(r).arg(s == p).arg(g == grid.get());
    };
    grid->RenderToImage();

    // BeforeDraw comes once per paint. In each cell the text event comes first, then the lines,
    // then the finished cell. The parameter's OnOutCellText replaces the grid's, while for the
    // line and cell events the grid's handler runs first and the parameter's follows.
    const QStringList expected = {
        "before 1",
        "grid out 0,0 gridcap x 1",
        "grid line 0,0 #0 x 1",
        "grid cell 0,0 1",
        "param out 1,0 pcap y 1",
        "grid line 1,0 #0 y 1",
        "param line 1,0 #0 y 1",
        "grid cell 1,0 1",
        "param cell 1,0 1 1",
    };
    EXPECT_EQ(log, expected);
}

TEST(DrawingEvents, WhatTheHandlersChangeAndWhatTheyKeep)
{
    struct Seen {
        QString text;
        TColor fontColor;
    };
    for (bool reset : {true, false}) {
        auto grid = MakeGrid(2, 1, 0, 0);
        TSCGCellParam* p = AddCellParam(*grid, 1, 0);
        grid->SetCells(1, 0, QStringLiteral("a"));
        // The text event runs before the text is split, so the break it puts in makes two line
        // events. doReset decides whether the font colour set here is dropped again before the
        // lines are drawn.
        p->OnOutCellText = [&](QObject*, TStrColGrid* g, TRect, int, int, const QString&, QString& v, bool& doReset) {
            v = QStringLiteral("b\rc");
            g->Canvas().Font().SetColor(clRed);
            doReset = reset;
        };
        std::vector<Seen> gridSaw, paramSaw;
        grid->OnDrawTextOneLine = [&](QObject*, TStrColGrid* g, TRect, int c, int, int, TGridDrawState, QString& t,
                                      TAlignment& a, TTextLayout&, bool&) {
            // Cell (0,0) raises a line event too, because an empty text counts as one empty line.
            if (c != 1)
                return;
            gridSaw.push_back({t, g->Canvas().Font().Color()});
            // Text and alignment are passed by reference and travel on to the parameter's handler.
            // The blue font set on the canvas is undone before that handler runs and before the
            // next line.
            t += QStringLiteral("!");
            a = taRightJustify;
            g->Canvas().Font().SetColor(clBlue);
        };
        TAlignment paramSawAlignment = taLeftJustify;
        p->OnDrawTextOneLine = [&](QObject*, TStrColGrid* g, TRect, int, int, int, TGridDrawState, QString& t,
                                   TAlignment& a, TTextLayout&, bool&) {
            paramSaw.push_back({t, g->Canvas().Font().Color()});
            paramSawAlignment = a;
        };
        grid->RenderToImage();

        // With a reset the lines start from the grid's own font colour, otherwise from the red set
        // in OnOutCellText. Blue is expected in neither case.
        const TColor expectColor = reset ? grid->Font().Color() : clRed;
        ASSERT_EQ(gridSaw.size(), 2u);
        ASSERT_EQ(paramSaw.size(), 2u);
        EXPECT_EQ(gridSaw[0].text, QStringLiteral("b"));
        EXPECT_EQ(gridSaw[1].text, QStringLiteral("c"));
        // The parameter's handler sees the grid handler's values but not its canvas.
        EXPECT_EQ(paramSaw[0].text, QStringLiteral("b!"));
        EXPECT_EQ(paramSawAlignment, taRightJustify);
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(gridSaw[i].fontColor, expectColor) << "reset " << reset << " line " << i;
            EXPECT_EQ(paramSaw[i].fontColor, expectColor) << "reset " << reset << " line " << i;
        }
    }
}

TEST(DrawingEvents, ParameterNamingNoFontStopsThePaintWithTheError)
{
    auto grid = MakeGrid(3, 3, 1, 1);
    // Neither setting the unknown name during loading nor Loaded raises the error. It comes when
    // the cell is painted and its font is looked up.
    grid->BeginLoading();
    AddCellParam(*grid, 2, 2)->SetFontName(QStringLiteral("ghost"));
    grid->Loaded();
    try {
        grid->RenderToImage();
        // Reached only if the paint raised nothing. ADD_FAILURE records the failure without
        // throwing, so the catch below doesn't see it.
        ADD_FAILURE() << "no error";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("CellParams で指定されたフォント名が Fonts に登録されていません"));
    }
    // The exception leaves RenderToImage in the middle of a paint, and the canvas must still have
    // been released on the way out.
    EXPECT_FALSE(grid->Canvas().Painting());
}

TEST(DrawingEvents, NamedFontAndFontColourReachTheCanvas)
{
    auto grid = MakeGrid(3, 2, 1, 1);
    TSCGCellFont* big = grid->Fonts().Add();
    // The name is the only link between the two objects: the parameter finds this entry of Fonts
    // because its FontName is equal.
    big->SetName(QStringLiteral("大"));
    big->Font().SetHeight(-20);
    TSCGCellParam* p = AddCellParam(*grid, 1, 1);
    p->SetFontName(QStringLiteral("大"));
    p->SetFontColor(clGreen);
    p->SetFontColorEnabled(true);
    int height = 0;
    TColor color = 0;
    grid->OnDrawTextOneLine = [&](QObject*, TStrColGrid* g, TRect, int c, int, int, TGridDrawState, QString&,
                                  TAlignment&, TTextLayout&, bool&) {
        // Cell (1,0) in the fixed row matches as well, and a later event overwrites an earlier
        // one. The values checked are those of (1,1) because it is drawn after the fixed row.
        if (c == 1) {
            height = g->Canvas().Font().Height();
            color = g->Canvas().Font().Color();
        }
    };
    grid->SetFocusDraw(false);
    grid->RenderToImage();
    EXPECT_EQ(height, -20);
    EXPECT_EQ(color, clGreen);
}

TEST(Repaint, ParameterChangesRepaintOnlyWhileDesigning)
{
    auto grid = MakeGrid(3, 3, 1, 1);
    TSCGCellParam* p = AddCellParam(*grid, 1, 1);
    int paints = 0;
    grid->BeforeDraw = [&](QObject*) { ++paints; };
    grid->show();
    // The first paint comes from the window system, so the count is taken only after the window is
    // exposed and waiting events have been handled.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(grid.get()));
    QApplication::processEvents();
    // How often a window is painted when it appears depends on the platform. The later checks
    // therefore compare with this count and not with a fixed number.
    const int shown = paints;
    ASSERT_GT(shown, 0);

    p->SetAlignment(taCenter);
    QApplication::processEvents();
    EXPECT_EQ(paints, shown);

    // Shows that the unchanged count above means something: a repaint that is asked for does
    // arrive through processEvents.
    grid->SetFocusCellColor(clRed);  // a grid property that repaints at once
    QApplication::processEvents();
    EXPECT_GT(paints, shown);

    const int before = paints;
    grid->SetDesigning(true);
    // The value must differ from the taCenter set before, so that this is a real change and not a
    // repeated assignment.
    p->SetAlignment(taRightJustify);
    QApplication::processEvents();
    EXPECT_GT(paints, before);
}
