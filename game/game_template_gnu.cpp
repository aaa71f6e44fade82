#include "game/game_template.h"

// The assembler takes the bytes straight from the image file, so a megabyte
// of data never passes through the C++ compiler.
__asm__(".section .rodata\n"
        ".balign 16\n"
        ".hidden tolvane_game_template_begin\n"
        ".hidden tolvane_game_template_end\n"
        ".global tolvane_game_template_begin\n"
        ".global tolvane_game_template_end\n"
        "tolvane_game_template_begin:\n"
        ".incbin \"" TOLVANE_TEMPLATE_PATH "\"\n"
        "tolvane_game_template_end:\n"
        ".previous\n");

extern "C" const std::uint8_t tolvane_game_template_begin[];
extern "C" const std::uint8_t tolvane_game_template_end[];

namespace tolvane {

std::span<const std::uint8_t, GameImageSize> GameTemplate()
{
    return std::span<const std::uint8_t, GameImageSize>(tolvane_game_template_begin, GameImageSize);
}

std::size_t EmbeddedTemplateSize()
{
    return static_cast<std::size_t>(tolvane_game_template_end - tolvane_game_template_begin);
}

bool TemplateIsStandIn()
{
    return TOLVANE_TEMPLATE_IS_STAND_IN;
}

} // namespace tolvane
