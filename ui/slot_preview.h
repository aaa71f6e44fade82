#pragma once

// What a slot's tooltip shows, as every front end shows it: the level that
// the slot would place if Save as were pressed now.

#include "game/game_image.h"
#include "game/level_check.h"
#include "game/messages.h"
#include "game/types.h"

#include <optional>
#include <string>
#include <vector>

namespace tolvane {

struct SlotPreview {
    // The slot: "Level 03".
    std::string title;
    // Where its level comes from: the path of its level file, in the file
    // system's encoding, or which level the game file keeps.
    std::string source;
    // The level to draw; none when its file would fail.
    std::optional<LevelGrid> grid;
    // Below the picture, a sentence each: what the error box would say when
    // the file would fail, then the level check's warnings, the first few of
    // them and how many more there are.
    std::vector<std::string> notes;
};

// The preview of slot k as it stands. A ticked slot that names a file has
// it read as a save reads it, now and for reading only, and checked, in its
// first megabyte after the grid only, with a note that says so when there
// is more; nothing is kept or written. Otherwise the level now in entry k of
// image is shown, as one placed by an earlier save or as the level of
// image's base, which base names, with, for a ticked slot, what a save would
// say of its empty path.
SlotPreview PreviewSlot(const GameImage &image, int k, const LevelSlot &slot, const GameBaseNames &base = {});

// A level check's warnings as a preview shows them, a sentence each: the
// first few, and how many more there are.
std::vector<std::string> WarningNotes(const std::vector<LevelWarning> &warnings);

} // namespace tolvane
