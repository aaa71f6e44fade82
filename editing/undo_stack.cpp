#include "editing/undo_stack.h"

namespace tolvane::editing {

bool UndoStack::Push(const LevelGrid &before, const LevelGrid &after)
{
    const std::size_t start = done_ == 0 ? 0 : ends_[done_ - 1];
    std::vector<CellChange> added;
    for (std::size_t i = 0; i < LevelGridSize; ++i)
        if (before[i] != after[i])
            added.push_back({static_cast<std::uint16_t>(i), before[i], after[i]});
    if (added.empty())
        return false;
    if (saved_ && *saved_ > done_)
        saved_.reset();
    changes_.resize(start);
    ends_.resize(done_);
    changes_.insert(changes_.end(), added.begin(), added.end());
    ends_.push_back(static_cast<std::uint32_t>(changes_.size()));
    ++done_;
    return true;
}

std::span<const CellChange> UndoStack::Step(std::size_t i) const
{
    const std::size_t start = i == 0 ? 0 : ends_[i - 1];
    return std::span(changes_).subspan(start, ends_[i] - start);
}

bool UndoStack::Undo(LevelGrid &grid)
{
    if (!CanUndo())
        return false;
    for (const CellChange &change : Step(--done_))
        grid[change.cell] = change.before;
    return true;
}

bool UndoStack::Redo(LevelGrid &grid)
{
    if (!CanRedo())
        return false;
    for (const CellChange &change : Step(done_++))
        grid[change.cell] = change.after;
    return true;
}

std::size_t UndoStack::Bytes() const noexcept
{
    return changes_.capacity() * sizeof(CellChange) + ends_.capacity() * sizeof(std::uint32_t);
}

} // namespace tolvane::editing
