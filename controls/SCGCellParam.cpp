/*
 * Holds the settings of a cell or a rectangle of cells and reports changes to them. The plain
 * setters store a value and call Changed(), while the coordinate setters pass through a chain of
 * checks that ends in SetRangeEnabled and undoes itself on failure. Font names are checked against
 * the grid's Fonts, which therefore have to know a name before a parameter can take it outside
 * loading. The grid calls Covers to find the parameter that decides a cell.
 */
#include "controls/SCGCellParam.h"

#include "controls/StrCGrid.h"

namespace {

const QString kParamNamePrefix = QStringLiteral("パラメータ");
const QString kColBelowZero = QStringLiteral(".Col の値が 0 を下まわりました");
const QString kRowBelowZero = QStringLiteral(".Row の値が 0 を下まわりました");
const QString kFontWidthOutOfRange = QStringLiteral(".FontWidth の値が範囲を超えました");
const QString kBadRange = QStringLiteral("範囲が不正です");

// 7 becomes two spaces and "7"; a number longer than three characters, such as 1000, is kept
// whole.
QString Num3(int n) { return QString::number(n).rightJustified(3, QLatin1Char(' ')); }

// Sets field to value, then runs check; a check that fails puts the previous value back.
template <typename Check>
void SetChecked(int& field, int value, Check check)
{
    // The field already holds the new value while check runs, because the checks read the members
    // and take no candidate value. The exception goes on to the caller after the old value is
    // back.
    const int old = field;
    field = value;
    try {
        check();
    } catch (...) {
        field = old;
        throw;
    }
}

}  // namespace

TSCGCellParam::TSCGCellParam(TCollection* ACollection)
    : TCollectionItem(ACollection), FGrid(TStrColGrid::GridOf(ACollection))
{
    // Unlike a font's default name, this one is not tested for uniqueness, so after a deletion two
    // parameters can share a name.
    FName = kParamNamePrefix + QString::number(ACollection ? ACollection->Count() : 1);
    // A copy of the grid's options at this moment; later changes to the grid's do not reach it.
    // The grid uses it for the cell when OptionsEnabled is set.
    FOptions = FGrid ? FGrid->Options() : TGridOptions{};
    // Brush() hands out a reference, so edits made through it are reported by this callback and
    // not by a setter.
    FBrush.OnChange = [this] { Changed(); };
}

TSCGCellParam::~TSCGCellParam() { FBrush.OnChange = nullptr; }

QString TSCGCellParam::GetDisplayName() const
{
    return QStringLiteral("%1 (%2,%3)-(%4,%5)").arg(FName, Num3(FCol), Num3(FRow), Num3(FColMax), Num3(FRowMax));
}

bool TSCGCellParam::GridLoading() const { return FGrid && FGrid->ComponentState().contains(csLoading); }

void TSCGCellParam::Assign(const TCollectionItem& Source)
{
    const auto* src = dynamic_cast<const TSCGCellParam*>(&Source);
    if (!src) {
        TCollectionItem::Assign(Source);
        return;
    }
    // Fields are written directly because the setters would check half-copied ranges and notify
    // for each property. FGrid is left alone: the copy stays with its own grid.
    FAlignment = src->FAlignment;
    FCol = src->FCol;
    FColMax = src->FColMax;
    FCaption = src->FCaption;
    FCaptionType = src->FCaptionType;
    FCellColor = src->FCellColor;
    FCellColorEnabled = src->FCellColorEnabled;
    FBrush.Assign(src->FBrush);  // the one change notification of a copy
    FBrushEnabled = src->FBrushEnabled;
    FFontName = src->FFontName;
    FFontColor = src->FFontColor;
    FFontColorEnabled = src->FFontColorEnabled;
    FFontWidth = src->FFontWidth;
    FImeMode = src->FImeMode;
    FImeModeEnabled = src->FImeModeEnabled;
    FLayout = src->FLayout;
    FName = src->FName;
    FOptions = src->FOptions;
    FOptionsEnabled = src->FOptionsEnabled;
    FRangeEnabled = src->FRangeEnabled;
    FRow = src->FRow;
    FRowMax = src->FRowMax;
    FTag = src->FTag;
    OnEnterCell = src->OnEnterCell;
    OnExitCell = src->OnExitCell;
    OnEnterCol = src->OnEnterCol;
    OnExitCol = src->OnExitCol;
    OnEnterRow = src->OnEnterRow;
    OnExitRow = src->OnExitRow;
    OnOutCellText = src->OnOutCellText;
    OnDrawTextOneLine = src->OnDrawTextOneLine;
    OnDrawCell = src->OnDrawCell;
}

void TSCGCellParam::SetAlignment(TAlignment Value)
{
    FAlignment = Value;
    Changed();
}

void TSCGCellParam::SetCaption(const QString& Value)
{
    FCaption = Value;
    Changed();
}

void TSCGCellParam::SetCaptionType(TSCGCellCaptionType Value)
{
    FCaptionType = Value;
    Changed();
}

void TSCGCellParam::SetCellColor(TColor Value)
{
    FCellColor = Value;
    Changed();
}

void TSCGCellParam::SetCellColorEnabled(bool Value)
{
    FCellColorEnabled = Value;
    Changed();
}

// Col and Row have a lower bound of their own; all four coordinates then go through the range
// check of RangeEnabled, and a failed check puts the previous value back.
void TSCGCellParam::SetCol(int Value)
{
    // Tested before anything is stored, so the message shows the parameter with its old
    // coordinates.
    if (Value < 0)
        throw ERangeError(GetDisplayName() + kColBelowZero);
    // With the range enabled, Col 2 and ColMax 5, setting Col to 7 stores 7, fails the check as 7
    // > 5, and returns to 2. To move the range to 7..9, set ColMax first.
    SetChecked(FCol, Value, [this] { SetColMax(FColMax); });
}

void TSCGCellParam::SetColMax(int Value)
{
    // There is no lower bound here: with the range enabled Col supplies one, and with it disabled
    // any value is accepted.
    SetChecked(FColMax, Value, [this] { SetRangeEnabled(FRangeEnabled); });
}

void TSCGCellParam::SetRow(int Value)
{
    if (Value < 0)
        throw ERangeError(GetDisplayName() + kRowBelowZero);
    SetChecked(FRow, Value, [this] { SetRowMax(FRowMax); });
}

void TSCGCellParam::SetRowMax(int Value)
{
    SetChecked(FRowMax, Value, [this] { SetRangeEnabled(FRangeEnabled); });
}

void TSCGCellParam::SetRangeEnabled(bool Value)
{
    // While loading, the coordinates may arrive in any order, so a range that is inverted for the
    // moment is accepted. Equal ends are valid and give a single column or row.
    if (Value && !GridLoading() && (FCol > FColMax || FRow > FRowMax))
        throw ERangeError(kBadRange);
    // The coordinate setters end here too, so a successful one gives a single change notification.
    FRangeEnabled = Value;
    Changed();
}

void TSCGCellParam::SetBrush(const TBrush& Value)
{
    FBrush.Assign(Value);  // notifies through the brush
}

void TSCGCellParam::SetBrushEnabled(bool Value)
{
    FBrushEnabled = Value;
    Changed();
}

void TSCGCellParam::SetFontName(const QString& Value)
{
    // An empty name means the grid's own font. While loading, or without a grid, the name is kept
    // without a lookup.
    if (Value.isEmpty() || GridLoading() || !FGrid) {
        FFontName = Value;
    } else {
        try {
            // The index is not needed; the call matters for the exception it raises when the name
            // is unknown.
            FGrid->Fonts().FindFontIndex(Value);
            FFontName = Value;
        } catch (const Exception&) {
            // A name that no font has is not kept; the caller hears nothing of it.
            FFontName.clear();
        }
    }
    Changed();
}

void TSCGCellParam::SetFontColor(TColor Value)
{
    FFontColor = Value;
    Changed();
}

void TSCGCellParam::SetFontColorEnabled(bool Value)
{
    FFontColorEnabled = Value;
    Changed();
}

void TSCGCellParam::SetFontWidth(int Value)
{
    // Zero is allowed. With the grid's CellDivide drawing, the width is the number of copies of
    // the text, each one pixel further right: 3 draws at x, x + 1 and x + 2, and 0 draws no text.
    if (Value < 0)
        throw ERangeError(GetDisplayName() + kFontWidthOutOfRange);
    FFontWidth = Value;
    Changed();
}

void TSCGCellParam::SetLayout(TTextLayout Value)
{
    FLayout = Value;
    Changed();
}

void TSCGCellParam::SetOptions(TGridOptions Value)
{
    FOptions = Value;
    Changed();
}

void TSCGCellParam::SetOptionsEnabled(bool Value)
{
    FOptionsEnabled = Value;
    Changed();
}

bool TSCGCellParam::Covers(int ACol, int ARow) const
{
    // Both ends are included: columns 1..3 with rows 0..1 cover six cells. Without RangeEnabled,
    // ColMax and RowMax have no effect.
    if (FRangeEnabled)
        return FCol <= ACol && ACol <= FColMax && FRow <= ARow && ARow <= FRowMax;
    return ACol == FCol && ARow == FRow;
}

// ---------------------------------------------------------------------------- TSCGCellParams

TSCGCellParams::TSCGCellParams(TStrColGrid* AGrid) : TCollectionOf<TSCGCellParam>(AGrid), FGrid(AGrid) {}

// The grid's destructor sets its Destroying flag before it releases its collections, so changes
// raised during that time do not ask a dying grid to repaint.
void TSCGCellParams::Update(TCollectionItem*)
{
    // At run time a parameter's change waits for the next paint; only the designer shows it at once.
    if (FGrid && !FGrid->Destroying() && FGrid->ComponentState().contains(csDesigning))
        FGrid->Invalidate();
}

void TSCGCellParams::AssignTo(TCollection& Dest) const
{
    // Another parameter collection does the copying through its own Assign; other destinations go
    // to the base class.
    if (dynamic_cast<TSCGCellParams*>(&Dest)) {
        Dest.Assign(*this);
        return;
    }
    TCollectionOf<TSCGCellParam>::AssignTo(Dest);
}
