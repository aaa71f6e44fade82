/*
 * Rebuilds a target file from a source and a BPS or IPS patch, and throws when the patch breaks a
 * rule checked here. Both appliers read through Reader, which holds the position in the patch and
 * refuses to go past its end. ApplyBps checks the footer first, replays the actions and then
 * checks the result; ApplyIps starts from a copy of the source and overwrites it record by record.
 */
#include "tests/support/patch_appliers.h"

#include <zlib.h>

#include <algorithm>
#include <stdexcept>
#include <string>

namespace tolvane::test {
namespace {

using Bytes = std::vector<std::uint8_t>;

std::uint32_t ZlibCrc(std::span<const std::uint8_t> bytes)
{
    return static_cast<std::uint32_t>(::crc32(0, bytes.data(), static_cast<uInt>(bytes.size())));
}

class Reader {
public:
    explicit Reader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    std::uint8_t Byte()
    {
        if (at_ >= bytes_.size())
            throw std::runtime_error("the patch ends too soon");
        return bytes_[at_++];
    }

    std::span<const std::uint8_t> Take(std::size_t n)
    {
        // Compared by subtraction, because at_ + n could wrap around for a huge n read from a
        // patch; at_ never exceeds the size. The result is a view into the patch, not a copy.
        if (bytes_.size() - at_ < n)
            throw std::runtime_error("the patch ends too soon");
        at_ += n;
        return bytes_.subspan(at_ - n, n);
    }

    // The decoding loop as the BPS description gives it.
    std::uint64_t Number()
    {
        // Seven bits a byte, lowest first, with the high bit on the last byte. Adding shift after
        // each further byte gives every number one spelling: 0xFF is 127, and 0x00 0x80 is 0 + 128
        // + 0 = 128.
        std::uint64_t data = 0;
        std::uint64_t shift = 1;
        for (;;) {
            const std::uint8_t x = Byte();
            data += (x & 0x7F) * shift;
            if (x & 0x80)
                return data;
            shift <<= 7;
            data += shift;
        }
    }

    std::uint64_t BigEndian(int n)
    {
        std::uint64_t value = 0;
        for (int i = 0; i < n; ++i)
            value = (value << 8) | Byte();
        return value;
    }

    std::size_t at() const { return at_; }
    bool AtEnd() const { return at_ == bytes_.size(); }

private:
    std::span<const std::uint8_t> bytes_;
    std::size_t at_ = 0;
};

std::uint32_t LittleEndian32(std::span<const std::uint8_t> bytes)
{
    // The top byte is made unsigned first, since shifting it by 24 as an int could reach the sign
    // bit.
    return static_cast<std::uint32_t>(bytes[0] | bytes[1] << 8 | bytes[2] << 16 |
                                      static_cast<unsigned>(bytes[3]) << 24);
}

void Require(bool holds, const std::string &what)
{
    if (!holds)
        throw std::runtime_error(what);
}

} // namespace

Bytes ApplyBps(std::span<const std::uint8_t> source, std::span<const std::uint8_t> patch)
{
    constexpr std::size_t Footer = 12;
    Require(patch.size() >= 4 + Footer, "the patch is too short");
    // Three little-endian CRC-32s: source at 0, target at 4, and at 8 the patch's own, which
    // covers all but its last four bytes.
    const auto footer = patch.last(Footer);
    Require(LittleEndian32(footer.subspan(8)) == ZlibCrc(patch.first(patch.size() - 4)), "the patch's CRC-32 differs");
    Require(LittleEndian32(footer.first(4)) == ZlibCrc(source), "the patch is for another source");

    // Without the footer, the reader's end is the end of the actions.
    Reader in(patch.first(patch.size() - Footer));
    const auto magic = in.Take(4);
    Require(std::string(magic.begin(), magic.end()) == "BPS1", "no BPS1 magic");
    Require(in.Number() == source.size(), "the source size differs");
    const std::uint64_t targetSize = in.Number();
    in.Take(in.Number()); // metadata

    Bytes target;
    // The two copy actions each keep their own position, which carries over from one such action
    // to the next.
    std::int64_t sourceRelative = 0;
    std::int64_t targetRelative = 0;
    while (!in.AtEnd()) {
        const std::uint64_t action = in.Number();
        // The low two bits choose the action and the rest is the length less one: 17 is action 1
        // with length (17 >> 2) + 1 = 5.
        const std::uint64_t length = (action >> 2) + 1;
        Require(target.size() + length <= targetSize, "an action writes past the target's end");
        switch (action & 3) {
        case 0: // SourceRead
            // SourceRead has no offset of its own; it copies from the place in the source where
            // the target now ends.
            Require(target.size() + length <= source.size(), "SourceRead past the source's end");
            target.insert(target.end(), source.begin() + static_cast<std::ptrdiff_t>(target.size()),
                          source.begin() + static_cast<std::ptrdiff_t>(target.size() + length));
            break;
        case 1: { // TargetRead
            const auto bytes = in.Take(length);
            target.insert(target.end(), bytes.begin(), bytes.end());
            break;
        }
        case 2: { // SourceCopy
            const std::uint64_t delta = in.Number();
            // The lowest bit is the sign and the rest the distance: 4 moves by +2, 5 by -2.
            sourceRelative += (delta & 1 ? -1 : 1) * static_cast<std::int64_t>(delta >> 1);
            Require(sourceRelative >= 0 && static_cast<std::uint64_t>(sourceRelative) + length <= source.size(),
                    "SourceCopy outside the source");
            for (std::uint64_t i = 0; i < length; ++i)
                target.push_back(source[static_cast<std::size_t>(sourceRelative++)]);
            break;
        }
        default: { // TargetCopy
            const std::uint64_t delta = in.Number();
            targetRelative += (delta & 1 ? -1 : 1) * static_cast<std::int64_t>(delta >> 1);
            // Only the start must lie inside the target. The copy may run into bytes it has just
            // written: with a target of one byte, a start of 0 and length 4 repeat that byte four
            // times.
            Require(targetRelative >= 0 && static_cast<std::size_t>(targetRelative) < target.size(),
                    "TargetCopy outside the target");
            // One byte at a time, as a block copy could not read bytes that this same action
            // appends.
            for (std::uint64_t i = 0; i < length; ++i)
                target.push_back(target[static_cast<std::size_t>(targetRelative++)]);
            break;
        }
        }
    }
    Require(target.size() == targetSize, "the actions do not make the whole target");
    Require(LittleEndian32(footer.subspan(4, 4)) == ZlibCrc(target), "the target's CRC-32 differs");
    return target;
}

Bytes ApplyIps(std::span<const std::uint8_t> source, std::span<const std::uint8_t> patch)
{
    constexpr std::uint64_t EndMark = 0x454F46;
    Reader in(patch);
    const auto magic = in.Take(5);
    Require(std::string(magic.begin(), magic.end()) == "PATCH", "no PATCH magic");
    Bytes target(source.begin(), source.end());
    for (;;) {
        const std::uint64_t offset = in.BigEndian(3);
        // The end mark is the letters "EOF" read as an offset, so it is tested before a size is
        // read.
        if (offset == EndMark)
            break;
        std::uint64_t size = in.BigEndian(2);
        Bytes data;
        // Size 0 marks a run: a two-byte count and one byte to repeat, so 00 00 00 05 41 gives
        // five bytes 0x41.
        if (size == 0) { // a run of one byte
            size = in.BigEndian(2);
            data.assign(size, in.Byte());
        } else {
            const auto bytes = in.Take(size);
            data.assign(bytes.begin(), bytes.end());
        }
        // A record may reach past the end and make the target longer; a gap is filled with zeros.
        if (target.size() < offset + size)
            target.resize(offset + size);
        std::copy(data.begin(), data.end(), target.begin() + static_cast<std::ptrdiff_t>(offset));
    }
    Require(in.AtEnd(), "bytes after EOF");
    return target;
}

} // namespace tolvane::test
