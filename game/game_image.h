#pragma once

#include "game/format.h"
#include "game/types.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace tolvane {

// The working copy of the game file that saves write out. Only PlaceLevel
// changes it, and nothing resets it: a level placed once stays for every
// later save made from the same image.
//
// Since nothing but the level table changes, only the placed levels are
// held; every other byte is read from the base image when it is wanted,
// which must outlive this unless the image holds it itself. Making an image
// touches none of the base.
class GameImage {
public:
    // A copy of the built-in game file.
    GameImage();
    // A copy of base.
    explicit GameImage(std::span<const std::uint8_t, GameImageSize> base);
    // A copy of base, a game file read or patched, which the image keeps
    // (and its copies share) as long as any of them lives. Throws
    // std::invalid_argument unless base holds GameImageSize bytes.
    explicit GameImage(std::vector<std::uint8_t> base);

    // Copies grid into level table entry k, cell for cell; no other byte
    // changes. Throws std::out_of_range unless k is 1 to LevelCount.
    void PlaceLevel(int k, const LevelGrid &grid);

    // The grid in level table entry k. Throws std::out_of_range as above.
    LevelGrid Level(int k) const;

    // Whether a level was placed into entry k; if not, it holds the base's.
    // Throws std::out_of_range as above.
    bool Placed(int k) const;

    // The image this was made from, without the placed levels.
    std::span<const std::uint8_t, GameImageSize> Base() const noexcept { return base_; }

    // The image as consecutive stretches, which together are its
    // GameImageSize bytes: the bytes before the level table, the table's
    // entries 1 to LevelCount, and the bytes after it.
    std::array<std::span<const std::uint8_t>, LevelCount + 2> Stretches() const;

    // The same GameImageSize bytes in one piece.
    std::vector<std::uint8_t> Bytes() const;

private:
    std::span<const std::uint8_t> Entry(int k) const;

    // The base where the image keeps it itself; before base_, which points
    // into it.
    std::shared_ptr<const std::vector<std::uint8_t>> kept_;
    std::span<const std::uint8_t, GameImageSize> base_;
    std::array<std::optional<LevelGrid>, LevelCount> placed_;
};

} // namespace tolvane
