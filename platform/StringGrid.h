#pragma once
// The form library's string grid on a QAbstractScrollArea: one text per cell, fixed rows and
// columns pinned while the rest scrolls by whole cells, spreadsheet navigation that asks
// SelectCell before every move, and an in-place editor with the reporting protocol that the
// editor window's handlers rely on (fill through OnGetEditText, a report through OnSetEditText
// after every user change and once more when the editor closes or leaves its cell). An error
// raised by a handler or an override where Qt calls into the grid or its editor (keys, mouse,
// paint, focus) goes to HandleApplicationException and stops the operation it interrupted.

#include "platform/CellTexts.h"
#include "platform/Component.h"
#include "platform/Graphics.h"
#include "platform/GridAxis.h"
#include "platform/InplaceEdit.h"
#include "platform/Types.h"

#include <QAbstractScrollArea>
#include <QImage>
#include <QRegion>
#include <QString>
#include <QStringView>

#include <exception>
#include <functional>
#include <vector>

class TStringGrid : public QAbstractScrollArea, public TComponent {
    Q_OBJECT
public:
    using TGetEditEvent = std::function<void(QObject* Sender, int ACol, int ARow, QString& Value)>;
    using TSetEditEvent = std::function<void(QObject* Sender, int ACol, int ARow, const QString& Value)>;
    using TKeyPressEvent = std::function<void(QObject* Sender, QChar& Key)>;
    using TKeyEvent = std::function<void(QObject* Sender, quint16& Key, TShiftState Shift)>;
    using TSelectCellEvent = std::function<void(QObject* Sender, int ACol, int ARow, bool& CanSelect)>;
    using TDrawCellEvent = std::function<void(QObject* Sender, int ACol, int ARow, TRect Rect, TGridDrawState State)>;

    explicit TStringGrid(QWidget* parent = nullptr);
    ~TStringGrid() override;

    // Cell texts; cells outside the grid's counts keep their texts too, negative indices read empty.
    QString Cells(int ACol, int ARow) const;
    // The same text without a copy, for reading many cells in a row; valid until a text of the grid
    // next changes.
    QStringView CellsView(int ACol, int ARow) const;
    // Setting the current cell's text while the editor is open on it refills the editor at once
    // (through OnGetEditText), without a report.
    void SetCells(int ACol, int ARow, const QString& Value);

    int ColCount() const { return colCount_; }
    void SetColCount(int value);
    int RowCount() const { return rowCount_; }
    void SetRowCount(int value);
    // Must stay below the column (row) count: raises Exception otherwise.
    int FixedCols() const { return fixedCols_; }
    void SetFixedCols(int value);
    int FixedRows() const { return fixedRows_; }
    void SetFixedRows(int value);
    int DefaultColWidth() const { return defaultColWidth_; }
    void SetDefaultColWidth(int value);
    int DefaultRowHeight() const { return defaultRowHeight_; }
    void SetDefaultRowHeight(int value);
    int ColWidths(int ACol) const;
    void SetColWidths(int ACol, int width);
    int RowHeights(int ARow) const;
    void SetRowHeights(int ARow, int height);

    // The current cell. Setting it (or FocusCell) asks SelectCell first and obeys its answer;
    // setting the current value does nothing.
    int Col() const { return col_; }
    void SetCol(int value);
    int Row() const { return row_; }
    void SetRow(int value);
    // Moves the current cell to (ACol, ARow) (clamped to the non-fixed cells) when SelectCell
    // allows it; MoveAnchor false keeps the selection's other corner (range selection).
    // Returns whether the current cell is now (ACol, ARow).
    bool FocusCell(int ACol, int ARow, bool MoveAnchor = true);
    TGridRect Selection() const;
    // Moves the current cell (through SelectCell) to the top-left corner; with goRangeSelect
    // the selection then spans from it to the bottom-right corner.
    void SetSelection(const TGridRect& rect);

    // First scrollable row and column shown.
    int TopRow() const { return topRow_; }
    void SetTopRow(int value);
    int LeftCol() const { return leftCol_; }
    void SetLeftCol(int value);
    // Scrollable rows that fit wholly in the viewport from TopRow.
    int VisibleRowCount() const;

    TColor Color() const { return color_; }
    void SetColor(TColor value);
    TColor FixedColor() const { return fixedColor_; }
    void SetFixedColor(TColor value);
    TFont& Font() { return font_; }
    const TFont& Font() const { return font_; }
    bool Ctl3D() const { return ctl3D_; }
    void SetCtl3D(bool value);
    bool DefaultDrawing() const { return defaultDrawing_; }
    void SetDefaultDrawing(bool value);
    TCanvas& Canvas() { return canvas_; }

    // The cell's rectangle in viewport coordinates, whole even when partly outside the viewport;
    // empty for a cell not shown at all.
    TRect CellRect(int ACol, int ARow) const;
    // The cell under a viewport point, {-1, -1} where there is none.
    TGridCoord MouseCoord(int X, int Y) const;

    // The active options. Setting a value different from them drops goAlwaysShowEditor when
    // goRowSelect is set, stores it, shows or hides the editor by goAlwaysShowEditor unless
    // an edit is in progress, and repaints.
    TGridOptions BaseOptions() const { return options_; }
    void SetBaseOptions(TGridOptions value);
    // For the plain grid these are the active options; a derived grid may keep its own copy.
    TGridOptions Options() const { return BaseOptions(); }
    void SetOptions(TGridOptions value) { SetBaseOptions(value); }

    // Whether the editor is open. Opening is allowed only while the active options hold
    // goEditing without goRowSelect; closing reports the editor's text once more.
    bool EditorMode() const { return editorMode_; }
    void SetEditorMode(bool value);
    // nullptr until editing first starts; kept from then on.
    TInplaceEdit* InplaceEditor() const { return editor_; }
    bool CanEditModify() const;

    // The grid's own window holds the keyboard focus (the editor's focus does not count).
    bool Focused() const;
    // The grid or its editor is the focus widget of its window, active or not. The painting
    // loop gives the current cell the focused state exactly then.
    bool IsActiveControl() const;

    void Invalidate();
    void InvalidateCell(int ACol, int ARow);
    // Paints the viewport's cells through Paint() into a fresh image of the viewport's size.
    QImage RenderToImage();
    // Paints again, through Paint(), the cells of image that meet region (in viewport coordinates),
    // each whole with the grid lines to its right and below it, and the grid's colour beyond the
    // last column and row where it meets region; the rest of image stays as it is. The viewport
    // paints so with the region of each paint event.
    void RepaintInto(QImage* image, const QRegion& region);

    TGetEditEvent OnGetEditText;
    TSetEditEvent OnSetEditText;
    TKeyPressEvent OnKeyPress;
    TKeyEvent OnKeyDown;
    TSelectCellEvent OnSelectCell;
    TDrawCellEvent OnDrawCell;
    TNotifyEvent OnEnter;
    TNotifyEvent OnExit;

    // Overridable operations of the Windows grid.
    // Default drawing (DefaultDrawing True): the text at (left + 2, top + 2) on the brush the
    // painting loop chose; then OnDrawCell.
    virtual void DrawCell(int ACol, int ARow, TRect ARect, TGridDrawState AState);
    // Raises OnSelectCell (CanSelect starts True) and returns its answer.
    virtual bool SelectCell(int ACol, int ARow);
    // Called once, when editing first starts; the grid takes ownership.
    virtual TInplaceEdit* CreateEditor();
    // The focus came into the grid (or its editor) from elsewhere: raises OnEnter.
    virtual void DoEnter();
    // The focus left the grid and its editor: closes the editor (reporting) unless
    // goAlwaysShowEditor, then raises OnExit.
    virtual void DoExit();
    // The painting loop into the canvas: the grid lines, then DrawCell for every visible cell that
    // meets the region being painted, with its states, skipping the current cell while the editor is
    // shown over it.
    virtual void Paint();
    void Loaded() override;
    // A change of counts has moved the current cell into range directly, with the editor closed on
    // the cell it was open on: no cell was chosen and the one left is gone, so SelectCell is not
    // asked. A derived grid brings what it keeps for the current cell up to date; nothing here.
    virtual void CurrentCellClamped() {}
    // The text for the editor: the cell's text as OnGetEditText leaves it.
    virtual QString GetEditText(int ACol, int ARow);
    // A report: stores Value in the cell when it differs, then raises OnSetEditText.
    virtual void SetEditText(int ACol, int ARow, const QString& Value);

protected:
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    bool event(QEvent* event) override;

private:
    friend class TInplaceEdit;

    // One axis of the grid: columns (horizontal) or rows (vertical).
    using Axis = GridAxis::Direction;
    static constexpr Axis Cols = GridAxis::Cols;
    static constexpr Axis Rows = GridAxis::Rows;
    using Span = GridAxis::Span;

    // Key handling shared by the grid and its editor.
    bool RaiseKeyDown(quint16& key, TShiftState shift);
    bool Navigate(quint16 key, TShiftState shift);
    bool KeyPress(QChar& key);
    void GridKey(QKeyEvent* event);
    void EditorKey(QKeyEvent* event);
    void FocusChanged(QWidget* now);
    // The grid's own focus came or went: repaints its frame, and the cells a drawing may show
    // differently by it (the selection and the current row), not the whole grid.
    void OwnFocusChanged();
    bool Contains(const QWidget* widget) const;

    bool MoveCurrent(int ACol, int ARow, bool moveAnchor);
    void ShowEditor();
    void HideEditor();
    // opening: the editor opens on the current cell (or follows the selection to it), rather than
    // being refilled from a cell that a handler set while it was open.
    void FillEditor(bool opening = true);
    void ReportEditor();
    // Escape: the editor takes back the text its cell had when the editor opened, as a change the
    // user makes (an undo of the whole edit), so it is reported like one and the cell takes it
    // first. The editor stays open, as the Windows grid's editor does on Escape.
    void PutBackOpeningText();
    void PlaceEditor();
    void ScrollInView(int ACol, int ARow);
    void UpdateScrollBars();
    void CountsChanged();

    int Count(Axis axis) const { return axis == Cols ? colCount_ : rowCount_; }
    int Fixed(Axis axis) const { return axis == Cols ? fixedCols_ : fixedRows_; }
    int First(Axis axis) const { return axis == Cols ? leftCol_ : topRow_; }
    int LineWidth(Axis axis) const { return GridAxis::LineWidth(axis, options_, kGridLineWidth); }
    // The axis's geometry in the viewport as it is now.
    GridAxis AxisOf(Axis axis) const;
    void SetFirst(Axis axis, int value);
    // The cell, with the lines to its right and below it, meets the region being painted.
    bool MeetsRepaint(const Span& col, const Span& row) const;
    void ReportPaintError(std::exception_ptr error);
    void DrawGridLines(const std::vector<Span>& cols, const std::vector<Span>& rows);
    void DefaultCellFrame(const TRect& rect, TGridDrawState state);

    int colCount_ = 5;
    int rowCount_ = 5;
    CellTexts texts_{colCount_, rowCount_};
    int fixedCols_ = 1;
    int fixedRows_ = 1;
    int defaultColWidth_ = 64;
    int defaultRowHeight_ = 24;
    static constexpr int kGridLineWidth = 1;
    std::vector<int> colWidths_;
    std::vector<int> rowHeights_;
    int col_ = 1;
    int row_ = 1;
    TGridCoord anchor_{1, 1};
    int topRow_ = 1;
    int leftCol_ = 1;
    TColor color_ = clWindow;
    TColor fixedColor_ = clBtnFace;
    TFont font_;
    bool ctl3D_ = true;
    bool defaultDrawing_ = true;
    TCanvas canvas_;
    QImage buffer_;
    QRegion repaintRegion_;  // what the paint under way draws again
    TGridOptions options_{goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine, goRangeSelect};

    TInplaceEdit* editor_ = nullptr;
    bool editorMode_ = false;
    int editCol_ = -1;
    int editRow_ = -1;
    int editUpdateLock_ = 0;
    QString openingText_;  // the text of the edited cell when the editor opened on it
    bool closing_ = false;
    bool entered_ = false;
    bool enteredByThisEvent_ = false;
    bool selecting_ = false;
    bool painting_ = false;
    bool updatingBars_ = false;  // the grid itself is setting its scroll bars
    bool paintErrorPending_ = false;
};
