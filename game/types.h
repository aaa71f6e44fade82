#pragma once

#include "game/format.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace tolvane {

// One level: LevelRows rows of LevelColumns tile codes, row after row; the
// cell of row r, column c is byte LevelColumns * r + c.
using LevelGrid = std::array<std::uint8_t, LevelGridSize>;

// One of the window's ten rows: whether it takes part in a save, and the
// text of its path box. Slot k belongs to level table entry k.
struct LevelSlot {
    bool selected = false;
    std::string path;
    // Read from standard input instead of path: the command line's "-".
    bool standardInput = false;
};

using LevelSlots = std::array<LevelSlot, LevelCount>;

// Where slot k (1 to LevelCount) is in LevelSlots and other arrays of slots.
constexpr std::size_t SlotIndex(int k)
{
    return static_cast<std::size_t>(k - 1);
}

} // namespace tolvane
