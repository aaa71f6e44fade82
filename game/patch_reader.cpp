/*
 * Applies a BPS or IPS patch to a source held in memory and returns the target as new bytes.
 * ApplyPatch picks the format by the first bytes; both formats are then walked with a PatchReader,
 * and a fault leaves as a FileError under the patch's name. For BPS, ReadBpsHeader reads header
 * and footer first, BpsTarget runs the actions while BpsCrcs counts the CRC-32s of source and
 * target, and ApplyBps compares them before it gives the target out. An IPS patch carries no
 * CRC-32, so only its structure is checked.
 */
#include "game/patch_reader.h"

#include "game/crc32.h"
#include "game/file_error.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <string_view>

namespace tolvane {
namespace {

using Bytes = std::vector<std::uint8_t>;
using Kind = PatchFault::Kind;

constexpr std::string_view BpsMagic = "BPS1";
constexpr std::string_view IpsMagic = "PATCH";
// The three CRC-32s at a BPS patch's end.
constexpr std::size_t BpsFooterSize = 12;
constexpr std::uint32_t IpsEndMark = 0x454F46; // "EOF" read as an offset
constexpr std::size_t IpsTruncationSize = 3;

// A record reaches at most offset 0xFFFFFF plus 0xFFFF bytes, 16842750 in all. ApplyIps relies on
// this and does not test the limit itself.
static_assert(0xFFFFFF + 0xFFFF <= PatchTargetLimit, "every IPS patch is within the limit");

bool Begins(std::span<const std::uint8_t> bytes, std::string_view magic)
{
    // The size is tested first so that memcmp never reads past a short patch.
    return bytes.size() >= magic.size() && std::memcmp(bytes.data(), magic.data(), magic.size()) == 0;
}

[[noreturn]] void Fail(const std::string &name, PatchFault fault)
{
    throw FileError(name, fault);
}

[[noreturn]] void Fail(const std::string &name, Kind kind, std::uint64_t offset = 0)
{
    Fail(name, PatchFault{.kind = kind, .offset = offset});
}

std::uint32_t LittleEndian32(std::span<const std::uint8_t> bytes)
{
    // There must be at least four bytes. The bytes 78 56 34 12 give 0x12345678.
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i)
        value |= static_cast<std::uint32_t>(bytes[i]) << (8 * i);
    return value;
}

// Reads a patch from its start up to end, each read checked against it.
class PatchReader {
public:
    PatchReader(std::span<const std::uint8_t> patch, std::size_t end, const std::string &name)
        : patch_(patch), end_(end), name_(name)
    {
    }

    std::size_t at() const noexcept { return at_; }
    bool AtEnd() const noexcept { return at_ == end_; }
    // Nothing is checked here, so the bytes must be known to be there: past end_, Left() would
    // wrap round to a huge number.
    void Skip(std::size_t count) { at_ += count; }
    std::size_t Left() const noexcept { return end_ - at_; }

    // The next count bytes of what begins at start, which must be there.
    std::span<const std::uint8_t> Take(std::uint64_t count, std::size_t start)
    {
        // count is compared in 64 bits before it is narrowed and before at_ moves, so a huge count
        // cannot wrap. start serves only the message: it is where the item being read began, not
        // where the read stands.
        if (count > Left())
            Fail(name_, Kind::CutShort, start);
        at_ += static_cast<std::size_t>(count);
        return patch_.subspan(at_ - static_cast<std::size_t>(count), static_cast<std::size_t>(count));
    }

    std::uint64_t BigEndian(std::size_t bytes, std::size_t start)
    {
        std::uint64_t value = 0;
        for (const std::uint8_t byte : Take(bytes, start))
            value = value << 8 | byte;
        return value;
    }

    // BPS's number: seven bits a byte from the lowest, the last byte marked
    // by its high bit, each byte after the first counting one more.
    std::uint64_t Number()
    {
        // One byte covers 0 to 127, with 0xFF as 127. For 00 80, the first byte adds 0 and has no
        // high bit, so shift becomes 128 and is added; the second adds 0 and ends the number at
        // 128.
        constexpr std::uint64_t Largest = std::numeric_limits<std::uint64_t>::max();
        const std::size_t start = at_;
        std::uint64_t number = 0;
        std::uint64_t shift = 1;
        for (;;) {
            const std::uint8_t byte = Take(1, start)[0];
            const std::uint64_t bits = byte & 0x7F;
            // The limits are tested by division and subtraction, as the product or sum itself
            // could overflow. bits > 0 also keeps the division from dividing by zero.
            if (bits > 0 && (shift > Largest / bits || bits * shift > Largest - number))
                Fail(name_, Kind::NumberTooLarge, start);
            number += bits * shift;
            if (byte & 0x80)
                return number;
            if (shift > (Largest >> 7) || (shift << 7) > Largest - number)
                Fail(name_, Kind::NumberTooLarge, start);
            shift <<= 7;
            number += shift;
        }
    }

private:
    std::span<const std::uint8_t> patch_;
    std::size_t end_;
    // Held by reference, so the string must outlive the reader.
    const std::string &name_;
    std::size_t at_ = 0;
};

// A BPS copy's offset, moved by the signed distance that the number encodes
// in its lowest bit and the rest; nothing when it would leave [0, limit].
std::optional<std::uint64_t> Moved(std::uint64_t offset, std::uint64_t number, std::uint64_t limit)
{
    // With offset 10, the number 5 is odd and moves back by 2 to 8, while 4 moves forward by 2 to
    // 12. The result may equal limit, so the callers still test that there are bytes from there
    // on.
    const std::uint64_t distance = number >> 1;
    if (number & 1)
        return distance <= offset ? std::optional(offset - distance) : std::nullopt;
    return distance <= limit - std::min(offset, limit) ? std::optional(offset + distance) : std::nullopt;
}

enum BpsAction : std::uint64_t { SourceRead = 0, TargetRead = 1, SourceCopy = 2, TargetCopy = 3 };

// The target that the actions of a BPS patch make, and the CRC-32s of it
// and of the source.
struct BpsResult {
    Bytes target;
    std::uint32_t sourceCrc;
    std::uint32_t targetCrc;
};

// Both CRC-32s as the target is made, which costs one pass over the game
// rather than two: a SourceRead's bytes are the same stretch in the source
// and the target, and the CRC-32 of that stretch goes into both.
class BpsCrcs {
public:
    explicit BpsCrcs(std::span<const std::uint8_t> source) : source_(source) {}

    void SourceRead(std::size_t at, std::size_t count)
    {
        // First come the source bytes that no SourceRead has covered. After a stretch of 10 bytes
        // at 0, one at 30 counts bytes 10 to 29 here before its own. at must not be below
        // counted_, which holds because BpsTarget passes its growing position.
        sourceCrc_ = Crc32(source_.subspan(counted_, at - counted_), sourceCrc_);
        const std::uint32_t stretch = Crc32(source_.subspan(at, count));
        sourceCrc_ = Crc32Combine(sourceCrc_, stretch, count);
        targetCrc_ = Crc32Combine(targetCrc_, stretch, count);
        counted_ = at + count;
    }

    void Made(std::span<const std::uint8_t> bytes) { targetCrc_ = Crc32(bytes, targetCrc_); }

    // The rest of the source is added without changing any member, so the result covers the whole
    // source even if no SourceRead came.
    std::uint32_t Source() const { return Crc32(source_.subspan(counted_), sourceCrc_); }
    std::uint32_t Target() const noexcept { return targetCrc_; }

private:
    std::span<const std::uint8_t> source_;
    // The source's bytes before counted_ are in sourceCrc_.
    std::size_t counted_ = 0;
    std::uint32_t sourceCrc_ = 0;
    std::uint32_t targetCrc_ = 0;
};

// Makes the target of the actions of a BPS patch whose header is read.
BpsResult BpsTarget(std::span<const std::uint8_t> source, std::span<const std::uint8_t> patch, const BpsHeader &header,
                    const std::string &name)
{
    // The reader stops before the footer, so the CRC-32s there cannot be taken for actions.
    PatchReader in(patch, patch.size() - BpsFooterSize, name);
    in.Skip(header.actions);
    // ApplyBps has already refused sizes above PatchTargetLimit; without that, a false size in the
    // header would be reserved here.
    const auto targetSize = static_cast<std::size_t>(header.targetSize);
    Bytes target;
    target.reserve(targetSize);
    BpsCrcs crcs(source);
    std::size_t made = 0;
    // The two copy offsets are separate and last from action to action: each copy's distance
    // counts from the end of the previous copy of its kind.
    std::uint64_t sourceOffset = 0;
    std::uint64_t targetOffset = 0;
    while (!in.AtEnd()) {
        const std::size_t start = in.at();
        const std::uint64_t action = in.Number();
        // The low two bits are the action and the rest is the length less one: 13 is a TargetRead
        // (13 & 3 = 1) of 13 / 4 + 1 = 4 bytes. An action thus makes at least one byte.
        const std::uint64_t length = (action >> 2) + 1;
        if (length > targetSize - made)
            Fail(name, {.kind = Kind::PastTargetEnd, .offset = start, .total = header.targetSize});
        const auto count = static_cast<std::size_t>(length);
        switch (action & 3) {
        case SourceRead: {
            // A SourceRead has no offset of its own: it takes the source's bytes from the position
            // where the target now stands.
            if (made + count > source.size())
                Fail(name, Kind::OutsideSource, start);
            const auto bytes = source.subspan(made, count);
            target.insert(target.end(), bytes.begin(), bytes.end());
            crcs.SourceRead(made, count);
            break;
        }
        case TargetRead: {
            const auto bytes = in.Take(length, start);
            target.insert(target.end(), bytes.begin(), bytes.end());
            break;
        }
        case SourceCopy: {
            const auto from = Moved(sourceOffset, in.Number(), source.size());
            if (!from || length > source.size() - *from)
                Fail(name, Kind::OutsideSource, start);
            const auto bytes = source.subspan(static_cast<std::size_t>(*from), count);
            target.insert(target.end(), bytes.begin(), bytes.end());
            sourceOffset = *from + length;
            break;
        }
        case TargetCopy: {
            const auto from = Moved(targetOffset, in.Number(), made);
            // Only the first byte must exist already. With the target "ab", a copy of 3 bytes from
            // 1 gives "abbbb", as each new byte is there in time for the next.
            if (!from || *from >= made)
                Fail(name, Kind::OutsideTarget, start);
            // The bytes may overlap those being made: a run repeats.
            for (std::size_t i = 0; i < count; ++i)
                target.push_back(target[static_cast<std::size_t>(*from) + i]);
            targetOffset = *from + length;
            break;
        }
        }
        // A SourceRead has already put its stretch into both CRC-32s. made must still mark where
        // this action's bytes begin, so it moves on only afterwards.
        if ((action & 3) != SourceRead)
            crcs.Made(std::span(target).subspan(made));
        made += count;
    }
    if (made < targetSize)
        Fail(name, {.kind = Kind::TargetShort, .offset = in.at(), .count = made, .total = header.targetSize});
    return {std::move(target), crcs.Source(), crcs.Target()};
}

} // namespace

std::optional<PatchFormat> PatchFormatOf(std::span<const std::uint8_t> patch)
{
    if (Begins(patch, BpsMagic))
        return PatchFormat::Bps;
    if (Begins(patch, IpsMagic))
        return PatchFormat::Ips;
    return std::nullopt;
}

BpsHeader ReadBpsHeader(std::span<const std::uint8_t> patch, const std::string &name)
{
    if (!Begins(patch, BpsMagic))
        Fail(name, Kind::NotAPatch);
    // This must come before the subtraction below, which would wrap for a patch shorter than the
    // footer. The shortest patch let through has 4 + 12 = 16 bytes.
    if (patch.size() < BpsMagic.size() + BpsFooterSize)
        Fail(name, Kind::CutShort, BpsMagic.size());
    PatchReader in(patch, patch.size() - BpsFooterSize, name);
    in.Skip(BpsMagic.size());
    BpsHeader header{};
    header.sourceSize = in.Number();
    header.targetSize = in.Number();
    const std::size_t metadata = in.at();
    header.metadataSize = in.Number();
    // The metadata is not used, but Take checks that it fits, which Skip would not. A fault is
    // reported at the metadata's length number.
    in.Take(header.metadataSize, metadata);
    header.actions = in.at();
    const auto footer = patch.last(BpsFooterSize);
    header.sourceCrc = LittleEndian32(footer.first(4));
    header.targetCrc = LittleEndian32(footer.subspan(4, 4));
    header.patchCrc = LittleEndian32(footer.subspan(8));
    // The last four bytes are left out because they hold the patch's own CRC-32.
    header.bytesCrc = Crc32(patch.first(patch.size() - 4));
    return header;
}

Bytes ApplyBps(std::span<const std::uint8_t> source, std::span<const std::uint8_t> patch, const std::string &name)
{
    const BpsHeader header = ReadBpsHeader(patch, name);
    const auto wrongSource = [&](std::uint32_t crc) {
        Fail(name, {.kind = Kind::SourceCrc, .expected = header.sourceCrc, .actual = crc});
    };
    // The source is blamed for a wrong size only if the patch is intact, since a damaged one may
    // have a wrong sourceSize.
    if (header.intact() && header.sourceSize != source.size())
        wrongSource(Crc32(source));
    if (header.targetSize > PatchTargetLimit)
        Fail(name, {.kind = Kind::TargetTooLarge, .total = header.targetSize});
    // The actions of an intact patch fail the same on any source of its
    // size, so its source's CRC-32 can be counted as they are read.
    BpsResult result = BpsTarget(source, patch, header, name);
    // Tested only after the actions have run, so a damaged patch whose actions fail is reported
    // with the offset of that fault.
    if (!header.intact())
        Fail(name, {.kind = Kind::PatchCrc, .expected = header.patchCrc, .actual = header.bytesCrc});
    // The source comes before the target, because a wrong source would usually spoil the target's
    // CRC-32 too.
    if (result.sourceCrc != header.sourceCrc)
        wrongSource(result.sourceCrc);
    if (result.targetCrc != header.targetCrc)
        Fail(name, {.kind = Kind::TargetCrc, .expected = header.targetCrc, .actual = result.targetCrc});
    // A member of a local is not moved by a plain return; without std::move the target would be
    // copied.
    return std::move(result.target);
}

Bytes ApplyIps(std::span<const std::uint8_t> source, std::span<const std::uint8_t> patch, const std::string &name)
{
    if (!Begins(patch, IpsMagic))
        Fail(name, Kind::NotAPatch);
    PatchReader in(patch, patch.size(), name);
    in.Skip(IpsMagic.size());
    Bytes target(source.begin(), source.end());
    // Where bytes go, past the end as well.
    const auto room = [&](std::uint64_t offset, std::uint64_t length) {
        // If offset lies past the present end, the gap is filled with zeros. The iterator returned
        // holds only until the next resize.
        const auto end = static_cast<std::size_t>(offset + length);
        if (target.size() < end)
            target.resize(end);
        return target.begin() + static_cast<std::ptrdiff_t>(offset);
    };
    for (;;) {
        const std::size_t start = in.at();
        if (in.AtEnd())
            Fail(name, Kind::NoEndMark, start);
        const std::uint64_t offset = in.BigEndian(3, start);
        if (offset == IpsEndMark)
            break;
        const std::uint64_t length = in.BigEndian(2, start);
        // A length of 0 marks a run: offset 00 00 10, length 00 00, run 00 05 and value FF fill
        // bytes 16 to 20 with FF.
        if (length == 0) {
            const std::uint64_t run = in.BigEndian(2, start);
            const std::uint8_t value = in.Take(1, start)[0];
            // For an empty run, room would still lengthen the target up to offset, so it is not
            // called.
            if (run > 0)
                std::fill_n(room(offset, run), run, value);
        } else {
            const auto bytes = in.Take(length, start);
            std::copy(bytes.begin(), bytes.end(), room(offset, length));
        }
    }
    const std::size_t end = in.at() - 3;
    // Exactly three bytes after the mark are a size to cut the target to. A size that is not
    // smaller changes nothing, and any other number of bytes left over is a fault.
    if (in.Left() == IpsTruncationSize) {
        const std::uint64_t size = in.BigEndian(IpsTruncationSize, in.at());
        if (size < target.size())
            target.resize(static_cast<std::size_t>(size));
    } else if (!in.AtEnd()) {
        Fail(name, {.kind = Kind::BytesAfterEnd, .offset = end, .count = in.Left()});
    }
    return target;
}

Bytes ApplyPatch(std::span<const std::uint8_t> source, std::span<const std::uint8_t> patch, const std::string &name)
{
    const auto format = PatchFormatOf(patch);
    if (!format)
        Fail(name, Kind::NotAPatch);
    return *format == PatchFormat::Ips ? ApplyIps(source, patch, name) : ApplyBps(source, patch, name);
}

} // namespace tolvane
