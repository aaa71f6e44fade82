#pragma once

#include "game/types.h"

#include <optional>

namespace tolvane::editing {

// A rectangle of cells, its first and last row and column included.
struct CellRect {
    int top = 0;
    int left = 0;
    int bottom = 0;
    int right = 0;

    int Rows() const noexcept { return bottom - top + 1; }
    int Columns() const noexcept { return right - left + 1; }
    bool Contains(Cell cell) const noexcept
    {
        return cell.row >= top && cell.row <= bottom && cell.column >= left && cell.column <= right;
    }
    CellRect Moved(int rows, int columns) const noexcept
    {
        return {top + rows, left + columns, bottom + rows, right + columns};
    }

    bool operator==(const CellRect &) const = default;
};

// The rectangle that has a and b at two of its corners.
CellRect Spanning(Cell a, Cell b);

// The whole grid.
inline constexpr CellRect WholeGrid{0, 0, LevelRows - 1, LevelColumns - 1};

// The part of rect inside the grid; nothing when no cell of it is.
std::optional<CellRect> InsideGrid(const CellRect &rect);

// The cell nearest to cell inside the grid.
Cell ClampedToGrid(Cell cell);

// Calls visit for each cell of rect, row after row.
template <class Visit>
void ForEachCell(const CellRect &rect, Visit &&visit)
{
    for (int r = rect.top; r <= rect.bottom; ++r)
        for (int c = rect.left; c <= rect.right; ++c)
            visit(Cell{r, c});
}

} // namespace tolvane::editing
