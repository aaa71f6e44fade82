/*
 * Builds rectangles from corner cells given in any order, and cuts rectangles and cells down to
 * the level grid.
 */
#include "editing/cell_rect.h"

#include <algorithm>

namespace tolvane::editing {

CellRect Spanning(Cell a, Cell b)
{
    return {std::min(a.row, b.row), std::min(a.column, b.column), std::max(a.row, b.row), std::max(a.column, b.column)};
}

std::optional<CellRect> InsideGrid(const CellRect &rect)
{
    const CellRect inside{std::max(rect.top, 0), std::max(rect.left, 0), std::min(rect.bottom, LevelRows - 1),
                          std::min(rect.right, LevelColumns - 1)};
    // Clipping a rectangle that lies wholly outside crosses its edges: rows -3 to -1 become top 0,
    // bottom -1.
    if (inside.top > inside.bottom || inside.left > inside.right)
        return std::nullopt;
    return inside;
}

Cell ClampedToGrid(Cell cell)
{
    return {std::clamp(cell.row, 0, LevelRows - 1), std::clamp(cell.column, 0, LevelColumns - 1)};
}

} // namespace tolvane::editing
