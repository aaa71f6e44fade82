#pragma once

#include "game/level_picture.h"

#include <cstdint>
#include <vector>

namespace tolvane {

// image as the bytes of a PNG file: 8-bit RGB, no other chunks. Throws
// std::invalid_argument for an image without pixels, or whose pixels are
// not width x height, and std::bad_alloc when the encoder runs out of
// memory.
std::vector<std::uint8_t> PngFile(const RgbImage &image);

} // namespace tolvane
