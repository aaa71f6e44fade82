#include "ui/window_layout.h"

#include "game/level_picture.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

namespace tolvane::layout {
namespace {

using test::PrintTo; // NOLINT(misc-unused-using-decls)

constexpr int GridWidth = LevelColumns * PictureCellPitch + 1;
constexpr int GridHeight = LevelRows * PictureCellPitch + 1;

struct FitCase {
    const char *name;
    int width, height;
    TilesFit fit;
};

const FitCase FitCases[] = {
    {"ExactlyOnce",
     RowNumbersWidth + GridWidth,
     ColumnNumbersHeight + GridHeight,
     {1, RowNumbersWidth, ColumnNumbersHeight}},
    {"TooSmallStaysAtOnce", 100, 50, {1, RowNumbersWidth, ColumnNumbersHeight}},
    {"WholeNumbersOnly",
     RowNumbersWidth + 3 * GridWidth - 1,
     2000,
     {2, RowNumbersWidth + (GridWidth - 1) / 2, ColumnNumbersHeight + (2000 - 16 - 2 * GridHeight) / 2}},
    {"TheNarrowerSideDecides",
     4000,
     ColumnNumbersHeight + 3 * GridHeight,
     {3, RowNumbersWidth + (4000 - 24 - 3 * GridWidth) / 2, ColumnNumbersHeight}},
};

class FitTilesTest : public testing::TestWithParam<FitCase> {};

TEST_P(FitTilesTest, ScalesByWholeNumbersAndCentres)
{
    const FitCase &c = GetParam();
    const TilesFit fit = FitTiles(c.width, c.height, LevelRows, LevelColumns, RowNumbersWidth, ColumnNumbersHeight);
    EXPECT_EQ(fit.scale, c.fit.scale);
    EXPECT_EQ(fit.left, c.fit.left);
    EXPECT_EQ(fit.top, c.fit.top);
}

INSTANTIATE_TEST_SUITE_P(Sizes, FitTilesTest, testing::ValuesIn(FitCases), test::CaseName());

TEST(FitTilesTest, EachPixelOfACellMapsBackToIt)
{
    const TilesFit fit{3, 30, 20};
    const Place picture = TilesPlace(fit, LevelRows, LevelColumns);
    EXPECT_EQ(picture, (Place{30, 20, 3 * GridWidth, 3 * GridHeight}));
    for (const Cell cell : {Cell{0, 0}, Cell{5, 7}, Cell{13, 19}}) {
        const Place place = CellPlace(fit, cell.row, cell.column);
        EXPECT_EQ(CellAtPixel(fit, place.left + place.width / 2, place.top + place.height / 2), cell);
        // The place takes in the lines on both sides, for a repaint.
        EXPECT_EQ(place.width, 3 * (PictureCellPitch + 1));
    }
    EXPECT_EQ(CellAtPixel(fit, 29, 19), (Cell{-1, -1}));
    EXPECT_FALSE(InGrid(CellAtPixel(fit, picture.left + picture.width - 1, picture.top)));
    EXPECT_TRUE(InGrid(CellAtPixel(fit, picture.left + picture.width - 4, picture.top)));
}

TEST(LevelWindowTextsTest, CaptionsAndNames)
{
    EXPECT_EQ(LevelCaption(3, "levels/castle.txt", false), "Level 03 — castle.txt — Tolvane Editor");
    EXPECT_EQ(LevelCaption(3, "castle.txt", true), "*Level 03 — castle.txt — Tolvane Editor");
    EXPECT_EQ(LevelCaption(10, "", true), "*Level 10 — Tolvane Editor");
    EXPECT_EQ(EditLevelItem(3), "&Edit level 03…");
    EXPECT_EQ(EditLevelItem(3)[1], EditLevelAccelerator);
    EXPECT_EQ(LevelFileName(3), "level03.txt");
    EXPECT_EQ(SaveChangesQuestion(3), "Save changes to level 03?");
    EXPECT_EQ(CellText(2, 6, 39), "Row 3, column 7: 39");
    EXPECT_EQ(ToolCaption(ToolButtonOf(LevelTool::Fill)), "Fill (F)");
}

} // namespace
} // namespace tolvane::layout
