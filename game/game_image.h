#pragma once

#include "game/format.h"
#include "game/types.h"

#include <cstdint>
#include <span>
#include <vector>

namespace tolvane {

// The working copy of the game file that saves write out. Only PlaceLevel
// changes it, and nothing resets it: a level placed once stays for every
// later save made from the same image.
class GameImage {
public:
    // A copy of the built-in game file.
    GameImage();
    // A copy of the given bytes.
    explicit GameImage(std::span<const std::uint8_t, GameImageSize> bytes);

    // Copies grid into level table entry k, cell for cell; no other byte
    // changes. Throws std::out_of_range unless k is 1 to LevelCount.
    void PlaceLevel(int k, const LevelGrid &grid);

    // The grid in level table entry k. Throws std::out_of_range as above.
    LevelGrid Level(int k) const;

    std::span<const std::uint8_t, GameImageSize> Bytes() const
    {
        return std::span<const std::uint8_t, GameImageSize>(bytes_.data(), GameImageSize);
    }

private:
    std::vector<std::uint8_t> bytes_;
};

} // namespace tolvane
