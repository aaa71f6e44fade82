#pragma once

#include "game/format.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace tolvane {

// Reads the file at path, which must be a game file of Tolvane (see
// FindGameFileMismatch), and returns its GameImageSize bytes. Throws a
// FileError of a game file: those of platform::InputFile; one with the
// mismatch when the file is not a game file of Tolvane, told before any of
// it is read when its size is wrong; and one changedWhileRead when its size
// or last change differ after the read from before.
std::vector<std::uint8_t> ReadGameFile(const std::string &path);

// How a game file differs from another.
struct GameFileDifference {
    // The levels, 1 to LevelCount, whose level table entries differ.
    std::vector<int> levels;
    // Whether any byte outside the level table differs.
    bool outsideLevelTable = false;

    bool none() const { return levels.empty() && !outsideLevelTable; }
};

// A game file's CRC-32 and how it differs from a base.
struct GameFileInfo {
    std::uint32_t crc;
    GameFileDifference difference;
};

// Reads the game file at path as ReadGameFile does, and throws as it does,
// but a block at a time, and tells its CRC-32 and how it differs from base.
GameFileInfo InspectGameFile(const std::string &path, std::span<const std::uint8_t, GameImageSize> base);

// The same for a game file on standard input, named StandardInputName in a
// failure; its size is known only once it has been read.
GameFileInfo InspectGameStandardInput(std::span<const std::uint8_t, GameImageSize> base);

} // namespace tolvane
