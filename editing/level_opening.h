#pragma once

#include "game/game_image.h"
#include "game/types.h"

#include <string>
#include <vector>

namespace tolvane::editing {

// What a level window opens with.
struct LevelOpening {
    LevelGrid grid;
    // The file it saves to, in the file system's encoding; empty for an
    // untitled level, which Save asks a name for.
    std::string path;
    // The level check's warnings on the file read, as WarningNotes gives them.
    std::vector<std::string> notes;
};

// What the level window of slot k opens with, the slot as the main window
// holds it. A ticked slot whose path names a file that reads: that file's
// grid, read exactly as a save reads it, and the check's warnings. A ticked
// slot whose path names no existing file: the level now in image, to be
// saved at that path. An unticked slot, or an empty path: the level now in
// image, untitled. Throws the FileError that a save would throw for any
// other failure of the file, and then nothing opens.
LevelOpening OpenSlot(const GameImage &image, int k, const LevelSlot &slot);

} // namespace tolvane::editing
