#include "controls/StrCGrid.h"

#include "platform/ImeMode.h"
#include "platform/InplaceEdit.h"

#include <QColor>

#include <cstdlib>
#include <iterator>
#include <utility>

namespace {

// A component of a colour, 0..255.
int Channel(TColor c, int shift) { return (static_cast<quint32>(c) >> shift) & 0xFF; }

// Raises one of a parameter's events unless the parameter is gone: any handler that ran before may
// have deleted it. The handler runs from a copy, so that one deleting its own parameter does not
// destroy the function it is running in.
template <typename Event, typename... Args>
void RaiseParamEvent(const QPointer<TSCGCellParam>& AParam, Event TSCGCellParam::*AEvent, Args&&... AArgs)
{
    if (!AParam || !(AParam.data()->*AEvent))
        return;
    const Event handler = AParam.data()->*AEvent;
    handler(AParam.data(), std::forward<Args>(AArgs)...);
}

}  // namespace

TStrColGrid::TStrColGrid(QWidget* parent) : TStringGrid(parent)
{
    SetDefaultDrawing(false);
    FAlignment = taLeftJustify;
    FFixedAlignment = taLeftJustify;
    FFocusDraw = true;
    FFocusCellColor = clHighlight;
    FFocusCellFontColor = clHighlightText;
    FOptions = TGridOptions{goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine, goRangeSelect};
    FImeMode = imDontCare;
    FCellDivide = true;

    FCellParams = std::make_unique<TSCGCellParams>(this);
    FFonts = std::make_unique<TSCGCellFonts>(this);

    FSavedBrush = std::make_unique<TBrush>();
    FSavedPen = std::make_unique<TPen>();
    FSavedFont = std::make_unique<TFont>();
    FLineList = std::make_unique<QStringList>();

    FLastCol = 0;
    FLastRow = 0;
    // Double buffering: the base grid always paints into its own image first.
}

TStrColGrid::~TStrColGrid()
{
    FDestroying = true;
    // The fonts go first, while the parameters still exist, so each can clear the names that refer to it.
    FFonts.reset();
    FCellParams.reset();
    FSavedBrush.reset();
    FSavedPen.reset();
    FSavedFont.reset();
    FLineList.reset();
}

void TStrColGrid::SetFocusCellColor(TColor Value)
{
    FFocusCellColor = Value;
    Invalidate();
}

void TStrColGrid::SetFocusCellFontColor(TColor Value)
{
    FFocusCellFontColor = Value;
    Invalidate();
}

void TStrColGrid::SetFocusCellFontColorEnabled(bool Value)
{
    FFocusCellFontColorEnabled = Value;
    Invalidate();
}

void TStrColGrid::SetImeMode(TImeMode Value)
{
    FImeMode = Value;
    if (ComponentState().contains(csDesigning))
        return;
    ApplyImeMode(this, FImeMode);
    if (TInplaceEdit* editor = InplaceEditor())
        ApplyImeMode(editor, FImeMode);
}

void TStrColGrid::SetOptions(TGridOptions Value)
{
    FOptions = Value;
    SetBaseOptions(Value);
}

TStrColGrid* TStrColGrid::GridOf(const TCollection* ACollection)
{
    if (const auto* params = dynamic_cast<const TSCGCellParams*>(ACollection))
        return params->Grid();
    if (const auto* fonts = dynamic_cast<const TSCGCellFonts*>(ACollection))
        return fonts->Grid();
    return nullptr;
}

TSCGCellParam* TStrColGrid::FindCellParam(int ACol, int ARow) const
{
    // From the end, so that where ranges overlap the later item decides.
    for (int i = FCellParams->Count() - 1; i >= 0; --i) {
        TSCGCellParam* param = (*FCellParams)[i];
        if (param->Covers(ACol, ARow))
            return param;
    }
    return nullptr;
}

const TFont& TStrColGrid::CellFont(const TSCGCellParam* AParam) const
{
    if (AParam && !AParam->FontName().isEmpty())
        return (*FFonts)[FFonts->FindFontIndex(AParam->FontName())]->Font();
    return Font();
}

TGridOptions TStrColGrid::CellOptions(const TSCGCellParam* AParam) const
{
    return AParam && AParam->OptionsEnabled() ? AParam->Options() : FOptions;
}

TAlignment TStrColGrid::CellAlignment(const TSCGCellParam* AParam, TGridDrawState AState) const
{
    if (AParam)
        return AParam->Alignment();
    return AState.contains(gdFixed) ? FFixedAlignment : FAlignment;
}

TTextLayout TStrColGrid::CellLayout(const TSCGCellParam* AParam, TGridDrawState AState) const
{
    if (AParam)
        return AParam->Layout();
    return AState.contains(gdFixed) ? FFixedLayout : FLayout;
}

void TStrColGrid::Loaded()
{
    TStringGrid::Loaded();
    Canvas().Font().Assign(Font());
    FLastCol = Col();
    FLastRow = Row();
    // Applies the current cell's options, editor font and input mode; raises no change event,
    // since the cell is LastCol, LastRow.
    SelectCell(Col(), Row());
    Invalidate();
}

// ------------------------------------------------------------------------------ drawing

void TStrColGrid::Paint()
{
    if (BeforeDraw)
        BeforeDraw(this);
    TStringGrid::Paint();
}

void TStrColGrid::TakeSnapshot()
{
    TCanvas& canvas = Canvas();
    FSavedBrush->Assign(canvas.Brush());
    FSavedPen->Assign(canvas.Pen());
    FSavedFont->Assign(canvas.Font());
}

void TStrColGrid::RestoreSnapshot()
{
    TCanvas& canvas = Canvas();
    canvas.Brush().Assign(*FSavedBrush);
    canvas.Pen().Assign(*FSavedPen);
    canvas.Font().Assign(*FSavedFont);
}

QString TStrColGrid::ShownText(const TSCGCellParam& AParam, int ACol, int ARow) const
{
    // How Caption and the cell text make the shown text, one row per TSCGCellCaptionType in order.
    using Compose = QString (*)(const QString& caption, const QString& cell);
    static constexpr Compose kCompose[] = {
        // ctCaption
        [](const QString& caption, const QString& cell) { return caption.isEmpty() ? cell : caption; },
        // ctCellText
        [](const QString& caption, const QString& cell) { return cell.isEmpty() ? caption : cell; },
        // ctHeader
        [](const QString& caption, const QString& cell) { return caption + cell; },
        // ctFooter
        [](const QString& caption, const QString& cell) { return cell + caption; },
        // ctTop: with no cell text a second break keeps the caption on the upper of two lines
        [](const QString& caption, const QString& cell) {
            return cell.isEmpty() ? caption + QChar(13) + QChar(13) : caption + QChar(13) + cell;
        },
        // ctBottom
        [](const QString& caption, const QString& cell) { return cell + QChar(13) + caption; },
    };
    static_assert(std::size(kCompose) == ctBottom + 1);
    return kCompose[AParam.CaptionType()](AParam.Caption(), Cells(ACol, ARow));
}

void TStrColGrid::SplitLines(const QString& AText)
{
    // A line ends at CR, LF or CRLF; a break at the very end adds no empty line.
    QStringList& lines = *FLineList;
    lines.clear();
    qsizetype start = 0;
    const qsizetype n = AText.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = AText.at(i);
        if (c != QChar(13) && c != QChar(10))
            continue;
        lines.append(AText.mid(start, i - start));
        if (c == QChar(13) && i + 1 < n && AText.at(i + 1) == QChar(10))
            ++i;
        start = i + 1;
    }
    if (start < n)
        lines.append(AText.mid(start));
}

void TStrColGrid::DrawCell(int ACol, int ARow, TRect ARect, TGridDrawState AState)
{
    if (DefaultDrawing()) {
        TStringGrid::DrawCell(ACol, ARow, ARect, AState);
        if (ComponentState().contains(csDesigning) && AState.contains(gdFixed))
            DrawFixedCellFrame(ARect);
        return;
    }

    // 1. The cell's parameter and options. Every handler below may delete the parameter; from then
    // on the cell is finished without it.
    const QPointer<TSCGCellParam> param = FindCellParam(ACol, ARow);
    const TGridOptions options = CellOptions(param);

    // 2. Font and background.
    PaintCellBackground(ACol, ARow, AState, param);

    // 3. Focus colours.
    const bool highlighted = ApplyFocusColors(param, AState);

    // 4. Snapshot.
    TakeSnapshot();

    // 5. The text and how it is placed; one OnOutCellText, the grid's or the parameter's.
    const int fontWidth = param ? param->FontWidth() : 1;
    const TAlignment alignment = CellAlignment(param, AState);
    const TTextLayout layout = CellLayout(param, AState);
    QString text;
    bool doCanvasReset = true;
    if (!param) {
        text = Cells(ACol, ARow);
        if (OnOutCellText)
            OnOutCellText(this, this, ARect, ACol, ARow, FCaption, text, doCanvasReset);
    } else {
        text = ShownText(*param, ACol, ARow);
        RaiseParamEvent(param, &TSCGCellParam::OnOutCellText, this, ARect, ACol, ARow, param->Caption(), text,
                        doCanvasReset);
    }
    if (doCanvasReset)
        RestoreSnapshot();  // the handler's canvas changes are undone
    else
        TakeSnapshot();  // the handler's canvas changes hold for the rest of the cell

    // 6. The focus highlight over the background.
    if (highlighted)
        Canvas().FillRect(ARect);

    // 7. The text.
    if (FCellDivide)
        DrawLines(ACol, ARow, ARect, AState, param, options, text, fontWidth, alignment, layout);
    else
        Canvas().TextRectWordWrap(TRect{ARect.Left + 2, ARect.Top + 2, ARect.Right - 2, ARect.Bottom - 2}, text);

    // 8. Drawing handlers over the finished cell: the grid's, then the parameter's.
    if (OnDrawCell)
        OnDrawCell(this, ACol, ARow, ARect, AState);
    RaiseParamEvent(param, &TSCGCellParam::OnDrawCell, this, ACol, ARow, ARect, AState);

    // 9. The focus frame.
    if (Focused())
        DrawCellFocusFrame(ACol, ARow, ARect, AState, param, options);

    // 10. The raised frame of fixed cells.
    if (AState.contains(gdFixed))
        DrawFixedCellFrame(ARect);
}

void TStrColGrid::DrawLines(int ACol, int ARow, TRect ARect, TGridDrawState AState,
                            const QPointer<TSCGCellParam>& AParam, TGridOptions AOptions, const QString& AText,
                            int AFontWidth, TAlignment AAlignment, TTextLayout ALayout)
{
    TCanvas& canvas = Canvas();

    // 1. The lines; an empty text is one empty line, so N is at least 1.
    SplitLines(AText.isEmpty() ? QString(QChar(13)) : AText);
    // 2. Bands of equal height; the last takes the remainder.
    const int N = static_cast<int>(FLineList->size());
    const int h = (ARect.Bottom - ARect.Top) / N;
    const bool fixed = AState.contains(gdFixed);

    // 3. Each line in its band.
    for (int i = 0; i < N; ++i) {
        const TRect band{ARect.Left, ARect.Top + h * i, ARect.Right,
                         i == N - 1 ? ARect.Bottom : ARect.Top + h * (i + 1)};

        // 3.1 The line's own placement, starting from the cell's.
        QString line = (*FLineList)[i];
        TAlignment a = AAlignment;
        TTextLayout l = ALayout;
        bool innerHorzLine = AOptions.contains(goHorzLine);

        // 3.2, 3.3 The line handlers, each on the snapshot's canvas; the parameter's sees the
        // grid's values but not its canvas.
        if (OnDrawTextOneLine) {
            RestoreSnapshot();
            OnDrawTextOneLine(this, this, band, ACol, ARow, i, AState, line, a, l, innerHorzLine);
        }
        if (AParam && AParam->OnDrawTextOneLine) {
            RestoreSnapshot();
            RaiseParamEvent(AParam, &TSCGCellParam::OnDrawTextOneLine, this, band, ACol, ARow, i, AState, line, a, l,
                            innerHorzLine);
        }

        // 3.4 x from the alignment (integer division drops the fraction towards zero).
        const int w = canvas.TextWidth(line);
        int x = ARect.Left + 2;
        if (a == taRightJustify)
            x = ARect.Right - w - 2;
        else if (a == taCenter)
            x = ARect.Left + (ARect.Right - ARect.Left - w) / 2;

        // 3.5 y from the layout, inside the band.
        const int t = canvas.TextHeight(line);
        int y = band.Top + 2;
        if (l == tlCenter)
            y = band.Top + (band.Bottom - band.Top - t) / 2 + 1;
        else if (l == tlBottom)
            y = band.Bottom - t - 1;

        // 3.6 FontWidth copies, each a pixel further right, on a clear brush.
        const TBrushStyle brushStyle = canvas.Brush().Style();
        canvas.Brush().SetStyle(bsClear);
        for (int k = 0; k < AFontWidth; ++k)
            canvas.TextRect(band, x + k, y, line);
        canvas.Brush().SetStyle(brushStyle);

        // 3.7 Inner lines between the bands.
        if (innerHorzLine) {
            const TCanvas::EdgeSnap snap(canvas, band);
            canvas.Pen().SetStyle(psSolid);
            canvas.Pen().SetWidth(1);
            if (i > 0) {
                canvas.Pen().SetColor(fixed && Ctl3D() ? clBtnHighlight : clSilver);
                canvas.MoveTo(band.Left, band.Top);
                canvas.LineTo(band.Right, band.Top);
            }
            if (fixed && i < N - 1) {
                canvas.Pen().SetColor(clBtnShadow);
                canvas.MoveTo(band.Left, band.Bottom - 1);
                canvas.LineTo(band.Right, band.Bottom - 1);
            }
        }
    }
}

void TStrColGrid::DrawCellFocusFrame(int ACol, int ARow, TRect ARect, TGridDrawState AState, TSCGCellParam* AParam,
                                     TGridOptions AOptions)
{
    if (!AOptions.contains(goRowSelect)) {
        if (AState.contains(gdFocused))
            DrawFocusFrame(ARect, true, true);
        return;
    }
    // Row selection: one frame around the row's span, in pieces.
    if (ARow != Row())
        return;
    int first = FixedCols();
    int last = ColCount() - 1;
    if (AParam && AParam->OptionsEnabled()) {
        first = AParam->Col();
        last = AParam->ColMax();
    }
    if (ACol == first)
        DrawFocusFrame(ARect, true, false);
    else if (ACol == last)
        DrawFocusFrame(ARect, false, true);
    else
        DrawFocusFrame(ARect, false, false);
}

void TStrColGrid::PaintCellBackground(int ACol, int ARow, TGridDrawState AState, TSCGCellParam* AParam)
{
    TCanvas& canvas = Canvas();
    const TRect R = CellRect(ACol, ARow);

    // 1. The cell's font: the named one, else the grid's.
    canvas.Font().Assign(CellFont(AParam));

    // 2. The background colour.
    TColor color = Color();
    if (AParam && AParam->CellColorEnabled())
        color = AParam->CellColor();
    else if (AState.contains(gdFixed))
        color = FixedColor();
    canvas.Brush().SetStyle(bsSolid);
    canvas.Brush().SetColor(color);
    canvas.FillRect(R);

    // 3. The parameter's text colour.
    if (AParam && AParam->FontColorEnabled())
        canvas.Font().SetColor(AParam->FontColor());

    // 4. The parameter's brush pattern over exactly R (a clear pen fills one pixel short).
    if (AParam && AParam->BrushEnabled()) {
        canvas.Brush().Assign(AParam->Brush());
        canvas.Pen().SetWidth(0);
        canvas.Pen().SetStyle(psClear);
        canvas.Rectangle(R.Left, R.Top, R.Right + 1, R.Bottom + 1);
    }

    // 5. Ready for text and lines.
    canvas.Brush().SetStyle(bsClear);
    canvas.Pen().SetStyle(psSolid);
    canvas.Pen().SetWidth(1);
    canvas.Pen().SetColor(canvas.Brush().Color());
    canvas.Pen().SetMode(pmCopy);
}

bool TStrColGrid::ApplyFocusColors(TSCGCellParam* AParam, TGridDrawState AState)
{
    // The options that SelectCell last applied, unless the cell has its own.
    const TGridOptions options = AParam && AParam->OptionsEnabled() ? AParam->Options() : BaseOptions();
    const bool highlighted =
        (Focused() || FFocusDraw) && AState.contains(gdSelected) &&
        (options.contains(goDrawFocusSelected) || !AState.contains(gdFocused) || options.contains(goRowSelect));
    if (!highlighted)
        return false;

    TCanvas& canvas = Canvas();
    canvas.Brush().SetStyle(bsSolid);
    canvas.Brush().SetColor(FFocusCellColor);
    if (FFocusCellFontColorEnabled)
        canvas.Font().SetColor(FFocusCellFontColor);
    else if (AParam && AParam->FontColorEnabled())
        canvas.Font().SetColor(AParam->FontColor());
    return true;
}

bool TStrColGrid::InFixedArea(const TRect& ARect) const
{
    // The cell whose rectangle this is, by the grid's own hit test.
    const TGridCoord cell = MouseCoord(ARect.Left, ARect.Top);
    return cell.X >= 0 && (cell.X < FixedCols() || cell.Y < FixedRows());
}

void TStrColGrid::DrawFocusFrame(TRect ARect, bool ALeft, bool ARight)
{
    if (InFixedArea(ARect))
        return;
    const TCanvas::EdgeSnap snap(Canvas(), ARect);
    // Top and bottom edges: every other pixel from the left.
    for (int k = 0; k <= (ARect.Right - 1 - ARect.Left) / 2; ++k) {
        InvertFocusPixel(ARect.Left + 2 * k, ARect.Top);
        InvertFocusPixel(ARect.Left + 2 * k, ARect.Bottom - 1);
    }
    // Sides: every other pixel, starting two below the top.
    const int m = (ARect.Bottom - ARect.Top - 2) / 2;
    for (int b = 1; b <= m; ++b) {
        if (ALeft)
            InvertFocusPixel(ARect.Left, ARect.Top + 2 * b);
        if (ARight)
            InvertFocusPixel(ARect.Right - 1, ARect.Top + 2 * b);
    }
}

void TStrColGrid::InvertFocusPixel(int X, int Y)
{
    TCanvas& canvas = Canvas();
    const TColor c = canvas.Pixel(X, Y);
    if (c < 0)
        return;  // outside the image
    const int r = Channel(c, 0), g = Channel(c, 8), b = Channel(c, 16);
    const int dr = 255 - r, dg = 255 - g, db = 255 - b;
    // The complement of a grey near the middle is hardly different from it; such a dot is white.
    const bool nearGrey = std::abs(r - dr) + std::abs(g - dg) + std::abs(b - db) < 24;
    canvas.SetPixel(X, Y, nearGrey ? clWhite : static_cast<TColor>(dr | (dg << 8) | (db << 16)));
}

void TStrColGrid::DrawFixedCellFrame(TRect ARect)
{
    if (!Ctl3D())
        return;
    TCanvas& canvas = Canvas();
    const TCanvas::EdgeSnap snap(canvas, ARect);
    canvas.Pen().SetStyle(psSolid);
    canvas.Pen().SetMode(pmCopy);
    // Light top and left, grey bottom and right: a raised cell.
    canvas.Pen().SetColor(clBtnHighlight);
    canvas.MoveTo(ARect.Right - 1, ARect.Top);
    canvas.LineTo(ARect.Left, ARect.Top);
    canvas.LineTo(ARect.Left, ARect.Bottom - 1);
    canvas.Pen().SetColor(clGray);
    canvas.LineTo(ARect.Right - 1, ARect.Bottom - 1);
    canvas.LineTo(ARect.Right - 1, ARect.Top);
}

// ------------------------------------------------------------------- selection and editing

bool TStrColGrid::SelectCell(int ACol, int ARow)
{
    // 1. The base check (OnSelectCell).
    const bool r = TStringGrid::SelectCell(ACol, ARow);
    // 2. The designer only asks.
    if (ComponentState().contains(csDesigning))
        return r;

    // 3. Both parameters before anything changes; the handlers may delete either of them.
    const QPointer<TSCGCellParam> N = FindCellParam(ACol, ARow);
    const QPointer<TSCGCellParam> X = FindCellParam(FLastCol, FLastRow);

    // 4, 5. The editor's font and input method, and the options with the editing right.
    ApplyCellSettings(N);

    // 6, 7. The exit, enter and change handlers; an error in one refuses the move silently.
    if (ACol != FLastCol || ARow != FLastRow) {
        try {
            RunChangeHandlers(X, N, ACol, ARow);
        } catch (...) {
            return false;
        }
    }

    // 8. Accepted, whatever the base check said.
    FLastCol = ACol;
    FLastRow = ARow;
    return r;
}

void TStrColGrid::ApplyCellSettings(const TSCGCellParam* AParam)
{
    // The editor's font and input method for the cell (its own ImeMode stays).
    if (TInplaceEdit* editor = InplaceEditor()) {
        editor->Font().Assign(CellFont(AParam));
        ApplyImeMode(editor, AParam && AParam->ImeModeEnabled() ? AParam->ImeMode() : FImeMode);
    }
    // The cell's options become the active ones; this gives or takes the editing right.
    SetBaseOptions(CellOptions(AParam));
}

void TStrColGrid::CurrentCellClamped()
{
    if (ComponentState().contains(csLoading) || ComponentState().contains(csDesigning))
        return;  // Loaded applies the current cell; the designer never does
    // The cell the grid is on now is the one the next move leaves, and its options decide the editing
    // right, as if it had been selected; there are no events, since nobody chose it.
    FLastCol = Col();
    FLastRow = Row();
    ApplyCellSettings(FindCellParam(Col(), Row()));
}

void TStrColGrid::RunChangeHandlers(const QPointer<TSCGCellParam>& AOld, const QPointer<TSCGCellParam>& ANew, int ACol,
                                    int ARow)
{
    const int oldCol = FLastCol;
    const int oldRow = FLastRow;
    const bool colChanged = ACol != oldCol;
    const bool rowChanged = ARow != oldRow;

    // A parameter deleted by a handler raises none of its events after that one.
    RaiseParamEvent(AOld, &TSCGCellParam::OnExitCell, this, oldCol, oldRow, ACol, ARow);
    if (colChanged)
        RaiseParamEvent(AOld, &TSCGCellParam::OnExitCol, this, oldCol, ACol);
    if (rowChanged)
        RaiseParamEvent(AOld, &TSCGCellParam::OnExitRow, this, oldRow, ARow);
    RaiseParamEvent(ANew, &TSCGCellParam::OnEnterCell, this, oldCol, oldRow, ACol, ARow);
    if (colChanged)
        RaiseParamEvent(ANew, &TSCGCellParam::OnEnterCol, this, oldCol, ACol);
    if (rowChanged)
        RaiseParamEvent(ANew, &TSCGCellParam::OnEnterRow, this, oldRow, ARow);
    if (OnCellChanged)
        OnCellChanged(this, oldCol, oldRow, ACol, ARow);
    if (colChanged && OnColChanged)
        OnColChanged(this, oldCol, ACol);
    if (rowChanged && OnRowChanged)
        OnRowChanged(this, oldRow, ARow);
}

TInplaceEdit* TStrColGrid::CreateEditor()
{
    // The font is looked up before the editor exists, so that a parameter naming no font
    // fails without leaving a half-prepared editor behind.
    TSCGCellParam* const param = FindCellParam(Col(), Row());
    const TFont& font = CellFont(param);

    TInplaceEdit* editor = TStringGrid::CreateEditor();
    editor->Font().Assign(font);
    // The editor's own mode, applied whenever it gets the focus: the parameter's even without
    // ImeModeEnabled, else the grid's.
    editor->SetImeMode(param ? param->ImeMode() : FImeMode);
    return editor;
}

void TStrColGrid::DoEnter()
{
    TStringGrid::DoEnter();
    SelectCell(Col(), Row());
}
