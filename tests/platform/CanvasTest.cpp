/*
 * Checks what TCanvas paints into in-memory images, pixel by pixel, and how its pens, brushes and
 * fonts keep their settings. The fixture tests share a white 40x30 image that is opened for
 * painting before each test and closed after it; they draw, then read the result back through the
 * canvas. The density tests build images with a device pixel ratio and examine the device pixels
 * themselves once painting has ended. The last tests use pens, brushes and fonts without a canvas.
 */
#include "platform/Graphics.h"

#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// A white image with a canvas painting into it.
class CanvasFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        image = QImage(40, 30, QImage::Format_RGB32);
        image.fill(Qt::white);
        canvas.BeginPaint(&image);
    }
    void TearDown() override { canvas.EndPaint(); }

    // The pixels of the image that are not white.
    std::vector<QPoint> Inked() const
    {
        // Reads through the canvas, so painting must be open: outside it Pixel gives -1, which is
        // not white, and the whole image would count as inked. Points come out row by row, left to
        // right.
        std::vector<QPoint> points;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (canvas.Pixel(x, y) != clWhite)
                    points.push_back(QPoint(x, y));
        return points;
    }
    int CountOf(TColor color, const TRect& area) const
    {
        // Right and Bottom are exclusive: {2, 3, 7, 9} covers columns 2 to 6 and rows 3 to 8, 30
        // pixels.
        int n = 0;
        for (int y = area.Top; y < area.Bottom; ++y)
            for (int x = area.Left; x < area.Right; ++x)
                n += canvas.Pixel(x, y) == color;
        return n;
    }

    // Declared before the canvas, so it is destroyed after the canvas that paints into it.
    QImage image;
    TCanvas canvas;
};

// A line and the pixels it should ink, listed in drawing order from its start.
struct LineCase {
    QPoint from, to;
    std::vector<QPoint> pixels;
};

TEST_F(CanvasFixture, LineToDrawsUpToButNotIncludingTheEndPoint)
{
    // The same row is drawn both ways to show that the end point is what is left out, not the
    // rightmost pixel: 2 to 6 inks 2 to 5, while 6 to 2 inks 6 to 3. A line that ends where it
    // starts inks nothing.
    const LineCase cases[] = {
        {{2, 5}, {6, 5}, {{2, 5}, {3, 5}, {4, 5}, {5, 5}}},
        {{6, 5}, {2, 5}, {{6, 5}, {5, 5}, {4, 5}, {3, 5}}},
        {{3, 1}, {3, 4}, {{3, 1}, {3, 2}, {3, 3}}},
        {{0, 0}, {3, 3}, {{0, 0}, {1, 1}, {2, 2}}},
        {{4, 4}, {4, 4}, {}},
    };
    canvas.Pen().SetColor(clRed);
    for (const LineCase& c : cases) {
        // Ink from the previous case would otherwise be counted in this one.
        image.fill(Qt::white);
        canvas.MoveTo(c.from.x(), c.from.y());
        canvas.LineTo(c.to.x(), c.to.y());
        auto inked = Inked();
        auto expected = c.pixels;
        // The vectors compare in order, and a line drawn leftwards lists its pixels in the reverse
        // of the scan order, so both sides are sorted by row, then column.
        auto byPos = [](QPoint a, QPoint b) { return a.y() != b.y() ? a.y() < b.y() : a.x() < b.x(); };
        std::sort(inked.begin(), inked.end(), byPos);
        std::sort(expected.begin(), expected.end(), byPos);
        EXPECT_EQ(inked, expected) << "line " << c.from.x() << "," << c.from.y() << " to " << c.to.x() << ","
                                   << c.to.y();
        for (const QPoint& p : inked)
            EXPECT_EQ(canvas.Pixel(p.x(), p.y()), clRed);
        // The pen rests on the end point although it was not painted, so a following LineTo starts
        // with that pixel and joined lines leave no gap.
        EXPECT_EQ(canvas.PenPos(), c.to);
    }
}

TEST_F(CanvasFixture, FillRectCoversExactlyTheExclusiveRectangle)
{
    canvas.Brush().SetColor(clBlue);
    canvas.FillRect({2, 3, 7, 9});
    EXPECT_EQ(CountOf(clBlue, {2, 3, 7, 9}), 5 * 6);
    // The count over the whole image equals the count inside the rectangle, which shows that
    // nothing spilled outside.
    EXPECT_EQ(Inked().size(), 30u);
    // A clear brush fills nothing.
    canvas.Brush().SetStyle(bsClear);
    canvas.FillRect({10, 10, 20, 20});
    EXPECT_EQ(Inked().size(), 30u);
}

TEST_F(CanvasFixture, RectangleOutlinesTheEdgePixelsAndFillsInside)
{
    canvas.Pen().SetColor(clRed);
    canvas.Brush().SetColor(clBlue);
    canvas.Rectangle(1, 1, 6, 5);
    // The bounds hold 5 x 4 = 20 pixels; taking away the 3 x 2 inside leaves 14 for the outline.
    EXPECT_EQ(CountOf(clRed, {1, 1, 6, 5}), 5 * 4 - 3 * 2);
    EXPECT_EQ(CountOf(clBlue, {2, 2, 5, 4}), 3 * 2);
    EXPECT_EQ(Inked().size(), 20u);
    // The last outlined corner is one short of the given right and bottom, as those are exclusive.
    EXPECT_EQ(canvas.Pixel(5, 4), clRed);
    EXPECT_EQ(canvas.Pixel(6, 5), clWhite);
}

TEST_F(CanvasFixture, RectangleWithClearPenOneBeyondFillsExactlyTheRectangle)
{
    canvas.Pen().SetStyle(psClear);
    canvas.Brush().SetColor(clLime);
    // With no outline the fill stops one pixel before the last column and row, hence the added
    // ones: bounds of 21 and 17 fill columns 10 to 19 and rows 10 to 15.
    canvas.Rectangle(10, 10, 20 + 1, 16 + 1);
    EXPECT_EQ(CountOf(clLime, {10, 10, 20, 16}), 10 * 6);
    EXPECT_EQ(Inked().size(), 60u);
}

TEST_F(CanvasFixture, HatchBrushPaintsLinesAndLeavesGapsAlone)
{
    // Qt::green reads back as clLime. A ground that is not white tells gaps left alone from gaps
    // painted white.
    image.fill(Qt::green);
    canvas.Pen().SetStyle(psClear);
    canvas.Brush().SetStyle(bsHorizontal);
    canvas.Brush().SetColor(clRed);
    EXPECT_EQ(canvas.Brush().Style(), bsHorizontal);  // colour keeps a pattern
    // The clear pen again takes one off each side, so the hatch covers 16 x 16 pixels.
    canvas.Rectangle(0, 0, 17, 17);
    const int red = CountOf(clRed, {0, 0, 16, 16});
    const int green = CountOf(clLime, {0, 0, 16, 16});
    EXPECT_GT(red, 0);
    EXPECT_GT(green, red);
    // Red and green together make up all 256 pixels, so no third colour was painted into the gaps.
    EXPECT_EQ(red + green, 256);
    EXPECT_EQ(CountOf(clLime, {16, 0, 40, 30}), 24 * 30);
}

TEST_F(CanvasFixture, PixelRoundTripAndBounds)
{
    canvas.SetPixel(3, 4, 0x123456);
    EXPECT_EQ(canvas.Pixel(3, 4), 0x123456);
    canvas.SetPixel(0, 0, clBtnFace);
    // The pixel holds a plain colour, so the expected value is clBtnFace resolved through QColor
    // and back.
    EXPECT_EQ(canvas.Pixel(0, 0), QColorToColor(ColorToQColor(clBtnFace)));
    // Columns -1 and 40 lie just outside the 40 wide image. These writes are ignored, so the ink
    // count below stays at the two pixels set above.
    canvas.SetPixel(-1, 0, clRed);
    canvas.SetPixel(40, 0, clRed);
    EXPECT_EQ(canvas.Pixel(-1, 0), -1);
    EXPECT_EQ(canvas.Pixel(0, 30), -1);
    EXPECT_EQ(Inked().size(), 2u);
    // Painter drawing and single pixels see each other at once.
    canvas.Brush().SetColor(clBlack);
    canvas.FillRect({3, 4, 4, 5});
    EXPECT_EQ(canvas.Pixel(3, 4), clBlack);
    canvas.SetPixel(3, 4, clYellow);
    // This fill lies elsewhere; painting it must not bring back the black that SetPixel has just
    // replaced.
    canvas.FillRect({5, 5, 6, 6});
    EXPECT_EQ(canvas.Pixel(3, 4), clYellow);
}

TEST_F(CanvasFixture, PenModesCombineWithWhatIsThere)
{
    image.fill(QColor(0x10, 0x20, 0x30));
    // All three bytes are equal, so the expected result does not depend on the channel order:
    // 0x10, 0x20, 0x30 become 0x1F, 0x2F, 0x3F.
    canvas.Pen().SetColor(0x0F0F0F);
    canvas.Pen().SetMode(pmXor);
    canvas.MoveTo(0, 0);
    canvas.LineTo(4, 0);
    EXPECT_EQ(canvas.Pixel(0, 0), QColorToColor(QColor(0x10 ^ 0x0F, 0x20 ^ 0x0F, 0x30 ^ 0x0F)));
    canvas.MoveTo(0, 0);
    canvas.LineTo(4, 0);  // xor twice restores
    EXPECT_EQ(canvas.Pixel(0, 0), QColorToColor(QColor(0x10, 0x20, 0x30)));
    // Inversion ignores the pen colour: 0x10 becomes 0xEF. Each mode draws on a row of its own, so
    // that earlier results do not mix in.
    canvas.Pen().SetMode(pmNot);
    canvas.MoveTo(0, 1);
    canvas.LineTo(1, 1);
    EXPECT_EQ(canvas.Pixel(0, 1), QColorToColor(QColor(0xEF, 0xDF, 0xCF)));
    canvas.Pen().SetMode(pmNop);
    canvas.MoveTo(0, 2);
    canvas.LineTo(3, 2);
    EXPECT_EQ(canvas.Pixel(1, 2), QColorToColor(QColor(0x10, 0x20, 0x30)));
}

TEST_F(CanvasFixture, DashedPenLeavesGaps)
{
    canvas.Pen().SetStyle(psDot);
    canvas.MoveTo(0, 0);
    canvas.LineTo(40, 0);
    const int inked = CountOf(clBlack, {0, 0, 40, 1});
    // The exact dot pattern is left open; the bounds ask for a fair share of both dots and gaps
    // among the 40 pixels.
    EXPECT_GT(inked, 10);
    EXPECT_LT(inked, 30);
    canvas.Pen().SetStyle(psClear);
    canvas.MoveTo(0, 2);
    canvas.LineTo(40, 2);
    EXPECT_EQ(CountOf(clBlack, {0, 2, 40, 3}), 0);
}

TEST_F(CanvasFixture, TextRectIsClippedAndOpaqueOnlyWithASolidBrush)
{
    canvas.Font().SetHeight(-20);
    canvas.Font().SetColor(clBlack);
    canvas.Brush().SetStyle(bsClear);
    // The text starts at 0,0, outside the box, and its 20 pixel font is taller than the 7 rows of
    // the box, so it would spill over without clipping.
    canvas.TextRect({5, 5, 15, 12}, 0, 0, QStringLiteral("WWWWWW"));
    for (const QPoint& p : Inked())
        EXPECT_TRUE(QRect(5, 5, 10, 7).contains(p)) << p.x() << "," << p.y();
    // Without this check the loop above would also pass if no text had been drawn.
    EXPECT_FALSE(Inked().empty());

    image.fill(Qt::white);
    canvas.Brush().SetColor(clYellow);  // a solid brush again
    // With an empty text the solid brush alone inks the box, 10 x 5 = 50 pixels.
    canvas.TextRect({20, 20, 30, 25}, 20, 20, QString());
    EXPECT_EQ(CountOf(clYellow, {20, 20, 30, 25}), 50);
    EXPECT_EQ(Inked().size(), 50u);
}

TEST_F(CanvasFixture, TextMeasuresFollowTheFont)
{
    canvas.Font().SetHeight(-12);
    // Widths and heights depend on the font in use, so they are compared with each other rather
    // than with fixed numbers.
    const int narrow = canvas.TextWidth(QStringLiteral("ii"));
    const int wide = canvas.TextWidth(QStringLiteral("WWWW"));
    EXPECT_GT(wide, narrow);
    const int h12 = canvas.TextHeight(QStringLiteral("0"));
    canvas.Font().SetHeight(-24);
    EXPECT_GT(canvas.TextHeight(QStringLiteral("0")), h12);
    EXPECT_GT(canvas.TextWidth(QStringLiteral("WWWW")), wide);
}

TEST_F(CanvasFixture, WordWrapBreaksIntoLinesInsideTheRectangle)
{
    canvas.Font().SetHeight(-10);
    canvas.Font().SetColor(clBlack);
    const TRect box{2, 2, 30, 28};
    canvas.TextRectWordWrap(box, QStringLiteral("ab cd ef gh"));
    int lowest = 0;
    for (const QPoint& p : Inked()) {
        EXPECT_TRUE(box.Contains(p.x(), p.y())) << p.x() << "," << p.y();
        lowest = std::max(lowest, p.y());
    }
    // More than one line of text was written.
    EXPECT_GT(lowest, 2 + canvas.TextHeight(QStringLiteral("a")));
}

TEST_F(CanvasFixture, NothingIsDrawnOutsidePainting)
{
    canvas.EndPaint();
    canvas.FillRect({0, 0, 10, 10});
    canvas.MoveTo(0, 0);
    canvas.LineTo(10, 10);
    EXPECT_EQ(canvas.Pixel(0, 0), -1);
    EXPECT_GT(canvas.TextWidth(QStringLiteral("x")), 0);
    // Painting is opened again because Inked needs it to read pixels, and so that the EndPaint in
    // TearDown has something to close.
    canvas.BeginPaint(&image);
    EXPECT_TRUE(Inked().empty());
}

// On a screen scaled by two a grid paints into an image of twice the density (QT_SCALE_FACTOR=2):
// shapes and single pixels keep their places as 2x2 blocks, and text gets the device's own detail
// instead of being a doubled low-density picture.
TEST(CanvasDensityTest, ADoubleDensityTargetKeepsPixelPlacesAsBlocksAndDrawsTextInFullDetail)
{
    QImage image(80, 60, QImage::Format_RGB32);
    image.setDevicePixelRatio(2);
    image.fill(Qt::white);
    TCanvas canvas;
    canvas.BeginPaint(&image);
    // The canvas works in units of the density: 80 x 60 device pixels at ratio 2 are 40 x 30.
    EXPECT_EQ(canvas.Size(), QSize(40, 30));
    canvas.SetPixel(3, 4, clRed);
    canvas.Pen().SetColor(clBlue);
    canvas.MoveTo(10, 1);
    canvas.LineTo(13, 1);
    canvas.Brush().SetColor(clLime);
    canvas.FillRect({20, 20, 22, 21});
    EXPECT_EQ(canvas.Pixel(3, 4), clRed);
    EXPECT_EQ(canvas.Pixel(12, 1), clBlue);
    // Device column 40 exists in the image, but the bounds are checked in canvas units, where 39
    // is the last column.
    EXPECT_EQ(canvas.Pixel(40, 0), -1);
    EXPECT_EQ(canvas.Pixel(0, 30), -1);
    canvas.EndPaint();
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // Halving maps a device pixel to its canvas pixel: device columns 6 and 7 with rows 8
            // and 9 all belong to (3, 4).
            const int cx = x / 2, cy = y / 2;
            TColor expected = clWhite;
            if (cx == 3 && cy == 4)
                expected = clRed;
            else if (cy == 1 && cx >= 10 && cx <= 12)
                expected = clBlue;
            else if (cy == 20 && cx >= 20 && cx <= 21)
                expected = clLime;
            ASSERT_EQ(QColorToColor(QColor(image.pixel(x, y))), expected) << "device pixel " << x << "," << y;
        }
    }

    image.fill(Qt::white);
    canvas.BeginPaint(&image);
    canvas.Font().SetHeight(-12);
    canvas.Font().SetColor(clBlack);
    canvas.Brush().SetStyle(bsClear);
    canvas.TextOut(2, 2, QStringLiteral("0123456789"));
    canvas.EndPaint();
    // In a doubled picture the four pixels of each 2x2 block are equal, so a single uneven block
    // proves finer detail. The steps of two keep the samples aligned with those blocks.
    int uneven = 0, inked = 0;
    for (int y = 0; y + 1 < image.height(); y += 2) {
        for (int x = 0; x + 1 < image.width(); x += 2) {
            const QRgb a = image.pixel(x, y);
            inked += a != qRgb(255, 255, 255);
            uneven += a != image.pixel(x + 1, y) || a != image.pixel(x, y + 1) || a != image.pixel(x + 1, y + 1);
        }
    }
    EXPECT_GT(inked, 0);
    EXPECT_GT(uneven, 0) << "the text is a low-density picture doubled";
}

// A raised frame drawn pixel by pixel in an edge snap lies on the device pixels along the edges of
// its rectangle's fill, each edge as thick as the density rounds to, at whole and fractional
// densities alike, and spills nowhere: the fill and the frame meet without a seam or a lost edge.
TEST(CanvasDensityTest, ARaisedFrameInAnEdgeSnapLiesEvenlyOnTheEdgesOfItsFill)
{
    // The fractional ratios put many edges between device pixels, where the rounding of fill and
    // frame could disagree.
    const qreal ratios[] = {1.0, 1.25, 1.5, 1.75, 2.0};
    const TRect rects[] = {{3, 5, 23, 21}, {4, 6, 25, 22}, {7, 1, 40, 18}, {1, 3, 4, 30}};
    for (const qreal ratio : ratios) {
        for (const TRect& r : rects) {
            QImage image(qRound(48 * ratio), qRound(36 * ratio), QImage::Format_RGB32);
            image.setDevicePixelRatio(ratio);
            image.fill(Qt::white);
            TCanvas canvas;
            canvas.BeginPaint(&image);
            canvas.Brush().SetColor(clBtnFace);
            canvas.FillRect(r);
            {
                // The block ends the snap's lifetime while painting is still open.
                const TCanvas::EdgeSnap snap(canvas, r);
                canvas.Pen().SetColor(clBtnHighlight);
                // The four lines form one closed path, and each leaves its end point to the next.
                // The highlight thus owns the top right corner it starts from, and grey owns both
                // bottom corners.
                canvas.MoveTo(r.Right - 1, r.Top);
                canvas.LineTo(r.Left, r.Top);
                canvas.LineTo(r.Left, r.Bottom - 1);
                canvas.Pen().SetColor(clGray);
                canvas.LineTo(r.Right - 1, r.Bottom - 1);
                canvas.LineTo(r.Right - 1, r.Top);
            }
            canvas.EndPaint();
            // The thickness is 1 at ratios 1 and 1.25, and 2 from 1.5 up.
            const int t = std::max(1, qRound(ratio));
            // At 1.25 the rectangle {3, 5, 23, 21} scales to 3.75, 6.25, 28.75, 26.25 and rounds
            // to 4, 6, 29, 26.
            const int left = qRound(r.Left * ratio), top = qRound(r.Top * ratio);
            const int right = qRound(r.Right * ratio), bottom = qRound(r.Bottom * ratio);
            for (int y = 0; y < image.height(); ++y) {
                for (int x = 0; x < image.width(); ++x) {
                    TColor expected = clBtnFace;
                    if (x < left || x >= right || y < top || y >= bottom)
                        expected = clWhite;
                    else if (y < top + t || (x < left + t && y < bottom - t))
                        expected = clBtnHighlight;
                    else if (y >= bottom - t || x >= right - t)
                        expected = clGray;
                    ASSERT_EQ(QColorToColor(QColor(image.pixel(x, y))), QColorToColor(ColorToQColor(expected)))
                        << "scale " << ratio << ", rectangle " << r.Left << "," << r.Top << "," << r.Right << ","
                        << r.Bottom << ", device pixel " << x << "," << y;
                }
            }
        }
    }
}

TEST(GraphicsObjectTest, BrushColourMakesAClearBrushSolid)
{
    TBrush b;
    b.SetStyle(bsClear);
    b.SetColor(clRed);
    EXPECT_EQ(b.Style(), bsSolid);
    TBrush c;
    c.SetStyle(bsCross);
    int changes = 0;
    // Attached after the earlier setters, so the count covers Assign alone, which changes style
    // and colour in one notification.
    b.OnChange = [&] { ++changes; };
    b.Assign(c);
    EXPECT_EQ(b.Style(), bsCross);
    // The white comes from c, whose colour was never set; it replaces the red b had.
    EXPECT_EQ(b.Color(), clWhite);
    EXPECT_EQ(changes, 1);
}

TEST(GraphicsObjectTest, FontAssignCopiesAllAttributesWithOneNotification)
{
    TFont source;
    source.SetName(QStringLiteral("IPAPGothic"));
    source.SetHeight(-16);
    source.SetColor(clRed);
    source.SetStyle({fsBold, fsUnderline});
    source.SetHinting(QFont::PreferNoHinting);
    TFont font;
    int changes = 0;
    font.OnChange = [&] { ++changes; };
    font.Assign(source);
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(font.SameAs(source));
    // A negative height gives the font's pixel size without the sign.
    EXPECT_EQ(font.ToQFont().pixelSize(), 16);
    EXPECT_TRUE(font.ToQFont().bold());
    EXPECT_TRUE(font.ToQFont().underline());
    EXPECT_EQ(font.ToQFont().hintingPreference(), QFont::PreferNoHinting);
    font.Assign(source);  // the same attributes still notify
    EXPECT_EQ(changes, 2);
}

TEST(GraphicsObjectTest, FontSizeAndHeightConvertAt96Dpi)
{
    TFont f;
    // Points are pixels times 72 / 96: a height of -12 is 9 points, and 12 points are a height of
    // -16.
    EXPECT_EQ(f.Height(), -12);
    EXPECT_EQ(f.Size(), 9);
    f.SetSize(12);
    EXPECT_EQ(f.Height(), -16);
    f.SetHeight(-11);
    EXPECT_EQ(f.Size(), 8);  // 8.25 rounds down
    EXPECT_EQ(f.Color(), clWindowText);
}

TEST(GraphicsObjectTest, PenDefaultsAndAssign)
{
    TPen p;
    EXPECT_EQ(p.Color(), clBlack);
    EXPECT_EQ(p.Style(), psSolid);
    EXPECT_EQ(p.Width(), 1);
    EXPECT_EQ(p.Mode(), pmCopy);
    TPen q;
    q.SetColor(clRed);
    // A width of zero is kept as given and copied, not raised to one.
    q.SetWidth(0);
    q.SetStyle(psClear);
    q.SetMode(pmXor);
    p.Assign(q);
    EXPECT_EQ(p.Color(), clRed);
    EXPECT_EQ(p.Width(), 0);
    EXPECT_EQ(p.Style(), psClear);
    EXPECT_EQ(p.Mode(), pmXor);
}

}  // namespace
