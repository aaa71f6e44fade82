/*
 * Checks the tile palette, and the text colour chosen to go on it, by how colours look to the eye.
 * Difference turns two colours into CIELAB and returns how far apart they lie; the first test uses
 * it on pairs of built-in codes. The other two tests look at channel values alone, for the greys
 * of the remaining codes and for black or white text.
 */
#include "game/format.h"
#include "game/palette.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

namespace tolvane {
namespace {

// Distance in CIELAB (CIE76), in which 2.3 is about the least the eye sees.
double Difference(Rgb a, Rgb b)
{
    const auto lab = [](Rgb c) {
        const auto linear = [](int v) {
            const double u = v / 255.0;
            return u <= 0.04045 ? u / 12.92 : std::pow((u + 0.055) / 1.055, 2.4);
        };
        const double r = linear(c.red), g = linear(c.green), bl = linear(c.blue);
        const double x = (0.4124 * r + 0.3576 * g + 0.1805 * bl) / 0.95047;
        const double y = 0.2126 * r + 0.7152 * g + 0.0722 * bl;
        const double z = (0.0193 * r + 0.1192 * g + 0.9505 * bl) / 1.08883;
        // Below 0.008856 a straight line replaces the cube root, which is too steep near 0. Both
        // give about 0.207 where they meet, so f has no jump.
        const auto f = [](double t) { return t > 0.008856 ? std::cbrt(t) : 7.787 * t + 16.0 / 116; };
        return std::array<double, 3>{116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
    };
    const auto p = lab(a), q = lab(b);
    return std::hypot(p[0] - q[0], p[1] - q[1], p[2] - q[2]);
}

TEST(PaletteTest, TheGamesCodesAreClearlyApart)
{
    for (int a = 0; a < BuiltInTileCodes; ++a)
        for (int b = a + 1; b < BuiltInTileCodes; ++b)
            EXPECT_GT(Difference(TileColour(static_cast<std::uint8_t>(a)), TileColour(static_cast<std::uint8_t>(b))),
                      20)
                << "codes " << a << " and " << b;
}

TEST(PaletteTest, OtherCodesAreGreysThatGrowLighter)
{
    Rgb previous{0, 0, 0};
    // An int, since a std::uint8_t would wrap from 255 to 0 and the loop would never end.
    for (int code = BuiltInTileCodes; code <= 255; ++code) {
        const Rgb colour = TileColour(static_cast<std::uint8_t>(code));
        EXPECT_EQ(colour.red, colour.green) << code;
        EXPECT_EQ(colour.green, colour.blue) << code;
        EXPECT_GE(colour.red, previous.red) << code;
        previous = colour;
    }
    // The loop accepts equal neighbours, so a single grey for these codes would pass it; this asks
    // for a real rise.
    EXPECT_LT(TileColour(BuiltInTileCodes).red, TileColour(255).red);
}

TEST(PaletteTest, TextReadsOnEveryColour)
{
    EXPECT_EQ(TextColourOn({255, 255, 255}), (Rgb{0, 0, 0}));
    EXPECT_EQ(TextColourOn({0, 0, 0}), (Rgb{255, 255, 255}));
    // Blue and green each have one full channel yet need opposite text, so an average of the
    // channels could not tell them apart.
    EXPECT_EQ(TextColourOn({0, 0, 255}), (Rgb{255, 255, 255}));
    EXPECT_EQ(TextColourOn({0, 255, 0}), (Rgb{0, 0, 0}));
}

} // namespace
} // namespace tolvane
