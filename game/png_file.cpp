#include "game/png_file.h"

#include <new>

// The encoder is stb's, a file of C that carries its own deflate: one that
// many have used, where a hand-written one would be ours to get right.
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#define STBI_WRITE_NO_STDIO
#include <stb_image_write.h>

namespace tolvane {
namespace {

constexpr int RgbComponents = 3;

void Append(void *context, void *data, int size)
{
    auto *bytes = static_cast<std::vector<std::uint8_t> *>(context);
    const auto *begin = static_cast<const std::uint8_t *>(data);
    bytes->insert(bytes->end(), begin, begin + size);
}

} // namespace

std::vector<std::uint8_t> PngFile(const RgbImage &image)
{
    std::vector<std::uint8_t> bytes;
    if (stbi_write_png_to_func(Append, &bytes, image.width, image.height, RgbComponents, image.pixels.data(),
                               image.width * RgbComponents) == 0)
        throw std::bad_alloc();
    return bytes;
}

} // namespace tolvane
