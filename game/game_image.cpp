/*
 * Presents a base image with some level table entries replaced, without copying the base.
 * PlaceLevel stores a grid in placed_, and Entry chooses for each slot between that grid and the
 * base's bytes. Level copies out one entry, Stretches lines the entries up between the two
 * unchanged parts, and Bytes joins the stretches.
 */
#include "game/game_image.h"

#include "game/game_template.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <utility>

namespace tolvane {
namespace {

std::span<const std::uint8_t, GameImageSize> WholeImage(const std::vector<std::uint8_t> &bytes)
{
    // A span of fixed extent doesn't check its length itself, so a wrong size has to be stopped
    // here.
    if (bytes.size() != GameImageSize)
        throw std::invalid_argument("a game image of " + std::to_string(bytes.size()) + " bytes");
    return std::span<const std::uint8_t, GameImageSize>(bytes.data(), GameImageSize);
}

std::size_t EntryIndex(int k)
{
    if (k < 1 || k > LevelCount)
        throw std::out_of_range("no level table entry " + std::to_string(k));
    return SlotIndex(k);
}

} // namespace

GameImage::GameImage() : GameImage(GameTemplate()) {}

GameImage::GameImage(std::span<const std::uint8_t, GameImageSize> base) : base_(base) {}

// Members are initialised in the order of their declaration, so kept_ already owns the moved bytes
// when WholeImage checks them and base_ is pointed at them.
GameImage::GameImage(std::vector<std::uint8_t> base)
    : kept_(std::make_shared<const std::vector<std::uint8_t>>(std::move(base))), base_(WholeImage(*kept_))
{
}

void GameImage::PlaceLevel(int k, const LevelGrid &grid)
{
    placed_[EntryIndex(k)] = grid;
}

LevelGrid GameImage::Level(int k) const
{
    const auto entry = Entry(k);
    LevelGrid grid{};
    std::copy(entry.begin(), entry.end(), grid.begin());
    return grid;
}

bool GameImage::Placed(int k) const
{
    return placed_[EntryIndex(k)].has_value();
}

// The span refers to the stored grid or to the base and must not outlive it. One taken while the
// slot was empty still shows the base's bytes after PlaceLevel.
std::span<const std::uint8_t> GameImage::Entry(int k) const
{
    const std::optional<LevelGrid> &placed = placed_[EntryIndex(k)];
    if (placed)
        return *placed;
    return base_.subspan(LevelEntryOffset(k), LevelGridSize);
}

std::array<std::span<const std::uint8_t>, LevelCount + 2> GameImage::Stretches() const
{
    std::array<std::span<const std::uint8_t>, LevelCount + 2> stretches;
    stretches.front() = base_.first<LevelTableOffset>();
    // Index 0 is the part before the table, so entry k goes to index k, and the part after the
    // table to index 11.
    for (int k = 1; k <= LevelCount; ++k)
        stretches[static_cast<std::size_t>(k)] = Entry(k);
    stretches.back() = base_.subspan<LevelTableEnd>();
    return stretches;
}

std::vector<std::uint8_t> GameImage::Bytes() const
{
    std::vector<std::uint8_t> bytes;
    bytes.reserve(GameImageSize);
    for (const auto stretch : Stretches())
        bytes.insert(bytes.end(), stretch.begin(), stretch.end());
    return bytes;
}

} // namespace tolvane
