/*
 * Encodes an RGB picture as a PNG in memory: stb_image_write hands its output to a callback, which
 * gathers it in the vector returned.
 */
#include "game/png_file.h"

#include <new>
#include <stdexcept>

#include <stb_image_write.h>

namespace tolvane {
namespace {

constexpr int RgbComponents = 3;

// context is PngFile's vector; adding at its end keeps the output in order over any number of
// calls.
void Append(void *context, void *data, int size)
{
    auto *bytes = static_cast<std::vector<std::uint8_t> *>(context);
    const auto *begin = static_cast<const std::uint8_t *>(data);
    bytes->insert(bytes->end(), begin, begin + size);
}

} // namespace

std::vector<std::uint8_t> PngFile(const RgbImage &image)
{
    // Signs come first: -1 x -1 would pass as one pixel after the casts.
    if (image.width <= 0 || image.height <= 0 ||
        image.pixels.size() != static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 3)
        throw std::invalid_argument("a PNG file needs a picture of at least one pixel");
    std::vector<std::uint8_t> bytes;
    if (stbi_write_png_to_func(Append, &bytes, image.width, image.height, RgbComponents, image.pixels.data(),
                               image.width * RgbComponents) == 0)
        throw std::bad_alloc();
    return bytes;
}

} // namespace tolvane
