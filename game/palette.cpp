#include "game/palette.h"

#include "game/format.h"

#include <array>

namespace tolvane {
namespace {

constexpr Rgb FromHex(std::uint32_t hex)
{
    return {static_cast<std::uint8_t>(hex >> 16), static_cast<std::uint8_t>(hex >> 8), static_cast<std::uint8_t>(hex)};
}

// Picked one at a time from a 6 x 6 x 6 grid, each the farthest in CIELAB
// from those before it, starting from a dark floor for code 0: any two are
// at least 29 apart there, far more than the eye needs. Greys are left out
// for the codes that are not the game's.
constexpr std::array<std::uint32_t, BuiltInTileCodes> GameCodeColours = {
    0x202028, 0x00FF00, 0x0000FF, 0xFF0000, 0x00FFFF, 0xFF66CC, 0xFFCC00, 0x0099FF, 0x006600, 0x000066,
    0xFFCCCC, 0xCCFF99, 0x993333, 0x9966FF, 0xFF00FF, 0xCCFF00, 0x669999, 0xFF0066, 0x996600, 0x996699,
    0x00FF99, 0x66CC33, 0x00CCFF, 0x333300, 0x990066, 0xFF9966, 0x66CC99, 0x006699, 0xCCFFFF, 0x999966,
    0xCC99FF, 0x999900, 0x330033, 0xCCCCFF, 0xFFFFCC, 0x6600CC, 0xFF9900, 0xFFFF66, 0xFF99CC, 0x996666,
};

constexpr int DarkestGrey = 0x50;
constexpr int LightestGrey = 0xE8;

} // namespace

Rgb TileColour(std::uint8_t code)
{
    if (code < BuiltInTileCodes)
        return FromHex(GameCodeColours[code]);
    const int steps = 255 - BuiltInTileCodes;
    const auto grey =
        static_cast<std::uint8_t>(DarkestGrey + (LightestGrey - DarkestGrey) * (code - BuiltInTileCodes) / steps);
    return {grey, grey, grey};
}

Rgb TextColourOn(Rgb background)
{
    // Relative luminance in the proportions of Rec. 709, in whole numbers.
    const int luminance = 2126 * background.red + 7152 * background.green + 722 * background.blue;
    return luminance > 128 * 10000 ? Rgb{0, 0, 0} : Rgb{255, 255, 255};
}

} // namespace tolvane
