#pragma once

#include "editing/cell_rect.h"
#include "editing/keys.h"
#include "editing/undo_stack.h"
#include "game/level_picture.h"
#include "game/types.h"
#include "ui/window_layout.h"

#include <bitset>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tolvane::editing {

using layout::LevelCommand;
using layout::LevelTool;

// What a front end draws anew after a call, and which of its texts it
// fetches again; TakeDirty() hands it over and starts afresh.
struct Dirty {
    // Cells whose code changed, or what is drawn over them: the cursor, the
    // selection's frame, a code being typed.
    std::bitset<LevelGridSize> cells;
    // The cursor moved or its cell's code changed: CursorText() says what a
    // screen reader is told.
    bool cursor = false;
    bool status = false;
    bool brush = false;
    bool tool = false;
    // Changed(), or the file the level is saved to: the caption.
    bool caption = false;
    // The warnings shown below the grid.
    bool notes = false;

    bool Any() const noexcept { return cells.any() || cursor || status || brush || tool || caption || notes; }
};

// What a key did.
struct KeyOutcome {
    // Whether the key was the core's; one that was not, such as Tab with no
    // code typed, is the front end's to handle as its toolkit does.
    bool handled = false;
    // The key was refused: a code above 255, or a digit after one.
    bool beep = false;
    // A command for the window to carry out: every one of
    // layout::CommandKeys, which LevelWindow carries out.
    std::optional<LevelCommand> command;
};

enum class MouseButton { Left, Right };

// Everything of a level window that is not drawing: the level, its undo
// stack, the tools, the cell cursor and selection, the code being typed and
// the brush. Every edit is one step of the undo stack: a pencil stroke from
// press to release, a rectangle, a fill, a typed code, a paste, a cut, a
// Delete, a move and a loaded grid; a step that changes no cell is none.
//
// The selection is the rectangle from an anchor to the cursor; moving the
// cursor without Shift drops it, with Shift extends it. A code being typed
// belongs to the cursor's cell; Enter, Tab, Space and "," put it there,
// Backspace edits it, Esc drops it, and any other key, a mouse press or a
// command drops it before it acts.
class LevelEditor {
public:
    explicit LevelEditor(const LevelGrid &grid);

    const LevelGrid &Grid() const noexcept { return grid_; }
    // LevelPicture(Grid()), kept up to date cell by cell.
    const RgbImage &Picture() const noexcept { return picture_; }

    // Whether the level differs from its saved state as the undo stack
    // goes: undoing back to it shows it unchanged. At first the level is its
    // saved state.
    bool Changed() const noexcept { return !undo_.AtSaved(); }
    void MarkSaved();
    // Puts grid in place of the level as one step.
    void Load(const LevelGrid &grid);

    bool CanUndo() const noexcept { return undo_.CanUndo(); }
    bool CanRedo() const noexcept { return undo_.CanRedo(); }
    void Undo();
    void Redo();
    const UndoStack &Steps() const noexcept { return undo_; }

    Cell Cursor() const noexcept { return cursor_; }
    std::optional<CellRect> Selection() const noexcept { return selection_; }
    // The digits typed for the cursor's cell so far; empty when none.
    const std::string &Entry() const noexcept { return entry_; }
    LevelTool Tool() const noexcept { return tool_; }
    void SetTool(LevelTool tool);
    std::uint8_t Brush() const noexcept { return brush_; }
    void SetBrush(std::uint8_t code);

    // The keyboard: arrows, Home and End (with Ctrl to the grid's first and
    // last cell) move the cursor; Shift with them extends the selection;
    // digits type a code, which Enter, Tab, Space or "," put in the cursor's
    // cell, making it the brush too, and the cursor moves one cell on in
    // reading order; a code above 255 is refused, and stays to be edited;
    // a fourth digit puts the three before it in place first, as the level
    // reader reads them; Esc drops the code being typed, else the selection;
    // B, R, F and S (as ToolButtons say) choose a tool; the keys of
    // CommandKeys give their command.
    KeyOutcome KeyDown(const KeyPress &press);

    // The mouse, at cells under the pointer. A press outside the grid does
    // nothing; a drag or release may be outside it. The left button does
    // what the tool does: the pencil paints the cells the pointer passes,
    // the rectangle fills the one from the press to the pointer, the fill
    // fills the 4-connected area of the pressed cell's code, and the select
    // tool selects from the press to the pointer, or, pressed inside the
    // selection, moves it with the pointer, the cells it leaves becoming 0,
    // or copies it with ctrl held at the release. Until the release the grid
    // shows what the release will leave. The right button makes the code
    // under it the brush.
    void Press(Cell cell, MouseButton button, bool ctrl);
    void Drag(Cell cell, bool ctrl);
    void Release(Cell cell, bool ctrl);
    // The pointer moved with no button held, onto cell or off the grid.
    void Hover(std::optional<Cell> cell);
    // Ends a drag with the grid as before its press.
    void CancelDrag();
    bool Dragging() const noexcept { return drag_ != DragKind::None; }

    // The selection, or the cursor's cell when there is none, as CellsText.
    std::string Copy() const;
    // The same, with the cells then set to 0.
    std::string Cut();
    // The rows of text (TextCells) placed from the cursor on, clipped at the
    // grid's edges, and selected.
    void Paste(std::string_view text);
    // Sets the selection, or the cursor's cell, to 0.
    void Delete();
    void SelectAll();

    // The status line: the cell under the pointer, or the cursor's when the
    // pointer is off the grid, as CellText says it, and the code being typed.
    std::string StatusText() const;
    // The cursor's cell as CellText says it, for a screen reader.
    std::string CursorText() const;

    Dirty TakeDirty();

private:
    enum class DragKind { None, Stroke, Rectangle, Select, Move };

    void SetCell(std::size_t index, std::uint8_t code);
    void Show(const LevelGrid &grid);
    void Commit(const LevelGrid &before);
    void MarkOverlay();
    void MoveCursor(Cell to, bool extend);
    void Select(std::optional<CellRect> rect, Cell anchor, Cell cursor);
    void DropEntry();
    // Ends a drag and drops a code being typed, before a command acts.
    void Settle();
    bool TypeDigit(char digit);
    bool CommitEntry();
    void FloodFill(Cell start);
    void PaintLine(Cell from, Cell to);
    void ShowDrag(Cell cell, bool ctrl);
    void EndDrag();
    void SetPointer(std::optional<Cell> cell);
    void Fill(const CellRect &rect, std::uint8_t code);

    LevelGrid grid_;
    RgbImage picture_;
    UndoStack undo_;
    Cell cursor_;
    Cell anchor_;
    std::optional<CellRect> selection_;
    std::string entry_;
    LevelTool tool_ = LevelTool::Pencil;
    std::uint8_t brush_ = 0;
    std::optional<Cell> pointer_;

    // A drag from the press to the release: the grid and selection before
    // it, and the cells of its press and of the pointer so far.
    DragKind drag_ = DragKind::None;
    LevelGrid before_{};
    std::optional<CellRect> selectionBefore_;
    Cell anchorBefore_;
    Cell cursorBefore_;
    Cell pressed_;
    Cell last_;

    Dirty dirty_;
    bool changedShown_ = false;
};

} // namespace tolvane::editing
