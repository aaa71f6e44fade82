#include "game/crc32.h"

#include <zlib.h>

namespace tolvane {

std::uint32_t Crc32(std::span<const std::uint8_t> bytes, std::uint32_t before)
{
    return static_cast<std::uint32_t>(::crc32_z(before, bytes.data(), bytes.size()));
}

} // namespace tolvane
