#pragma once

#include <cstdint>
#include <span>

namespace tolvane {

// The CRC-32 of bytes as zlib, ZIP, PNG and the patch formats count it,
// computed by zlib; given the CRC-32 of the bytes before them, that of the
// whole.
std::uint32_t Crc32(std::span<const std::uint8_t> bytes, std::uint32_t before = 0);

// The CRC-32 of two stretches of bytes one after the other, from the CRC-32
// of each and the length of the second, without their bytes.
std::uint32_t Crc32Combine(std::uint32_t first, std::uint32_t second, std::size_t secondLength);

} // namespace tolvane
