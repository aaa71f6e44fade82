/*
 * Checks how BPS and IPS patches are applied and refused, and what the user is told of a refusal.
 * Small builders assemble patches byte by byte, so the tables can pair a patch with the exact
 * target or fault expected, independently of the program's own writers. One parameterised suite
 * applies the good patches, another compares the fault carried by the FileError, and a third turns
 * faults into text without a patch. Further tests feed in the writers' patches, whole and cut
 * short. The tables are built at start-up from Source and Good, which must therefore stand above
 * them.
 */
#include "game/patch_reader.h"

#include "game/file_error.h"
#include "game/messages.h"
#include "game/patch_writer.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <zlib.h>

#include <optional>
#include <string>
#include <vector>

namespace tolvane {
namespace {

// GoogleTest finds it by argument-dependent lookup, which tidy does not see.
using test::PrintTo; // NOLINT(misc-unused-using-decls)

using test::Bytes;
using test::Noise;
using test::operator+; // NOLINT(misc-unused-using-decls): tidy misses its use as an operator
using Kind = PatchFault::Kind;

Bytes B(const std::string &text)
{
    return test::BytesOf(text);
}

// Appends the CRC-32 of one buffer to another, lowest byte first: 0x1A2B3C4D goes in as 4D 3C 2B
// 1A. The sum is taken before the first push_back, so both arguments may be the same vector, as
// they are when a patch gets its own CRC.
void AppendCrc(Bytes &bytes, const Bytes &of)
{
    const auto crc = static_cast<std::uint32_t>(::crc32(0, of.data(), static_cast<uInt>(of.size())));
    for (int i = 0; i < 4; ++i)
        bytes.push_back(static_cast<std::uint8_t>(crc >> (8 * i)));
}

// A BPS patch written by hand: the header with each size a one-byte number,
// the metadata, the actions as given, and the three CRC-32s.
Bytes Bps(const Bytes &source, const Bytes &target, const Bytes &actions, const std::string &metadata = {})
{
    // The top bit marks the last byte of a number, so 8 becomes 0x88. From 0x80 on, the value
    // would run into that bit. EXPECT_LT is used because an ASSERT cannot stand in a function that
    // returns a value.
    const auto number = [](std::size_t n) {
        EXPECT_LT(n, 0x80U) << "one-byte numbers only";
        return static_cast<std::uint8_t>(0x80 | n);
    };
    Bytes patch = B("BPS1") + Bytes{number(source.size()), number(target.size()), number(metadata.size())} +
                  B(metadata) + actions;
    // The order is fixed: source, target, then the patch itself. The last CRC covers the two
    // before it, so it has to be computed after they are in place.
    AppendCrc(patch, source);
    AppendCrc(patch, target);
    AppendCrc(patch, patch);
    return patch;
}

// One-byte action numbers: length 1 to 32 and the kind.
std::uint8_t SourceRead(int length)
{
    // The kind takes the two lowest bits and length - 1 the five above them: SourceRead(8) is 0x80
    // | 7 << 2 | 0 = 0x9C. A length of 33 would shift into the end flag and read as 1. SourceRead
    // takes its bytes from the source at the offset the target has reached, so it needs no
    // operand.
    return static_cast<std::uint8_t>(0x80 | (length - 1) << 2 | 0);
}
std::uint8_t TargetRead(int length)
{
    // The literal bytes have to follow in the action list, as many as the length says:
    // TargetRead(3) is 0x89 and then three bytes.
    return static_cast<std::uint8_t>(0x80 | (length - 1) << 2 | 1);
}
std::uint8_t SourceCopy(int length)
{
    // Has to be followed by a Relative, which moves a source position kept from one SourceCopy to
    // the next. That position starts at 0 and ends up after the bytes copied.
    return static_cast<std::uint8_t>(0x80 | (length - 1) << 2 | 2);
}
std::uint8_t TargetCopy(int length)
{
    // Also followed by a Relative, but this one moves a separate position within the target made
    // so far. TargetCopy(6) is 0x80 | 5 << 2 | 3 = 0x97.
    return static_cast<std::uint8_t>(0x80 | (length - 1) << 2 | 3);
}
// A one-byte relative offset: the distance, and its sign in the lowest bit.
std::uint8_t Relative(int distance)
{
    // Relative(4) is 0x88 and Relative(-8) is 0x80 | 8 << 1 | 1 = 0x91. Distances must stay within
    // 63 either way, since 64 << 1 already reaches the end flag.
    return static_cast<std::uint8_t>(0x80 | (distance < 0 ? (-distance) << 1 | 1 : distance << 1));
}

// The tables below copy this while they are being built. Objects of one source file are
// initialised from top to bottom, so it has to stay above them.
const Bytes Source = B("abcdefgh");

struct ApplyCase {
    const char *name;
    Bytes source;
    Bytes patch;
    Bytes target;
};

// In SourceCopyForwardAndBack the source position goes from 0 to 4, copies "efgh" and stands at 8,
// so -8 brings it back to 0 for "abcd". TargetCopyOfARun copies 6 bytes when only "ab" exists, so
// it reads bytes it has just written; a block copy of the whole length would fail. In
// EveryActionAndALongerTarget the last SourceCopy steps back from 8 to 7 for "h", and the
// TargetCopy then takes "gh" from offset 8 of the target.
const ApplyCase BpsCases[] = {
    {"SourceRead", Source, Bps(Source, Source, {SourceRead(8)}), Source},
    {"TargetRead", Source, Bps(Source, B("XYZ"), {TargetRead(3), 'X', 'Y', 'Z'}), B("XYZ")},
    {"SourceCopyForwardAndBack", Source,
     Bps(Source, B("efghabcd"), {SourceCopy(4), Relative(4), SourceCopy(4), Relative(-8)}), B("efghabcd")},
    {"TargetCopyOfARun", Source, Bps(Source, B("abababab"), {TargetRead(2), 'a', 'b', TargetCopy(6), Relative(0)}),
     B("abababab")},
    {"TargetCopyBack", Source,
     Bps(Source, B("abcdXbc"), {SourceRead(4), TargetRead(1), 'X', TargetCopy(2), Relative(1)}), B("abcdXbc")},
    {"Metadata", Source, Bps(Source, Source, {SourceRead(8)}, "<patch author=\"me\"/>"), Source},
    {"EveryActionAndALongerTarget", Source,
     Bps(Source, B("abXYcdefgh..hgh"),
         {SourceRead(2), TargetRead(2), 'X', 'Y', SourceCopy(6), Relative(2), TargetRead(2), '.', '.', SourceCopy(1),
          Relative(-1), TargetCopy(2), Relative(8)}),
     B("abXYcdefgh..hgh")},
    {"EmptyTarget", Source, Bps(Source, {}, {}), {}},
    {"TwoByteNumbers", Bytes(200, 'q'),
     [] {
         // Sizes and a SourceRead of 200: 200 is 0x48 then 0x80; 199 << 2 is
         // 796, 0x1C then 0x85.
         const Bytes same(200, 'q');
         // A number that goes on into a second byte counts 128 more for doing so: 0x48 is 72, and
         // 72 + 128 is 200 with nothing added by 0x80. Likewise 0x1C 0x85 is 28 + 128 + 5 * 128 =
         // 796. The fifth byte is the metadata size, 0.
         Bytes patch = B("BPS1") + Bytes{0x48, 0x80, 0x48, 0x80, 0x80, 0x1C, 0x85};
         AppendCrc(patch, same);
         AppendCrc(patch, same);
         AppendCrc(patch, patch);
         return patch;
     }(),
     Bytes(200, 'q')},
};

// An IPS record: a 3-byte offset, a 2-byte size and the bytes.
Bytes Record(std::uint32_t offset, const std::string &bytes)
{
    // IPS numbers go highest byte first, unlike the CRCs of a BPS patch. Record(10, "ij") is 00 00
    // 0A 00 02 and the two letters. The text must not be empty, because a size of 0 marks a run.
    return Bytes{static_cast<std::uint8_t>(offset >> 16), static_cast<std::uint8_t>(offset >> 8),
                 static_cast<std::uint8_t>(offset), static_cast<std::uint8_t>(bytes.size() >> 8),
                 static_cast<std::uint8_t>(bytes.size())} +
           B(bytes);
}

// An IPS run: offset, a size of 0, the run's length and its byte.
Bytes Run(std::uint32_t offset, std::uint16_t length, char byte)
{
    return Bytes{static_cast<std::uint8_t>(offset >> 16),
                 static_cast<std::uint8_t>(offset >> 8),
                 static_cast<std::uint8_t>(offset),
                 0,
                 0,
                 static_cast<std::uint8_t>(length >> 8),
                 static_cast<std::uint8_t>(length),
                 static_cast<std::uint8_t>(byte)};
}

// What comes after "EOF" is either nothing or a 3-byte size to cut the result to; the fault table
// passes other lengths on purpose.
Bytes Ips(const Bytes &records, const Bytes &after = {})
{
    return B("PATCH") + records + B("EOF") + after;
}

// LaterRecordsWin goes from "1234efgh" through "12----gh" to "12---!gh", so records have to be
// applied in order. EmptyRunChangesNothing names offset 20 in an 8-byte file, and the file must
// not grow to reach it. In TruncationAfterARecordPastTheEnd the record first makes 11 bytes, with
// a zero at offset 8, and the cut to 10 then drops one "z". A truncation size beyond the end never
// lengthens the file.
const ApplyCase IpsCases[] = {
    {"NoRecords", Source, Ips({}), Source},
    {"Record", Source, Ips(Record(2, "XY")), B("abXYefgh")},
    {"Run", Source, Ips(Run(1, 3, 'Z')), B("aZZZefgh")},
    {"LaterRecordsWin", Source, Ips(Record(0, "1234") + Run(2, 4, '-') + Record(5, "!")), B("12---!gh")},
    {"PastTheEndFilledWithZeros", Source, Ips(Record(10, "ij")), B("abcdefgh") + Bytes{0, 0} + B("ij")},
    {"RunPastTheEnd", B("ab"), Ips(Run(2, 3, 'c')), B("abccc")},
    {"EmptyRunChangesNothing", Source, Ips(Run(20, 0, 'x')), Source},
    {"Truncation", Source, Ips(Record(0, "A"), {0, 0, 5}), B("Abcde")},
    {"TruncationToNothing", Source, Ips({}, {0, 0, 0}), {}},
    {"TruncationBeyondTheEndKeepsTheFile", Source, Ips({}, {0, 0, 9}), Source},
    {"TruncationAfterARecordPastTheEnd", Source, Ips(Record(9, "zz"), {0, 0, 10}), B("abcdefgh") + Bytes{0} + B("z")},
};

// Applies a patch as ApplyPatch does, and as the reader of its format does.
std::pair<Bytes, Bytes> BothWays(std::span<const std::uint8_t> source, std::span<const std::uint8_t> patch)
{
    // A patch of neither format would go to ApplyIps here, since an empty PatchFormatOf does not
    // equal Bps.
    Bytes picked = ApplyPatch(source, patch, "a.patch");
    Bytes direct = PatchFormatOf(patch) == PatchFormat::Bps ? ApplyBps(source, patch, "a.patch")
                                                            : ApplyIps(source, patch, "a.patch");
    return {std::move(picked), std::move(direct)};
}

class PatchApplyTest : public testing::TestWithParam<ApplyCase> {};

TEST_P(PatchApplyTest, MakesTheTarget)
{
    const ApplyCase &c = GetParam();
    const auto [picked, direct] = BothWays(c.source, c.patch);
    EXPECT_EQ(picked, c.target);
    EXPECT_EQ(direct, c.target);
}

// GoogleTest puts the prefix before the suite's name, as in HandWrittenBps/PatchApplyTest, so
// these do not clash with the plain tests also named PatchApplyTest.
INSTANTIATE_TEST_SUITE_P(HandWrittenBps, PatchApplyTest, testing::ValuesIn(BpsCases), test::CaseName());
INSTANTIATE_TEST_SUITE_P(HandWrittenIps, PatchApplyTest, testing::ValuesIn(IpsCases), test::CaseName());

TEST(PatchApplyTest, OurWritersPatchesGiveTheirTargets)
{
    const Bytes source = Noise(200'000, 1);
    Bytes target = source;
    // The XOR with a value other than 0 makes sure that the byte changes. Offsets 999 and 1000 are
    // neighbours, and 150,000 does not fit in two bytes.
    for (const std::size_t offset : {std::size_t{0}, std::size_t{999}, std::size_t{1000}, std::size_t{150'000}})
        target[offset] ^= 0x5A;
    // This stretch of 70,000 bytes is longer than the 65,535 that the 2-byte size of an IPS record
    // can express, so one record cannot cover it.
    std::fill(target.begin() + 70'000, target.begin() + 140'000, 7);
    EXPECT_EQ(ApplyBps(source, BpsPatch(source, target), "a.bps"), target);
    EXPECT_EQ(ApplyIps(source, IpsPatch(source, target), "a.ips"), target);
    // Targets of another size go through BPS alone, because IpsPatch throws when the sizes differ.
    for (const Bytes &other : {Noise(300, 2), Bytes(source.begin(), source.begin() + 5000), Bytes{}})
        EXPECT_EQ(ApplyBps(source, BpsPatch(source, other), "a.bps"), other) << other.size();
}

// The fault is compared as a whole, so a field left out of a row is expected to hold its default
// value.
struct FaultCase {
    const char *name;
    Bytes patch;
    PatchFault fault;
};

// The fault offsets below count on this layout: magic at 0, sizes at 4 to 6, SourceRead at 7,
// TargetRead at 8 with its letters at 9 to 11, SourceRead at 12, and the three CRCs from 13 to 24.
const Bytes Good = Bps(Source, B("abXYZfgh"), {SourceRead(2), TargetRead(3), 'X', 'Y', 'Z', SourceRead(3)});

// The number of bytes to drop must not exceed the size, or the subtraction wraps round to a huge
// length.
Bytes Cut(Bytes bytes, std::size_t drop)
{
    bytes.resize(bytes.size() - drop);
    return bytes;
}

// Good with its stored target CRC-32 changed, and its own CRC-32 made again
// to fit.
Bytes WithWrongTargetCrc()
{
    // The last 8 bytes are the target's CRC and the patch's own. The source's CRC stays, so the
    // source still matches, and the renewed patch CRC leaves the target's as the one that fails.
    Bytes patch(Good.begin(), Good.end() - 8);
    AppendCrc(patch, B("something else"));
    AppendCrc(patch, patch);
    return patch;
}

std::uint32_t Crc(const Bytes &bytes)
{
    return static_cast<std::uint32_t>(::crc32(0, bytes.data(), static_cast<uInt>(bytes.size())));
}

// Offsets name the start of the number or action at fault, not the byte where reading stopped. The
// last 12 bytes count as the CRCs: Cut(Good, 3) has 22 bytes, so its actions end at 10 and the
// TargetRead at 8 lacks two of its letters. Several rows have wrong CRCs as well and still expect
// the fault in their structure, which is thus reported first. DamagedByte would also spoil the
// target's CRC, yet PatchCrc is expected.
const FaultCase BpsFaults[] = {
    {"OtherMagic", B("BPS2") + Bytes(20, 0x80), {.kind = Kind::NotAPatch}},
    {"ShorterThanItsFooter", B("BPS1") + Bytes(11, 0x80), {.kind = Kind::CutShort, .offset = 4}},
    {"CutShortInTheHeader", B("BPS1") + Bytes{0x88, 0x08} + Bytes(12, 0x00), {.kind = Kind::CutShort, .offset = 5}},
    {"MetadataLongerThanThePatch",
     B("BPS1") + Bytes{0x88, 0x88, 0xA0} + Bytes(12, 0),
     {.kind = Kind::CutShort, .offset = 6}},
    {"NumberTooLarge",
     B("BPS1") + Bytes(10, 0x7F) + Bytes{0x80} + Bytes(12, 0),
     {.kind = Kind::NumberTooLarge, .offset = 4}},
    {"TargetTooLarge",
     [] {
         // A target size of 2^28: 0x00 0x7F 0x7E 0xFE, each byte after the
         // first counting one more.
         Bytes patch = B("BPS1") + Bytes{0x88, 0x00, 0x7F, 0x7E, 0xFE, 0x80};
         // There are no actions and the CRC of an empty target, yet the fault expected is the size
         // itself, so it must be refused before the actions are found to fall short.
         AppendCrc(patch, Source);
         AppendCrc(patch, {});
         AppendCrc(patch, patch);
         return patch;
     }(),
     {.kind = Kind::TargetTooLarge, .total = std::uint64_t{1} << 28}},
    {"CutShortInATargetRead", Cut(Good, 3), {.kind = Kind::CutShort, .offset = 8}},
    {"ActionsEndTooSoon",
     Bps(Source, Source, {SourceRead(6)}),
     {.kind = Kind::TargetShort, .offset = 8, .count = 6, .total = 8}},
    {"WritesPastTheTarget",
     Bps(Source, B("abc"), {SourceRead(4)}),
     {.kind = Kind::PastTargetEnd, .offset = 7, .total = 3}},
    {"SourceReadPastTheSource",
     Bps(Source, B("abcdefghij"), {SourceRead(10)}),
     {.kind = Kind::OutsideSource, .offset = 7}},
    {"SourceCopyBeforeTheStart",
     Bps(Source, B("ab"), {SourceCopy(2), Relative(-1)}),
     {.kind = Kind::OutsideSource, .offset = 7}},
    {"SourceCopyPastTheEnd",
     Bps(Source, B("ab"), {SourceCopy(2), Relative(7)}),
     {.kind = Kind::OutsideSource, .offset = 7}},
    {"TargetCopyOfWhatIsNotMade",
     Bps(Source, B("aa"), {TargetRead(1), 'a', TargetCopy(1), Relative(1)}),
     {.kind = Kind::OutsideTarget, .offset = 9}},
    {"TargetCopyFirst", Bps(Source, B("aa"), {TargetCopy(2), Relative(0)}), {.kind = Kind::OutsideTarget, .offset = 7}},
    {"DamagedByte",
     [] {
         Bytes patch = Good;
         // Offset 9 is the "X" of the TargetRead. Changing a literal leaves the actions well
         // formed, so a checksum alone can show the damage.
         patch[9] = 'Q';
         return patch;
     }(),
     {.kind = Kind::PatchCrc,
      .expected = Crc(Bytes(Good.begin(), Good.end() - 4)),
      .actual =
          [] {
              Bytes patch = Good;
              patch[9] = 'Q';
              return Crc(Bytes(patch.begin(), patch.end() - 4));
          }()}},
    {"WrongTargetCrc",
     WithWrongTargetCrc(),
     {.kind = Kind::TargetCrc, .expected = Crc(B("something else")), .actual = Crc(B("abXYZfgh"))}},
    {"ForAnotherSource",
     Bps(B("12345678"), B("abXYZfgh"), {SourceRead(2), TargetRead(3), 'X', 'Y', 'Z', SourceRead(3)}),
     {.kind = Kind::SourceCrc, .expected = Crc(B("12345678")), .actual = Crc(Source)}},
    {"ForASourceOfAnotherSize",
     Bps(B("abcdefghi"), Source, {SourceRead(8)}),
     {.kind = Kind::SourceCrc, .expected = Crc(B("abcdefghi")), .actual = Crc(Source)}},
};

// A patch that stops between two records has NoEndMark, at the offset where it stops: 5 + 3 + 2 +
// 1 = 11 after one record of one byte. A patch that stops inside a record is CutShort at the
// record's start. BytesAfterEnd gives the offset of "EOF" itself and the number of bytes after it.
const FaultCase IpsFaults[] = {
    {"OtherMagic", B("PATCX") + B("EOF"), {.kind = Kind::NotAPatch}},
    {"NoEndMark", B("PATCH") + Record(1, "x"), {.kind = Kind::NoEndMark, .offset = 11}},
    {"NothingAfterTheMagic", B("PATCH"), {.kind = Kind::NoEndMark, .offset = 5}},
    {"CutShortInTheOffset", B("PATCH") + Bytes{0, 0}, {.kind = Kind::CutShort, .offset = 5}},
    {"CutShortInTheSize", B("PATCH") + Record(1, "x") + Bytes{0, 0, 1, 0}, {.kind = Kind::CutShort, .offset = 11}},
    {"CutShortInTheBytes", Cut(B("PATCH") + Record(1, "wxyz"), 2), {.kind = Kind::CutShort, .offset = 5}},
    {"CutShortInARun", Cut(B("PATCH") + Run(1, 4, 'r'), 1), {.kind = Kind::CutShort, .offset = 5}},
    {"OneByteAfterTheEnd", Ips(Record(1, "x"), {7}), {.kind = Kind::BytesAfterEnd, .offset = 11, .count = 1}},
    {"FourBytesAfterTheEnd", Ips({}, {0, 0, 1, 2}), {.kind = Kind::BytesAfterEnd, .offset = 5, .count = 4}},
};

class PatchFaultTest : public testing::TestWithParam<FaultCase> {};

TEST_P(PatchFaultTest, SaysWhatIsWrongAndWhere)
{
    const FaultCase &c = GetParam();
    const auto error = test::Thrown<FileError>([&] { ApplyPatch(Source, c.patch, "a.patch"); });
    // An ASSERT, because the lines below dereference the optional.
    ASSERT_TRUE(error);
    EXPECT_EQ(error->cause(), platform::io_code::InvalidFormat);
    EXPECT_EQ(error->path(), "a.patch");
    EXPECT_EQ(error->role(), FileRole::Patch);
    EXPECT_EQ(error->patchFault(), c.fault);
    if (PatchFormatOf(c.patch)) {
        const auto direct = test::Thrown<FileError>([&] { BothWays(Source, c.patch); });
        ASSERT_TRUE(direct);
        EXPECT_EQ(direct->patchFault(), c.fault);
    }
}

INSTANTIATE_TEST_SUITE_P(HandWrittenBps, PatchFaultTest, testing::ValuesIn(BpsFaults), test::CaseName());
INSTANTIATE_TEST_SUITE_P(HandWrittenIps, PatchFaultTest, testing::ValuesIn(IpsFaults), test::CaseName());

TEST(PatchApplyTest, EveryCutOfAPatchFailsWithoutACrash)
{
    const Bytes source = Noise(3000, 3);
    Bytes target = source;
    std::fill(target.begin() + 100, target.begin() + 400, 1);
    target[2000] ^= 1;
    // The longer target suits BPS; it is cut back to the source's size before the IPS patch is
    // made.
    target.insert(target.end(), 50, 9);
    const Bytes bps = BpsPatch(source, target);
    // The loop stops one short of the full size, since the whole patch is valid and would not
    // throw.
    for (std::size_t size = 0; size < bps.size(); ++size)
        EXPECT_THROW(ApplyBps(source, std::span(bps).first(size), "a.bps"), FileError) << size;
    target.resize(source.size());
    const Bytes ips = IpsPatch(source, target);
    for (std::size_t size = 0; size < ips.size(); ++size)
        EXPECT_THROW(ApplyIps(source, std::span(ips).first(size), "a.ips"), FileError) << size;
}

TEST(PatchApplyTest, ApplyPatchRefusesWhatIsNeither)
{
    // Two of these stop one byte before a full magic, so a comparison that ignored the length
    // would read past them or accept them.
    for (const Bytes &patch : {B(""), B("BPS"), B("PATC"), B("fxe ")}) {
        for (const auto apply : {ApplyPatch, ApplyBps, ApplyIps}) {
            const auto error = test::Thrown<FileError>([&] { apply(Source, patch, "a.txt"); });
            ASSERT_TRUE(error);
            EXPECT_EQ(error->patchFault(), PatchFault{.kind = Kind::NotAPatch});
        }
        EXPECT_EQ(PatchFormatOf(patch), std::nullopt);
    }
    EXPECT_EQ(test::Thrown<FileError>([&] { ApplyBps(Source, Ips({}), "a.ips"); })->patchFault()->kind,
              Kind::NotAPatch);
    EXPECT_EQ(test::Thrown<FileError>([&] { ApplyIps(Source, Good, "a.bps"); })->patchFault()->kind, Kind::NotAPatch);
    EXPECT_EQ(PatchFormatOf(Good), PatchFormat::Bps);
    EXPECT_EQ(PatchFormatOf(Ips({})), PatchFormat::Ips);
}

TEST(BpsHeaderTest, TellsWhatThePatchSaysOfItself)
{
    // The actions would make Source again and not the target whose CRC is stored. Reading the
    // header does not run them, so the patch still counts as intact.
    const Bytes patch = Bps(Source, B("abXYZfgh"), {SourceRead(8)}, "meta");
    const BpsHeader header = ReadBpsHeader(patch, "a.bps");
    EXPECT_EQ(header.sourceSize, 8U);
    EXPECT_EQ(header.targetSize, 8U);
    EXPECT_EQ(header.metadataSize, 4U);
    // The magic takes 4 bytes, the sizes 3 and the metadata 4, so the actions begin at 4 + 3 + 4 =
    // 11.
    EXPECT_EQ(header.actions, 11U);
    EXPECT_EQ(header.sourceCrc, Crc(Source));
    EXPECT_EQ(header.targetCrc, Crc(B("abXYZfgh")));
    EXPECT_TRUE(header.intact());
    Bytes damaged = patch;
    // Offset 12 is the first byte of the stored source CRC, just after the single action. The
    // header can still be read; the patch's own CRC no longer fits.
    damaged[12] ^= 1;
    EXPECT_FALSE(ReadBpsHeader(damaged, "a.bps").intact());
}

struct TextCase {
    const char *name;
    PatchFault fault;
    std::string line;
};

// The faults are made up, so their numbers need not fit any patch. CRCs are shown as eight
// lower-case hex digits with leading zeros, as in 0000abcd. The 12 bytes of NotAGameFile come from
// its mismatch and not from count or total.
const TextCase TextCases[] = {
    {"NotAPatch",
     {.kind = Kind::NotAPatch},
     "a.bps: Not a patch: it begins with neither \"BPS1\" nor \"PATCH\" as a BPS or IPS patch does."},
    {"CutShort",
     {.kind = Kind::CutShort, .offset = 517},
     "a.bps: The patch is cut short: what begins at offset 517 runs past its end."},
    {"NoEndMark",
     {.kind = Kind::NoEndMark, .offset = 40},
     "a.bps: The patch is cut short: it ends at offset 40 without the \"EOF\" that ends an IPS patch."},
    {"BytesAfterEnd",
     {.kind = Kind::BytesAfterEnd, .offset = 40, .count = 2},
     "a.bps: The patch is damaged: 2 bytes follow its \"EOF\" at offset 40, where only a size of 3 bytes may."},
    {"NumberTooLarge",
     {.kind = Kind::NumberTooLarge, .offset = 9},
     "a.bps: The patch is damaged at offset 9: a number there is too large."},
    {"TargetTooLarge",
     {.kind = Kind::TargetTooLarge, .total = 1'000'000'000},
     "a.bps: The patch is damaged: it says it makes a file of 1000000000 bytes, far more than any game file."},
    {"PastTargetEnd",
     {.kind = Kind::PastTargetEnd, .offset = 12, .total = 1231152},
     "a.bps: The patch is damaged at offset 12: an action there writes past the end of the 1231152 bytes it makes."},
    {"OutsideSource",
     {.kind = Kind::OutsideSource, .offset = 12},
     "a.bps: The patch is damaged at offset 12: an action there reads outside the file it is applied to."},
    {"OutsideTarget",
     {.kind = Kind::OutsideTarget, .offset = 12},
     "a.bps: The patch is damaged at offset 12: an action there copies bytes it has not made yet."},
    {"TargetShort",
     {.kind = Kind::TargetShort, .offset = 30, .count = 100, .total = 1231152},
     "a.bps: The patch is cut short: its actions end at offset 30 with 100 of the 1231152 bytes it makes."},
    {"PatchCrc",
     {.kind = Kind::PatchCrc, .expected = 0x1a2b3c4d, .actual = 0xdeadbeef},
     "a.bps: The patch is damaged or cut short: its bytes have CRC-32 deadbeef, not the 1a2b3c4d it gives."},
    {"SourceCrc",
     {.kind = Kind::SourceCrc, .expected = 0x1a2b3c4d, .actual = 0x0000abcd},
     "a.bps: This patch is for a game file with CRC-32 1a2b3c4d; this one has 0000abcd."},
    {"TargetCrc",
     {.kind = Kind::TargetCrc, .expected = 0x1a2b3c4d, .actual = 0xdeadbeef},
     "a.bps: The patch is damaged: the file it makes has CRC-32 deadbeef, not the 1a2b3c4d it gives."},
    {"NotAGameFile",
     {.kind = Kind::NotAGameFile, .mismatch = GameFileMismatch{GameFileMismatch::Part::Size, 12}},
     "a.bps: The patched file is not a game file of Tolvane: it has 12 bytes, not 1231152."},
};

class PatchFaultTextTest : public testing::TestWithParam<TextCase> {};

TEST_P(PatchFaultTextTest, IsTheErrorsText)
{
    // The error is built straight from the fault, so a change of wording can be tested without a
    // patch that provokes it.
    const FileError error("a.bps", GetParam().fault);
    const FailureReport report = DescribeFailure(error);
    EXPECT_EQ(report.file, "Patch");
    EXPECT_EQ(ErrorLine(report), GetParam().line);
}

INSTANTIATE_TEST_SUITE_P(Faults, PatchFaultTextTest, testing::ValuesIn(TextCases), test::CaseName());

} // namespace
} // namespace tolvane
