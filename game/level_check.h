#pragma once

#include "game/file_error.h"
#include "game/level_reader.h"
#include "game/types.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace tolvane {

// Something in a level text that the reader accepts but its author probably
// did not mean: a value above 255, a run of four or more digits, signs of
// UTF-16, no "{" at all, values after the last one of the grid.
struct LevelWarning {
    // Where it is: both counted from 1; a column is a byte, and a line ends
    // after each LF.
    int line;
    int column;
    // What it is, in lower case and without a full stop, as it reads after
    // "warning: ": "300 is above 255 and is read as 44".
    std::string text;

    bool operator==(const LevelWarning &) const = default;
};

// What a level check found: its warnings, in the order of their places in
// the text, and either the grid that a save would place or the error that
// a save would fail with.
struct LevelCheck {
    std::vector<LevelWarning> warnings;
    std::optional<LevelGrid> grid;
    std::optional<FileError> error;
    // Whether the check stopped at its limit after the grid, with more of
    // the text left that it did not look at.
    bool stoppedAfterGrid = false;
};

// Reads the level text file at path exactly as ReadLevelFile does, for the
// given slot if any, and the rest of the file after the grid, which a save
// leaves unread, for values there: all of it, or its first afterGridLimit
// bytes. Never throws a FileError: the one that ReadLevelFile would throw is
// returned in error.
LevelCheck CheckLevelFile(const std::string &path, std::optional<int> slot = std::nullopt,
                          std::uint64_t afterGridLimit = WholeText);

// The same for a level text held in memory, read as ParseLevelText reads it;
// a failure names path.
LevelCheck CheckLevelText(std::span<const std::uint8_t> text, const std::string &path = {});

// The same for the level text on standard input, read as
// ReadLevelStandardInput reads it.
LevelCheck CheckLevelStandardInput(std::optional<int> slot = std::nullopt);

} // namespace tolvane
