#pragma once
// TStrColGrid: a string grid whose cells take their text make-up, placement, colours, font,
// editing right and input mode from the cell parameters (TSCGCellParam) that cover them, with
// named fonts (TSCGCellFont) that the parameters refer to by name.

#include <functional>
#include <memory>

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include "platform/Collection.h"
#include "platform/Graphics.h"
#include "platform/StringGrid.h"
#include "platform/Types.h"

class TStrColGrid;
class TSCGCellParam;

enum TSCGCellCaptionType { ctCaption, ctCellText, ctHeader, ctFooter, ctTop, ctBottom };

// Events. Sender is the parameter that raises the event, or the grid for the grid's own events;
// both are QObjects, so one handler type serves both where the grid and its parameters share it.
using TSCGParamsCellChangedEvent = std::function<void(QObject* Sender, TStrColGrid* AGrid, int AOldCol,
                                                      int AOldRow, int ANewCol, int ANewRow)>;
using TSCGParamsColChangedEvent = std::function<void(QObject* Sender, TStrColGrid* AGrid, int AOldCol, int ANewCol)>;
using TSCGParamsRowChangedEvent = std::function<void(QObject* Sender, TStrColGrid* AGrid, int AOldRow, int ANewRow)>;
using TSCGOutCellTextEvent =
    std::function<void(QObject* Sender, TStrColGrid* AGrid, TRect ARect, int ACol, int ARow,
                       const QString& ACaption, QString& AValue, bool& ADoCanvasReset)>;
using TSCGDrawTextOneLineEvent =
    std::function<void(QObject* Sender, TStrColGrid* AGrid, TRect ARect, int ACol, int ARow, int AIndex,
                       TGridDrawState AState, QString& AText, TAlignment& AAlignment, TTextLayout& ALayout,
                       bool& AInnerHorzLine)>;
using TSCGDrawCellEvent = std::function<void(QObject* Sender, TStrColGrid* AGrid, int Col, int Row, TRect Rect,
                                             TGridDrawState State)>;
using TSCGCellChangedEvent = std::function<void(QObject* Sender, int AOldCol, int AOldRow, int ANewCol, int ANewRow)>;
using TSCGColChangedEvent = std::function<void(QObject* Sender, int AOldCol, int ANewCol)>;
using TSCGRowChangedEvent = std::function<void(QObject* Sender, int AOldRow, int ANewRow)>;

// ------------------------------------------------------------------------------- TSCGCellParam

// One cell, or a rectangle of cells, and how they look and behave. A QObject so that it can be
// the Sender of the events it raises.
class TSCGCellParam : public QObject, public TCollectionItem
{
    Q_OBJECT

public:
    explicit TSCGCellParam(TCollection* ACollection);
    ~TSCGCellParam() override;

    // "<Name> (Col,Row)-(ColMax,RowMax)", each number right-aligned in three characters.
    QString GetDisplayName() const override;
    // From another parameter: every property straight into place, without checks.
    void Assign(const TCollectionItem& Source) override;

    TStrColGrid* Grid() const { return FGrid; }

    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment Value);
    QString Caption() const { return FCaption; }
    void SetCaption(const QString& Value);
    TSCGCellCaptionType CaptionType() const { return FCaptionType; }
    void SetCaptionType(TSCGCellCaptionType Value);
    TColor CellColor() const { return FCellColor; }
    void SetCellColor(TColor Value);
    bool CellColorEnabled() const { return FCellColorEnabled; }
    void SetCellColorEnabled(bool Value);
    int Col() const { return FCol; }
    void SetCol(int Value);
    int ColMax() const { return FColMax; }
    void SetColMax(int Value);
    TBrush& Brush() { return FBrush; }
    const TBrush& Brush() const { return FBrush; }
    void SetBrush(const TBrush& Value);
    bool BrushEnabled() const { return FBrushEnabled; }
    void SetBrushEnabled(bool Value);
    QString FontName() const { return FFontName; }
    void SetFontName(const QString& Value);
    TColor FontColor() const { return FFontColor; }
    void SetFontColor(TColor Value);
    bool FontColorEnabled() const { return FFontColorEnabled; }
    void SetFontColorEnabled(bool Value);
    int FontWidth() const { return FFontWidth; }
    void SetFontWidth(int Value);
    TImeMode ImeMode() const { return FImeMode; }
    void SetImeMode(TImeMode Value) { FImeMode = Value; }
    bool ImeModeEnabled() const { return FImeModeEnabled; }
    void SetImeModeEnabled(bool Value) { FImeModeEnabled = Value; }
    TTextLayout Layout() const { return FLayout; }
    void SetLayout(TTextLayout Value);
    QString Name() const { return FName; }
    void SetName(const QString& Value) { FName = Value; }
    TGridOptions Options() const { return FOptions; }
    void SetOptions(TGridOptions Value);
    bool OptionsEnabled() const { return FOptionsEnabled; }
    void SetOptionsEnabled(bool Value);
    bool RangeEnabled() const { return FRangeEnabled; }
    void SetRangeEnabled(bool Value);
    int Row() const { return FRow; }
    void SetRow(int Value);
    int RowMax() const { return FRowMax; }
    void SetRowMax(int Value);
    int Tag() const { return FTag; }
    void SetTag(int Value) { FTag = Value; }

    // Whether the parameter covers the cell: its range with RangeEnabled, else (Col, Row) only.
    bool Covers(int ACol, int ARow) const;

    TSCGParamsCellChangedEvent OnEnterCell;
    TSCGParamsCellChangedEvent OnExitCell;
    TSCGParamsColChangedEvent OnEnterCol;
    TSCGParamsColChangedEvent OnExitCol;
    TSCGParamsRowChangedEvent OnEnterRow;
    TSCGParamsRowChangedEvent OnExitRow;
    TSCGOutCellTextEvent OnOutCellText;
    TSCGDrawTextOneLineEvent OnDrawTextOneLine;
    TSCGDrawCellEvent OnDrawCell;

private:
    bool GridLoading() const;

    TStrColGrid* FGrid = nullptr;
    TAlignment FAlignment = taLeftJustify;
    QString FCaption;
    TSCGCellCaptionType FCaptionType = ctCellText;
    TColor FCellColor = clWindow;
    bool FCellColorEnabled = false;
    int FCol = 0;
    int FColMax = 0;
    TBrush FBrush;
    bool FBrushEnabled = false;
    QString FFontName;
    TColor FFontColor = clWindowText;
    bool FFontColorEnabled = false;
    int FFontWidth = 1;
    TImeMode FImeMode = imDontCare;
    bool FImeModeEnabled = false;
    TTextLayout FLayout = tlTop;
    QString FName;
    TGridOptions FOptions;
    bool FOptionsEnabled = false;
    bool FRangeEnabled = false;
    int FRow = 0;
    int FRowMax = 0;
    int FTag = 0;
};

// ------------------------------------------------------------------------------ TSCGCellParams

class TSCGCellParams : public TCollectionOf<TSCGCellParam>
{
public:
    explicit TSCGCellParams(TStrColGrid* AGrid);
    TStrColGrid* Grid() const { return FGrid; }

    // A parameter's change repaints the grid only while it is being designed.
    void Update(TCollectionItem* Item) override;
    void AssignTo(TCollection& Dest) const override;

private:
    TStrColGrid* FGrid;
};

// -------------------------------------------------------------------------------- TSCGCellFont

class TSCGCellFont : public TCollectionItem
{
public:
    explicit TSCGCellFont(TCollection* ACollection);
    // Clears FontName on every parameter that names this font.
    ~TSCGCellFont() override;

    // "<Name>( <face>, <points> )".
    QString GetDisplayName() const override;
    // From another named font: the font's attributes and the name, without the uniqueness check.
    void Assign(const TCollectionItem& Source) override;

    TFont& Font() { return FFont; }
    const TFont& Font() const { return FFont; }
    void SetFont(const TFont& Value) { FFont.Assign(Value); }
    QString Name() const { return FName; }
    // Never empty; unique in the collection and carried into the parameters, outside loading.
    void SetName(const QString& Value);

private:
    bool GridLoading() const;
    bool NameUsed(const QString& Value) const;

    TStrColGrid* FGrid = nullptr;
    TFont FFont;
    QString FName;
};

// ------------------------------------------------------------------------------- TSCGCellFonts

class TSCGCellFonts : public TCollectionOf<TSCGCellFont>
{
public:
    explicit TSCGCellFonts(TStrColGrid* AGrid);
    TStrColGrid* Grid() const { return FGrid; }

    // Index of the first font named exactly Name; raises Exception when there is none.
    int FindFontIndex(const QString& Name) const;
    void AssignTo(TCollection& Dest) const override;

private:
    TStrColGrid* FGrid;
};

// --------------------------------------------------------------------------------- TStrColGrid

class TStrColGrid : public TStringGrid
{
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
