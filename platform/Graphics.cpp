#include "platform/Graphics.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

TFont::TFont() : name_(QGuiApplication::font().family()) {}
void TFont::SetName(const QString& name) { name_ = name; Changed(); }
void TFont::SetHeight(int height) { height_ = height; Changed(); }
int TFont::Size() const { return -height_ * 72 / 96; }
void TFont::SetSize(int points) { height_ = -points * 96 / 72; Changed(); }
void TFont::SetColor(TColor color) { color_ = color; Changed(); }
void TFont::SetStyle(TFontStyles style) { style_ = style; Changed(); }
void TFont::Assign(const TFont& source)
{
    name_ = source.name_;
    height_ = source.height_;
    color_ = source.color_;
    style_ = source.style_;
    Changed();
}
bool TFont::SameAs(const TFont& o) const
{
    return name_ == o.name_ && height_ == o.height_ && color_ == o.color_ && style_ == o.style_;
}
const QFont& TFont::ToQFont() const
{
    if (!cached_) {
        QFont f(name_);
        f.setPixelSize(height_ < 0 ? -height_ : (height_ > 0 ? height_ : 12));
        cached_ = f;
    }
    return *cached_;
}
void TFont::Changed()
{
    cached_.reset();
    if (OnChange)
        OnChange();
}

void TBrush::SetColor(TColor color) { color_ = color; if (style_ == bsClear) style_ = bsSolid; Changed(); }
void TBrush::SetStyle(TBrushStyle style) { style_ = style; Changed(); }
void TBrush::Assign(const TBrush& s) { color_ = s.color_; style_ = s.style_; Changed(); }
void TBrush::Changed() { if (OnChange) OnChange(); }

void TPen::SetColor(TColor color) { color_ = color; Changed(); }
void TPen::SetStyle(TPenStyle style) { style_ = style; Changed(); }
void TPen::SetWidth(int width) { width_ = width; Changed(); }
void TPen::SetMode(TPenMode mode) { mode_ = mode; Changed(); }
void TPen::Assign(const TPen& s) { color_ = s.color_; style_ = s.style_; width_ = s.width_; mode_ = s.mode_; Changed(); }
void TPen::Changed() { if (OnChange) OnChange(); }

TCanvas::TCanvas() = default;
TCanvas::~TCanvas() = default;
void TCanvas::BeginPaint(QImage* target) { target_ = target; }
void TCanvas::EndPaint() { target_ = nullptr; }
void TCanvas::FillRect(const TRect&) {}
void TCanvas::Rectangle(const TRect&) {}
void TCanvas::TextRect(const TRect&, int, int, const QString&) {}
void TCanvas::TextOut(int, int, const QString&) {}
int TCanvas::TextWidth(const QString& text) const { return Metrics().horizontalAdvance(text); }
int TCanvas::TextHeight(const QString&) const { return Metrics().height(); }
void TCanvas::TextRectWordWrap(const TRect&, const QString&) {}
void TCanvas::MoveTo(int x, int y) { penPos_ = QPoint(x, y); }
void TCanvas::LineTo(int x, int y) { penPos_ = QPoint(x, y); }
TColor TCanvas::Pixel(int, int) const { return -1; }
void TCanvas::SetPixel(int, int, TColor) {}
void TCanvas::SyncPainter() {}
void TCanvas::PlotPenPixel(int, int, QRgb) {}
const QFontMetrics& TCanvas::Metrics() const
{
    if (!metrics_)
        metrics_.emplace(font_.ToQFont());
    return *metrics_;
}
