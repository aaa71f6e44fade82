#pragma once

// Patch appliers written from the formats' descriptions, apart from the
// writers in game/, so that a writer and its reader cannot share a mistake.

#include <cstdint>
#include <span>
#include <vector>

namespace tolvane::test {

// Applies a BPS patch to source after checking its three CRC-32s with zlib.
// Throws std::runtime_error for a patch that is malformed, made for another
// source, or whose result or own bytes do not match their CRC-32.
std::vector<std::uint8_t> ApplyBps(std::span<const std::uint8_t> source, std::span<const std::uint8_t> patch);

// Applies an IPS patch to source. Throws std::runtime_error for a malformed
// patch or one that holds a record at offset 0x454F46.
std::vector<std::uint8_t> ApplyIps(std::span<const std::uint8_t> source, std::span<const std::uint8_t> patch);

} // namespace tolvane::test
