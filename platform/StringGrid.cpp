#include "platform/StringGrid.h"

#include <QKeyEvent>
#include <QPainter>

TStringGrid::TStringGrid(QWidget* parent) : QAbstractScrollArea(parent) {}
TStringGrid::~TStringGrid() = default;
QString TStringGrid::Cells(int ACol, int ARow) const { return cells_.value((qint64(ACol) << 32) | quint32(ARow)); }
void TStringGrid::SetCells(int ACol, int ARow, const QString& Value) { cells_[(qint64(ACol) << 32) | quint32(ARow)] = Value; }
void TStringGrid::SetColCount(int v) { colCount_ = v; }
void TStringGrid::SetRowCount(int v) { rowCount_ = v; }
void TStringGrid::SetFixedCols(int v) { fixedCols_ = v; }
void TStringGrid::SetFixedRows(int v) { fixedRows_ = v; }
void TStringGrid::SetDefaultColWidth(int v) { defaultColWidth_ = v; }
void TStringGrid::SetDefaultRowHeight(int v) { defaultRowHeight_ = v; }
int TStringGrid::ColWidths(int) const { return defaultColWidth_; }
void TStringGrid::SetColWidths(int, int) {}
int TStringGrid::RowHeights(int) const { return defaultRowHeight_; }
void TStringGrid::SetRowHeights(int, int) {}
void TStringGrid::SetGridLineWidth(int v) { gridLineWidth_ = v; }
void TStringGrid::SetCol(int v) { col_ = v; }
void TStringGrid::SetRow(int v) { row_ = v; }
bool TStringGrid::FocusCell(int, int, bool) { return false; }
TGridRect TStringGrid::Selection() const { return {col_, row_, col_, row_}; }
void TStringGrid::SetSelection(const TGridRect&) {}
void TStringGrid::SetTopRow(int v) { topRow_ = v; }
void TStringGrid::SetLeftCol(int v) { leftCol_ = v; }
int TStringGrid::VisibleRowCount() const { return 0; }
int TStringGrid::VisibleColCount() const { return 0; }
void TStringGrid::SetColor(TColor v) { color_ = v; }
void TStringGrid::SetFixedColor(TColor v) { fixedColor_ = v; }
void TStringGrid::SetCtl3D(bool v) { ctl3D_ = v; }
void TStringGrid::SetDefaultDrawing(bool v) { defaultDrawing_ = v; }
TRect TStringGrid::CellRect(int, int) const { return {}; }
TGridCoord TStringGrid::MouseCoord(int, int) const { return {-1, -1}; }
void TStringGrid::SetBaseOptions(TGridOptions v) { options_ = v; }
void TStringGrid::SetEditorMode(bool) {}
bool TStringGrid::CanEditModify() const { return options_.contains(goEditing) && !options_.contains(goRowSelect); }
bool TStringGrid::Focused() const { return hasFocus(); }
bool TStringGrid::IsActiveControl() const { return false; }
void TStringGrid::Invalidate() { viewport()->update(); }
void TStringGrid::InvalidateCell(int, int) { viewport()->update(); }
QImage TStringGrid::RenderToImage() { return QImage(); }
void TStringGrid::DrawCell(int, int, TRect, TGridDrawState) {}
bool TStringGrid::SelectCell(int ACol, int ARow)
{
    bool can = true;
    if (OnSelectCell)
        OnSelectCell(this, ACol, ARow, can);
    return can;
}
TInplaceEdit* TStringGrid::CreateEditor() { return new TInplaceEdit(this); }
void TStringGrid::DoEnter() { if (OnEnter) OnEnter(this); }
void TStringGrid::DoExit() { if (OnExit) OnExit(this); }
void TStringGrid::Paint() {}
void TStringGrid::Loaded() { TComponent::Loaded(); }
QString TStringGrid::GetEditText(int ACol, int ARow) { QString v = Cells(ACol, ARow); if (OnGetEditText) OnGetEditText(this, ACol, ARow, v); return v; }
void TStringGrid::SetEditText(int ACol, int ARow, const QString& Value) { if (OnSetEditText) OnSetEditText(this, ACol, ARow, Value); }
void TStringGrid::paintEvent(QPaintEvent*) {}
void TStringGrid::resizeEvent(QResizeEvent* e) { QAbstractScrollArea::resizeEvent(e); }
void TStringGrid::keyPressEvent(QKeyEvent* e) { QAbstractScrollArea::keyPressEvent(e); }
void TStringGrid::mousePressEvent(QMouseEvent* e) { QAbstractScrollArea::mousePressEvent(e); }
void TStringGrid::mouseMoveEvent(QMouseEvent* e) { QAbstractScrollArea::mouseMoveEvent(e); }
void TStringGrid::mouseReleaseEvent(QMouseEvent* e) { QAbstractScrollArea::mouseReleaseEvent(e); }
void TStringGrid::scrollContentsBy(int, int) {}
bool TStringGrid::focusNextPrevChild(bool next) { return QAbstractScrollArea::focusNextPrevChild(next); }
