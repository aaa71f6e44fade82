/*
 * Checks the drawn level pixel by pixel: the size of the picture, the grid lines, each cell's tile
 * colour and the digits of its code. GridWith builds a grid from the few cells a test cares about,
 * and CellArt turns a drawn cell back into text that can be compared with a pattern in the source.
 * The last tests hold RedrawCell and TilesPicture to the same look by comparing their results with
 * what LevelPicture draws.
 */
#include "game/level_picture.h"
#include "game/palette.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

namespace tolvane {
namespace {

// The inside of a cell as text: "#" for the code's text colour, "." for
// the tile's colour, "?" for anything else.
std::vector<std::string> CellArt(const RgbImage &picture, int r, int c)
{
    const PixelRect cell = PictureCell(r, c);
    // The corner pixel stands for the whole tile. That works because digits stay clear of the
    // corners; one reaching this pixel would swap the meaning of the marks.
    const Rgb tile = picture.At(cell.left, cell.top);
    std::vector<std::string> art;
    for (int y = cell.top; y < cell.top + cell.height; ++y) {
        std::string line;
        for (int x = cell.left; x < cell.left + cell.width; ++x) {
            const Rgb pixel = picture.At(x, y);
            line += pixel == tile ? '.' : pixel == TextColourOn(tile) ? '#' : '?';
        }
        art.push_back(line);
    }
    return art;
}

// Cells not listed hold code 0, and if an index is listed twice the later code stays.
LevelGrid GridWith(std::initializer_list<std::pair<std::size_t, std::uint8_t>> cells)
{
    LevelGrid grid{};
    for (const auto &[index, code] : cells)
        grid[index] = code;
    return grid;
}

TEST(LevelPictureTest, EachCellInItsTileColourBetweenGridLines)
{
    const LevelGrid grid = GridWith({{CellIndex(0, 0), 39},
                                     {CellIndex(0, 1), 2},
                                     {CellIndex(5, 7), 17},
                                     {CellIndex(13, 19), 200},
                                     {CellIndex(13, 18), 0}});
    const RgbImage picture = LevelPicture(grid);
    // The 1 is the closing grid line, since each cell brings only its left and top one. With cells
    // of 15 pixels and a pitch of 16, the picture is 20 * 16 + 1 = 321 wide and 14 * 16 + 1 = 225
    // high.
    ASSERT_EQ(picture.width, LevelColumns * PictureCellPitch + 1);
    ASSERT_EQ(picture.height, LevelRows * PictureCellPitch + 1);
    ASSERT_EQ(picture.pixels.size(), static_cast<std::size_t>(picture.width * picture.height * 3));

    // Takes in the first and last cells, where the outer lines are, and (6, 6), which the grid
    // above does not list. Only the first pair spells out its type; the others convert to it.
    for (const auto &[r, c] : {std::pair{0, 0}, {0, 1}, {5, 7}, {13, 19}, {13, 18}, {6, 6}}) {
        SCOPED_TRACE("row " + std::to_string(r) + ", column " + std::to_string(c));
        const PixelRect cell = PictureCell(r, c);
        EXPECT_EQ(cell.left, c * PictureCellPitch + 1);
        EXPECT_EQ(cell.top, r * PictureCellPitch + 1);
        const Rgb tile = TileColour(grid[CellIndex(r, c)]);
        // The corners of the inside hold no digit.
        EXPECT_EQ(picture.At(cell.left, cell.top), tile);
        EXPECT_EQ(picture.At(cell.left + cell.width - 1, cell.top + cell.height - 1), tile);
        // Neighbours share a line one pixel wide. The inside of cell (0, 0) covers x from 1 to 15,
        // the line is at 16, and cell (0, 1) starts at 17, so its left line is the same pixel
        // column.
        EXPECT_EQ(picture.At(cell.left - 1, cell.top), GridLineColour);
        EXPECT_EQ(picture.At(cell.left, cell.top - 1), GridLineColour);
        EXPECT_EQ(picture.At(cell.left + cell.width, cell.top), GridLineColour);
        EXPECT_EQ(picture.At(cell.left, cell.top + cell.height), GridLineColour);
    }
}

TEST(LevelPictureTest, TheCodeIsWrittenAcrossTheMiddleOfItsCell)
{
    const LevelGrid grid = GridWith({{CellIndex(2, 3), 7}, {CellIndex(2, 4), 40}, {CellIndex(13, 0), 255}});
    const RgbImage picture = LevelPicture(grid);
    // Four blank rows above and below the seven of the digits fill the 15 rows of a cell. Digits
    // are 4 pixels wide with 1 between them, and an odd pixel left over goes to the right: 7 takes
    // 4 and starts at (15 - 4) / 2 = 5, 40 takes 9 and starts at 3, 255 takes 14 and starts at 0.
    const std::vector<std::string> blank(4, "...............");
    const auto framed = [&blank](std::vector<std::string> digits) {
        std::vector<std::string> art = blank;
        art.insert(art.end(), digits.begin(), digits.end());
        art.insert(art.end(), blank.begin(), blank.end());
        return art;
    };
    EXPECT_EQ(CellArt(picture, 2, 3), framed({
                                          ".....####......",
                                          "........#......",
                                          ".......#.......",
                                          ".......#.......",
                                          "......#........",
                                          "......#........",
                                          "......#........",
                                      }));
    EXPECT_EQ(CellArt(picture, 2, 4), framed({
                                          "......#..##....",
                                          ".....##.#..#...",
                                          "....#.#.#..#...",
                                          "...#..#.#..#...",
                                          "...####.#..#...",
                                          "......#.#..#...",
                                          "......#..##....",
                                      }));
    EXPECT_EQ(CellArt(picture, 13, 0), framed({
                                           ".##..####.####.",
                                           "#..#.#....#....",
                                           "...#.###..###..",
                                           "..#.....#....#.",
                                           ".#......#....#.",
                                           "#....#..#.#..#.",
                                           "####..##...##..",
                                       }));
}

TEST(LevelPictureTest, DigitsAreLightOnDarkTilesAndDarkOnLightOnes)
{
    // Code 0 is the darkest of the game's tiles, 255 the lightest grey.
    const RgbImage picture = LevelPicture(GridWith({{CellIndex(0, 0), 0}, {CellIndex(0, 1), 255}}));
    // Goes through the cell row by row and gives the first pixel that differs from its corner,
    // which belongs to a digit. A cell without digits gives the tile's own colour.
    const auto digitPixel = [&picture](int c) {
        const PixelRect cell = PictureCell(0, c);
        for (int y = cell.top; y < cell.top + cell.height; ++y)
            for (int x = cell.left; x < cell.left + cell.width; ++x)
                if (picture.At(x, y) != picture.At(cell.left, cell.top))
                    return picture.At(x, y);
        return picture.At(cell.left, cell.top);
    };
    EXPECT_EQ(digitPixel(0), (Rgb{255, 255, 255}));
    EXPECT_EQ(digitPixel(1), (Rgb{0, 0, 0}));
}

TEST(LevelPictureTest, ACellRedrawnIsAsThePictureOfTheChangedGrid)
{
    LevelGrid grid = GridWith({{CellIndex(4, 4), 17}});
    RgbImage picture = LevelPicture(grid);
    // The first cell already shows 17, so its old digits have to be painted over by the 200.
    // RedrawCell is told the code and does not see the grid, so both are changed here in step.
    for (const auto &[r, c, code] : {std::tuple{4, 4, 200}, {0, 0, 39}, {13, 19, 7}}) {
        grid[CellIndex(r, c)] = static_cast<std::uint8_t>(code);
        RedrawCell(picture, r, c, static_cast<std::uint8_t>(code));
    }
    // Comparing the whole picture also shows that grid lines and neighbouring cells were left
    // alone.
    EXPECT_EQ(picture.pixels, LevelPicture(grid).pixels);
}

TEST(LevelPictureTest, TilesOfAnyCodesInRowsOfTheirOwn)
{
    // The palette's two rows: the game's codes 0 to 39, twenty to a row.
    std::vector<std::uint8_t> codes(BuiltInTileCodes);
    for (std::size_t i = 0; i < codes.size(); ++i)
        codes[i] = static_cast<std::uint8_t>(i);
    const RgbImage palette = TilesPicture(codes, 20);
    EXPECT_EQ(palette.width, 20 * PictureCellPitch + 1);
    EXPECT_EQ(palette.height, 2 * PictureCellPitch + 1);
    // Row 1, column 19 of rows of twenty is tile 1 * 20 + 19 = 39, the last one.
    EXPECT_EQ(palette.At(PictureCell(1, 19).left, PictureCell(1, 19).top), TileColour(39));
    // Code 25 is at row 1, column 5 here and at row 3, column 2 in the level; a tile has to look
    // the same wherever it stands.
    EXPECT_EQ(CellArt(palette, 1, 5), CellArt(LevelPicture(GridWith({{CellIndex(3, 2), 25}})), 3, 2));

    // A last row that is not full is left in the lines' colour.
    const RgbImage three = TilesPicture(std::span(codes).first(3), 2);
    // Three tiles at two to a row round up to two rows. Code 2 begins the second, and the place
    // beside it stays empty.
    EXPECT_EQ(three.height, 2 * PictureCellPitch + 1);
    EXPECT_EQ(three.At(PictureCell(1, 0).left, PictureCell(1, 0).top), TileColour(2));
    EXPECT_EQ(three.At(PictureCell(1, 1).left, PictureCell(1, 1).top), GridLineColour);
}

} // namespace
} // namespace tolvane
