#pragma once

// A level as a map of the tile editor Tiled (TMX), with the tileset (TSX)
// that shows each code in the colour and digits of the level picture.

#include "game/types.h"

#include <string>

namespace tolvane {

// Tile ids in a map are a code plus the tileset's first id.
inline constexpr int TilesetFirstId = 1;

// The names written into a map and its tileset. Each is UTF-8 and may hold
// any character XML can: it is escaped where it is written.
struct TiledNames {
    // The map's one tile layer.
    std::string layer;
    // The tileset file as the map refers to it, relative to the map.
    std::string tilesetSource;
    // The tileset's own name, and its picture as the tileset refers to it,
    // relative to the tileset.
    std::string tileset;
    std::string imageSource;
};

// grid as a TMX map: orthogonal, LevelColumns x LevelRows tiles of
// PictureCellPitch pixels, one tile layer in CSV encoding, the tileset
// names.tilesetSource at TilesetFirstId. Throws std::invalid_argument when a
// name holds a control character that XML cannot hold.
std::string TiledMap(const LevelGrid &grid, const TiledNames &names);

// The TSX tileset of TilesetPicture, stored as names.imageSource. Throws as
// TiledMap does.
std::string TiledTileset(const TiledNames &names);

} // namespace tolvane
