#pragma once

// The layout of the game file and of its level table. Every number that
// describes the format is named here once; the rest of the code derives
// from these.

#include <array>
#include <cstddef>
#include <cstdint>

namespace tolvane {

inline constexpr std::size_t GameImageSize = 1'231'152;

// The FXE container: a four-byte magic, then the file size less 4 as a
// little-endian 32-bit value, then a header up to the program part.
inline constexpr std::array<std::uint8_t, 4> FxeMagic = {'f', 'x', 'e', ' '};
inline constexpr std::size_t FxeLengthOffset = FxeMagic.size();
inline constexpr std::uint32_t FxeLengthValue = GameImageSize - FxeLengthOffset;
inline constexpr std::size_t FxeProgramOffset = 1'128;
inline constexpr std::size_t FxeProgramSize = GameImageSize - FxeProgramOffset;

inline constexpr int LevelRows = 14;
inline constexpr int LevelColumns = 20;
inline constexpr std::size_t LevelGridSize = std::size_t{LevelRows} * LevelColumns;
inline constexpr int LevelCount = 10;

inline constexpr std::size_t LevelTableOffset = 956'192;
inline constexpr std::size_t LevelTableSize = LevelCount * LevelGridSize;
inline constexpr std::size_t LevelTableEnd = LevelTableOffset + LevelTableSize;

// A cell holds one byte, a tile code in [0, TileCodes); those of the
// built-in levels lie in [0, BuiltInTileCodes).
inline constexpr int TileCodes = 256;
inline constexpr int BuiltInTileCodes = 40;

// The first row of built-in level 1: with the magic and the length field,
// the mark by which a genuine copy of the game file is recognised.
inline constexpr std::array<std::uint8_t, LevelColumns> Level1FirstRow = {39, 2,  3,  0, 7, 0, 4, 5, 32, 29,
                                                                          30, 28, 33, 0, 0, 0, 4, 5, 0,  39};

// Index in a grid of the cell of row r, column c.
constexpr std::size_t CellIndex(int r, int c)
{
    return static_cast<std::size_t>(r) * LevelColumns + static_cast<std::size_t>(c);
}

// Offset in the image of level table entry k (1 to LevelCount).
constexpr std::size_t LevelEntryOffset(int k)
{
    return LevelTableOffset + LevelGridSize * static_cast<std::size_t>(k - 1);
}

static_assert(FxeLengthValue == 1'231'148);
static_assert(FxeProgramSize == 1'230'024);
static_assert(LevelGridSize == 280);
static_assert(LevelTableOffset == 0xE9720);
static_assert(LevelTableEnd == 0xEA210);
static_assert(LevelEntryOffset(3) == 0xE9950 && LevelEntryOffset(LevelCount) == 0xEA0F8);
static_assert(FxeProgramOffset <= LevelTableOffset && LevelTableEnd <= GameImageSize);
static_assert(Level1FirstRow[0] < BuiltInTileCodes);

} // namespace tolvane
