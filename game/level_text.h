#pragma once

#include "game/types.h"

#include <optional>
#include <string>

namespace tolvane {

// A level text for grid that ReadLevelFile reads back as the same grid: CR LF
// line ends, a first line naming level k that ends with "{", one line of
// values per row, and a closing "}".
std::string LevelText(const LevelGrid &grid, int k);

// Writes LevelText(grid, k) to the file at path through platform::SaveFile,
// so that an existing file is replaced only once the new one is on disk and
// is left as it was when anything fails. Throws the FileError of a level
// file, read for slot if given.
void SaveLevelFile(const std::string &path, const LevelGrid &grid, int k, std::optional<int> slot = std::nullopt);

} // namespace tolvane
