#include "game/game_file.h"

#include "game/file_error.h"
#include "game/game_file_check.h"
#include "platform/io/byte_file.h"

#include <algorithm>

namespace tolvane {

std::vector<std::uint8_t> ReadGameFile(const std::string &path)
{
    std::vector<std::uint8_t> bytes(GameImageSize);
    std::uint64_t size = 0;
    WithRole(FileRole::GameFile, [&] {
        platform::InputFile file(path);
        // Whatever follows the first GameImageSize bytes is only counted, into
        // the last part of a block that is overwritten each time.
        std::vector<std::uint8_t> overflow(std::size_t{64} * 1024);
        for (;;) {
            const std::size_t held = static_cast<std::size_t>(std::min<std::uint64_t>(size, GameImageSize));
            const std::span into = held < GameImageSize ? std::span(bytes).subspan(held) : std::span(overflow);
            const std::size_t count = file.Read(into);
            if (count == 0)
                break;
            size += count;
        }
    });
    if (const auto mismatch = FindGameFileMismatch(size, bytes))
        throw FileError(path, *mismatch);
    return bytes;
}

GameFileDifference CompareGameFiles(std::span<const std::uint8_t, GameImageSize> file,
                                    std::span<const std::uint8_t, GameImageSize> base)
{
    GameFileDifference difference;
    for (int k = 1; k <= LevelCount; ++k) {
        const auto entry = [k](std::span<const std::uint8_t, GameImageSize> image) {
            return image.subspan(LevelEntryOffset(k), LevelGridSize);
        };
        if (!std::ranges::equal(entry(file), entry(base)))
            difference.levels.push_back(k);
    }
    difference.outsideLevelTable =
        !std::ranges::equal(file.first<LevelTableOffset>(), base.first<LevelTableOffset>()) ||
        !std::ranges::equal(file.subspan<LevelTableEnd>(), base.subspan<LevelTableEnd>());
    return difference;
}

} // namespace tolvane
