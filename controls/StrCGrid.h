#pragma once
// TStrColGrid: a string grid whose cells take their text make-up, placement, colours, font,
// editing right and input mode from the cell parameters (TSCGCellParam) that cover them, with
// named fonts (TSCGCellFont) that the parameters refer to by name.

#include "controls/SCGCellFont.h"
#include "controls/SCGCellParam.h"
#include "platform/Graphics.h"
#include "platform/StringGrid.h"
#include "platform/Types.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

// The grid's own events; Sender is the grid.
using TSCGCellChangedEvent = std::function<void(QObject* Sender, int AOldCol, int AOldRow, int ANewCol, int ANewRow)>;
using TSCGColChangedEvent = std::function<void(QObject* Sender, int AOldCol, int ANewCol)>;
using TSCGRowChangedEvent = std::function<void(QObject* Sender, int AOldRow, int ANewRow)>;

class TStrColGrid : public TStringGrid {
    Q_OBJECT

public:
    explicit TStrColGrid(QWidget* parent = nullptr);
    ~TStrColGrid() override;

    TSCGCellParams& CellParams() { return *FCellParams; }
    const TSCGCellParams& CellParams() const { return *FCellParams; }
    TSCGCellFonts& Fonts() { return *FFonts; }
    const TSCGCellFonts& Fonts() const { return *FFonts; }

    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment Value) { FAlignment = Value; }
    TAlignment FixedAlignment() const { return FFixedAlignment; }
    void SetFixedAlignment(TAlignment Value) { FFixedAlignment = Value; }
    TTextLayout FixedLayout() const { return FFixedLayout; }
    void SetFixedLayout(TTextLayout Value) { FFixedLayout = Value; }
    bool FocusDraw() const { return FFocusDraw; }
    void SetFocusDraw(bool Value) { FFocusDraw = Value; }
    TColor FocusCellColor() const { return FFocusCellColor; }
    void SetFocusCellColor(TColor Value);
    TColor FocusCellFontColor() const { return FFocusCellFontColor; }
    void SetFocusCellFontColor(TColor Value);
    bool FocusCellFontColorEnabled() const { return FFocusCellFontColorEnabled; }
    void SetFocusCellFontColorEnabled(bool Value);
    // Applied at once to the grid's window and the editor's, unless the grid is being designed.
    TImeMode ImeMode() const { return FImeMode; }
    void SetImeMode(TImeMode Value);
    bool CellDivide() const { return FCellDivide; }
    void SetCellDivide(bool Value) { FCellDivide = Value; }
    TTextLayout Layout() const { return FLayout; }
    void SetLayout(TTextLayout Value) { FLayout = Value; }
    // The grid's own copy; setting it also sets the base grid's active options. SelectCell changes
    // only the active options (BaseOptions), to those of the cell being selected.
    TGridOptions Options() const { return FOptions; }
    void SetOptions(TGridOptions Value);
    // The text a cell without a parameter passes to OnOutCellText as ACaption.
    QString Caption() const { return FCaption; }
    void SetCaption(const QString& Value) { FCaption = Value; }

    // The grid that a collection of cell parameters or fonts belongs to; nullptr for any other.
    static TStrColGrid* GridOf(const TCollection* ACollection);

    // The parameter of a cell: the last one in CellParams that covers it, or nullptr.
    TSCGCellParam* FindCellParam(int ACol, int ARow) const;

    // The cell last accepted by SelectCell.
    int LastCol() const { return FLastCol; }
    int LastRow() const { return FLastRow; }

    TSCGCellChangedEvent OnCellChanged;
    TSCGColChangedEvent OnColChanged;
    TSCGRowChangedEvent OnRowChanged;
    TSCGOutCellTextEvent OnOutCellText;
    TSCGDrawTextOneLineEvent OnDrawTextOneLine;
    TNotifyEvent BeforeDraw;

    void Loaded() override;
    void Paint() override;
    TInplaceEdit* CreateEditor() override;
    void DrawCell(int ACol, int ARow, TRect ARect, TGridDrawState AState) override;
    bool SelectCell(int ACol, int ARow) override;
    void DoEnter() override;
    // After a change of counts moved the current cell: the new cell's options, editor font and input
    // mode, as SelectCell applies them, and LastCol, LastRow on it; no events.
    void CurrentCellClamped() override;

    // Sets the canvas font and paints the cell's background; AParam is the cell's parameter or nullptr.
    virtual void PaintCellBackground(int ACol, int ARow, TGridDrawState AState, TSCGCellParam* AParam);
    // Puts the focus colours on the canvas when the cell is to be highlighted; says whether it did.
    bool ApplyFocusColors(TSCGCellParam* AParam, TGridDrawState AState);
    void DrawFocusFrame(TRect ARect, bool ALeft, bool ARight);
    void InvertFocusPixel(int X, int Y);
    void DrawFixedCellFrame(TRect ARect);

    // Whether the parameters are being torn down with the grid (their changes then repaint nothing).
    bool Destroying() const { return FDestroying; }

private:
    friend class TSCGCellFont;

    // The font a parameter names (through FindFontIndex), or the grid's Font without one.
    const TFont& CellFont(const TSCGCellParam* AParam) const;
    TGridOptions CellOptions(const TSCGCellParam* AParam) const;
    // A parameter places the text as it says; a cell without one as the grid says for fixed or other cells.
    TAlignment CellAlignment(const TSCGCellParam* AParam, TGridDrawState AState) const;
    TTextLayout CellLayout(const TSCGCellParam* AParam, TGridDrawState AState) const;
    QString ShownText(const TSCGCellParam& AParam, int ACol, int ARow) const;
    void SplitLines(const QString& AText);
    // AParam, like the parameters of the change handlers, is guarded: a handler may delete it.
    void DrawLines(int ACol, int ARow, TRect ARect, TGridDrawState AState, const QPointer<TSCGCellParam>& AParam,
                   TGridOptions AOptions, const QString& AText, int AFontWidth, TAlignment AAlignment,
                   TTextLayout ALayout);
    void DrawCellFocusFrame(int ACol, int ARow, TRect ARect, TGridDrawState AState, TSCGCellParam* AParam,
                            TGridOptions AOptions);
    // SelectCell's steps for the cell's parameter: editor font and input method, then the options.
    void ApplyCellSettings(const TSCGCellParam* AParam);
    void RunChangeHandlers(const QPointer<TSCGCellParam>& AOld, const QPointer<TSCGCellParam>& ANew, int ACol,
                           int ARow);
    bool InFixedArea(const TRect& ARect) const;
    void TakeSnapshot();
    void RestoreSnapshot();

    std::unique_ptr<TSCGCellParams> FCellParams;
    std::unique_ptr<TSCGCellFonts> FFonts;
    TAlignment FAlignment = taLeftJustify;
    TAlignment FFixedAlignment = taLeftJustify;
    TTextLayout FFixedLayout = tlTop;
    bool FFocusDraw = true;
    TColor FFocusCellColor = clHighlight;
    TColor FFocusCellFontColor = clHighlightText;
    bool FFocusCellFontColorEnabled = false;
    TImeMode FImeMode = imDontCare;
    bool FCellDivide = true;
    TTextLayout FLayout = tlTop;
    TGridOptions FOptions;
    QString FCaption;

    // A snapshot of the canvas while a cell is drawn, and the lines of its text; owned by the
    // grid and reused for every cell so that drawing a cell allocates nothing.
    std::unique_ptr<TBrush> FSavedBrush;
    std::unique_ptr<TPen> FSavedPen;
    std::unique_ptr<TFont> FSavedFont;
    std::unique_ptr<QStringList> FLineList;

    int FLastCol = 0;
    int FLastRow = 0;
    bool FDestroying = false;
};
