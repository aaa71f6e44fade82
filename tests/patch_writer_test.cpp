/*
 * Checks the patches that BpsPatch and IpsPatch write, first against bytes worked out by hand and
 * then by applying them. The exact comparisons fix the encoding, while the round trips ask just
 * that the target comes back, through the appliers in the test support code. Base and Changed
 * supply sources and targets with known differences for those round trips. The last tests cover
 * limits of the formats: targets of another size, the offset that spells the IPS end mark, and
 * input that IPS cannot express.
 */
#include "game/patch_writer.h"

#include "tests/support/patch_appliers.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <zlib.h>

#include <stdexcept>
#include <string>

namespace tolvane {
namespace {

// GoogleTest finds it by argument-dependent lookup, which tidy does not see.
using test::PrintTo; // NOLINT(misc-unused-using-decls)

using test::Bytes;
using test::Noise;

std::uint32_t ZlibCrc(const Bytes &bytes)
{
    return static_cast<std::uint32_t>(::crc32(0, bytes.data(), static_cast<uInt>(bytes.size())));
}

void AppendLittleEndian(Bytes &bytes, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

TEST(BpsPatchTest, IsWhatTheFormatSaysByteForByte)
{
    // 128 equal bytes: sizes of 128, which take two bytes each, and one
    // SourceRead of 128, ((128 - 1) << 2) | 0 = 508.
    const Bytes same(128, 7);
    Bytes expected = test::BytesOf("BPS1");
    // The first 0x00 counts 0, going on to a second byte adds 128, and 0x80 adds nothing and ends
    // the number. For the action, 0x7C 0x82 is 124 + 128 + 2 * 128 = 508.
    expected.insert(expected.end(), {0x00, 0x80, 0x00, 0x80, 0x80, 0x7C, 0x82});
    AppendLittleEndian(expected, ZlibCrc(same));
    AppendLittleEndian(expected, ZlibCrc(same));
    AppendLittleEndian(expected, ZlibCrc(expected));
    EXPECT_EQ(BpsPatch(same, same), expected);

    // One byte changed in the middle: SourceRead 2, TargetRead 1, SourceRead 3.
    const Bytes source = test::BytesOf("abcdef");
    const Bytes target = test::BytesOf("abXdef");
    Bytes one = test::BytesOf("BPS1");
    // Each size of 6 is 0x86, and 0x80 says there is no metadata. The actions are 0x84 for (2 - 1)
    // << 2, 0x81 with its letter, and 0x88 for (3 - 1) << 2.
    one.insert(one.end(), {0x86, 0x86, 0x80, 0x84, 0x81, 'X', 0x88});
    AppendLittleEndian(one, ZlibCrc(source));
    AppendLittleEndian(one, ZlibCrc(target));
    AppendLittleEndian(one, ZlibCrc(one));
    EXPECT_EQ(BpsPatch(source, target), one);
}

TEST(IpsPatchTest, IsWhatTheFormatSaysByteForByte)
{
    const Bytes expected = {'P', 'A', 'T', 'C', 'H', 0, 0, 2, 0, 1, 'X', 'E', 'O', 'F'};
    EXPECT_EQ(IpsPatch(test::BytesOf("abcdef"), test::BytesOf("abXdef")), expected);
    // Equal files give no records, just the magic and the end mark.
    EXPECT_EQ(IpsPatch(test::BytesOf("abc"), test::BytesOf("abc")), test::BytesOf("PATCHEOF"));
}

struct RoundTripCase {
    const char *name;
    Bytes source;
    Bytes target;
};

// Every byte in a stretch is sure to differ: ~ flips its top bit, and the mask 0x7F keeps the
// noise from flipping it back. Stretches must lie within the bytes and must not overlap, as a
// second pass could restore a value. Each gets its own seed.
Bytes Changed(Bytes bytes, std::initializer_list<std::pair<std::size_t, std::size_t>> stretches, std::uint32_t seed)
{
    for (const auto &[offset, length] : stretches) {
        const Bytes noise = Noise(length, seed++);
        for (std::size_t i = 0; i < length; ++i)
            bytes[offset + i] = static_cast<std::uint8_t>(~bytes[offset + i] ^ (noise[i] & 0x7F));
    }
    return bytes;
}

const Bytes Base = Noise(300'000, 1);

// ChangesCloseTogether leaves single unchanged bytes at 503 and 506 and a gap of 12 before 520, so
// a writer may join some changes and split others. In LongerThanAnIpsRecord, 70,000 needs more
// than one record, while 65,535 is the most that one can hold.
const RoundTripCase RoundTripCases[] = {
    {"Unchanged", Base, Base},
    {"OneByte", Base, Changed(Base, {{1000, 1}}, 2)},
    {"FirstAndLastBytes", Base, Changed(Base, {{0, 1}, {Base.size() - 1, 1}}, 3)},
    {"ChangesCloseTogether", Base, Changed(Base, {{500, 3}, {504, 2}, {507, 1}, {520, 9}}, 4)},
    {"LongerThanAnIpsRecord", Base, Changed(Base, {{10, 70'000}, {200'000, 65'535}}, 5)},
    {"Everything", Base, Changed(Base, {{0, Base.size()}}, 6)},
    {"Empty", {}, {}},
};

class PatchRoundTripTest : public testing::TestWithParam<RoundTripCase> {};

TEST_P(PatchRoundTripTest, AppliedPatchGivesTheTarget)
{
    const RoundTripCase &c = GetParam();
    EXPECT_EQ(test::ApplyBps(c.source, BpsPatch(c.source, c.target)), c.target);
    EXPECT_EQ(test::ApplyIps(c.source, IpsPatch(c.source, c.target)), c.target);
}

INSTANTIATE_TEST_SUITE_P(Changes, PatchRoundTripTest, testing::ValuesIn(RoundTripCases), test::CaseName());

TEST(BpsPatchTest, TakesTargetsOfAnotherSize)
{
    const Bytes source = Noise(1000, 7);
    Bytes longer = source;
    longer.insert(longer.end(), 500, 9);
    for (const Bytes &target : {longer, Bytes(source.begin(), source.begin() + 600), Bytes{}})
        EXPECT_EQ(test::ApplyBps(source, BpsPatch(source, target)), target) << target.size();
}

TEST(IpsPatchTest, NoRecordBeginsWhereItWouldReadAsTheEnd)
{
    // These three bytes are "EOF" in ASCII, so a reader would take a record at this offset for the
    // end of the patch.
    constexpr std::size_t EndMark = 0x454F46;
    const Bytes source(EndMark + 100, 0);
    Bytes target = source;
    target[EndMark] = 1;
    // A second change 50 bytes on must stay out of the first record, whose size is expected to be
    // exactly 2.
    target[EndMark + 50] = 2;
    const Bytes patch = IpsPatch(source, target);
    EXPECT_EQ(test::ApplyIps(source, patch), target);
    // The record for EndMark begins a byte early, with that byte as it is.
    const Bytes record = {0x45, 0x4F, 0x45, 0, 2, 0, 1};
    EXPECT_NE(std::search(patch.begin(), patch.end(), record.begin(), record.end()), patch.end());
}

TEST(IpsPatchTest, RefusesWhatIpsCannotSay)
{
    EXPECT_THROW(IpsPatch(Bytes(10), Bytes(11)), std::invalid_argument);
    // One byte more than 3-byte offsets can reach. Source and target are the same, so the size
    // alone must cause the refusal.
    const Bytes huge((std::size_t{1} << 24) + 1);
    EXPECT_THROW(IpsPatch(huge, huge), std::invalid_argument);
}

} // namespace
} // namespace tolvane
