#pragma once

#include "game/file_error.h"
#include "game/types.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace tolvane {

// Turns the bytes of a level text into a grid. Everything up to and
// including the first "{" is skipped. After it, each run of one to three
// ASCII digits is one value, taken modulo 256; a fourth digit begins the
// next value, and any byte that is not a digit only separates values. The
// bytes after the last value of the grid are not looked at.
class LevelParser {
public:
    // Takes the bytes that follow those fed before. Returns how many it
    // used: all of them unless the grid was completed on the way.
    std::size_t Feed(std::span<const std::uint8_t> bytes);

    // Ends the input; a value whose last digit was the last byte ends there.
    void Finish();

    bool complete() const noexcept { return values_ == LevelGridSize; }
    bool braceFound() const noexcept { return !inPreamble_; }
    int valuesRead() const noexcept { return static_cast<int>(values_); }
    const LevelGrid &grid() const noexcept { return grid_; }

private:
    void StoreValue();

    bool inPreamble_ = true;
    int digits_ = 0;
    unsigned value_ = 0;
    std::size_t values_ = 0;
    LevelGrid grid_{};
};

// Reads a whole level text held in memory. Throws a FileError of a level
// file with io_code::ReadBeyondEndOfFile and its shortfall, naming path,
// when the text ends before the grid is complete.
LevelGrid ParseLevelText(std::span<const std::uint8_t> text, const std::string &path = {});

// Reads the level text file at path, opened for reading only, for the given
// slot if any. Throws a FileError of a level file, naming path and the slot,
// on the first failure: those of platform::InputFile (a missing file, a
// folder or device, no permission) and ReadBeyondEndOfFile with its
// shortfall when the file ends before the grid is complete.
LevelGrid ReadLevelFile(const std::string &path, std::optional<int> slot = std::nullopt);

} // namespace tolvane
