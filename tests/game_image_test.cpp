/*
 * Tests the built-in template and GameImage, which lays placed levels over a base of game file
 * bytes. Images are written out in full and compared byte by byte with the template, so a stray
 * write outside a level's entry shows up. The tests also cover copies, which must neither share
 * placed levels nor depend on the life of the image they came from, and the refusal of wrong sizes
 * and entry numbers.
 */
#include "game/game_image.h"
#include "game/game_template.h"

#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <stdexcept>

namespace tolvane {
namespace {

TEST(GameTemplateTest, CarriesTheFactsThatRecogniseTheGameFile)
{
    const auto bytes = GameTemplate();
    // Asserted first, because the checks below index into the bytes by fixed offsets.
    ASSERT_EQ(EmbeddedTemplateSize(), GameImageSize);
    EXPECT_TRUE(std::equal(FxeMagic.begin(), FxeMagic.end(), bytes.begin()));
    // The length is stored lowest byte first: 44, 201, 18, 0 would give 44 + 201 * 256 + 18 *
    // 65536 = 1231148. The top byte is cast because it would otherwise be shifted as a signed int,
    // where a value of 128 or more reaches the sign bit.
    const std::uint32_t length = bytes[4] | bytes[5] << 8 | bytes[6] << 16 | static_cast<std::uint32_t>(bytes[7]) << 24;
    EXPECT_EQ(length, FxeLengthValue);
    EXPECT_TRUE(std::equal(Level1FirstRow.begin(), Level1FirstRow.end(), bytes.begin() + LevelTableOffset));
    for (int k = 1; k <= LevelCount; ++k) {
        const LevelGrid level = GameImage().Level(k);
        EXPECT_TRUE(std::all_of(level.begin(), level.end(), [](auto code) { return code < BuiltInTileCodes; }))
            << "level " << k;
    }
}

TEST(GameImageTest, StartsAsACopyOfTheTemplate)
{
    const GameImage image;
    EXPECT_TRUE(std::ranges::equal(test::BytesOf(image), GameTemplate()));
    std::size_t size = 0;
    for (const auto stretch : image.Stretches())
        size += stretch.size();
    // The stretches together must cover the image's full size, with no byte left out or given
    // twice.
    EXPECT_EQ(size, GameImageSize);
}

TEST(GameImageTest, PlaceLevelChangesExactlyItsEntry)
{
    // The first entry, one in the middle and the last, as entries are numbered from 1.
    for (int k : {1, 3, LevelCount}) {
        GameImage image;
        const LevelGrid grid = test::SampleGrid(static_cast<std::uint8_t>(k));
        image.PlaceLevel(k, grid);
        const auto before = GameTemplate();
        const auto after = test::BytesOf(image);
        const std::size_t begin = LevelEntryOffset(k);
        // Goes over the whole image, so that a placing one byte off fails at either edge of the
        // entry. The assertions stop at the first wrong byte.
        for (std::size_t i = 0; i < GameImageSize; ++i) {
            if (i >= begin && i < begin + LevelGridSize)
                ASSERT_EQ(after[i], grid[i - begin]) << "level " << k << ", byte " << i;
            else
                ASSERT_EQ(after[i], before[i]) << "level " << k << ", byte " << i;
        }
        EXPECT_EQ(image.Level(k), grid);
    }
}

TEST(GameImageTest, ImagesAreIndependentCopies)
{
    GameImage first;
    GameImage second;
    first.PlaceLevel(2, test::SampleGrid(9));
    EXPECT_EQ(second.Level(2), GameImage().Level(2));
    EXPECT_TRUE(std::ranges::equal(test::BytesOf(second), GameTemplate()));
}

TEST(GameImageTest, PlacingAgainReplacesAndOtherEntriesStay)
{
    GameImage image;
    image.PlaceLevel(3, test::SampleGrid(1));
    image.PlaceLevel(4, test::SampleGrid(2));
    // Entry 3 is placed again after entry 4, so the later grid must win without disturbing its
    // neighbour.
    image.PlaceLevel(3, test::SampleGrid(5));
    EXPECT_EQ(image.Level(3), test::SampleGrid(5));
    EXPECT_EQ(image.Level(4), test::SampleGrid(2));
    EXPECT_EQ(image.Level(5), GameImage().Level(5));
    EXPECT_TRUE(image.Placed(3));
    EXPECT_TRUE(image.Placed(4));
    EXPECT_FALSE(image.Placed(5));
    EXPECT_FALSE(GameImage().Placed(3));
}

TEST(GameImageTest, AnImageOfBytesOfItsOwnKeepsThemForItsCopies)
{
    std::vector<std::uint8_t> bytes(GameTemplate().begin(), GameTemplate().end());
    // These two bytes mark the base as different from the template. The changed magic also shows
    // that an image accepts bytes whose header is not a game file's.
    bytes[LevelEntryOffset(5)] = 200;
    bytes[0] = 'F';
    // Held in an optional so that the image can be destroyed midway through the test. It gets its
    // own copy of the bytes.
    std::optional<GameImage> original(std::in_place, std::vector<std::uint8_t>(bytes));
    original->PlaceLevel(2, test::SampleGrid(2));
    GameImage copy = *original;
    GameImage assigned;
    // Assignment must replace the template base that this image started with, not just its placed
    // levels.
    assigned = *original;
    // The copies go on reading the base after the image they came from,
    // and the bytes it was made of, are gone.
    original.reset();
    bytes.assign(bytes.size(), 0);
    for (const GameImage *image : {&copy, &assigned}) {
        const auto read = test::BytesOf(*image);
        EXPECT_EQ(read[0], 'F');
        EXPECT_EQ(image->Level(5)[0], 200);
        EXPECT_EQ(image->Level(2), test::SampleGrid(2));
        // Starts at 1 because byte 0 was changed above, and stops before the level table.
        EXPECT_TRUE(std::equal(read.begin() + 1, read.begin() + LevelTableOffset, GameTemplate().begin() + 1));
    }
    EXPECT_THROW(GameImage(std::vector<std::uint8_t>(GameImageSize - 1)), std::invalid_argument);
    EXPECT_THROW(GameImage(std::vector<std::uint8_t>{}), std::invalid_argument);
}

TEST(GameImageTest, RefusesEntriesOutsideTheTable)
{
    GameImage image;
    EXPECT_THROW(image.PlaceLevel(0, test::SampleGrid(0)), std::out_of_range);
    EXPECT_THROW(image.PlaceLevel(LevelCount + 1, test::SampleGrid(0)), std::out_of_range);
    EXPECT_THROW(image.Placed(0), std::out_of_range);
    // A refused placing must leave the image untouched.
    EXPECT_TRUE(std::ranges::equal(test::BytesOf(image), GameTemplate()));
}

} // namespace
} // namespace tolvane
