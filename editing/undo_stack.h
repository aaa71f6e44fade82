#pragma once

#include "game/types.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace tolvane::editing {

// The steps of a level's editing, without limit. A step holds only the
// cells it changed, as runs of neighbouring cells: four bytes for where a
// run starts and how long it is, then a byte for each of its cells, the
// code before the step XORed with the code after it, which takes the cell
// either way. All steps share one array: a typed code costs nine bytes, a
// step over the whole grid under 300.
class UndoStack {
public:
    // Adds a step of the cells in which after differs from before, unless
    // none does, and forgets every step undone before. Returns whether a
    // step was added.
    bool Push(const LevelGrid &before, const LevelGrid &after);

    bool CanUndo() const noexcept { return done_ > 0; }
    bool CanRedo() const noexcept { return done_ < ends_.size(); }

    // Takes grid, which must be as the last step done left it, back to
    // before that step; or, as the last undo left it, on to after the next
    // step undone. Returns false, with grid as it was, when there is none.
    bool Undo(LevelGrid &grid);
    bool Redo(LevelGrid &grid);

    // Notes that the level as it stands now is the saved one; AtSaved() then
    // tells whether undoing and redoing have come back to it. A step added
    // after undoing past it leaves it behind for good.
    void MarkSaved() noexcept { saved_ = done_; }
    bool AtSaved() const noexcept { return saved_ == done_; }

    // The steps held, done and undone, and the bytes they fill.
    std::size_t Steps() const noexcept { return ends_.size(); }
    std::size_t Bytes() const noexcept;

private:
    // XORs step i's bytes into grid: it undoes a step done, and redoes it.
    void Apply(std::size_t i, LevelGrid &grid) const;

    std::vector<std::uint8_t> bytes_;
    // Where each step's runs end in bytes_.
    std::vector<std::uint32_t> ends_;
    std::size_t done_ = 0;
    std::optional<std::size_t> saved_ = 0;
};

} // namespace tolvane::editing
