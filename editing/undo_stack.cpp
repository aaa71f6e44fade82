/*
 * Keeps a level's edits as XOR differences, packed end to end in one byte array, with the end
 * offset of each step beside it. Push encodes the cells that differ between two grids and drops
 * the undone steps; Undo and Redo move done_ across one step and have Apply XOR it into the grid.
 * Nothing checks that the grid is in the state the stack last left it: any other grid would come
 * out garbled.
 */
#include "editing/undo_stack.h"

namespace tolvane::editing {
namespace {

constexpr std::size_t RunHeader = 4;

// Stores the low byte first, so 279 becomes 0x17, 0x01. The value must be below 65536, which grid
// indexes and run lengths, at most 280, are.
void PutShort(std::vector<std::uint8_t> &bytes, std::size_t value)
{
    bytes.push_back(static_cast<std::uint8_t>(value & 0xFF));
    bytes.push_back(static_cast<std::uint8_t>(value >> 8));
}

std::size_t GetShort(const std::uint8_t *at)
{
    return static_cast<std::size_t>(at[0] | (at[1] << 8));
}

} // namespace

bool UndoStack::Push(const LevelGrid &before, const LevelGrid &after)
{
    if (before == after)
        return false;
    // The saved state lies among the steps about to be dropped: saved after 3 steps with 2 undone,
    // 3 > 1, so no count may match it again.
    if (saved_ && *saved_ > done_)
        saved_.reset();
    bytes_.resize(done_ == 0 ? 0 : ends_[done_ - 1]);
    ends_.resize(done_);
    for (std::size_t i = 0; i < LevelGridSize;) {
        if (before[i] == after[i]) {
            ++i;
            continue;
        }
        // A run goes on over a few unchanged cells, which cost less as zeros
        // in it than a new run's header would.
        std::size_t end = i + 1;
        // With cells 5 and 9 changed, end moves from 6 to 10 and one run takes 9 bytes where two
        // would take 10. A change at 10 instead of 9 starts a new run.
        for (std::size_t next = end; next < LevelGridSize && next - end < RunHeader; ++next)
            if (before[next] != after[next])
                end = next + 1;
        PutShort(bytes_, i);
        PutShort(bytes_, end - i);
        for (std::size_t j = i; j < end; ++j)
            bytes_.push_back(static_cast<std::uint8_t>(before[j] ^ after[j]));
        i = end;
    }
    ends_.push_back(static_cast<std::uint32_t>(bytes_.size()));
    ++done_;
    return true;
}

void UndoStack::Apply(std::size_t i, LevelGrid &grid) const
{
    const std::uint8_t *at = bytes_.data() + (i == 0 ? 0 : ends_[i - 1]);
    const std::uint8_t *end = bytes_.data() + ends_[i];
    while (at < end) {
        const std::size_t start = GetShort(at);
        const std::size_t length = GetShort(at + 2);
        at += RunHeader;
        for (std::size_t j = 0; j < length; ++j)
            grid[start + j] ^= at[j];
        at += length;
    }
}

bool UndoStack::Undo(LevelGrid &grid)
{
    if (!CanUndo())
        return false;
    // The last step done is at done_ - 1, so the count drops first; Redo takes the step at done_
    // and counts it afterwards.
    Apply(--done_, grid);
    return true;
}

bool UndoStack::Redo(LevelGrid &grid)
{
    if (!CanRedo())
        return false;
    Apply(done_++, grid);
    return true;
}

std::size_t UndoStack::Bytes() const noexcept
{
    return bytes_.size() + ends_.size() * sizeof(std::uint32_t);
}

} // namespace tolvane::editing
