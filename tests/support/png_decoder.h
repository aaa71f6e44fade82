#pragma once

// PNG files read back with a decoder apart from our encoder: stb's.

#include "game/level_picture.h"

#include <cstdint>
#include <optional>
#include <span>

namespace tolvane::test {

// The pixels of a PNG file as 8-bit RGB, or nothing when it does not decode.
std::optional<RgbImage> DecodePng(std::span<const std::uint8_t> png);

} // namespace tolvane::test
