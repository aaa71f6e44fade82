/*
 * Recognises a game file by its size and first eight bytes alone, reporting the first check that
 * fails.
 */
#include "game/game_file_check.h"

#include "game/format.h"

#include <algorithm>

namespace tolvane {

std::optional<GameFileMismatch> FindGameFileMismatch(std::uint64_t size, std::span<const std::uint8_t> start)
{
    // A start under eight bytes also counts as a size mismatch, which keeps the reads below in
    // range.
    if (size != GameImageSize || start.size() < FxeLengthOffset + 4)
        return GameFileMismatch{GameFileMismatch::Part::Size, size};
    if (!std::equal(FxeMagic.begin(), FxeMagic.end(), start.begin()))
        return GameFileMismatch{GameFileMismatch::Part::Magic, size};
    std::uint32_t length = 0;
    // Little-endian on any host: 2C C9 12 00 gives 0x12C92C, which is 1,231,148.
    for (std::size_t i = 0; i < 4; ++i)
        length |= static_cast<std::uint32_t>(start[FxeLengthOffset + i]) << (8 * i);
    if (length != FxeLengthValue)
        return GameFileMismatch{GameFileMismatch::Part::LengthField, size, length};
    return std::nullopt;
}

} // namespace tolvane
