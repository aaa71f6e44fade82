#pragma once

#include <cstdint>
#include <span>

namespace tolvane {

// The CRC-32 of bytes as zlib, ZIP, PNG and the patch formats count it,
// computed by zlib.
std::uint32_t Crc32(std::span<const std::uint8_t> bytes);

} // namespace tolvane
