/*
 * Leaves both checksum computations to zlib and casts its results to 32 bits; passing the previous
 * result as before lets a caller checksum data in blocks.
 */
#include "game/crc32.h"

#include <zlib.h>

namespace tolvane {

std::uint32_t Crc32(std::span<const std::uint8_t> bytes, std::uint32_t before)
{
    return static_cast<std::uint32_t>(::crc32_z(before, bytes.data(), bytes.size()));
}

std::uint32_t Crc32Combine(std::uint32_t first, std::uint32_t second, std::size_t secondLength)
{
    return static_cast<std::uint32_t>(::crc32_combine(first, second, static_cast<z_off_t>(secondLength)));
}

} // namespace tolvane
