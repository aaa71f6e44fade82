/*
 * Checks what the preview of a level slot shows: its title, where the level comes from, the grid,
 * and notes with failures or warnings. PreviewSlot gets a game image, a slot number and the slot's
 * tick and path, and in one test the names of the base file and patches. Without a ticked file the
 * level in the image is shown; with one, the file is read and checked, and its grid is missing if
 * reading fails. The tests write their level files to a temporary directory and compare the texts
 * word for word.
 */
#include "ui/slot_preview.h"

#include "game/level_check.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

namespace tolvane {
namespace {

using Notes = std::vector<std::string>;

// Every value is followed by a comma and a blank, the last one too: Values(3, "0") gives "0, 0, 0,
// ". Each \"999\" therefore starts five columns after the one before.
std::string Values(int count, const std::string &value)
{
    std::string text;
    for (int i = 0; i < count; ++i)
        text += value + ", ";
    return text;
}

TEST(SlotPreviewTest, WithoutAFileTheEntryShowsAndSaysWhichItIs)
{
    test::TempDir dir;
    GameImage image;
    image.PlaceLevel(4, test::SampleGrid(4));
    // An unticked slot's path is not looked at, whatever it names.
    const SlotPreview unticked = PreviewSlot(image, 3, {false, dir / "missing.txt"});
    EXPECT_EQ(unticked.title, "Level 03");
    EXPECT_EQ(unticked.source, "The built-in level");
    // Compared with a fresh image, which also shows that placing level 4 left level 3 alone.
    EXPECT_EQ(unticked.grid, GameImage().Level(3));
    EXPECT_EQ(unticked.notes, Notes{});

    const SlotPreview placed = PreviewSlot(image, 4, {});
    EXPECT_EQ(placed.source, "The level placed by an earlier save");
    EXPECT_EQ(placed.grid, test::SampleGrid(4));
    EXPECT_EQ(placed.notes, Notes{});

    const SlotPreview unnamed = PreviewSlot(image, 10, {true, ""});
    EXPECT_EQ(unnamed.title, "Level 10");
    EXPECT_EQ(unnamed.source, "The built-in level");
    // A ticked slot without a name still shows the image's level beside the failure, whereas a
    // named file that cannot be read gives no grid.
    EXPECT_EQ(unnamed.grid, GameImage().Level(10));
    // The extra parentheses keep the macro from splitting its arguments at the commas inside the
    // braces.
    EXPECT_EQ(unnamed.notes, (Notes{"File not found.", "Level file for level 10:", "No file was named."}));
}

TEST(SlotPreviewTest, ALevelThatNoSavePlacedIsNamedByTheBaseItComesFrom)
{
    // A base is a file name, empty for the built-in game, and the patches in the order applied. A
    // patch that occurs twice is named twice, and "and" stands before the last name alone.
    const struct {
        GameBaseNames base;
        const char *source;
    } cases[] = {
        {{}, "The built-in level"},
        {{"castle.fxe", {}}, "The level in castle.fxe"},
        {{"", {"a.bps"}}, "The built-in level after a.bps"},
        {{"castle.fxe", {"a.bps", "b.ips"}}, "The level in castle.fxe after a.bps and b.ips"},
        {{"castle.fxe", {"a.bps", "b.ips", "a.bps"}}, "The level in castle.fxe after a.bps, b.ips and a.bps"},
    };
    GameImage image;
    image.PlaceLevel(4, test::SampleGrid(4));
    for (const auto &[base, source] : cases) {
        SCOPED_TRACE(source);
        EXPECT_EQ(PreviewSlot(image, 3, {}, base).source, source);
        EXPECT_EQ(PreviewSlot(image, 3, {true, ""}, base).source, source);
        // A placed level no longer comes from the base, so the base's names must not appear.
        EXPECT_EQ(PreviewSlot(image, 4, {}, base).source, "The level placed by an earlier save");
    }
}

TEST(SlotPreviewTest, ATickedFileIsReadAsASaveReadsItAndChecked)
{
    test::TempDir dir;
    const GameImage image;
    const std::string good = dir / "good.txt";
    test::WriteFile(good, test::LevelTextFor(test::SampleGrid(7)));
    const SlotPreview read = PreviewSlot(image, 2, {true, good});
    EXPECT_EQ(read.title, "Level 02");
    EXPECT_EQ(read.source, good);
    EXPECT_EQ(read.grid, test::SampleGrid(7));
    EXPECT_EQ(read.notes, Notes{});

    const std::string odd = dir / "odd.txt";
    test::WriteFile(odd, "{\r\n300, 1234, " + Values(277, "0") + "}");
    const SlotPreview warned = PreviewSlot(image, 2, {true, odd});
    ASSERT_TRUE(warned.grid);
    EXPECT_EQ((*warned.grid)[0], 44);
    EXPECT_EQ((*warned.grid)[1], 123);
    EXPECT_EQ((*warned.grid)[2], 4);
    EXPECT_EQ(warned.notes,
              (Notes{"Line 2, column 1: 300 is above 255 and is read as 44.",
                     "Line 2, column 6: the 4 digits 1234 are read as 2 values, 123 and 4: a value has at most "
                     "three digits."}));

    const std::string shortFile = dir / "short.txt";
    test::WriteFile(shortFile, "{\r\n1, 2, 3\r\n}\r\n");
    const SlotPreview failed = PreviewSlot(image, 2, {true, shortFile});
    EXPECT_EQ(failed.source, shortFile);
    // Three values were read, but a partial grid is not shown.
    EXPECT_FALSE(failed.grid);
    EXPECT_EQ(failed.notes, (Notes{"Read beyond end of file.", "Level file for level 02:", shortFile,
                                   "The file ends after 3 of the 280 values."}));

    // The check would warn of what the failure says already.
    const std::string noBrace = dir / "no-brace.txt";
    // There are 280 values, enough for a level, so the missing brace is the sole reason for the
    // failure.
    test::WriteFile(noBrace, Values(280, "1"));
    const std::string whatALevelFileIs =
        "A level file is a level text, whose values follow a \"{\", or a .csv file of 14 lines of 20 codes.";
    EXPECT_EQ(PreviewSlot(image, 2, {true, noBrace}).notes,
              (Notes{"Read beyond end of file.", "Level file for level 02:", noBrace,
                     "The file holds no \"{\", which must stand before the values of the level.", whatALevelFileIs}));

    // Nothing was written beside the files read.
    EXPECT_EQ(dir.Names(), (std::vector<std::string>{"good.txt", "no-brace.txt", "odd.txt", "short.txt"}));
}

TEST(SlotPreviewTest, AFewWarningsAreShownAndTheRestCounted)
{
    test::TempDir dir;
    const std::string path = dir / "large.txt";
    test::WriteFile(path, "{\r\n" + Values(280, "999") + "}");
    const SlotPreview preview = PreviewSlot(GameImage(), 1, {true, path});
    // Five warnings are shown and one line counts the remaining 280 - 5 = 275. An ASSERT, since
    // the lines below index into the notes.
    ASSERT_EQ(preview.notes.size(), 6U);
    // 999 - 3 * 256 = 231. The fifth value starts at column 1 + 4 * 5 = 21.
    EXPECT_EQ(preview.notes[0], "Line 2, column 1: 999 is above 255 and is read as 231.");
    EXPECT_EQ(preview.notes[4], "Line 2, column 21: 999 is above 255 and is read as 231.");
    EXPECT_EQ(preview.notes[5], "And 275 more warnings.");
}

TEST(SlotPreviewTest, LooksAtTheFirstMegabyteAfterTheGridAndSaysSo)
{
    test::TempDir dir;
    // The blank after the last value ends it; what follows is after the grid.
    // Appended to, since GCC 12 warns wrongly of an overlap in "{" + a
    // temporary string.
    const std::string grid = std::string("{").append(test::Ones(static_cast<int>(LevelGridSize))).append(" ");
    // In within.txt, 1,048,574 blanks and "7 " make exactly 1,048,576 bytes after the grid, so the
    // digit and the blank that ends it both lie inside the limit. In beyond.txt the 7 is the first
    // byte past it.
    const std::string megabyte(std::size_t{1} << 20, ' ');
    const std::pair<const char *, std::string> files[] = {
        {"within.txt", grid + megabyte.substr(0, megabyte.size() - 2) + "7 "},
        {"beyond.txt", grid + megabyte + "7"},
    };
    for (const auto &[name, text] : files)
        test::WriteFile(dir / name, text);

    // A value in the last bytes of the first megabyte is found.
    const SlotPreview within = PreviewSlot(GameImage(), 3, {true, dir / "within.txt"});
    ASSERT_TRUE(within.grid);
    ASSERT_EQ(within.notes.size(), 1U);
    // The start of the note is left open, as it gives the position.
    EXPECT_TRUE(within.notes[0].ends_with(": 1 value after the 280th is not read.")) << within.notes[0];

    // One after it is not looked for, and the tooltip says where it stopped.
    const SlotPreview beyond = PreviewSlot(GameImage(), 3, {true, dir / "beyond.txt"});
    ASSERT_TRUE(beyond.grid);
    // The stray value itself is not mentioned; the note just says how far the check went.
    EXPECT_EQ(beyond.notes, Notes{"Warnings are checked in the first 1 MB after the level."});
    // The command's check looks at all of it.
    EXPECT_EQ(CheckLevelFile(dir / "beyond.txt").warnings.size(), 1U);
}

} // namespace
} // namespace tolvane
