#pragma once

#include "game/game_image.h"
#include "game/types.h"

#include <string>

namespace tolvane {

// Reads the level file of every selected slot, in slot order 1 to
// LevelCount, and places each into image; slots not selected are not looked
// at. Throws the FileError of the first level file that fails, with the
// levels before it placed and the later ones not read.
void PlaceLevels(GameImage &image, const LevelSlots &slots);

// Writes image to outputPath with the levels of the selected slots placed
// (PlaceLevels); the placed levels stay in image afterwards.
//
// The output is looked at first and refused before any level is read; it
// is replaced only once the whole image is on disk (see platform::SaveFile),
// so a failed save leaves an existing file as it was and no partial file
// behind. Throws the FileError of the first failure: of the game file, or
// of a level file as PlaceLevels does.
void SaveGameFile(GameImage &image, const std::string &outputPath, const LevelSlots &slots);

} // namespace tolvane
