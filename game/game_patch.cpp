/*
 * Applies patches to a game image in memory and works out what they changed. ApplyGamePatch makes
 * the new bytes and accepts them only if they are still a game file; ComparePatched then sorts the
 * differences into levels and bytes outside the level table. PatchStack does both for a series of
 * patches, each on the result of the one before, and notes the levels that several of them change.
 * DescribePatch does both for one patch and keeps only the summary.
 */
#include "game/game_patch.h"

#include "game/crc32.h"
#include "game/file_error.h"
#include "game/game_file_check.h"
#include "game/types.h"
#include "platform/io/byte_file.h"

#include <algorithm>
#include <cstring>

namespace tolvane {
namespace {

// How many bytes of a differ from those of b, of the same size. Blocks that
// are equal, as most are, are passed over at the speed of memcmp.
std::size_t Differing(std::span<const std::uint8_t> a, std::span<const std::uint8_t> b)
{
    constexpr std::size_t Block = 4096;
    std::size_t count = 0;
    for (std::size_t at = 0; at < a.size(); at += Block) {
        // The last block may be shorter: the 956,192 bytes before the level table end with a block
        // of 1,824.
        const std::size_t length = std::min(Block, a.size() - at);
        if (std::memcmp(a.data() + at, b.data() + at, length) == 0)
            continue;
        for (std::size_t i = at; i < at + length; ++i)
            count += a[i] != b[i] ? 1 : 0;
    }
    return count;
}

} // namespace

PatchChange ComparePatched(const std::string &name, std::span<const std::uint8_t, GameImageSize> before,
                           std::span<const std::uint8_t, GameImageSize> after)
{
    PatchChange change{name, {}, 0};
    for (int k = 1; k <= LevelCount; ++k)
        if (!std::ranges::equal(before.subspan(LevelEntryOffset(k), LevelGridSize),
                                after.subspan(LevelEntryOffset(k), LevelGridSize)))
            change.levels.push_back(k);
    change.outsideBytes = Differing(before.first<LevelTableOffset>(), after.first<LevelTableOffset>()) +
                          Differing(before.subspan<LevelTableEnd>(), after.subspan<LevelTableEnd>());
    return change;
}

std::vector<std::uint8_t> ApplyGamePatch(std::span<const std::uint8_t, GameImageSize> game,
                                         std::span<const std::uint8_t> patch, const std::string &name)
{
    std::vector<std::uint8_t> patched = ApplyPatch(game, patch, name);
    // This also ensures that the result has exactly GameImageSize bytes, which the fixed-size
    // spans made from it below rely on.
    if (const auto mismatch = FindGameFileMismatch(patched.size(), patched))
        throw FileError(name, PatchFault{.kind = PatchFault::Kind::NotAGameFile, .mismatch = mismatch});
    return patched;
}

bool IsPatchFile(const std::string &path)
{
    return WithRole(FileRole::Patch, [&] {
        platform::InputFile file(path);
        std::array<std::uint8_t, 8> start{};
        std::size_t read = 0;
        // One Read may give fewer bytes than asked for, so it repeats until eight are there or the
        // file ends. A shorter file is judged by the bytes it has.
        while (read < start.size()) {
            const std::size_t count = file.Read(std::span(start).subspan(read));
            if (count == 0)
                break;
            read += count;
        }
        return PatchFormatOf(std::span(start).first(read)).has_value();
    });
}

std::vector<std::uint8_t> ReadPatchFile(const std::string &path)
{
    return WithRole(FileRole::Patch, [&] {
        platform::InputFile file(path);
        std::vector<std::uint8_t> bytes;
        std::vector<std::uint8_t> block(std::size_t{64} * 1024);
        while (const std::size_t count = file.Read(block))
            bytes.insert(bytes.end(), block.begin(), block.begin() + static_cast<std::ptrdiff_t>(count));
        return bytes;
    });
}

PatchStack::PatchStack(std::span<const std::uint8_t, GameImageSize> game) : start_(game) {}

std::span<const std::uint8_t, GameImageSize> PatchStack::Game() const noexcept
{
    // game_ is empty only until the first patch is applied, since an accepted result never is;
    // until then the starting image is the current one.
    return game_.empty() ? start_ : std::span<const std::uint8_t, GameImageSize>(game_);
}

void PatchStack::Apply(std::span<const std::uint8_t> patch, const std::string &name)
{
    // Whatever fails in applying or comparing throws before a member is touched, so a bad patch
    // leaves the stack as it was.
    std::vector<std::uint8_t> patched = ApplyGamePatch(Game(), patch, name);
    PatchChange change = ComparePatched(name, Game(), std::span<const std::uint8_t, GameImageSize>(patched));
    for (const int k : change.levels) {
        std::optional<std::size_t> &last = lastChanged_[SlotIndex(k)];
        // Each conflict pairs a patch with the latest earlier one that changed the level: if A, B
        // and C all change level 3, it records A with B, then B with C, but not A with C.
        if (last)
            conflicts_.push_back({k, changes_[*last].name, name});
        // The index that this change is about to get from the push_back below.
        last = changes_.size();
    }
    changes_.push_back(std::move(change));
    // Replaced last, because the comparison above still needs the image from before the patch.
    game_ = std::move(patched);
}

PatchInfo DescribePatch(std::span<const std::uint8_t> patch, const std::string &name,
                        std::span<const std::uint8_t, GameImageSize> game)
{
    const auto format = PatchFormatOf(patch);
    if (!format)
        throw FileError(name, PatchFault{.kind = PatchFault::Kind::NotAPatch});
    PatchInfo info{*format, patch.size(), std::nullopt, std::nullopt, std::nullopt};
    // Only a BPS patch carries checksums of its source and target. An intact one made for another
    // file is still described, but returned without a change, as applying it would fail.
    if (*format == PatchFormat::Bps) {
        const BpsHeader header = ReadBpsHeader(patch, name);
        info.sourceCrc = header.sourceCrc;
        info.targetCrc = header.targetCrc;
        // A damaged patch is applied all the same, to fail as it fails
        // when it is applied.
        if (header.intact() && (header.sourceCrc != Crc32(game) || header.sourceSize != game.size()))
            return info;
    }
    // A failure here is passed on to the caller, so a patch that can't be applied gives no
    // PatchInfo.
    const std::vector<std::uint8_t> patched = ApplyGamePatch(game, patch, name);
    info.change = ComparePatched(name, game, std::span<const std::uint8_t, GameImageSize>(patched));
    return info;
}

} // namespace tolvane
