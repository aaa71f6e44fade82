#pragma once

#include "game/types.h"

#include <string>

namespace tolvane {

// A level text for grid that ReadLevelFile reads back as the same grid: CR LF
// line ends, a first line naming level k that ends with "{", one line of
// values per row, and a closing "}".
std::string LevelText(const LevelGrid &grid, int k);

} // namespace tolvane
