#include "game/game_template.h"

#include <windows.h>

#include <stdexcept>

// On Windows the bytes are a resource of each program (game_template.rc.in):
// the Microsoft compiler has no assembler directive that embeds a file.

namespace tolvane {
namespace {

std::span<const std::uint8_t> Resource()
{
    static const std::span<const std::uint8_t> bytes = [] {
        HRSRC info = ::FindResourceW(nullptr, L"TOLVANE_TEMPLATE", MAKEINTRESOURCEW(10)); // RT_RCDATA
        HGLOBAL loaded = info ? ::LoadResource(nullptr, info) : nullptr;
        const void *data = loaded ? ::LockResource(loaded) : nullptr;
        if (!data)
            throw std::runtime_error("the program carries no game image");
        return std::span<const std::uint8_t>(static_cast<const std::uint8_t *>(data), ::SizeofResource(nullptr, info));
    }();
    return bytes;
}

} // namespace

std::span<const std::uint8_t, GameImageSize> GameTemplate()
{
    return std::span<const std::uint8_t, GameImageSize>(Resource().data(), GameImageSize);
}

std::size_t EmbeddedTemplateSize()
{
    return Resource().size();
}

bool TemplateIsStandIn()
{
    return TOLVANE_TEMPLATE_IS_STAND_IN;
}

} // namespace tolvane
