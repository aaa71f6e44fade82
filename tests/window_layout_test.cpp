/*
 * Checks the values that the windows are laid out and labelled by: the scale and place of the
 * level grid, which cell a pixel falls in, captions and menu texts, a dialog's file type, where a
 * tip stands, and the answers to command-line options. The tests call plain functions and compare
 * results, without opening a window. Grid sizes and tip places run as tables of named cases
 * through one parameterised body each; the grid's numbers are derived from the layout constants,
 * the tip's are plain pixels.
 */
#include "ui/window_layout.h"

#include "game/crc32.h"
#include "game/game_template.h"
#include "game/level_picture.h"
#include "game/messages.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace tolvane::layout {

// GoogleTest finds this by argument-dependent lookup, which does not look into the unnamed
// namespace, so it has to stand outside it. A failure then reads like 321x225 at 574,160.
void PrintTo(const Place &place, std::ostream *os)
{
    *os << place.width << "x" << place.height << " at " << place.left << "," << place.top;
}

namespace {

using test::PrintTo; // NOLINT(misc-unused-using-decls)

// A pitch covers a cell and one line; the + 1 is the line that closes the last cell.
constexpr int GridWidth = LevelColumns * PictureCellPitch + 1;
constexpr int GridHeight = LevelRows * PictureCellPitch + 1;

struct FitCase {
    const char *name;
    int width, height;
    TilesFit fit;
};

// The expected offsets are margin + (size - margin - scale * grid) / 2, with 24 and 16 as the
// margins for the row and column numbers. WholeNumbersOnly is one pixel short of three grids, so
// the scale is 2 and GridWidth - 1 pixels are left to halve. A window too small for one grid keeps
// scale 1 and starts at the margins, not at a negative offset.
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

// A plain TEST that takes no FitCase: scale 3, with the picture's corner at 30,20.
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
    // One pixel outside the corner must give -1; plain integer division of -1 by the cell size
    // would give 0, a real cell.
    EXPECT_EQ(CellAtPixel(fit, 29, 19), (Cell{-1, -1}));
    // At scale 3 the closing line is three pixels wide: width - 1 falls on it, outside the grid,
    // while width - 4 is the last pixel of the last column.
    EXPECT_FALSE(InGrid(CellAtPixel(fit, picture.left + picture.width - 1, picture.top)));
    EXPECT_TRUE(InGrid(CellAtPixel(fit, picture.left + picture.width - 4, picture.top)));
}

TEST(LevelWindowTextsTest, CaptionsAndNames)
{
    // The caption drops the directory, and leaves out the file name altogether when the path is
    // empty.
    EXPECT_EQ(LevelCaption(3, "levels/castle.txt", false), "Level 03 — castle.txt — Tolvane Editor");
    EXPECT_EQ(LevelCaption(3, "castle.txt", true), "*Level 03 — castle.txt — Tolvane Editor");
    EXPECT_EQ(LevelCaption(10, "", true), "*Level 10 — Tolvane Editor");
    EXPECT_EQ(EditLevelItem(3), "&Edit level 03…");
    // Index 1 is the letter after the "&", so the menu text and the accelerator constant cannot
    // drift apart.
    EXPECT_EQ(EditLevelItem(3)[1], EditLevelAccelerator);
    EXPECT_EQ(LevelFileName(3), "level03.txt");
    EXPECT_EQ(SaveChangesQuestion(3), "Save changes to level 03?");
    // Rows and columns count from 0 in the code but from 1 in the texts.
    EXPECT_EQ(CellText(2, 6, 39), "Row 3, column 7: 39");
    EXPECT_EQ(ToolCaption(ToolButtonOf(LevelTool::Fill)), "Fill (F)");
}

// A dialog that adds its type's ending to a typed name must open on the type
// of the name offered, or level05.txt offered after an export to .csv would
// be saved as level05.txt.csv.
TEST(FileTypeOfTest, TheTypeWhosePatternTheNameEndsIn)
{
    // Types count from 1. Case does not matter but the dot does, so a bare "txt" is not type 1. A
    // name that fits no pattern still gets a type within the filter, as the last line shows with a
    // filter of one entry.
    EXPECT_EQ(FileTypeOf(LevelSaveFilter, "levels/level05.txt"), 1);
    EXPECT_EQ(FileTypeOf(LevelSaveFilter, "level05.CSV"), 2);
    EXPECT_EQ(FileTypeOf(LevelSaveFilter, "castle.tmx"), 3);
    EXPECT_EQ(FileTypeOf(LevelSaveFilter, "castle.png"), 4);
    EXPECT_EQ(FileTypeOf(LevelSaveFilter, "castle.lvl"), 5);
    EXPECT_EQ(FileTypeOf(LevelSaveFilter, "txt"), 5);
    EXPECT_EQ(FileTypeOf(PatchOpenFilter, "fix.ips"), 1);
    EXPECT_EQ(FileTypeOf("*.txt|*.txt", "castle.lvl"), 1);
}

struct TipCase {
    const char *name;
    Place frame;
    Place row;
    Place screen;
    Place expected;
};

// A tip of 321 by 225 beside a window of 270 by 340 whose row is 260 by 21.
constexpr int TipWidth = 321;
constexpr int TipHeight = 225;

class TipPlaceTest : public testing::TestWithParam<TipCase> {};

TEST_P(TipPlaceTest, StandsBesideTheRowOffTheWindowOrElseOffTheRow)
{
    const TipCase &c = GetParam();
    const Place tip = TipPlace(TipWidth, TipHeight, c.frame, c.row, c.screen);
    EXPECT_EQ(tip, c.expected);
    // Whatever the room, on the screen and clear of the row.
    EXPECT_GE(tip.left, c.screen.left);
    EXPECT_GE(tip.top, c.screen.top);
    EXPECT_LE(tip.left + tip.width, c.screen.left + c.screen.width);
    EXPECT_LE(tip.top + tip.height, c.screen.top + c.screen.height);
    // Touching edges count as clear, since left + width is the first pixel past a place.
    const bool clearOfRow = tip.left >= c.row.left + c.row.width || tip.left + tip.width <= c.row.left ||
                            tip.top >= c.row.top + c.row.height || tip.top + tip.height <= c.row.top;
    EXPECT_TRUE(clearOfRow);
}

// The tip keeps a gap of 4: right of the window at 300 + 270 + 4 = 574, or left of it at 900 - 4 -
// 321 = 575. Level with a row at 900 it would end at 1125, so it moves up to 1000 - 225 = 775.
// With no room at either side it goes below the row, 160 + 21 + 4 = 185, or else above, 400 - 4 -
// 225 = 171. The last case moves left from 600 to 800 - 321 = 479.
INSTANTIATE_TEST_SUITE_P(Rooms, TipPlaceTest,
                         testing::Values(TipCase{"RightOfTheWindow",
                                                 {300, 100, 270, 340},
                                                 {305, 160, 260, 21},
                                                 {0, 0, 1280, 1024},
                                                 {574, 160, TipWidth, TipHeight}},
                                         TipCase{"LeftWhereTheRightHasNoRoom",
                                                 {900, 100, 270, 340},
                                                 {905, 160, 260, 21},
                                                 {0, 0, 1280, 1024},
                                                 {575, 160, TipWidth, TipHeight}},
                                         TipCase{"OnASecondScreenToTheLeft",
                                                 {-700, 100, 270, 340},
                                                 {-695, 160, 260, 21},
                                                 {-1280, 0, 1280, 1024},
                                                 {-426, 160, TipWidth, TipHeight}},
                                         TipCase{"LevelWithTheRowUpToTheScreensBottom",
                                                 {300, 600, 270, 340},
                                                 {305, 900, 260, 21},
                                                 {0, 0, 1280, 1000},
                                                 {574, 775, TipWidth, TipHeight}},
                                         TipCase{"BelowTheRowWhereNeitherSideHasRoom",
                                                 {265, 100, 270, 340},
                                                 {270, 160, 260, 21},
                                                 {0, 0, 800, 600},
                                                 {270, 185, TipWidth, TipHeight}},
                                         TipCase{"AboveTheRowWhereBelowHasNoRoomEither",
                                                 {265, 200, 270, 340},
                                                 {270, 400, 260, 21},
                                                 {0, 0, 800, 600},
                                                 {270, 171, TipWidth, TipHeight}},
                                         TipCase{"WithinTheScreensRightEdge",
                                                 {265, 100, 270, 340},
                                                 {600, 160, 150, 21},
                                                 {0, 0, 800, 600},
                                                 {479, 185, TipWidth, TipHeight}}),
                         test::CaseName());

TEST(CommandLineAnswerTest, HelpAndVersionAnswerAndAllElseOpensTheWindow)
{
    const std::string version =
        VersionLine("tolvane-editor", TOLVANE_VERSION, TemplateIsStandIn(), Crc32(GameTemplate()));
    EXPECT_EQ(version.rfind("tolvane-editor " TOLVANE_VERSION " (", 0), 0U) << version;
    // "usage" marks a case whose answer is checked in parts, not the text itself. An option after
    // "--" is not answered, unknown options are passed over, and help wins over a version asked
    // for before it.
    const struct {
        std::vector<std::string> arguments;
        std::optional<std::string> answer;
    } cases[] = {
        {{}, std::nullopt},
        {{"castle.txt"}, std::nullopt},
        {{"--versions", "-help"}, std::nullopt},
        {{"--", "--help"}, std::nullopt},
        {{"--version"}, version},
        {{"-platform", "offscreen", "--version"}, version},
        {{"--version", "-h"}, "usage"},
        {{"--help"}, "usage"},
    };
    for (const auto &[arguments, answer] : cases) {
        std::string line;
        for (const std::string &argument : arguments)
            line += " " + argument;
        SCOPED_TRACE("arguments:" + line);
        const std::optional<std::string> given = CommandLineAnswer(arguments);
        if (answer == "usage") {
            // ASSERT leaves the test here, since the next lines read through the optional.
            ASSERT_TRUE(given);
            EXPECT_EQ(given->rfind("Usage: tolvane-editor [--help | --version]\n", 0), 0U);
            EXPECT_NE(given->find("  -h, --help "), std::string::npos);
        } else {
            EXPECT_EQ(given, answer);
        }
    }
}

} // namespace
} // namespace tolvane::layout
