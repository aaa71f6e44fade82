/*
 * Draws tile codes as coloured, numbered cells into a packed RGB byte buffer, using a digit font
 * held in the code. The level picture and the tileset both start as an image filled with the line
 * colour, and each code then paints the inside of its cell, so the grid lines are simply the
 * pixels that no cell covers. Both go through the same cell drawing that later redraws a single
 * cell, which keeps a redrawn cell identical to a freshly drawn one.
 */
#include "game/level_picture.h"

#include <array>
#include <string>

namespace tolvane {
namespace {

constexpr int GlyphWidth = 4;
constexpr int GlyphHeight = 7;
constexpr int GlyphGap = 1;
constexpr int CellInside = PictureCellPitch - 1;
constexpr int MaxDigits = 3;

// Drawn here rather than taken from a system font, so that every front end
// and every machine shows the very same picture.
constexpr std::array<std::array<const char *, GlyphHeight>, 10> Glyphs = {{
    {".##.", "#..#", "#..#", "#..#", "#..#", "#..#", ".##."},
    {"..#.", ".##.", "..#.", "..#.", "..#.", "..#.", ".###"},
    {".##.", "#..#", "...#", "..#.", ".#..", "#...", "####"},
    {".##.", "#..#", "...#", ".##.", "...#", "#..#", ".##."},
    {"...#", "..##", ".#.#", "#..#", "####", "...#", "...#"},
    {"####", "#...", "###.", "...#", "...#", "#..#", ".##."},
    {".##.", "#...", "#...", "###.", "#..#", "#..#", ".##."},
    {"####", "...#", "..#.", "..#.", ".#..", ".#..", ".#.."},
    {".##.", "#..#", "#..#", ".##.", "#..#", "#..#", ".##."},
    {".##.", "#..#", "#..#", ".###", "...#", "...#", ".##."},
}};

// Three digits take 3 * 4 + 2 * 1 = 14 of the 15 pixels inside a cell. Drawing does no clipping,
// so a wider font or a smaller pitch has to fail here.
static_assert(MaxDigits * GlyphWidth + (MaxDigits - 1) * GlyphGap <= CellInside, "three digits fit in a cell");
static_assert(GlyphHeight <= CellInside);

std::size_t PixelOffset(int width, int x, int y)
{
    // Widened before multiplying, so the product is not computed in int. In an image 10 pixels
    // wide, x 2 and y 1 give (10 + 2) * 3 = 36.
    return (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 3;
}

void Set(RgbImage &image, int x, int y, Rgb colour)
{
    const std::size_t at = PixelOffset(image.width, x, y);
    image.pixels[at] = colour.red;
    image.pixels[at + 1] = colour.green;
    image.pixels[at + 2] = colour.blue;
}

void Fill(RgbImage &image, PixelRect rect, Rgb colour)
{
    for (int y = rect.top; y < rect.top + rect.height; ++y)
        for (int x = rect.left; x < rect.left + rect.width; ++x)
            Set(image, x, y, colour);
}

void WriteCode(RgbImage &image, PixelRect cell, std::uint8_t code, Rgb colour)
{
    // The code is promoted to int here, so 65 becomes "65" and not the letter A.
    const std::string digits = std::to_string(code);
    const int count = static_cast<int>(digits.size());
    const int width = count * GlyphWidth + (count - 1) * GlyphGap;
    // An odd pixel left over goes to the right: "7" is 4 wide and starts (15 - 4) / 2 = 5 pixels
    // in, "255" is 14 wide and starts at 0.
    const int left = cell.left + (cell.width - width) / 2;
    const int top = cell.top + (cell.height - GlyphHeight) / 2;
    for (int i = 0; i < count; ++i) {
        const auto &glyph = Glyphs[static_cast<std::size_t>(digits[static_cast<std::size_t>(i)] - '0')];
        const int glyphLeft = left + i * (GlyphWidth + GlyphGap);
        for (int y = 0; y < GlyphHeight; ++y)
            for (int x = 0; x < GlyphWidth; ++x)
                if (glyph[static_cast<std::size_t>(y)][x] == '#')
                    Set(image, glyphLeft + x, top + y, colour);
    }
}

// An image of the given size in GridLineColour, for cells to be drawn into.
RgbImage Lined(int width, int height)
{
    // The offset of the row just past the last one is the size of the whole buffer in bytes.
    RgbImage image{width, height, std::vector<std::uint8_t>(PixelOffset(width, 0, height))};
    Fill(image, {0, 0, width, height}, GridLineColour);
    return image;
}

void DrawCell(RgbImage &image, PixelRect cell, std::uint8_t code)
{
    const Rgb colour = TileColour(code);
    // The fill must come first: it wipes the old digits, and the new ones set only their own
    // pixels.
    Fill(image, cell, colour);
    WriteCode(image, cell, code, TextColourOn(colour));
}

} // namespace

Rgb RgbImage::At(int x, int y) const
{
    const std::size_t at = PixelOffset(width, x, y);
    return {pixels[at], pixels[at + 1], pixels[at + 2]};
}

PixelRect PictureCell(int r, int c)
{
    // The 1 skips the line at the cell's top and left. Column 1 covers x 17 to 31, between the
    // lines at 16 and 32.
    return {c * PictureCellPitch + 1, r * PictureCellPitch + 1, CellInside, CellInside};
}

RgbImage LevelPicture(const LevelGrid &grid)
{
    return TilesPicture(grid, LevelColumns);
}

RgbImage TilesPicture(std::span<const std::uint8_t> codes, int columns)
{
    const auto count = static_cast<int>(codes.size());
    // Rounds up, so 17 codes in 16 columns take 2 rows; columns must be above zero.
    const int rows = (count + columns - 1) / columns;
    // The extra pixel each way holds the closing line at the right and bottom.
    RgbImage image = Lined(columns * PictureCellPitch + 1, rows * PictureCellPitch + 1);
    for (int i = 0; i < count; ++i)
        RedrawCell(image, i / columns, i % columns, codes[static_cast<std::size_t>(i)]);
    return image;
}

RgbImage TilesetPicture()
{
    // No extra pixel here, as each tile brings only its top and left lines and the next tile
    // closes it.
    RgbImage image = Lined(TilesetColumns * PictureCellPitch, TilesetRows * PictureCellPitch);
    for (int code = 0; code < TileCodes; ++code)
        RedrawCell(image, code / TilesetColumns, code % TilesetColumns, static_cast<std::uint8_t>(code));
    return image;
}

void RedrawCell(RgbImage &picture, int r, int c, std::uint8_t code)
{
    DrawCell(picture, PictureCell(r, c), code);
}

} // namespace tolvane
