/*
 * Picks what a level window starts with from the slot's tick, its path and how reading the file
 * went.
 */
#include "editing/level_opening.h"

#include "game/level_check.h"
#include "ui/slot_preview.h"

namespace tolvane::editing {

LevelOpening OpenSlot(const GameImage &image, int k, const LevelSlot &slot)
{
    if (!slot.selected || slot.path.empty())
        return {image.Level(k), {}, {}};
    LevelCheck check = CheckLevelFile(slot.path, k);
    if (check.grid)
        return {*check.grid, slot.path, WarningNotes(check.warnings)};
    // Without a grid there must be an error, dereferenced here unchecked.
    if (check.error->cause() == platform::Cause::FileNotFound)
        return {image.Level(k), slot.path, {}};
    throw *check.error;
}

} // namespace tolvane::editing
