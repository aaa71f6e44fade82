#include "game/game_writer.h"

#include "game/level_reader.h"
#include "platform/io/byte_file.h"

namespace tolvane {

void SaveGameFile(GameImage &image, const std::string &outputPath, const LevelSlots &slots)
{
    platform::SaveFile output(outputPath);
    for (int k = 1; k <= LevelCount; ++k) {
        const LevelSlot &slot = slots[static_cast<std::size_t>(k - 1)];
        if (!slot.selected)
            continue;
        try {
            image.PlaceLevel(k, ReadLevelFile(slot.path));
        } catch (LevelFileError &error) {
            error.setSlot(k);
            throw;
        }
    }
    for (const auto stretch : image.Stretches())
        output.Write(stretch);
    output.Commit();
}

} // namespace tolvane
