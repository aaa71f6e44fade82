#pragma once

// The colours in which every front end draws tile codes, so that the same
// code looks the same in the window, in its tooltips and on the terminal.

#include <cstdint>

namespace tolvane {

struct Rgb {
    std::uint8_t red, green, blue;

    bool operator==(const Rgb &) const = default;
};

// The colour of a cell holding code. The game's own codes, 0 to
// BuiltInTileCodes - 1, are coloured clearly apart from each other; every
// other byte value is a shade of grey, lighter for higher codes.
Rgb TileColour(std::uint8_t code);

// Black or white, whichever reads better on background.
Rgb TextColourOn(Rgb background);

} // namespace tolvane
