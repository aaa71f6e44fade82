#include "game/game_file.h"

#include "game/crc32.h"
#include "game/file_error.h"
#include "game/game_file_check.h"
#include "game/messages.h"
#include "game/types.h"
#include "platform/io/byte_file.h"
#include "platform/io/standard_streams.h"

#include <algorithm>
#include <array>
#include <bitset>
#include <cstring>
#include <optional>

namespace tolvane {
namespace {

constexpr std::size_t BlockSize = std::size_t{64} * 1024;
constexpr std::size_t HeaderSize = FxeLengthOffset + 4;

// When the file that source reads last changed: a file has a stamp,
// standard input none.
std::optional<platform::FileStamp> StampOf(const platform::InputFile &file)
{
    return file.Stamp();
}

std::optional<platform::FileStamp> StampOf(const platform::StandardInput &)
{
    return std::nullopt;
}

// Reads all that open() gives, a file or standard input named name, each
// read into the span that into gives for the offset reached, which it then
// hands to seen; checks what recognises a game file of Tolvane. Fails as
// ReadGameFile does.
template <class Open, class Into, class Seen>
void ReadBlocks(const std::string &name, Open &&open, Into &&into, Seen &&seen)
{
    std::array<std::uint8_t, HeaderSize> header{};
    std::uint64_t size = 0;
    WithRole(FileRole::GameFile, [&] {
        auto source = open();
        // A file of another size is told before it is read, however long.
        const std::optional<platform::FileStamp> before = StampOf(source);
        if (before && before->size != GameImageSize)
            throw FileError(name, GameFileMismatch{GameFileMismatch::Part::Size, before->size});
        for (;;) {
            const std::span<std::uint8_t> block = into(size);
            const std::size_t count = source.Read(block);
            if (count == 0)
                break;
            if (size < HeaderSize)
                std::memcpy(header.data() + size, block.data(),
                            std::min<std::size_t>(count, HeaderSize - static_cast<std::size_t>(size)));
            seen(size, block.first(count));
            size += count;
        }
        // Written to while it was read, it holds a mix of old and new bytes.
        if (before && (size != before->size || StampOf(source) != before))
            throw FileError(name, FileRole::GameFile, ChangedWhileRead{});
    });
    const auto start = std::span(header).first(static_cast<std::size_t>(std::min<std::uint64_t>(size, HeaderSize)));
    if (const auto mismatch = FindGameFileMismatch(size, start))
        throw FileError(name, *mismatch);
}

// What differs between bytes at offset of a file and the same stretch of base.
class Differences {
public:
    explicit Differences(std::span<const std::uint8_t, GameImageSize> base) : base_(base) {}

    void Compare(std::uint64_t offset, std::span<const std::uint8_t> bytes)
    {
        if (offset >= GameImageSize)
            return;
        const auto begin = static_cast<std::size_t>(offset);
        bytes = bytes.first(std::min(bytes.size(), GameImageSize - begin));
        if (std::ranges::equal(bytes, base_.subspan(begin, bytes.size())))
            return;
        // Each part of the image that the bytes overlap, compared on its own.
        const auto differs = [&](std::size_t from, std::size_t to) {
            from = std::max(from, begin);
            to = std::min(to, begin + bytes.size());
            return from < to &&
                   !std::ranges::equal(bytes.subspan(from - begin, to - from), base_.subspan(from, to - from));
        };
        outside_ = outside_ || differs(0, LevelTableOffset) || differs(LevelTableEnd, GameImageSize);
        for (int k = 1; k <= LevelCount; ++k)
            if (differs(LevelEntryOffset(k), LevelEntryOffset(k) + LevelGridSize))
                levels_.set(SlotIndex(k));
    }

    GameFileDifference Result() const
    {
        GameFileDifference difference;
        for (int k = 1; k <= LevelCount; ++k)
            if (levels_.test(SlotIndex(k)))
                difference.levels.push_back(k);
        difference.outsideLevelTable = outside_;
        return difference;
    }

private:
    std::span<const std::uint8_t, GameImageSize> base_;
    std::bitset<LevelCount> levels_;
    bool outside_ = false;
};

// The CRC-32 of what open() gives and how it differs from base, read a
// block at a time.
template <class Open>
GameFileInfo Inspect(const std::string &name, Open &&open, std::span<const std::uint8_t, GameImageSize> base)
{
    std::vector<std::uint8_t> block(BlockSize);
    std::uint32_t crc = 0;
    Differences differences(base);
    ReadBlocks(
        name, open, [&](std::uint64_t) { return std::span(block); },
        [&](std::uint64_t offset, std::span<const std::uint8_t> bytes) {
            crc = Crc32(bytes, crc);
            differences.Compare(offset, bytes);
        });
    return {crc, differences.Result()};
}

} // namespace

std::vector<std::uint8_t> ReadGameFile(const std::string &path)
{
    std::vector<std::uint8_t> bytes(GameImageSize);
    // Whatever follows the first GameImageSize bytes is only counted.
    std::vector<std::uint8_t> overflow(BlockSize);
    ReadBlocks(
        path, [&] { return platform::InputFile(path); },
        [&](std::uint64_t offset) {
            return offset < GameImageSize ? std::span(bytes).subspan(static_cast<std::size_t>(offset))
                                          : std::span(overflow);
        },
        [](std::uint64_t, std::span<const std::uint8_t>) {});
    return bytes;
}

GameFileInfo InspectGameFile(const std::string &path, std::span<const std::uint8_t, GameImageSize> base)
{
    return Inspect(
        path, [&] { return platform::InputFile(path); }, base);
}

GameFileInfo InspectGameStandardInput(std::span<const std::uint8_t, GameImageSize> base)
{
    const std::string name(StandardInputName);
    return Inspect(
        name, [&] { return platform::StandardInput(name); }, base);
}

} // namespace tolvane
