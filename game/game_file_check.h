#pragma once

// What recognises a game file of Tolvane. Written once, and built both into
// the programs and into the build tool that checks a game file supplied at
// configure time.

#include <cstdint>
#include <optional>
#include <span>

namespace tolvane {

// What in a file given as a game file does not match one of Tolvane.
struct GameFileMismatch {
    enum class Part { Size, Magic, LengthField };
    Part part;
    // The file's size, and for LengthField the value it holds there.
    std::uint64_t size;
    std::uint32_t lengthField = 0;

    bool operator==(const GameFileMismatch &) const = default;
};

// Checks a file of size bytes that begins with start, which holds at least
// its first eight bytes, or all of it when it is shorter: first its size,
// then the FXE magic, then the length field. Nothing when it matches.
std::optional<GameFileMismatch> FindGameFileMismatch(std::uint64_t size, std::span<const std::uint8_t> start);

} // namespace tolvane
