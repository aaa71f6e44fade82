#include "game/game_writer.h"

#include "game/file_error.h"
#include "game/level_reader.h"
#include "platform/io/byte_file.h"

namespace tolvane {

void PlaceLevels(GameImage &image, const LevelSlots &slots)
{
    for (int k = 1; k <= LevelCount; ++k) {
        const LevelSlot &slot = slots[SlotIndex(k)];
        if (slot.selected)
            image.PlaceLevel(k, ReadLevelFile(slot.path, k));
    }
}

void SaveGameFile(GameImage &image, const std::string &outputPath, const LevelSlots &slots)
{
    WithRole(FileRole::GameFile, [&] {
        platform::SaveFile output(outputPath);
        PlaceLevels(image, slots);
        for (const auto stretch : image.Stretches())
            output.Write(stretch);
        output.Commit();
    });
}

} // namespace tolvane
