#pragma once

#include "game/format.h"

#include <cstddef>
#include <cstdint>
#include <span>

namespace tolvane {

// The game file as built into the program, before any change.
std::span<const std::uint8_t, GameImageSize> GameTemplate();

// How many bytes the build embedded; GameImageSize in a sound build.
std::size_t EmbeddedTemplateSize();

// Whether the build carries the stand-in that tools/ makes rather than
// a copy of the game file supplied at configure time.
bool TemplateIsStandIn();

} // namespace tolvane
