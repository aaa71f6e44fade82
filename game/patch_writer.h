#pragma once

// Patches that turn one file into another, made from the bytes of both.

#include <cstdint>
#include <span>
#include <vector>

namespace tolvane {

// A BPS patch: "BPS1"; the source's size, the target's size and the
// metadata's size (none) as BPS numbers; actions that read the source where
// the target has its bytes and give the target's bytes elsewhere; then the
// CRC-32 of the source, of the target, and of the patch before them,
// little-endian.
std::vector<std::uint8_t> BpsPatch(std::span<const std::uint8_t> source, std::span<const std::uint8_t> target);

// An IPS patch: "PATCH", records of a 3-byte big-endian offset, a 2-byte
// big-endian size and the target's bytes there, then "EOF". No record
// begins at 0x454F46, which would read as "EOF". Source and target must be
// of one size, 16 MiB at most, which IPS can address; throws
// std::invalid_argument otherwise.
std::vector<std::uint8_t> IpsPatch(std::span<const std::uint8_t> source, std::span<const std::uint8_t> target);

} // namespace tolvane
