#pragma once
// Font, brush, pen and canvas of the form library. The canvas paints into a QImage (a grid's
// double buffer) so that single pixels can be read back and written exactly.

#include "platform/Types.h"

#include <QFont>
#include <QFontMetrics>
#include <QPoint>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QImage;
class QPainter;

enum TFontStyle { fsBold, fsItalic, fsUnderline, fsStrikeOut };
using TFontStyles = TSet<TFontStyle>;

class TFont {
public:
    // The application font's family, 12 pixels high, in the window text colour.
    TFont();
    TFont(const TFont&) = delete;
    TFont& operator=(const TFont&) = delete;

    QString Name() const { return name_; }
    void SetName(const QString& name);
    // Negative: the pixel height of the characters; positive: the height of the character cell.
    int Height() const { return height_; }
    void SetHeight(int height);
    // Points at 96 dots per inch, derived from Height.
    int Size() const;
    void SetSize(int points);
    TColor Color() const { return color_; }
    void SetColor(TColor color);
    TFontStyles Style() const { return style_; }
    void SetStyle(TFontStyles style);
    // How FreeType fits the outlines to the pixel grid; Windows fonts have no such setting, so the
    // default leaves it to the desktop, as every other control's font does.
    void SetHinting(QFont::HintingPreference hinting);

    // Copies every attribute, then raises one change notification.
    void Assign(const TFont& source);
    bool SameAs(const TFont& other) const;

    // Raised after every change of an attribute.
    std::function<void()> OnChange;

    const QFont& ToQFont() const;
    // Counts the changes that altered an attribute, so users can cache what they derive.
    quint64 Generation() const { return generation_; }

private:
    void Changed(bool altered = true);

    QString name_;
    int height_ = -12;
    TColor color_ = clWindowText;
    TFontStyles style_;
    QFont::HintingPreference hinting_ = QFont::PreferDefaultHinting;
    quint64 generation_ = 0;
    mutable std::optional<QFont> cached_;
};

enum TBrushStyle { bsSolid, bsClear, bsHorizontal, bsVertical, bsFDiagonal, bsBDiagonal, bsCross, bsDiagCross };

class TBrush {
public:
    TBrush() = default;
    TBrush(const TBrush&) = delete;
    TBrush& operator=(const TBrush&) = delete;

    TColor Color() const { return color_; }
    // Setting the colour of a clear brush makes it solid.
    void SetColor(TColor color);
    TBrushStyle Style() const { return style_; }
    void SetStyle(TBrushStyle style);

    void Assign(const TBrush& source);
    std::function<void()> OnChange;

private:
    void Changed();

    TColor color_ = clWhite;
    TBrushStyle style_ = bsSolid;
};

enum TPenStyle { psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear, psInsideFrame };
// The sixteen binary raster operations of a pen: how the pen colour P combines with the
// colour D already there.
enum TPenMode {
    pmBlack,
    pmWhite,
    pmNop,
    pmNot,
    pmCopy,
    pmNotCopy,
    pmMergePenNot,
    pmMaskPenNot,
    pmMergeNotPen,
    pmMaskNotPen,
    pmMerge,
    pmNotMerge,
    pmMask,
    pmNotMask,
    pmXor,
    pmNotXor
};

class TPen {
public:
    TPen() = default;
    TPen(const TPen&) = delete;
    TPen& operator=(const TPen&) = delete;

    TColor Color() const { return color_; }
    void SetColor(TColor color);
    TPenStyle Style() const { return style_; }
    void SetStyle(TPenStyle style);
    // 0 and 1 both draw one pixel wide.
    int Width() const { return width_; }
    void SetWidth(int width);
    TPenMode Mode() const { return mode_; }
    void SetMode(TPenMode mode);

    void Assign(const TPen& source);
    std::function<void()> OnChange;

private:
    void Changed();

    TColor color_ = clBlack;
    TPenStyle style_ = psSolid;
    int width_ = 1;
    TPenMode mode_ = pmCopy;
};

// Drawing operations between BeginPaint and EndPaint go to the target image; outside that they
// do nothing (measuring text works at any time). Rectangles are right/bottom exclusive. The pen's
// mode applies to what the pen draws (lines, outlines); brush fills and text always copy.
class TCanvas {
public:
    TCanvas();
    ~TCanvas();
    TCanvas(const TCanvas&) = delete;
    TCanvas& operator=(const TCanvas&) = delete;

    TBrush& Brush() { return brush_; }
    TPen& Pen() { return pen_; }
    TFont& Font() { return font_; }
    const TBrush& Brush() const { return brush_; }
    const TPen& Pen() const { return pen_; }
    const TFont& Font() const { return font_; }

    void BeginPaint(QImage* target);
    void EndPaint();
    bool Painting() const { return target_ != nullptr; }

    // Fills with the brush (solid colour or hatch pattern; a clear brush fills nothing).
    void FillRect(const TRect& rect);
    // Outline in the pen on the rectangle's edge pixels, inside filled with the brush. With a clear
    // pen the filled area is one pixel narrower and lower, so (l, t, r + 1, b + 1) fills exactly (l, t, r, b).
    void Rectangle(const TRect& rect);
    void Rectangle(int left, int top, int right, int bottom) { Rectangle(TRect{left, top, right, bottom}); }
    // Text with its top-left corner at (x, y), clipped to clip; with a solid brush the whole
    // clip rectangle is first filled with the brush colour.
    void TextRect(const TRect& clip, int x, int y, const QString& text);
    void TextOut(int x, int y, const QString& text);
    int TextWidth(const QString& text) const;
    int TextHeight(const QString& text) const;
    // Text broken at word boundaries inside rect, from its top-left corner, clipped to it.
    void TextRectWordWrap(const TRect& rect, const QString& text);

    void MoveTo(int x, int y);
    // A line in the pen from the pen position to (x, y), the end point not drawn; the pen position moves there.
    void LineTo(int x, int y);
    QPoint PenPos() const { return penPos_; }

    // A pixel outside the target (or with no target) reads as -1 and is not written.
    TColor Pixel(int x, int y) const;
    void SetPixel(int x, int y, TColor color);
    // The target's size in canvas pixels, which on a high-density screen are blocks of device pixels.
    QSize Size() const;

    // Frames drawn pixel by pixel (a raised edge, a dotted focus frame) on a screen of fractional
    // density such as 1.25 or 1.5: while one lives, a pixel on an edge of the frame covers the device
    // pixels along that edge of the area a fill of the frame covers, as many as the density rounds to
    // (Qt's styles draw their frames so), and the pixels between the edges share the rest. Every
    // frame then has edges of one thickness that meet the grid lines beside them without a seam. At
    // whole densities nothing changes.
    class EdgeSnap {
    public:
        EdgeSnap(TCanvas& canvas, const TRect& frame);
        ~EdgeSnap();
        EdgeSnap(const EdgeSnap&) = delete;
        EdgeSnap& operator=(const EdgeSnap&) = delete;

    private:
        TCanvas& canvas_;
        std::optional<TRect> outer_;
    };

private:
    QRect DeviceBlock(int x, int y) const;
    void PlotPenPixel(int x, int y, QRgb pen);
    void PenLine(int x0, int y0, int x1, int y1);
    void FillWithBrush(const QRect& rect);
    void DrawText(int x, int y, const QString& text);
    const QFontMetrics& Metrics() const;

    TBrush brush_;
    TPen pen_;
    TFont font_;
    QImage* target_ = nullptr;
    std::unique_ptr<QPainter> painter_;
    mutable std::optional<QFontMetrics> metrics_;
    mutable quint64 metricsGeneration_ = 0;
    // Position in the pen's dash pattern, carried from one line to the next like a path.
    int dashPhase_ = 0;
    QPoint penPos_;
    std::optional<TRect> snap_;
};
