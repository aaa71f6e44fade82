#include "game/game_image.h"

#include "game/game_template.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace tolvane {
namespace {

std::size_t EntryOffsetInTable(int k)
{
    if (k < 1 || k > LevelCount)
        throw std::out_of_range("no level table entry " + std::to_string(k));
    return LevelEntryOffset(k) - LevelTableOffset;
}

} // namespace

GameImage::GameImage() : GameImage(GameTemplate()) {}

GameImage::GameImage(std::span<const std::uint8_t, GameImageSize> base) : base_(base)
{
    const auto table = base.subspan<LevelTableOffset, LevelTableSize>();
    std::copy(table.begin(), table.end(), table_.begin());
}

void GameImage::PlaceLevel(int k, const LevelGrid &grid)
{
    std::copy(grid.begin(), grid.end(), table_.begin() + static_cast<std::ptrdiff_t>(EntryOffsetInTable(k)));
}

LevelGrid GameImage::Level(int k) const
{
    LevelGrid grid{};
    std::copy_n(table_.begin() + static_cast<std::ptrdiff_t>(EntryOffsetInTable(k)), LevelGridSize, grid.begin());
    return grid;
}

std::array<std::span<const std::uint8_t>, 3> GameImage::Stretches() const
{
    return {base_.first<LevelTableOffset>(), std::span<const std::uint8_t>(table_), base_.subspan<LevelTableEnd>()};
}

} // namespace tolvane
