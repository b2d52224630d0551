#pragma once
// TSCGCellParam: one cell, or a rectangle of cells, of a TStrColGrid and how they look and behave;
// TSCGCellParams, the grid's collection of them. Where parameters overlap, the later one decides.

#include "platform/Collection.h"
#include "platform/Graphics.h"
#include "platform/Types.h"

#include <QObject>
#include <QString>

#include <functional>

class TStrColGrid;

enum TSCGCellCaptionType { ctCaption, ctCellText, ctHeader, ctFooter, ctTop, ctBottom };

// Events. Sender is the parameter that raises the event, or the grid for the grid's own events;
// both are QObjects, so one handler type serves both where the grid and its parameters share it.
using TSCGParamsCellChangedEvent =
    std::function<void(QObject* Sender, TStrColGrid* AGrid, int AOldCol, int AOldRow, int ANewCol, int ANewRow)>;
using TSCGParamsColChangedEvent = std::function<void(QObject* Sender, TStrColGrid* AGrid, int AOldCol, int ANewCol)>;
using TSCGParamsRowChangedEvent = std::function<void(QObject* Sender, TStrColGrid* AGrid, int AOldRow, int ANewRow)>;
using TSCGOutCellTextEvent = std::function<void(QObject* Sender, TStrColGrid* AGrid, TRect ARect, int ACol, int ARow,
                                                const QString& ACaption, QString& AValue, bool& ADoCanvasReset)>;
using TSCGDrawTextOneLineEvent = std::function<void(
    QObject* Sender, TStrColGrid* AGrid, TRect ARect, int ACol, int ARow, int AIndex, TGridDrawState AState,
    QString& AText, TAlignment& AAlignment, TTextLayout& ALayout, bool& AInnerHorzLine)>;
using TSCGDrawCellEvent =
    std::function<void(QObject* Sender, TStrColGrid* AGrid, int Col, int Row, TRect Rect, TGridDrawState State)>;
// One cell, or a rectangle of cells, and how they look and behave. A QObject so that it can be
// the Sender of the events it raises.
class TSCGCellParam : public QObject, public TCollectionItem {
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

class TSCGCellParams : public TCollectionOf<TSCGCellParam> {
public:
    explicit TSCGCellParams(TStrColGrid* AGrid);
    TStrColGrid* Grid() const { return FGrid; }

    // A parameter's change repaints the grid only while it is being designed.
    void Update(TCollectionItem* Item) override;
    void AssignTo(TCollection& Dest) const override;

private:
    TStrColGrid* FGrid;
};
