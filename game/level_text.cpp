/*
 * Turns a level grid into text and writes that text to disk. The whole text is built before the
 * file is opened, and a platform failure reaches the caller as a FileError carrying the level-file
 * role and the slot.
 */
#include "game/level_text.h"

#include "game/file_error.h"
#include "platform/io/byte_file.h"

#include <span>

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

void SaveLevelFile(const std::string &path, const LevelGrid &grid, int k, std::optional<int> slot)
{
    const std::string text = LevelText(grid, k);
    try {
        platform::SaveFile file(path);
        file.Write(std::span(reinterpret_cast<const std::uint8_t *>(text.data()), text.size()));
        file.Commit();
    } catch (const FileError &) {
        // A FileError is itself an InOutError, so it is caught first; otherwise the handler below
        // would wrap it a second time.
        throw;
    } catch (const platform::InOutError &failure) {
        throw FileError(failure, FileRole::LevelFile, slot);
    }
}

} // namespace tolvane
