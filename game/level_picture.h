#pragma once

// A level drawn as a picture, the same in every front end: each front end
// only turns the pixels into an image of its toolkit.

#include "game/palette.h"
#include "game/types.h"

#include <cstdint>
#include <span>
#include <vector>

namespace tolvane {

// Pixels in rows from the top, each three bytes: red, green, blue.
struct RgbImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;

    // The pixel x from the left, y from the top; both must lie in the image.
    Rgb At(int x, int y) const;
};

// Cells are this many pixels apart; a line of GridLineColour lies between
// them and around the whole grid.
inline constexpr int PictureCellPitch = 16;
inline constexpr Rgb GridLineColour{0, 0, 0};

// The inside of one cell in the picture, without the lines around it.
struct PixelRect {
    int left, top, width, height;
};
PixelRect PictureCell(int r, int c);

// The picture of grid: LevelRows rows of LevelColumns cells, each filled
// with TileColour of its code, and the code written across its middle in
// TextColourOn that colour, in a built-in font of digits. Every code from 0
// to 255 fits in its cell.
RgbImage LevelPicture(const LevelGrid &grid);

// The same for any codes, drawn columns to a row; a last row that is not
// full leaves the rest of it in GridLineColour.
RgbImage TilesPicture(std::span<const std::uint8_t> codes, int columns);

// Draws the cell of row r, column c of picture, made by one of the above,
// anew for code; no other pixel changes.
void RedrawCell(RgbImage &picture, int r, int c, std::uint8_t code);

// Every code, 0 to TileCodes - 1, as a tile of PictureCellPitch pixels
// square, TilesetColumns of them to a row: the tile of code n at column
// n % TilesetColumns and row n / TilesetColumns, with a line of
// GridLineColour along its top and its left and its inside drawn as the
// level picture draws a cell of code n. Tiles laid side by side make the
// level picture, but for its lines along the right and the bottom.
inline constexpr int TilesetColumns = 16;
inline constexpr int TilesetRows = (TileCodes + TilesetColumns - 1) / TilesetColumns;
RgbImage TilesetPicture();

} // namespace tolvane
