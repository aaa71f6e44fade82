#pragma once

#include "game/types.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace tolvane::editing {

// One cell that a step changed: its index in the grid, its code before the
// step and after it.
struct CellChange {
    std::uint16_t cell;
    std::uint8_t before;
    std::uint8_t after;

    bool operator==(const CellChange &) const = default;
};

// The steps of a level's editing, without limit. A step holds only the
// cells it changed, four bytes each, and all steps share one array, so that
// a step of one cell costs eight bytes in all.
class UndoStack {
public:
    // Adds a step of the cells in which after differs from before, unless
    // none does, and forgets every step undone before. Returns whether a
    // step was added.
    bool Push(const LevelGrid &before, const LevelGrid &after);

    bool CanUndo() const noexcept { return done_ > 0; }
    bool CanRedo() const noexcept { return done_ < ends_.size(); }

    // Takes grid back to before the last step done, or on to after the next
    // step undone; returns false, with grid as it was, when there is none.
    bool Undo(LevelGrid &grid);
    bool Redo(LevelGrid &grid);

    // Notes that the level as it stands now is the saved one; AtSaved() then
    // tells whether undoing and redoing have come back to it. A step added
    // after undoing past it leaves it behind for good.
    void MarkSaved() noexcept { saved_ = done_; }
    bool AtSaved() const noexcept { return saved_ == done_; }

    // The steps held, done and undone, and the bytes they take.
    std::size_t Steps() const noexcept { return ends_.size(); }
    std::size_t Bytes() const noexcept;

private:
    std::span<const CellChange> Step(std::size_t i) const;

    std::vector<CellChange> changes_;
    // Where each step's cells end in changes_.
    std::vector<std::uint32_t> ends_;
    std::size_t done_ = 0;
    std::optional<std::size_t> saved_ = 0;
};

} // namespace tolvane::editing
