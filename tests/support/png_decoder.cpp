/*
 * Decodes a PNG file in memory with stb_image into 8-bit RGB.
 */
#include "tests/support/png_decoder.h"

#define STBI_NO_STDIO
#include <stb_image.h>

#include <memory>

namespace tolvane::test {

std::optional<RgbImage> DecodePng(std::span<const std::uint8_t> png)
{
    constexpr int Rgb = 3;
    int width = 0;
    int height = 0;
    int components = 0;
    const std::unique_ptr<stbi_uc, void (*)(void *)> pixels(
        stbi_load_from_memory(png.data(), static_cast<int>(png.size()), &width, &height, &components, Rgb),
        stbi_image_free);
    // stb reports the file's own channel count here, not the converted one, so a file with alpha
    // (4) is turned down.
    if (!pixels || components != Rgb)
        return std::nullopt;
    const auto size = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * Rgb;
    return RgbImage{width, height, {pixels.get(), pixels.get() + size}};
}

} // namespace tolvane::test
