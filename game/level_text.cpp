#include "game/level_text.h"

namespace tolvane {

std::string LevelText(const LevelGrid &grid, int k)
{
    constexpr const char *LineEnd = "\r\n";
    std::string text = "Tolvane level " + std::to_string(k) + " {" + LineEnd;
    for (int r = 0; r < LevelRows; ++r) {
        for (int c = 0; c < LevelColumns; ++c) {
            text += std::to_string(grid[CellIndex(r, c)]);
            const bool lastOfGrid = r == LevelRows - 1 && c == LevelColumns - 1;
            if (!lastOfGrid)
                text += c == LevelColumns - 1 ? "," : ", ";
        }
        text += LineEnd;
    }
    return text + "}" + LineEnd;
}

} // namespace tolvane
