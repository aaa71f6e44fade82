/*
 * Turns keys, mouse events and clipboard text into changes of a level grid, its picture, cursor,
 * selection and undo history. Cells are written through SetCell, which keeps the picture and the
 * dirty flags in step. An edit copies the grid, writes its cells, then hands the copy to Commit; a
 * drag keeps that copy in before_ from Press until it ends or is cancelled. TakeDirty hands over
 * what has to be redrawn.
 */
#include "editing/level_editor.h"

#include "editing/clipboard_text.h"

#include <algorithm>
#include <cstdlib>
#include <utility>
#include <vector>

namespace tolvane::editing {
namespace {

constexpr std::size_t MaxEntryDigits = 3;
constexpr int MaxCode = 255;

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

std::optional<LevelTool> ToolForKey(char key)
{
    for (const layout::ToolButton &button : layout::ToolButtons)
        if (button.key == key)
            return button.tool;
    return std::nullopt;
}

std::optional<LevelCommand> CommandForKey(char key, bool shift)
{
    for (const layout::CommandKey &binding : layout::CommandKeys)
        if (binding.key == key && binding.shift == shift)
            return binding.command;
    return std::nullopt;
}

// The cell after cell in reading order; the last cell has none after it.
Cell NextInReadingOrder(Cell cell)
{
    if (cell.column + 1 < LevelColumns)
        return {cell.row, cell.column + 1};
    if (cell.row + 1 < LevelRows)
        return {cell.row + 1, 0};
    return cell;
}

void FillGrid(LevelGrid &grid, const CellRect &rect, std::uint8_t code)
{
    ForEachCell(rect, [&](Cell cell) { grid[CellIndex(cell)] = code; });
}

} // namespace

LevelEditor::LevelEditor(const LevelGrid &grid) : grid_(grid), picture_(LevelPicture(grid)) {}

void LevelEditor::SetCell(std::size_t index, std::uint8_t code)
{
    // Show passes the whole grid through here, so this test is what limits redrawing to the cells
    // that differ.
    if (grid_[index] == code)
        return;
    grid_[index] = code;
    const auto r = static_cast<int>(index / LevelColumns);
    const auto c = static_cast<int>(index % LevelColumns);
    RedrawCell(picture_, r, c, code);
    dirty_.cells.set(index);
    dirty_.status = true;
    if (index == CellIndex(cursor_))
        dirty_.cursor = true;
}

void LevelEditor::Show(const LevelGrid &grid)
{
    for (std::size_t i = 0; i < LevelGridSize; ++i)
        SetCell(i, grid[i]);
}

void LevelEditor::Commit(const LevelGrid &before)
{
    undo_.Push(before, grid_);
}

void LevelEditor::MarkOverlay()
{
    dirty_.cells.set(CellIndex(cursor_));
    if (selection_)
        ForEachCell(*selection_, [this](Cell cell) { dirty_.cells.set(CellIndex(cell)); });
}

void LevelEditor::Select(std::optional<CellRect> rect, Cell anchor, Cell cursor)
{
    // Marked once with the old cursor and selection and again with the new, so that cells losing
    // the overlay are redrawn as well as those gaining it.
    MarkOverlay();
    selection_ = rect;
    anchor_ = anchor;
    cursor_ = cursor;
    MarkOverlay();
    dirty_.cursor = true;
    dirty_.status = true;
}

void LevelEditor::MoveCursor(Cell to, bool extend)
{
    to = ClampedToGrid(to);
    if (!extend) {
        Select(std::nullopt, to, to);
        return;
    }
    // A selection grows from its anchor; without one, the cell the cursor is leaving becomes the
    // anchor. Shift+Right from (2, 3), then Shift+Down, selects (2, 3) to (3, 4).
    const Cell anchor = selection_ ? anchor_ : cursor_;
    Select(Spanning(anchor, to), anchor, to);
}

// Discards the typed digits without writing them. It marks the cursor's cell for redrawing, so it
// has to run before the cursor moves away.
void LevelEditor::DropEntry()
{
    if (entry_.empty())
        return;
    entry_.clear();
    dirty_.cells.set(CellIndex(cursor_));
    dirty_.status = true;
}

bool LevelEditor::TypeDigit(char digit)
{
    // A fourth digit commits the first three and begins the entry of the next cell: 0427 writes 42
    // and leaves 7 pending. If the three exceed 255, the digit is refused and the entry stays as
    // it was.
    if (entry_.size() == MaxEntryDigits && !CommitEntry())
        return false;
    entry_ += digit;
    dirty_.cells.set(CellIndex(cursor_));
    dirty_.status = true;
    return true;
}

bool LevelEditor::CommitEntry()
{
    const int value = std::atoi(entry_.c_str());
    if (value > MaxCode)
        return false;
    const auto code = static_cast<std::uint8_t>(value);
    const LevelGrid before = grid_;
    SetCell(CellIndex(cursor_), code);
    Commit(before);
    DropEntry();
    SetBrush(code);
    MoveCursor(NextInReadingOrder(cursor_), false);
    return true;
}

// Leaves no drag open and no digits pending: a drag is kept as finished, a half-typed number is
// thrown away.
void LevelEditor::Settle()
{
    if (Dragging())
        EndDrag();
    DropEntry();
}

void LevelEditor::MarkSaved()
{
    undo_.MarkSaved();
}

void LevelEditor::Load(const LevelGrid &grid)
{
    Settle();
    const LevelGrid before = grid_;
    Show(grid);
    Commit(before);
}

void LevelEditor::Undo()
{
    Settle();
    // The history works on a copy, because Show finds the cells to redraw by comparing against the
    // old grid_.
    LevelGrid grid = grid_;
    if (undo_.Undo(grid))
        Show(grid);
}

void LevelEditor::Redo()
{
    Settle();
    LevelGrid grid = grid_;
    if (undo_.Redo(grid))
        Show(grid);
}

void LevelEditor::SetTool(LevelTool tool)
{
    if (tool_ == tool)
        return;
    if (Dragging())
        EndDrag();
    tool_ = tool;
    dirty_.tool = true;
}

void LevelEditor::SetBrush(std::uint8_t code)
{
    if (brush_ == code)
        return;
    brush_ = code;
    dirty_.brush = true;
}

KeyOutcome LevelEditor::KeyDown(const KeyPress &press)
{
    constexpr KeyOutcome Handled{true, false, std::nullopt};
    if (press.alt)
        return {};
    const bool character = press.key == Key::Character && !press.ctrl;
    const bool digit = character && IsDigit(press.character);
    const bool commitKey = !press.ctrl && (press.key == Key::Enter || press.key == Key::Tab ||
                                           (character && (press.character == ' ' || press.character == ',')));
    if (Dragging()) {
        if (press.key == Key::Escape) {
            CancelDrag();
            return Handled;
        }
        EndDrag();
    }
    // Keys outside the number entry throw it away, so moving off a half-typed cell leaves its code
    // unchanged. Backspace and Escape are left out because they edit or drop the entry themselves.
    if (!digit && !commitKey && press.key != Key::Backspace && press.key != Key::Escape)
        DropEntry();

    if (digit)
        return {true, !TypeDigit(press.character), std::nullopt};
    if (commitKey) {
        // With nothing typed, Tab is returned as not handled, while Enter, space and comma are
        // taken without effect.
        if (entry_.empty())
            return press.key == Key::Tab ? KeyOutcome{} : Handled;
        return {true, !CommitEntry(), std::nullopt};
    }
    const Cell at = cursor_;
    switch (press.key) {
    case Key::Character:
        if (press.ctrl) {
            if (const auto command = CommandForKey(press.character, press.shift))
                return {true, false, command};
            return {};
        }
        if (const auto tool = ToolForKey(press.character)) {
            SetTool(*tool);
            return Handled;
        }
        return {};
    case Key::Left:
        MoveCursor({at.row, at.column - 1}, press.shift);
        return Handled;
    case Key::Right:
        MoveCursor({at.row, at.column + 1}, press.shift);
        return Handled;
    case Key::Up:
        MoveCursor({at.row - 1, at.column}, press.shift);
        return Handled;
    case Key::Down:
        MoveCursor({at.row + 1, at.column}, press.shift);
        return Handled;
    case Key::Home:
        MoveCursor(press.ctrl ? Cell{0, 0} : Cell{at.row, 0}, press.shift);
        return Handled;
    case Key::End:
        MoveCursor(press.ctrl ? Cell{LevelRows - 1, LevelColumns - 1} : Cell{at.row, LevelColumns - 1}, press.shift);
        return Handled;
    case Key::Backspace:
        if (!entry_.empty()) {
            entry_.pop_back();
            dirty_.cells.set(CellIndex(cursor_));
            dirty_.status = true;
        }
        return Handled;
    case Key::Delete:
        // Delete has no character, so its command is looked up under key 0 without shift, even
        // when Shift or Ctrl is held.
        return {true, false, CommandForKey(0, false)};
    case Key::Escape:
        // Escape steps back one stage per press: the digits first, then the selection; with
        // neither it is not handled.
        if (!entry_.empty())
            DropEntry();
        else if (selection_)
            MoveCursor(cursor_, false);
        else
            return {};
        return Handled;
    case Key::Enter:
    case Key::Tab:
        break;
    }
    return {};
}

void LevelEditor::Press(Cell cell, MouseButton button, bool ctrl)
{
    if (!InGrid(cell))
        return;
    Settle();
    SetPointer(cell);
    if (button == MouseButton::Right) {
        SetBrush(grid_[CellIndex(cell)]);
        return;
    }
    // The grid must be saved before the drag paints its first cell: before_ is both what
    // CancelDrag restores and what EndDrag commits as the state before the edit.
    const auto start = [&](DragKind kind) {
        drag_ = kind;
        before_ = grid_;
        selectionBefore_ = selection_;
        anchorBefore_ = anchor_;
        cursorBefore_ = cursor_;
        pressed_ = cell;
        last_ = cell;
    };
    switch (tool_) {
    case LevelTool::Pencil:
        MoveCursor(cell, false);
        start(DragKind::Stroke);
        PaintLine(cell, cell);
        break;
    case LevelTool::Rectangle:
        MoveCursor(cell, false);
        start(DragKind::Rectangle);
        ShowDrag(cell, ctrl);
        break;
    case LevelTool::Fill:
        MoveCursor(cell, false);
        FloodFill(cell);
        break;
    case LevelTool::Select:
        // Pressing inside the selection picks it up, which guarantees that a Move drag has a
        // selectionBefore_ to work from.
        if (selection_ && selection_->Contains(cell)) {
            start(DragKind::Move);
        } else {
            Select(Spanning(cell, cell), cell, cell);
            start(DragKind::Select);
        }
        break;
    }
}

void LevelEditor::Drag(Cell cell, bool ctrl)
{
    SetPointer(cell);
    if (Dragging())
        ShowDrag(cell, ctrl);
}

void LevelEditor::Release(Cell cell, bool ctrl)
{
    Drag(cell, ctrl);
    if (Dragging())
        EndDrag();
}

void LevelEditor::Hover(std::optional<Cell> cell)
{
    SetPointer(cell);
}

void LevelEditor::SetPointer(std::optional<Cell> cell)
{
    if (cell && !InGrid(*cell))
        cell.reset();
    if (pointer_ == cell)
        return;
    pointer_ = cell;
    dirty_.status = true;
}

void LevelEditor::ShowDrag(Cell cell, bool ctrl)
{
    switch (drag_) {
    case DragKind::None:
        break;
    case DragKind::Stroke:
        PaintLine(last_, cell);
        // The end is kept unclamped, so a stroke that leaves the grid and returns follows the
        // pointer's own path; PaintLine skips the cells outside.
        last_ = cell;
        break;
    case DragKind::Rectangle: {
        // Built anew from before_ each time, so cells the rectangle no longer covers get their old
        // codes back when it shrinks.
        LevelGrid shown = before_;
        FillGrid(shown, Spanning(pressed_, ClampedToGrid(cell)), brush_);
        Show(shown);
        break;
    }
    case DragKind::Select: {
        const Cell to = ClampedToGrid(cell);
        Select(Spanning(anchor_, to), anchor_, to);
        break;
    }
    case DragKind::Move: {
        const int rows = cell.row - pressed_.row;
        const int columns = cell.column - pressed_.column;
        const CellRect moving = *selectionBefore_;
        LevelGrid shown = before_;
        // The source is cleared first and its codes are read from before_, so an overlap of source
        // and target does no harm: moving 5, 6, 7 one column right gives 0, 5, 6, 7. With ctrl the
        // source stays, giving 5, 5, 6, 7.
        if (!ctrl)
            FillGrid(shown, moving, 0);
        ForEachCell(moving, [&](Cell from) {
            const Cell to{from.row + rows, from.column + columns};
            if (InGrid(to))
                shown[CellIndex(to)] = before_[CellIndex(from)];
        });
        Show(shown);
        const auto moved = [&](Cell at) { return ClampedToGrid({at.row + rows, at.column + columns}); };
        // The selection is cut to the part still inside the grid and vanishes when none is;
        // dragging back restores it from selectionBefore_.
        Select(InsideGrid(moving.Moved(rows, columns)), moved(anchorBefore_), moved(cursorBefore_));
        break;
    }
    }
}

void LevelEditor::EndDrag()
{
    if (drag_ != DragKind::Select)
        Commit(before_);
    drag_ = DragKind::None;
}

void LevelEditor::CancelDrag()
{
    if (!Dragging())
        return;
    if (drag_ != DragKind::Select)
        Show(before_);
    // Only a move puts the old selection back. A cancelled stroke or rectangle leaves the cursor
    // on the pressed cell, and a cancelled Select drag keeps what it has selected.
    if (drag_ == DragKind::Move)
        Select(selectionBefore_, anchorBefore_, cursorBefore_);
    drag_ = DragKind::None;
}

void LevelEditor::PaintLine(Cell from, Cell to)
{
    // Every cell on the way, so that a quick drag, whose pointer skips
    // cells between two events, leaves no gaps.
    const int rows = std::abs(to.row - from.row);
    const int columns = std::abs(to.column - from.column);
    const int steps = std::max(rows, columns);
    for (int i = 0; i <= steps; ++i) {
        // Interpolates in whole numbers, rounded to the nearest: half a step is added in the
        // direction of travel before the division truncates toward zero. From 0 to 2 in 5 steps
        // gives 0, 0, 1, 1, 2, 2. A line of one cell has no steps and must avoid the division by
        // zero.
        const auto along = [&](int start, int end) {
            return steps == 0 ? start : start + ((end - start) * i * 2 + (end > start ? steps : -steps)) / (2 * steps);
        };
        const Cell cell{along(from.row, to.row), along(from.column, to.column)};
        if (InGrid(cell))
            SetCell(CellIndex(cell), brush_);
    }
}

void LevelEditor::FloodFill(Cell start)
{
    const std::uint8_t area = grid_[CellIndex(start)];
    // Without this test, painted cells would still match area and the loop below would not end.
    if (area == brush_)
        return;
    const LevelGrid before = grid_;
    std::vector<Cell> pending{start};
    SetCell(CellIndex(start), brush_);
    while (!pending.empty()) {
        const Cell cell = pending.back();
        pending.pop_back();
        for (const Cell next : {Cell{cell.row - 1, cell.column}, Cell{cell.row + 1, cell.column},
                                Cell{cell.row, cell.column - 1}, Cell{cell.row, cell.column + 1}}) {
            if (InGrid(next) && grid_[CellIndex(next)] == area) {
                // Cells are painted when queued, not when taken out, so each enters pending at
                // most once.
                SetCell(CellIndex(next), brush_);
                pending.push_back(next);
            }
        }
    }
    Commit(before);
}

void LevelEditor::Fill(const CellRect &rect, std::uint8_t code)
{
    ForEachCell(rect, [&](Cell cell) { SetCell(CellIndex(cell), code); });
}

std::string LevelEditor::Copy() const
{
    return CellsText(grid_, selection_.value_or(Spanning(cursor_, cursor_)));
}

std::string LevelEditor::Cut()
{
    Settle();
    std::string text = Copy();
    Delete();
    return text;
}

void LevelEditor::Paste(std::string_view text)
{
    Settle();
    const auto rows = TextCells(text);
    if (rows.empty())
        return;
    const LevelGrid before = grid_;
    std::size_t widest = 0;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        widest = std::max(widest, rows[i].size());
        for (std::size_t j = 0; j < rows[i].size(); ++j) {
            const Cell to{cursor_.row + static_cast<int>(i), cursor_.column + static_cast<int>(j)};
            if (InGrid(to))
                SetCell(CellIndex(to), rows[i][j]);
        }
    }
    Commit(before);
    // Spans the widest row: rows of 2 and 3 values pasted at (4, 5) select rows 4 to 5 and columns
    // 5 to 7, if the grid reaches that far. Cells that a shorter row does not reach keep their
    // codes.
    const CellRect pasted{cursor_.row, cursor_.column, cursor_.row + static_cast<int>(rows.size()) - 1,
                          cursor_.column + static_cast<int>(widest) - 1};
    Select(InsideGrid(pasted), cursor_, cursor_);
}

void LevelEditor::Delete()
{
    Settle();
    const LevelGrid before = grid_;
    Fill(selection_.value_or(Spanning(cursor_, cursor_)), 0);
    Commit(before);
}

void LevelEditor::SelectAll()
{
    Settle();
    // The cursor stays put while the anchor goes to the top left, so a following Shift+arrow
    // shrinks the selection to the cells between that corner and the cursor.
    Select(WholeGrid, {0, 0}, cursor_);
}

std::string LevelEditor::StatusText() const
{
    const Cell shown = pointer_.value_or(cursor_);
    std::string text = layout::CellText(shown.row, shown.column, grid_[CellIndex(shown)]);
    // The digits belong to the cursor's cell, even when the text before them describes the cell
    // under the pointer.
    if (!entry_.empty())
        text += " — " + layout::EntryText(entry_);
    return text;
}

std::string LevelEditor::CursorText() const
{
    return layout::CellText(cursor_.row, cursor_.column, grid_[CellIndex(cursor_)]);
}

Dirty LevelEditor::TakeDirty()
{
    // Compared with the value last reported, so a state that changes and changes back between two
    // calls does not mark the caption.
    if (Changed() != changedShown_) {
        changedShown_ = Changed();
        dirty_.caption = true;
    }
    return std::exchange(dirty_, {});
}

} // namespace tolvane::editing
