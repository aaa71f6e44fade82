#include "game/game_image.h"

#include "game/game_template.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace tolvane {
namespace {

std::size_t EntryOffset(int k)
{
    if (k < 1 || k > LevelCount)
        throw std::out_of_range("no level table entry " + std::to_string(k));
    return LevelEntryOffset(k);
}

} // namespace

GameImage::GameImage() : GameImage(GameTemplate()) {}

GameImage::GameImage(std::span<const std::uint8_t, GameImageSize> bytes) : bytes_(bytes.begin(), bytes.end()) {}

void GameImage::PlaceLevel(int k, const LevelGrid &grid)
{
    const auto entry = bytes_.begin() + static_cast<std::ptrdiff_t>(EntryOffset(k));
    std::copy(grid.begin(), grid.end(), entry);
}

LevelGrid GameImage::Level(int k) const
{
    const auto entry = bytes_.begin() + static_cast<std::ptrdiff_t>(EntryOffset(k));
    LevelGrid grid{};
    std::copy_n(entry, LevelGridSize, grid.begin());
    return grid;
}

} // namespace tolvane
