#pragma once

#include "game/game_image.h"
#include "game/types.h"

#include <string>

namespace tolvane {

// Writes image to outputPath with the level of every selected slot read
// from its file and placed, in slot order 1 to LevelCount; slots not
// selected are not looked at. The placed levels stay in image afterwards.
//
// The output is replaced only once the whole image is on disk (see
// platform::SaveFile): a failed save leaves an existing file as it was and
// no partial file behind. Throws the platform::InOutError of the first
// failure: the output refused before any level is read, then a
// LevelFileError (with its slot set) of the first level file that fails,
// with the levels before it placed and the later ones not read, then
// failures of writing.
void SaveGameFile(GameImage &image, const std::string &outputPath, const LevelSlots &slots);

} // namespace tolvane
