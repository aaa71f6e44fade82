#pragma once

// A level written out for other programs and people: as a level text, as
// CSV, as a map of the tile editor Tiled, or as the level picture.

#include "game/types.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tolvane {

enum class LevelFormat { LevelText, Csv, TiledMap, Picture };

// The format a level is exported in to a file at path, by its ending in any
// case: ".csv", ".tmx", ".png", and the level text for any other.
LevelFormat LevelFormatFor(std::string_view path);

// The tileset that every exported map refers to, beside it.
inline constexpr std::string_view TilesetFileName = "tolvane-tiles.tsx";
inline constexpr std::string_view TilesetPictureName = "tolvane-tiles.png";

struct ExportedFile {
    std::string path;
    std::vector<std::uint8_t> bytes;
};

// The files that export level k, holding grid, to path in the format
// LevelFormatFor gives: path itself, and for a Tiled map the tileset and its
// picture beside it as well.
std::vector<ExportedFile> LevelExport(const LevelGrid &grid, int k, const std::string &path);

// Writes the files of LevelExport. Each is looked at before any is written,
// and each replaces an old file only once all of them are written (see
// platform::SaveFile). Throws the FileError, of a level file, of the first
// failure.
void ExportLevelFile(const LevelGrid &grid, int k, const std::string &path);

} // namespace tolvane
