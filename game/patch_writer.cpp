#include "game/patch_writer.h"

#include "game/crc32.h"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <string_view>

namespace tolvane {
namespace {

using Bytes = std::vector<std::uint8_t>;

// A stretch of the target to give in the patch.
struct Change {
    std::size_t offset;
    std::size_t length;
};

// The stretches where target differs from source, the bytes past the
// source's end included; two of them closer than joinBelow bytes are one,
// since the few equal bytes between cost less than another action or record.
std::vector<Change> Changes(std::span<const std::uint8_t> source, std::span<const std::uint8_t> target,
                            std::size_t joinBelow)
{
    const auto differs = [&](std::size_t i) { return i >= source.size() || source[i] != target[i]; };
    std::vector<Change> changes;
    for (std::size_t i = 0; i < target.size();) {
        const auto mismatch = std::ranges::mismatch(source.subspan(std::min(i, source.size())), target.subspan(i));
        i = static_cast<std::size_t>(mismatch.in2 - target.begin());
        if (i == target.size())
            break;
        const std::size_t begin = i;
        while (i < target.size() && differs(i))
            ++i;
        if (!changes.empty() && begin - (changes.back().offset + changes.back().length) < joinBelow)
            changes.back().length = i - changes.back().offset;
        else
            changes.push_back({begin, i - begin});
    }
    return changes;
}

Bytes Start(std::string_view magic)
{
    return Bytes(magic.begin(), magic.end());
}

void Append(Bytes &out, std::string_view text)
{
    out.insert(out.end(), text.begin(), text.end());
}

void Append(Bytes &out, std::span<const std::uint8_t> bytes)
{
    out.insert(out.end(), bytes.begin(), bytes.end());
}

// BPS's variable-length number: seven bits a byte, the last byte marked by
// its high bit, and each byte after the first counting one more, so that
// every number has a single form.
void AppendNumber(Bytes &out, std::uint64_t number)
{
    for (;;) {
        const auto low = static_cast<std::uint8_t>(number & 0x7F);
        number >>= 7;
        if (number == 0) {
            out.push_back(static_cast<std::uint8_t>(0x80 | low));
            return;
        }
        out.push_back(low);
        --number;
    }
}

void AppendLittleEndian32(Bytes &out, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

void AppendBigEndian(Bytes &out, std::size_t value, int bytes)
{
    for (int i = bytes - 1; i >= 0; --i)
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

enum BpsAction : std::uint64_t { SourceRead = 0, TargetRead = 1 };

void AppendAction(Bytes &out, BpsAction action, std::size_t length)
{
    AppendNumber(out, (static_cast<std::uint64_t>(length - 1) << 2) | action);
}

// A BPS action header costs a byte or two, so two equal bytes between
// changes are cheaper given again than read from the source.
constexpr std::size_t BpsJoinBelow = 3;
// An IPS record header costs five bytes.
constexpr std::size_t IpsJoinBelow = 6;
constexpr std::size_t IpsMaxRecord = 0xFFFF;
constexpr std::size_t IpsMaxSize = std::size_t{1} << 24;
constexpr std::size_t IpsEndMark = 0x454F46; // "EOF" read as an offset

} // namespace

Bytes BpsPatch(std::span<const std::uint8_t> source, std::span<const std::uint8_t> target)
{
    Bytes patch = Start("BPS1");
    AppendNumber(patch, source.size());
    AppendNumber(patch, target.size());
    AppendNumber(patch, 0);
    std::size_t written = 0;
    for (const Change &change : Changes(source, target, BpsJoinBelow)) {
        if (change.offset > written)
            AppendAction(patch, SourceRead, change.offset - written);
        AppendAction(patch, TargetRead, change.length);
        Append(patch, target.subspan(change.offset, change.length));
        written = change.offset + change.length;
    }
    // What is left lies within the source, where the target equals it.
    if (written < target.size())
        AppendAction(patch, SourceRead, target.size() - written);
    AppendLittleEndian32(patch, Crc32(source));
    AppendLittleEndian32(patch, Crc32(target));
    AppendLittleEndian32(patch, Crc32(patch));
    return patch;
}

Bytes IpsPatch(std::span<const std::uint8_t> source, std::span<const std::uint8_t> target)
{
    if (source.size() != target.size() || target.size() > IpsMaxSize)
        throw std::invalid_argument("an IPS patch needs a source and target of one size, 16 MiB at most");
    Bytes patch = Start("PATCH");
    for (Change change : Changes(source, target, IpsJoinBelow)) {
        while (change.length > 0) {
            // Begun a byte early instead, giving that byte again.
            const std::size_t offset = change.offset == IpsEndMark ? change.offset - 1 : change.offset;
            const std::size_t end = std::min(change.offset + change.length, offset + IpsMaxRecord);
            AppendBigEndian(patch, offset, 3);
            AppendBigEndian(patch, end - offset, 2);
            Append(patch, target.subspan(offset, end - offset));
            change = {end, change.offset + change.length - end};
        }
    }
    Append(patch, "EOF");
    return patch;
}

} // namespace tolvane
