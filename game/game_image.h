#pragma once

#include "game/format.h"
#include "game/types.h"

#include <array>
#include <cstdint>
#include <span>

namespace tolvane {

// The working copy of the game file that saves write out. Only PlaceLevel
// changes it, and nothing resets it: a level placed once stays for every
// later save made from the same image.
//
// Since nothing but the level table can change, only the table is held; the
// bytes around it are read from the base image, which must outlive this.
class GameImage {
public:
    // A copy of the built-in game file.
    GameImage();
    // A copy of base.
    explicit GameImage(std::span<const std::uint8_t, GameImageSize> base);

    // Copies grid into level table entry k, cell for cell; no other byte
    // changes. Throws std::out_of_range unless k is 1 to LevelCount.
    void PlaceLevel(int k, const LevelGrid &grid);

    // The grid in level table entry k. Throws std::out_of_range as above.
    LevelGrid Level(int k) const;

    // The image as three consecutive stretches, which together are its
    // GameImageSize bytes: the bytes before the level table, the table, and
    // the bytes after it.
    std::array<std::span<const std::uint8_t>, 3> Stretches() const;

private:
    std::span<const std::uint8_t, GameImageSize> base_;
    std::array<std::uint8_t, LevelTableSize> table_;
};

} // namespace tolvane
