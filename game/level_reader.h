#pragma once

#include "game/file_error.h"
#include "game/types.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace tolvane {

// Where a byte is in a level text: both counted from 1; a column is a byte,
// and a line ends after each LF.
struct TextPosition {
    int line = 1;
    int column = 1;

    bool operator==(const TextPosition &) const = default;
};

// A value of the grid as the reader took it.
struct ReadValue {
    // Its cell, 0 to LevelGridSize - 1.
    std::size_t index;
    // Where its first digit is.
    TextPosition position;
    // The number that its digits spell, before it is taken modulo 256, and
    // how many digits there are, one to three.
    unsigned written;
    int digits;
    // Whether its first digit follows straight on the last digit of the
    // value before: a run of more than three digits, split.
    bool continuesRun;
};

// What follows the grid in a level text, as far as a reader looked.
struct AfterGrid {
    // How many values there are, and where the first of them begins.
    std::size_t values = 0;
    TextPosition first;
    // Whether the reader stopped at its limit (LevelParser) with more text
    // to come, which it did not look at.
    bool stopped = false;
};

// Told what a reader meets in a level text, in the order of the text.
class LevelObserver {
public:
    virtual void Value(const ReadValue &value) = 0;
    // The text's first NUL byte.
    virtual void NulByte(TextPosition position) = 0;
    // The text begins with a UTF-16 byte order mark, FF FE or FE FF.
    virtual void ByteOrderMark() = 0;
    // Once the text has ended, after a complete grid.
    virtual void AfterGridEnds(const AfterGrid &after) = 0;

protected:
    ~LevelObserver() = default;
};

// No limit to how far past the grid a parser with an observer looks.
inline constexpr std::uint64_t WholeText = UINT64_MAX;

// Turns the bytes of a level text into a grid. Everything up to and
// including the first "{" is skipped. After it, each run of one to three
// ASCII digits is one value, taken modulo 256; a fourth digit begins the
// next value, and any byte that is not a digit only separates values. The
// bytes after the last value of the grid are not looked at, except by a
// parser with an observer.
class LevelParser {
public:
    // A parser with an observer tells it what it meets, and goes on past
    // the grid to the end of the text, or for afterGridLimit bytes: its
    // values there are counted for the observer only.
    explicit LevelParser(LevelObserver *observer = nullptr, std::uint64_t afterGridLimit = WholeText)
        : observer_(observer), afterGridLimit_(afterGridLimit)
    {
    }

    // Takes the bytes that follow those fed before. Returns how many it
    // used: all of them unless the grid was completed on the way and there
    // is no observer.
    std::size_t Feed(std::span<const std::uint8_t> bytes);

    // Ends the input; a value whose last digit was the last byte ends there.
    void Finish();

    bool complete() const noexcept { return values_ >= LevelGridSize; }
    // Whether bytes after the grid are still wanted.
    bool wantsMore() const noexcept { return !complete() || (observer_ != nullptr && !after_.stopped); }
    bool braceFound() const noexcept { return !inPreamble_; }
    int valuesRead() const noexcept { return static_cast<int>(values_); }
    const LevelGrid &grid() const noexcept { return grid_; }

private:
    const std::uint8_t *SkipPreamble(const std::uint8_t *begin, const std::uint8_t *end);
    void Observe(std::span<const std::uint8_t> bytes);
    void StoreValue();
    const std::uint8_t *ScanAfterGrid(const std::uint8_t *begin, const std::uint8_t *end);

    LevelObserver *observer_ = nullptr;
    std::uint64_t afterGridLimit_ = WholeText;
    bool inPreamble_ = true;
    int digits_ = 0;
    unsigned value_ = 0;
    std::size_t values_ = 0;
    LevelGrid grid_{};

    // For an observer only: where the next byte is; where the value
    // being read began, and whether it began straight after a value that its
    // third digit ended; whether the last value was so ended; and the first
    // bytes of the text, for a byte order mark.
    TextPosition position_;
    TextPosition valueStart_;
    bool continuesRun_ = false;
    bool splitAfter_ = false;
    bool nulSeen_ = false;
    std::size_t bytesSeen_ = 0;
    std::uint8_t firstByte_ = 0;

    // After the grid, for an observer only: what was found there, and how
    // many bytes were looked at; how many digits of the run being read
    // since its last value began, modulo three; and whether each of the
    // last three bytes was a digit, the last one in the highest bit.
    AfterGrid after_;
    std::uint64_t afterGridBytes_ = 0;
    int runPhase_ = 0;
    unsigned recentDigits_ = 0;
};

// The readers below tell observer, if any, what they meet, to the end of
// the text; they read, and throw, as they do without one.
//
// A text named by a path that IsCsvPath takes, and that holds no "{", is
// read as CSV by LevelCsvParser instead; when it is not a level's CSV they
// throw a FileError of a level file with its CsvFault and
// io_code::ReadBeyondEndOfFile for too few rows, io_code::InvalidFormat
// otherwise.

// Reads a whole level text held in memory, as the file at path would be
// read. Throws a FileError of a level file with io_code::ReadBeyondEndOfFile
// and its shortfall, naming path, when the text ends before the grid is
// complete.
LevelGrid ParseLevelText(std::span<const std::uint8_t> text, const std::string &path = {},
                         LevelObserver *observer = nullptr);

// Reads the level file at path, opened for reading only, for the given slot
// if any. Throws a FileError of a level file, naming path and the slot, on
// the first failure: those of platform::InputFile (a missing file, a folder
// or device, no permission), ReadBeyondEndOfFile with its shortfall when the
// file ends before the grid is complete, and those of a CSV text above. An
// observer is told of no more than afterGridLimit bytes after the grid of a
// level text, and the rest of the file is not read.
LevelGrid ReadLevelFile(const std::string &path, std::optional<int> slot = std::nullopt,
                        LevelObserver *observer = nullptr, std::uint64_t afterGridLimit = WholeText);

// Reads the level text on standard input as ReadLevelFile reads a file,
// naming it StandardInputName in a failure.
LevelGrid ReadLevelStandardInput(std::optional<int> slot = std::nullopt, LevelObserver *observer = nullptr);

} // namespace tolvane
