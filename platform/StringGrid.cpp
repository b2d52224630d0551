#include "platform/StringGrid.h"

#include "platform/EntryGuard.h"
#include "platform/GridAccessible.h"
#include "platform/ScopeGuards.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <cmath>
#include <exception>
#include <utility>

TStringGrid::TStringGrid(QWidget* parent) : QAbstractScrollArea(parent)
{
    // The viewport passes its focus policy on to the grid (its focus proxy): set only the grid's.
    setFocusPolicy(Qt::StrongFocus);
    horizontalScrollBar()->setFocusPolicy(Qt::NoFocus);
    verticalScrollBar()->setFocusPolicy(Qt::NoFocus);
    horizontalScrollBar()->setSingleStep(1);
    verticalScrollBar()->setSingleStep(1);
    horizontalScrollBar()->setTracking(false);
    verticalScrollBar()->setTracking(false);
    colWidths_.assign(static_cast<size_t>(colCount_), defaultColWidth_);
    rowHeights_.assign(static_cast<size_t>(rowCount_), defaultRowHeight_);
    font_.OnChange = [this] { Invalidate(); };
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { FocusChanged(now); });
    UpdateScrollBars();
    GridAccessible::InstallFactory();
}

TStringGrid::~TStringGrid()
{
    // The editor's signals must not reach a half-destroyed grid.
    if (editor_)
        editor_->disconnect(this);
    disconnect(qApp, nullptr, this, nullptr);
}

// ------------------------------------------------------------------------------------ cells

QString TStringGrid::Cells(int ACol, int ARow) const
{
    const QString* text = texts_.TextOf(ACol, ARow);
    return text != nullptr ? *text : QString();
}

QStringView TStringGrid::CellsView(int ACol, int ARow) const
{
    const QString* text = texts_.TextOf(ACol, ARow);
    return text != nullptr ? QStringView(*text) : QStringView();
}

void TStringGrid::SetCells(int ACol, int ARow, const QString& Value)
{
    // Assistive technology hears of a text that changes, not of one set again.
    const bool announce = GridAccessible::Listening() && CellsView(ACol, ARow) != Value;
    if (!texts_.Store(ACol, ARow, Value))
        return;
    InvalidateCell(ACol, ARow);
    if (announce)
        GridAccessible::CellTextChanged(this, ACol, ARow);
    // Only the current cell with the editor open on it: while the editor reports for a cell it is
    // leaving, the current cell is already the next one.
    if (editorMode_ && editor_ && editUpdateLock_ == 0 && ACol == col_ && ARow == row_ && ACol == editCol_ &&
        ARow == editRow_)
        FillEditor(false);
}

// --------------------------------------------------------------------------- counts and sizes

void TStringGrid::SetColCount(int value)
{
    value = std::max(1, value);
    if (value == colCount_)
        return;
    colCount_ = value;
    texts_.Resize(colCount_, rowCount_);
    if (fixedCols_ >= colCount_)
        fixedCols_ = colCount_ - 1;
    colWidths_.resize(static_cast<size_t>(colCount_), defaultColWidth_);
    CountsChanged();
}

void TStringGrid::SetRowCount(int value)
{
    value = std::max(1, value);
    if (value == rowCount_)
        return;
    rowCount_ = value;
    texts_.Resize(colCount_, rowCount_);
    if (fixedRows_ >= rowCount_)
        fixedRows_ = rowCount_ - 1;
    rowHeights_.resize(static_cast<size_t>(rowCount_), defaultRowHeight_);
    CountsChanged();
}

void TStringGrid::SetFixedCols(int value)
{
    if (value < 0 || value >= colCount_)
        throw Exception(QStringLiteral("Fixed column count must be less than column count"));
    fixedCols_ = value;
    CountsChanged();
}

void TStringGrid::SetFixedRows(int value)
{
    if (value < 0 || value >= rowCount_)
        throw Exception(QStringLiteral("Fixed row count must be less than row count"));
    fixedRows_ = value;
    CountsChanged();
}

// After a change of counts the current cell, the anchor and the first shown cells move into
// range directly, without asking SelectCell: no cell is being chosen, the old one is gone.
void TStringGrid::CountsChanged()
{
    const int c = std::clamp(col_, fixedCols_, colCount_ - 1);
    const int r = std::clamp(row_, fixedRows_, rowCount_ - 1);
    const bool moved = c != col_ || r != row_;
    // The editor closes with its last report on the cell it was open on. A report that fails must
    // not leave the current cell outside the grid: the grid takes its new shape and its new current
    // cell first, then the first error passes on.
    std::exception_ptr error;
    if (editorMode_ && moved) {
        try {
            HideEditor();
        } catch (...) {
            error = std::current_exception();
        }
    }
    col_ = c;
    row_ = r;
    anchor_ = {std::clamp(anchor_.X, fixedCols_, colCount_ - 1), std::clamp(anchor_.Y, fixedRows_, rowCount_ - 1)};
    leftCol_ = std::clamp(leftCol_, fixedCols_, colCount_ - 1);
    topRow_ = std::clamp(topRow_, fixedRows_, rowCount_ - 1);
    UpdateScrollBars();
    PlaceEditor();
    if (moved) {
        try {
            CurrentCellClamped();
        } catch (...) {
            if (!error)
                error = std::current_exception();
        }
    }
    Invalidate();
    if (error)
        std::rethrow_exception(error);
}

void TStringGrid::SetDefaultColWidth(int value)
{
    defaultColWidth_ = std::max(0, value);
    colWidths_.assign(static_cast<size_t>(colCount_), defaultColWidth_);
    CountsChanged();
}

void TStringGrid::SetDefaultRowHeight(int value)
{
    defaultRowHeight_ = std::max(0, value);
    rowHeights_.assign(static_cast<size_t>(rowCount_), defaultRowHeight_);
    CountsChanged();
}

int TStringGrid::ColWidths(int ACol) const { return AxisOf(Cols).SizeOf(ACol); }

void TStringGrid::SetColWidths(int ACol, int width)
{
    if (ACol < 0 || ACol >= colCount_)
        throw ERangeError(QStringLiteral("Grid index out of range"));
    colWidths_[static_cast<size_t>(ACol)] = std::max(0, width);
    CountsChanged();
}

int TStringGrid::RowHeights(int ARow) const { return AxisOf(Rows).SizeOf(ARow); }

void TStringGrid::SetRowHeights(int ARow, int height)
{
    if (ARow < 0 || ARow >= rowCount_)
        throw ERangeError(QStringLiteral("Grid index out of range"));
    rowHeights_[static_cast<size_t>(ARow)] = std::max(0, height);
    CountsChanged();
}

GridAxis TStringGrid::AxisOf(Axis axis) const
{
    if (axis == Cols)
        return {colCount_, fixedCols_, leftCol_, colWidths_, defaultColWidth_, LineWidth(Cols), viewport()->width()};
    return {rowCount_, fixedRows_, topRow_, rowHeights_, defaultRowHeight_, LineWidth(Rows), viewport()->height()};
}

int TStringGrid::VisibleRowCount() const { return AxisOf(Rows).FullyVisibleCount(); }

void TStringGrid::SetTopRow(int value) { SetFirst(Rows, value); }
void TStringGrid::SetLeftCol(int value) { SetFirst(Cols, value); }

void TStringGrid::SetFirst(Axis axis, int value)
{
    value = std::clamp(value, Fixed(axis), std::max(Fixed(axis), AxisOf(axis).MaxFirst()));
    int& first = axis == Cols ? leftCol_ : topRow_;
    if (value == first)
        return;
    first = value;
    QScrollBar* bar = axis == Cols ? horizontalScrollBar() : verticalScrollBar();
    {
        const QSignalBlocker block(bar);
        bar->setValue(value);
    }
    PlaceEditor();
    Invalidate();
}

void TStringGrid::UpdateScrollBars()
{
    for (Axis axis : {Cols, Rows}) {
        QScrollBar* bar = axis == Cols ? horizontalScrollBar() : verticalScrollBar();
        const int maxFirst = AxisOf(axis).MaxFirst();
        int& first = axis == Cols ? leftCol_ : topRow_;
        first = std::clamp(first, Fixed(axis), std::max(Fixed(axis), maxFirst));
        // The range change must reach the scroll area, which shows or hides the bar on it; only the
        // value changes it causes are kept from scrolling the grid.
        const bool wasUpdating = std::exchange(updatingBars_, true);
        bar->setRange(Fixed(axis), maxFirst);
        bar->setPageStep(std::max(1, AxisOf(axis).FullyVisibleCount()));
        bar->setValue(first);
        updatingBars_ = wasUpdating;
    }
}

void TStringGrid::scrollContentsBy(int, int)
{
    if (updatingBars_)
        return;
    // Scrolling is by whole cells: the bars count cells, the picture is painted afresh.
    leftCol_ = horizontalScrollBar()->value();
    topRow_ = verticalScrollBar()->value();
    PlaceEditor();
    Invalidate();
}

void TStringGrid::ScrollInView(int ACol, int ARow)
{
    for (Axis axis : {Cols, Rows}) {
        const int index = axis == Cols ? ACol : ARow;
        if (index < Fixed(axis))
            continue;
        if (index < First(axis))
            SetFirst(axis, index);
        else if (index >= First(axis) + std::max(1, AxisOf(axis).FullyVisibleCount()))
            SetFirst(axis, AxisOf(axis).FirstShowingLast(index));
    }
}

void TStringGrid::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    UpdateScrollBars();
    PlaceEditor();
}

// ------------------------------------------------------------------------------- appearance

void TStringGrid::SetColor(TColor value)
{
    color_ = value;
    Invalidate();
}

void TStringGrid::SetFixedColor(TColor value)
{
    fixedColor_ = value;
    Invalidate();
}

void TStringGrid::SetCtl3D(bool value)
{
    ctl3D_ = value;
    Invalidate();
}

void TStringGrid::SetDefaultDrawing(bool value)
{
    defaultDrawing_ = value;
    Invalidate();
}

TRect TStringGrid::CellRect(int ACol, int ARow) const
{
    const int x = AxisOf(Cols).CellStart(ACol);
    const int y = AxisOf(Rows).CellStart(ARow);
    if (x < 0 || y < 0)
        return {};
    return {x, y, x + AxisOf(Cols).SizeOf(ACol), y + AxisOf(Rows).SizeOf(ARow)};
}

TGridCoord TStringGrid::MouseCoord(int X, int Y) const
{
    TGridCoord hit{-1, -1};
    // A cell owns the line after it, as in the Windows grid.
    for (const Span& s : AxisOf(Cols).VisibleSpans())
        if (X >= s.start && X < s.start + s.size + LineWidth(Cols))
            hit.X = s.index;
    for (const Span& s : AxisOf(Rows).VisibleSpans())
        if (Y >= s.start && Y < s.start + s.size + LineWidth(Rows))
            hit.Y = s.index;
    if (hit.X < 0 || hit.Y < 0)
        return {-1, -1};
    return hit;
}

bool TStringGrid::Focused() const { return hasFocus(); }

bool TStringGrid::Contains(const QWidget* widget) const { return widget && (widget == this || isAncestorOf(widget)); }

bool TStringGrid::IsActiveControl() const
{
    const QWidget* fw = window()->focusWidget();
    return Contains(fw);
}

void TStringGrid::Invalidate()
{
    if (!painting_)
        viewport()->update();
}

void TStringGrid::InvalidateCell(int ACol, int ARow)
{
    if (painting_)
        return;
    const TRect r = CellRect(ACol, ARow);
    if (r.IsEmpty())
        return;
    // At a fractional scale a cell's frame and fill reach the device pixel its edge falls inside,
    // while Qt repaints only the device pixels a logical area rounds to: a repaint of the cell alone
    // would leave that edge as it was (a dotted focus frame beside the open editor). There the
    // logical pixel round it goes too, and the cells beside paint it as they did; at a whole scale
    // every edge is a device pixel's and the cell alone is drawn again.
    const qreal ratio = viewport()->devicePixelRatioF();
    const int margin = ratio == std::floor(ratio) ? 0 : 1;
    viewport()->update(r.ToQRect().adjusted(-margin, -margin, margin, margin));
}

// -------------------------------------------------------------------------------- selection

TGridRect TStringGrid::Selection() const
{
    const int top = std::min(anchor_.Y, row_), bottom = std::max(anchor_.Y, row_);
    if (options_.contains(goRowSelect))
        return {fixedCols_, top, colCount_ - 1, bottom};
    return {std::min(anchor_.X, col_), top, std::max(anchor_.X, col_), bottom};
}

void TStringGrid::SetSelection(const TGridRect& rect)
{
    // The current cell goes to the top-left corner like any other move, through SelectCell;
    // with range selection the anchor then takes the bottom-right corner.
    if (!MoveCurrent(rect.Left, rect.Top, true))
        return;
    if (options_.contains(goRangeSelect))
        anchor_ = {std::clamp(rect.Right, fixedCols_, colCount_ - 1),
                   std::clamp(rect.Bottom, fixedRows_, rowCount_ - 1)};
    Invalidate();
}

void TStringGrid::SetCol(int value)
{
    if (value != col_)
        MoveCurrent(value, row_, true);
}

void TStringGrid::SetRow(int value)
{
    if (value != row_)
        MoveCurrent(col_, value, true);
}

bool TStringGrid::FocusCell(int ACol, int ARow, bool MoveAnchor)
{
    MoveCurrent(ACol, ARow, MoveAnchor);
    return col_ == ACol && row_ == ARow;
}

// Every move of the current cell comes through here and asks SelectCell first.
bool TStringGrid::MoveCurrent(int ACol, int ARow, bool moveAnchor)
{
    ACol = std::clamp(ACol, fixedCols_, colCount_ - 1);
    ARow = std::clamp(ARow, fixedRows_, rowCount_ - 1);
    if (!SelectCell(ACol, ARow))
        return false;
    const bool changes = ACol != col_ || ARow != row_;
    col_ = ACol;
    row_ = ARow;
    if (moveAnchor || !options_.contains(goRangeSelect))
        anchor_ = {ACol, ARow};
    if (changes && editorMode_) {
        // The editor leaves its cell: one more report for the cell it was on, then it closes or,
        // with goAlwaysShowEditor on an editable cell, follows to the new one.
        if (options_.contains(goAlwaysShowEditor) && CanEditModify()) {
            ReportEditor();
            if (editorMode_)
                FillEditor();
        } else {
            HideEditor();
        }
    }
    ScrollInView(ACol, ARow);
    PlaceEditor();
    if (!editorMode_ && options_.contains(goAlwaysShowEditor))
        ShowEditor();
    Invalidate();
    if (changes)
        GridAccessible::CurrentCellMoved(this);
    return true;
}

// ---------------------------------------------------------------------------------- options

void TStringGrid::SetBaseOptions(TGridOptions value)
{
    if (value == options_)
        return;
    if (value.contains(goRowSelect))
        value -= goAlwaysShowEditor;
    const int vertLine = LineWidth(Cols), horzLine = LineWidth(Rows);
    options_ = value;
    if (!editorMode_) {
        if (options_.contains(goAlwaysShowEditor))
            ShowEditor();
        else
            HideEditor();
    }
    if (!options_.contains(goRangeSelect))
        anchor_ = {col_, row_};
    // Without goThumbTracking the grid follows a dragged scroll box only when it is let go.
    horizontalScrollBar()->setTracking(options_.contains(goThumbTracking));
    verticalScrollBar()->setTracking(options_.contains(goThumbTracking));
    if (vertLine != LineWidth(Cols) || horzLine != LineWidth(Rows)) {
        UpdateScrollBars();
        PlaceEditor();
    }
    Invalidate();
}

// ----------------------------------------------------------------------------- virtual hooks

bool TStringGrid::SelectCell(int ACol, int ARow)
{
    bool canSelect = true;
    if (OnSelectCell)
        OnSelectCell(this, ACol, ARow, canSelect);
    return canSelect;
}

void TStringGrid::DoEnter()
{
    if (OnEnter)
        OnEnter(this);
}

void TStringGrid::DoExit()
{
    if (options_.contains(goAlwaysShowEditor))
        ReportEditor();
    else
        HideEditor();
    if (OnExit)
        OnExit(this);
}

void TStringGrid::Loaded()
{
    TComponent::Loaded();
    UpdateScrollBars();
    Invalidate();
}

// ------------------------------------------------------------------------------------ focus

void TStringGrid::focusInEvent(QFocusEvent*) { OwnFocusChanged(); }

void TStringGrid::focusOutEvent(QFocusEvent*) { OwnFocusChanged(); }

void TStringGrid::OwnFocusChanged()
{
    // Qt would repaint the whole widget; its frame and the cells that may show the focus are enough
    // (the scroll bars and the viewport's other cells do not show it).
    update(QRegion(rect()) - childrenRegion());
    if (painting_)
        return;
    const TGridRect sel = Selection();
    QRegion cells;
    for (const Span& r : AxisOf(Rows).VisibleSpans()) {
        for (const Span& c : AxisOf(Cols).VisibleSpans()) {
            if (r.index == row_ || sel.Contains(c.index, r.index))
                cells += QRect(c.start, r.start, c.size, r.size);
        }
    }
    viewport()->update(cells);
}

void TStringGrid::FocusChanged(QWidget* now)
{
    const bool inside = Contains(now);
    if (inside == entered_)
        return;
    if (!inside) {
        // Focus that goes to another window (a message box, a popup) or nowhere because the window
        // was deactivated comes back to the same control: the Windows grid does not count that as
        // leaving, since the control stays the active one of its form.
        if (now && now->window() != window())
            return;
        if (!now && (!window()->isActiveWindow() || QApplication::activePopupWidget()))
            return;
        entered_ = false;
        Invalidate();
        GuardEntry([this] { DoExit(); });
        return;
    }
    entered_ = true;
    // A click that brings the focus in only selects; the flag lasts until that click is handled.
    enteredByThisEvent_ = true;
    QMetaObject::invokeMethod(
        this, [this] { enteredByThisEvent_ = false; }, Qt::QueuedConnection);
    Invalidate();
    GuardEntry([this] { DoEnter(); });
}

// ------------------------------------------------------------------------------------ mouse

void TStringGrid::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mousePressEvent(event);
        return;
    }
    const QPoint p = event->position().toPoint();
    const TGridCoord hit = MouseCoord(p.x(), p.y());
    if (hit.X < fixedCols_ || hit.Y < fixedRows_)
        return;
    const bool wasCurrent = hit.X == col_ && hit.Y == row_ && !enteredByThisEvent_;
    const bool extend = (event->modifiers() & Qt::ShiftModifier) && options_.contains(goRangeSelect);
    GuardEntry([&] {
        const bool moved = MoveCurrent(hit.X, hit.Y, !extend);
        selecting_ = options_.contains(goRangeSelect);
        // A click on the cell that was already current opens its editor, as in a spreadsheet.
        if (moved && wasCurrent && !extend && CanEditModify() && !editorMode_) {
            selecting_ = false;
            ShowEditor();
        }
    });
}

void TStringGrid::mouseMoveEvent(QMouseEvent* event)
{
    if (!selecting_ || !(event->buttons() & Qt::LeftButton))
        return;
    const QPoint p = event->position().toPoint();
    const TGridCoord hit = MouseCoord(p.x(), p.y());
    if (hit.X < fixedCols_ || hit.Y < fixedRows_ || (hit.X == col_ && hit.Y == row_))
        return;
    // A drag stops at a cell that cannot be selected.
    if (!GuardEntry([&] { MoveCurrent(hit.X, hit.Y, false); }))
        selecting_ = false;
}

void TStringGrid::mouseReleaseEvent(QMouseEvent* event)
{
    selecting_ = false;
    QAbstractScrollArea::mouseReleaseEvent(event);
}

// --------------------------------------------------------------------------------- painting

void TStringGrid::paintEvent(QPaintEvent* event)
{
    // The buffer has the screen's density, so that text drawn into it stays sharp on a scaled screen.
    const qreal ratio = viewport()->devicePixelRatio();
    const QSize size = viewport()->size() * ratio;
    if (buffer_.size() != size || buffer_.devicePixelRatio() != ratio) {
        buffer_ = QImage(size, QImage::Format_RGB32);
        buffer_.setDevicePixelRatio(ratio);
        // What a paint that stops part-way leaves undrawn shows the grid's colour.
        buffer_.fill(ColorToQColor(color_));
    }
    // Qt shows only the event's region of what is drawn here, so only the cells that meet it are
    // drawn again; the buffer keeps the rest from the paints before.
    std::exception_ptr error;
    try {
        RepaintInto(&buffer_, event->region());
    } catch (...) {
        error = std::current_exception();
    }
    {
        // A paint that stopped at a cell shows what it drew up to there.
        QPainter painter(viewport());
        painter.drawImage(0, 0, buffer_);
    }
    if (error)
        ReportPaintError(error);
}

void TStringGrid::ReportPaintError(std::exception_ptr error)
{
    // Reported once the paint is over: a report may open a window, which must not happen inside a
    // paint event. The paints that fail again while the report is pending or open (the window
    // uncovers the grid) are not reported once more.
    if (paintErrorPending_)
        return;
    paintErrorPending_ = true;
    QMetaObject::invokeMethod(
        this,
        [this, error] {
            GuardEntry([&] { std::rethrow_exception(error); });
            paintErrorPending_ = false;
        },
        Qt::QueuedConnection);
}

QImage TStringGrid::RenderToImage()
{
    // A hidden grid has not laid out its viewport yet.
    if (testAttribute(Qt::WA_PendingResizeEvent)) {
        QResizeEvent resize(size(), size());
        QCoreApplication::sendEvent(this, &resize);
    }
    QImage image(viewport()->size(), QImage::Format_RGB32);
    image.fill(Qt::black);
    RepaintInto(&image, QRect(QPoint(0, 0), image.size()));
    return image;
}

void TStringGrid::RepaintInto(QImage* image, const QRegion& region)
{
    if (image->isNull())
        return;
    const FlagGuard guard(painting_);
    // On a screen scaled by a fraction a cell's edge falls inside a pixel that its neighbour draws
    // too: the neighbours are drawn again as well, so that such a pixel ends as a whole paint leaves it.
    const qreal ratio = image->devicePixelRatio();
    repaintRegion_ = region;
    if (ratio != std::floor(ratio)) {
        for (const QRect& rect : region)
            repaintRegion_ += rect.adjusted(-1, -1, 1, 1);
    }
    canvas_.BeginPaint(image);
    try {
        Paint();
    } catch (...) {
        canvas_.EndPaint();
        throw;
    }
    canvas_.EndPaint();
}

bool TStringGrid::MeetsRepaint(const Span& col, const Span& row) const
{
    // A cell counts with the lines to its right and below it, which it draws.
    return repaintRegion_.intersects(
        QRect(col.start, row.start, col.size + LineWidth(Cols), row.size + LineWidth(Rows)));
}

void TStringGrid::Paint()
{
    const std::vector<Span> cols = AxisOf(Cols).VisibleSpans();
    const std::vector<Span> rows = AxisOf(Rows).VisibleSpans();
    const QSize size = canvas_.Size();
    const int width = size.width(), height = size.height();

    // Whatever lies beyond the last column and row shows the grid's colour.
    canvas_.Brush().SetStyle(bsSolid);
    canvas_.Brush().SetColor(color_);
    const int right = cols.empty() ? 0 : cols.back().start + cols.back().size + LineWidth(Cols);
    const int bottom = rows.empty() ? 0 : rows.back().start + rows.back().size + LineWidth(Rows);
    for (const TRect beyond : {TRect{right, 0, width, height}, TRect{0, bottom, right, height}}) {
        if (repaintRegion_.intersects(beyond.ToQRect()))
            canvas_.FillRect(beyond);
    }

    // The cells to draw again: the columns and rows that meet the region, and of those the cells
    // that meet it (a region of several rectangles may miss some).
    const QRect bounds = repaintRegion_.boundingRect();
    std::vector<Span> repaintCols, repaintRows;
    const auto within = [](const Span& span, int line, int from, int to) {
        return span.start <= to && span.start + span.size + line > from;
    };
    for (const Span& c : cols) {
        if (within(c, LineWidth(Cols), bounds.left(), bounds.right()))
            repaintCols.push_back(c);
    }
    for (const Span& r : rows) {
        if (within(r, LineWidth(Rows), bounds.top(), bounds.bottom()))
            repaintRows.push_back(r);
    }
    DrawGridLines(repaintCols, repaintRows);

    canvas_.Font().Assign(font_);
    const bool focused = IsActiveControl();
    const TGridRect sel = Selection();
    const bool editorOver = editorMode_ && editor_ && editCol_ == col_ && editRow_ == row_;
    for (const Span& r : repaintRows) {
        for (const Span& c : repaintCols) {
            if (!MeetsRepaint(c, r))
                continue;
            const TRect rect{c.start, r.start, c.start + c.size, r.start + r.size};
            if (editorOver && c.index == col_ && r.index == row_) {
                // The editor covers the cell, but at a fractional scale it may sit a device pixel
                // inside the cell's place in the buffer (the two are rounded apart): that pixel
                // shows the editor's colour, not the focus frame the cell had before it opened.
                canvas_.Brush().SetStyle(bsSolid);
                canvas_.Brush().SetColor(QColorToColor(editor_->palette().color(QPalette::Base)));
                canvas_.FillRect(rect);
                continue;
            }
            TGridDrawState state;
            const bool fixed = c.index < fixedCols_ || r.index < fixedRows_;
            if (fixed)
                state += gdFixed;
            else {
                if (sel.Contains(c.index, r.index))
                    state += gdSelected;
                if (focused && c.index == col_ && r.index == row_)
                    state += gdFocused;
            }
            if (defaultDrawing_) {
                canvas_.Font().Assign(font_);
                canvas_.Brush().SetStyle(bsSolid);
                if (fixed) {
                    canvas_.Brush().SetColor(fixedColor_);
                } else if (state.contains(gdSelected) &&
                           (!state.contains(gdFocused) || options_.contains(goDrawFocusSelected) ||
                            options_.contains(goRowSelect))) {
                    canvas_.Brush().SetColor(clHighlight);
                    canvas_.Font().SetColor(clHighlightText);
                } else {
                    canvas_.Brush().SetColor(color_);
                }
            }
            DrawCell(c.index, r.index, rect, state);
            if (defaultDrawing_)
                DefaultCellFrame(rect, state);
        }
    }
}

void TStringGrid::DrawGridLines(const std::vector<Span>& cols, const std::vector<Span>& rows)
{
    const int vert = LineWidth(Cols), horz = LineWidth(Rows);
    if (vert == 0 && horz == 0)
        return;
    // Lines touching a fixed cell are black, the others silver (grey on a silver grid).
    const TColor normal = ColorToQColor(color_) == ColorToQColor(clSilver) ? clGray : clSilver;
    TBrush& brush = canvas_.Brush();
    brush.SetStyle(bsSolid);
    for (const Span& r : rows) {
        for (const Span& c : cols) {
            if (!MeetsRepaint(c, r))
                continue;
            const bool fixed = c.index < fixedCols_ || r.index < fixedRows_;
            const bool vOn = fixed ? options_.contains(goFixedVertLine) : options_.contains(goVertLine);
            const bool hOn = fixed ? options_.contains(goFixedHorzLine) : options_.contains(goHorzLine);
            const TColor lineColor = fixed ? clBlack : normal;
            if (vert > 0 && vOn) {
                brush.SetColor(lineColor);
                canvas_.FillRect({c.start + c.size, r.start, c.start + c.size + vert, r.start + r.size + horz});
            }
            if (horz > 0 && hOn) {
                brush.SetColor(lineColor);
                canvas_.FillRect({c.start, r.start + r.size, c.start + c.size, r.start + r.size + horz});
            }
        }
    }
}

// The default look's finishing touches: a raised edge on fixed cells and a dotted focus frame.
void TStringGrid::DefaultCellFrame(const TRect& rect, TGridDrawState state)
{
    if (rect.IsEmpty())
        return;
    const TCanvas::EdgeSnap snap(canvas_, rect);
    TPen& pen = canvas_.Pen();
    if (state.contains(gdFixed) && ctl3D_) {
        pen.SetStyle(psSolid);
        pen.SetWidth(1);
        pen.SetMode(pmCopy);
        pen.SetColor(clBtnHighlight);
        canvas_.MoveTo(rect.Right - 1, rect.Top);
        canvas_.LineTo(rect.Left, rect.Top);
        canvas_.LineTo(rect.Left, rect.Bottom);
        pen.SetColor(clBtnShadow);
        canvas_.MoveTo(rect.Left + 1, rect.Bottom - 1);
        canvas_.LineTo(rect.Right - 1, rect.Bottom - 1);
        canvas_.LineTo(rect.Right - 1, rect.Top);
    }
    if (state.contains(gdFocused) && !options_.contains(goRowSelect)) {
        pen.SetStyle(psDot);
        pen.SetWidth(1);
        pen.SetMode(pmNot);
        canvas_.MoveTo(rect.Left, rect.Top);
        canvas_.LineTo(rect.Right - 1, rect.Top);
        canvas_.LineTo(rect.Right - 1, rect.Bottom - 1);
        canvas_.LineTo(rect.Left, rect.Bottom - 1);
        canvas_.LineTo(rect.Left, rect.Top);
        pen.SetStyle(psSolid);
        pen.SetMode(pmCopy);
    }
}

void TStringGrid::DrawCell(int ACol, int ARow, TRect ARect, TGridDrawState AState)
{
    if (defaultDrawing_)
        canvas_.TextRect(ARect, ARect.Left + 2, ARect.Top + 2, Cells(ACol, ARow));
    if (OnDrawCell)
        OnDrawCell(this, ACol, ARow, ARect, AState);
}
