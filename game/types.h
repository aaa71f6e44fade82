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

// A cell of a grid by its row and column, counted from 0; one outside the
// grid has a row or column below 0 or past the last.
struct Cell {
    int row = 0;
    int column = 0;

    bool operator==(const Cell &) const = default;
};

constexpr bool InGrid(Cell cell)
{
    return cell.row >= 0 && cell.row < LevelRows && cell.column >= 0 && cell.column < LevelColumns;
}

// The index in a grid of a cell that lies in it.
constexpr std::size_t CellIndex(Cell cell)
{
    return CellIndex(cell.row, cell.column);
}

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
