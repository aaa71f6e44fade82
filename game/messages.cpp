#include "game/messages.h"

#include "game/level_reader.h"

namespace tolvane {

std::string SlotCaption(int k)
{
    return std::string(k < 10 ? 1 : 0, '0') + std::to_string(k);
}

std::string ErrorDetail(const platform::InOutError &error)
{
    const auto *levelError = dynamic_cast<const LevelFileError *>(&error);
    if (!levelError)
        return "Game file:\n" + error.path();
    std::string detail = "Level file";
    if (levelError->slot() != 0)
        detail += " for level " + SlotCaption(levelError->slot());
    detail += ":\n" + error.path();
    if (const auto values = levelError->valuesRead())
        detail += "\nThe file ends after " + std::to_string(*values) + " of the " + std::to_string(LevelGridSize) +
                  " values of a level.";
    return detail;
}

} // namespace tolvane
