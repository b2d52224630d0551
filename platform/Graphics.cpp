/*
 * Implements a font, brush and pen that report each setter call through OnChange, and a canvas
 * that draws with them into a QImage between BeginPaint and EndPaint. Fills and text go through a
 * QPainter; pen lines, frames and single pixels are written straight into the image, so that
 * raster operations and dash patterns work pixel by pixel. Coordinates are canvas pixels, which
 * DeviceBlock maps to device pixels on dense screens. TFont counts its real changes in a
 * generation number, from which the canvas knows when its cached metrics are stale.
 */
#include "platform/Graphics.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QtMath>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <utility>

namespace {

// Integer a * b / c rounded half away from zero, as Windows' MulDiv rounds its size conversions.
int MulDiv(int a, int b, int c)
{
    // The product is taken in 64 bits so it cannot overflow; c must be positive. Half of c is
    // added away from zero before the truncating division: 8 * 96 / 72 is (768 + 36) / 72 = 11.
    const long long p = static_cast<long long>(a) * b;
    const long long q = (p >= 0 ? p + c / 2 : p - c / 2) / c;
    return static_cast<int>(q);
}

constexpr int kScreenDpi = 96;
constexpr int kPointsPerInch = 72;

}  // namespace

// ---------------------------------------------------------------------------------------- TFont

TFont::TFont() : name_(QGuiApplication::font().family()) {}

void TFont::SetName(const QString& name)
{
    // Setting an equal value still calls OnChange, but keeps the cached QFont and the generation.
    // The other setters of this class do the same.
    const bool altered = name != name_;
    name_ = name;
    Changed(altered);
}

void TFont::SetHeight(int height)
{
    const bool altered = height != height_;
    height_ = height;
    Changed(altered);
}

// The sign is flipped because a size in points is stored as a negative height: 8 points become
// height -11, and -11 reads back as (792 + 48) / 96 = 8. A positive height therefore reads as a
// negative size.
int TFont::Size() const { return -MulDiv(height_, kPointsPerInch, kScreenDpi); }

void TFont::SetSize(int points) { SetHeight(-MulDiv(points, kScreenDpi, kPointsPerInch)); }

void TFont::SetColor(TColor color)
{
    const bool altered = color != color_;
    color_ = color;
    Changed(altered);
}

void TFont::SetStyle(TFontStyles style)
{
    const bool altered = !(style == style_);
    style_ = style;
    Changed(altered);
}

void TFont::SetHinting(QFont::HintingPreference hinting)
{
    const bool altered = hinting != hinting_;
    hinting_ = hinting;
    Changed(altered);
}

void TFont::Assign(const TFont& source)
{
    // Assigning a font to itself alters nothing but still notifies, like a setter given an equal
    // value.
    if (&source == this) {
        Changed(false);
        return;
    }
    // Compared before the copying starts; afterwards the two fonts would always be equal.
    const bool altered = !SameAs(source);
    name_ = source.name_;
    height_ = source.height_;
    color_ = source.color_;
    style_ = source.style_;
    hinting_ = source.hinting_;
    Changed(altered);
}

bool TFont::SameAs(const TFont& o) const
{
    return name_ == o.name_ && height_ == o.height_ && color_ == o.color_ && style_ == o.style_ &&
           hinting_ == o.hinting_;
}

const QFont& TFont::ToQFont() const
{
    // Built on first use and kept until an altering change. The returned reference is invalidated
    // by that change, so callers should not hold it across a setter.
    if (!cached_) {
        QFont f;
        f.setFamily(name_);
        // A zero height means the default character height.
        f.setPixelSize(height_ < 0 ? -height_ : (height_ > 0 ? height_ : 12));
        f.setBold(style_.contains(fsBold));
        f.setItalic(style_.contains(fsItalic));
        f.setUnderline(style_.contains(fsUnderline));
        f.setStrikeOut(style_.contains(fsStrikeOut));
        if (hinting_ != QFont::PreferDefaultHinting)
            f.setHintingPreference(hinting_);
        cached_ = f;
    }
    return *cached_;
}

void TFont::Changed(bool altered)
{
    // The cache is dropped before OnChange runs, so a handler that asks for the font or its
    // generation already sees the new state.
    if (altered) {
        ++generation_;
        cached_.reset();
    }
    if (OnChange)
        OnChange();
}

// --------------------------------------------------------------------------------- TBrush, TPen

void TBrush::SetColor(TColor color)
{
    color_ = color;
    // Giving a clear brush a colour makes it solid, so code that wants a coloured but clear brush
    // must set the style after the colour.
    if (style_ == bsClear)
        style_ = bsSolid;
    Changed();
}

void TBrush::SetStyle(TBrushStyle style)
{
    style_ = style;
    Changed();
}

void TBrush::Assign(const TBrush& source)
{
    color_ = source.color_;
    style_ = source.style_;
    Changed();
}

void TBrush::Changed()
{
    if (OnChange)
        OnChange();
}

void TPen::SetColor(TColor color)
{
    color_ = color;
    Changed();
}

void TPen::SetStyle(TPenStyle style)
{
    style_ = style;
    Changed();
}

void TPen::SetWidth(int width)
{
    width_ = width;
    Changed();
}

void TPen::SetMode(TPenMode mode)
{
    mode_ = mode;
    Changed();
}

void TPen::Assign(const TPen& source)
{
    color_ = source.color_;
    style_ = source.style_;
    width_ = source.width_;
    mode_ = source.mode_;
    Changed();
}

void TPen::Changed()
{
    if (OnChange)
        OnChange();
}

// -------------------------------------------------------------------------------------- TCanvas

namespace {

// Indexed directly by the brush style, so the order must match the enumerators.
constexpr std::array<Qt::BrushStyle, 8> kBrushStyles{
    Qt::SolidPattern,     // bsSolid
    Qt::NoBrush,          // bsClear
    Qt::HorPattern,       // bsHorizontal
    Qt::VerPattern,       // bsVertical
    Qt::FDiagPattern,     // bsFDiagonal
    Qt::BDiagPattern,     // bsBDiagonal
    Qt::CrossPattern,     // bsCross
    Qt::DiagCrossPattern  // bsDiagCross
};

// On/off run lengths of the one-pixel pen styles; an empty pattern is a solid line.
struct DashPattern {
    // Runs alternate on and off, starting with on; count is the number of entries in use.
    std::array<int, 6> runs{};
    int count = 0;
};

DashPattern PatternOf(TPenStyle style)
{
    switch (style) {
    case psDash: return {{18, 6}, 2};
    case psDot: return {{3, 3}, 2};
    case psDashDot: return {{9, 6, 3, 6}, 4};
    case psDashDotDot: return {{9, 3, 3, 3, 3, 3}, 6};
    default: return {};
    }
}

bool DashOn(const DashPattern& p, int phase)
{
    if (p.count == 0)
        return true;
    int period = 0;
    for (int i = 0; i < p.count; ++i)
        period += p.runs[static_cast<size_t>(i)];
    // Walks the runs until the phase falls inside one; even runs are on. For 9, 6, 3, 6 the period
    // is 24, and phase 16 leaves 7, then 1, then -2 at run 2, which is on.
    int pos = phase % period;
    for (int i = 0; i < p.count; ++i) {
        pos -= p.runs[static_cast<size_t>(i)];
        if (pos < 0)
            return i % 2 == 0;
    }
    return true;
}

// The pen's raster operation on the colour bits (alpha is forced opaque by the caller).
QRgb Rop2(TPenMode mode, QRgb p, QRgb d)
{
    // The inverting modes flip the alpha byte as well, which is why the caller has to set it
    // again.
    switch (mode) {
    case pmBlack: return 0;
    case pmWhite: return 0xFFFFFFFFu;
    case pmNop: return d;
    case pmNot: return ~d;
    case pmCopy: return p;
    case pmNotCopy: return ~p;
    case pmMergePenNot: return p | ~d;
    case pmMaskPenNot: return p & ~d;
    case pmMergeNotPen: return ~p | d;
    case pmMaskNotPen: return ~p & d;
    case pmMerge: return p | d;
    case pmNotMerge: return ~(p | d);
    case pmMask: return p & d;
    case pmNotMask: return ~(p & d);
    case pmXor: return p ^ d;
    case pmNotXor: return ~(p ^ d);
    }
    return p;
}

QString WithLineFeeds(QString text)
{
    // Pairs go first; replacing single carriage returns before them would turn each pair into two
    // line breaks.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

}  // namespace

TCanvas::TCanvas() = default;

TCanvas::~TCanvas() { EndPaint(); }

void TCanvas::BeginPaint(QImage* target)
{
    // A bracket left open is closed first. With a null image the canvas stays without painter and
    // target, and drawing calls such as FillRect and LineTo do nothing. The image must outlive the
    // bracket.
    EndPaint();
    if (!target || target->isNull())
        return;
    target_ = target;
    painter_ = std::make_unique<QPainter>(target_);
}

void TCanvas::EndPaint()
{
    // The painter is ended and destroyed before the target pointer is dropped, as it still refers
    // to the image. Calling this with no painting under way is harmless.
    if (painter_)
        painter_->end();
    painter_.reset();
    target_ = nullptr;
}

void TCanvas::FillWithBrush(const QRect& rect)
{
    if (!painter_ || rect.isEmpty() || brush_.Style() == bsClear)
        return;
    painter_->fillRect(rect, QBrush(ColorToQColor(brush_.Color()), kBrushStyles[brush_.Style()]));
}

void TCanvas::FillRect(const TRect& rect) { FillWithBrush(rect.ToQRect()); }

void TCanvas::Rectangle(const TRect& r)
{
    if (!painter_)
        return;
    // The corners may come in any order; right and bottom are exclusive after sorting.
    const int l = std::min(r.Left, r.Right), rt = std::max(r.Left, r.Right);
    const int t = std::min(r.Top, r.Bottom), b = std::max(r.Top, r.Bottom);
    // Without a pen the fill stops one pixel short at the right and bottom: from 0 to 10 it covers
    // 0 to 8, the same last column as the interior inside a one-pixel frame.
    if (pen_.Style() == psClear) {
        FillWithBrush(QRect(l, t, rt - l - 1, b - t - 1));
        return;
    }
    const int w = std::max(1, pen_.Width());
    FillWithBrush(QRect(l + w, t + w, rt - l - 2 * w, b - t - 2 * w));
    if (rt - l <= 0 || b - t <= 0)
        return;
    const QPoint saved = penPos_;
    // In a frame one pixel wide the two vertical lines would run over the same column, and a mode
    // like pmXor would undo itself there. The dash pattern is not consulted in this branch.
    if (w == 1 && (rt - l <= 2 || b - t <= 2)) {
        // Nothing is inside: every pixel is an edge pixel, drawn once.
        const QRgb pen = ColorToQColor(pen_.Color()).rgb();
        for (int y = t; y < b; ++y)
            for (int x = l; x < rt; ++x)
                PlotPenPixel(x, y, pen);
    } else if (w == 1) {
        // Four lines round the edge pixels, each without its end point: every pixel once.
        dashPhase_ = 0;
        // The phase runs on round the corners, so the dashes do not restart on each side. A 4 by 3
        // frame draws 3 + 2 + 3 + 2 = 10 pixels, its whole edge.
        PenLine(l, t, rt - 1, t);
        PenLine(rt - 1, t, rt - 1, b - 1);
        PenLine(rt - 1, b - 1, l, b - 1);
        PenLine(l, b - 1, l, t);
    } else {
        const QRgb pen = ColorToQColor(pen_.Color()).rgb();
        // A wide frame lies wholly inside the rectangle and is undashed. Testing each pixel once,
        // instead of drawing four wide lines, keeps the corners from being combined twice.
        for (int y = t; y < b; ++y)
            for (int x = l; x < rt; ++x)
                if (x < l + w || x >= rt - w || y < t + w || y >= b - w)
                    PlotPenPixel(x, y, pen);
    }
    penPos_ = saved;
}

void TCanvas::DrawText(int x, int y, const QString& text)
{
    // Callers must have checked painter_. QPainter places text by its baseline, so the ascent is
    // added to make y the top of the line.
    painter_->setFont(font_.ToQFont());
    painter_->setPen(ColorToQColor(font_.Color()));
    painter_->drawText(x, y + Metrics().ascent(), text);
}

void TCanvas::TextRect(const TRect& clip, int x, int y, const QString& text)
{
    if (!painter_)
        return;
    // The background is painted even when the text is empty, so a blank cell is still cleared.
    // Only a solid brush does this; a patterned one leaves the background alone.
    if (brush_.Style() == bsSolid)
        painter_->fillRect(clip.ToQRect(), ColorToQColor(brush_.Color()));
    if (text.isEmpty() || clip.IsEmpty())
        return;
    painter_->setClipRect(clip.ToQRect());
    DrawText(x, y, text);
    // Clipping is switched off again, or later drawing on the same painter would stay confined to
    // this rectangle.
    painter_->setClipping(false);
}

void TCanvas::TextOut(int x, int y, const QString& text)
{
    if (!painter_ || text.isEmpty())
        return;
    if (brush_.Style() == bsSolid)
        painter_->fillRect(QRect(x, y, TextWidth(text), TextHeight(text)), ColorToQColor(brush_.Color()));
    DrawText(x, y, text);
}

int TCanvas::TextWidth(const QString& text) const { return Metrics().horizontalAdvance(text); }

// The height of one line in the current font, whatever the text holds.
int TCanvas::TextHeight(const QString&) const { return Metrics().height(); }

void TCanvas::TextRectWordWrap(const TRect& rect, const QString& text)
{
    if (!painter_ || rect.IsEmpty() || text.isEmpty())
        return;
    painter_->setClipRect(rect.ToQRect());
    painter_->setFont(font_.ToQFont());
    painter_->setPen(ColorToQColor(font_.Color()));
    // Line ends are unified first so that a lone carriage return breaks the line too. Unlike
    // TextRect, this paints no background.
    painter_->drawText(rect.ToQRect(), Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, WithLineFeeds(text));
    painter_->setClipping(false);
}

void TCanvas::MoveTo(int x, int y)
{
    penPos_ = QPoint(x, y);
    // A new start point restarts the dashes; successive LineTo calls carry the phase on, so a
    // polyline is dashed as one line.
    dashPhase_ = 0;
}

void TCanvas::LineTo(int x, int y)
{
    PenLine(penPos_.x(), penPos_.y(), x, y);
    // The end pixel is not drawn here; a following LineTo starts with it, so joints are drawn once
    // and the last pixel of a chain stays untouched.
    penPos_ = QPoint(x, y);
}

void TCanvas::PenLine(int x0, int y0, int x1, int y1)
{
    if (!target_ || pen_.Style() == psClear || pen_.Mode() == pmNop)
        return;
    const QRgb pen = ColorToQColor(pen_.Color()).rgb();
    const int w = std::max(1, pen_.Width());
    // Dashes apply to one-pixel pens only; wider pens get the empty pattern and draw solid.
    const DashPattern pattern = w == 1 ? PatternOf(pen_.Style()) : DashPattern{};
    // Bresenham from the start point, stopping before the end point.
    const int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
    const int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
    int err = dx + dy;
    int x = x0, y = y0;
    // From (0,0) to (3,1) this plots (0,0), (1,0) and (2,1) and stops at (3,1). Equal start and
    // end points draw nothing.
    while (x != x1 || y != y1) {
        if (DashOn(pattern, dashPhase_)) {
            if (w == 1) {
                PlotPenPixel(x, y, pen);
            } else {
                // A wide pen stamps a w by w square at each step: width 3 covers y - 1 to y + 1,
                // width 2 covers y - 1 and y.
                for (int py = y - w / 2; py < y - w / 2 + w; ++py)
                    for (int px = x - w / 2; px < x - w / 2 + w; ++px)
                        PlotPenPixel(px, py, pen);
            }
        }
        // The phase advances over gaps as well, otherwise the first gap would never end.
        ++dashPhase_;
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y += sy;
        }
    }
}

// On a high-density screen the target holds devicePixelRatio device pixels per canvas pixel in each
// direction: the painter scales shapes and text by itself, so text stays sharp, while the pixel
// operations below act on the whole block of a canvas pixel.
QSize TCanvas::Size() const { return target_ ? target_->deviceIndependentSize().toSize() : QSize(); }

namespace {

// Qt's raster engine rounds the edges of a scaled fill to the nearest device pixel; a pixel drawn by
// the pen covers the same device pixels as a fill of it would, so pen and fills meet without gaps.
int DeviceEdge(int v, qreal ratio) { return qRound(v * ratio); }

// The device pixels [first, last) of canvas pixel v on one axis; with a snapping frame [lo, hi) on
// that axis, the pixels lo and hi - 1 are its edges.
std::pair<int, int> DeviceSpan(int v, qreal ratio, std::optional<std::pair<int, int>> frame)
{
    // Gives both frame edges the same thickness at fractional ratios. At 1.5 with frame [1, 5) the
    // outer span is [2, 8) and the thickness 2, so pixel 1 gets [2, 4) and pixel 4 gets [6, 8);
    // plain rounding would make pixel 1 only one device pixel wide.
    if (frame && v >= frame->first && v < frame->second) {
        const auto [lo, hi] = *frame;
        const int outerFirst = DeviceEdge(lo, ratio), outerLast = DeviceEdge(hi, ratio);
        const int thickness = std::max(1, qRound(ratio));
        // The limits keep the edges inside the outer span and in order when the frame is too small
        // for two full edges.
        const int innerFirst = std::min(outerFirst + thickness, outerLast);
        const int innerLast = std::max(outerLast - thickness, innerFirst);
        if (v == lo)
            return {outerFirst, innerFirst};
        if (v == hi - 1)
            return {innerLast, outerLast};
        // The pixels next to the edges stretch or shrink to meet them: in the example above pixel
        // 2 gets [4, 5) and pixel 3 gets [5, 6), leaving no gap or overlap.
        const int first = v == lo + 1 ? innerFirst : std::max(DeviceEdge(v, ratio), innerFirst);
        const int last = v == hi - 2 ? innerLast : std::min(DeviceEdge(v + 1, ratio), innerLast);
        // A pixel squeezed out between thick edges gets an empty span rather than a negative one.
        return {first, std::max(first, last)};
    }
    const int first = DeviceEdge(v, ratio);
    // Unframed pixels cover at least one device pixel, even where both edges round to the same
    // place.
    return {first, std::max(first + 1, DeviceEdge(v + 1, ratio))};
}

}  // namespace

// Sets the snapping frame for the lifetime of this object and remembers the one before it. A
// nested frame replaces the outer one, not adding to it, and must be destroyed first. The canvas
// has to outlive it.
TCanvas::EdgeSnap::EdgeSnap(TCanvas& canvas, const TRect& frame) : canvas_(canvas), outer_(canvas.snap_)
{
    canvas_.snap_ = frame;
}

TCanvas::EdgeSnap::~EdgeSnap() { canvas_.snap_ = outer_; }

QRect TCanvas::DeviceBlock(int x, int y) const
{
    // Callers must have checked target_.
    const qreal ratio = target_->devicePixelRatio();
    std::optional<std::pair<int, int>> across, down;
    if (snap_) {
        across = std::pair{snap_->Left, snap_->Right};
        down = std::pair{snap_->Top, snap_->Bottom};
    }
    const auto [left, right] = DeviceSpan(x, ratio, across);
    const auto [top, bottom] = DeviceSpan(y, ratio, down);
    // Size() rounds, so the last canvas pixel may reach past the image: 101 device pixels at ratio
    // 2 count as 51 canvas pixels, and the last one would span [100, 102).
    return QRect(left, top, right - left, bottom - top).intersected(target_->rect());
}

void TCanvas::PlotPenPixel(int x, int y, QRgb pen)
{
    // The grid's lines come here pixel by pixel: on a screen of normal density a pixel of the
    // grid's own buffer is written in place, without the block arithmetic and QImage's per-pixel
    // format dispatch.
    if (target_ && target_->format() == QImage::Format_RGB32 && target_->devicePixelRatio() == 1.0) {
        // scanLine and the pointer arithmetic check nothing, so this test is what keeps the write
        // inside the image.
        if (x < 0 || y < 0 || x >= target_->width() || y >= target_->height())
            return;
        QRgb* const at = reinterpret_cast<QRgb*>(target_->scanLine(y)) + x;
        *at = Rop2(pen_.Mode(), pen, *at | 0xFF000000u) | 0xFF000000u;
        return;
    }
    const QSize size = Size();
    if (!target_ || x < 0 || y < 0 || x >= size.width() || y >= size.height())
        return;
    const QRect block = DeviceBlock(x, y);
    for (int py = block.top(); py <= block.bottom(); ++py) {
        for (int px = block.left(); px <= block.right(); ++px) {
            // Each device pixel is combined with its own old value, since smoothed text or a fill
            // may have left different colours within one block.
            const QRgb d = target_->pixel(px, py);
            target_->setPixel(px, py, Rop2(pen_.Mode(), pen, d) | 0xFF000000u);
        }
    }
}

TColor TCanvas::Pixel(int x, int y) const
{
    const QSize size = Size();
    if (!target_ || x < 0 || y < 0 || x >= size.width() || y >= size.height())
        return -1;
    // The top left device pixel stands for the whole block. The result is -1 outside the image,
    // without a target, or when snapping left the pixel no room.
    const QRect block = DeviceBlock(x, y);
    return block.isEmpty() ? -1 : QColorToColor(QColor(target_->pixel(block.topLeft())));
}

void TCanvas::SetPixel(int x, int y, TColor color)
{
    const QSize size = Size();
    if (!target_ || x < 0 || y < 0 || x >= size.width() || y >= size.height())
        return;
    // Replaces the colour outright, ignoring the pen and its mode; a snapping frame still decides
    // which device pixels are covered.
    const QRgb rgb = ColorToQColor(color).rgb();
    const QRect block = DeviceBlock(x, y);
    for (int py = block.top(); py <= block.bottom(); ++py)
        for (int px = block.left(); px <= block.right(); ++px)
            target_->setPixel(px, py, rgb);
}

const QFontMetrics& TCanvas::Metrics() const
{
    // Comparing generations spares a font comparison on every measurement. Any altering change
    // rebuilds the metrics, even one of colour only, and the returned reference holds only until
    // the next rebuild.
    if (!metrics_ || metricsGeneration_ != font_.Generation()) {
        metrics_.emplace(font_.ToQFont());
        metricsGeneration_ = font_.Generation();
    }
    return *metrics_;
}
