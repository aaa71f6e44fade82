#pragma once

// The clipboard holds cells as text, so that a region copied from a level
// pastes into a text editor, and numbers from anywhere paste into a level.

#include "editing/cell_rect.h"
#include "game/types.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tolvane::editing {

// The cells of rect, which must lie in the grid: a row of decimal codes
// separated by ", " for each of its rows, with CR LF between them.
std::string CellsText(const LevelGrid &grid, const CellRect &rect);

// The values of text, a row of them for each line that holds any (a line
// ends at LF; a line without values is left out). Values are read as the
// level reader reads them: a run of one to three digits is a value, taken
// modulo 256, a fourth digit begins the next one, and anything else only
// separates them.
std::vector<std::vector<std::uint8_t>> TextCells(std::string_view text);

} // namespace tolvane::editing
