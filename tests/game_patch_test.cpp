/*
 * Builds patches, applies them, and checks the game that comes out or the fault that is told.
 * BpsPatch and IpsPatch make a patch from two images, while the deliberately bad IPS patches are
 * spelled out byte by byte. A patch is applied once to the built-in game, piled on a PatchStack,
 * or only described. Expected images come from ChangedGame, which takes the level numbers to
 * change and the offsets of further bytes. Failures are caught as FileError and compared through
 * patchFault, so a test fixes the kind of fault as well as the fact of it.
 */
#include "game/game_patch.h"

#include "game/crc32.h"
#include "game/file_error.h"
#include "game/game_image.h"
#include "game/game_template.h"
#include "game/messages.h"
#include "game/patch_writer.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tolvane {
namespace {

using test::Bytes;
using test::operator+; // NOLINT(misc-unused-using-decls): tidy misses its use as an operator
using Kind = PatchFault::Kind;

// Has to stay above NotAGameCases: that table is filled from it at start-up, and objects of one
// source file are initialised in the order of their definitions.
const Bytes Template = test::TemplateBytes();

TEST(ApplyGamePatchTest, OurPatchesOfEitherFormatMakeTheirGame)
{
    // The offset GameImageSize - 1 is the last byte of the image, so a patch that stopped short of
    // the end would show.
    const Bytes target = test::ChangedGame(Template, {3, 5}, {100, GameImageSize - 1});
    EXPECT_EQ(ApplyGamePatch(GameTemplate(), BpsPatch(Template, target), "a.bps"), target);
    EXPECT_EQ(ApplyGamePatch(GameTemplate(), IpsPatch(Template, target), "a.ips"), target);
}

// A patch that can be applied but whose result is no game file, with the first thing expected to
// be found wrong in that result.
struct NotAGameCase {
    const char *name;
    Bytes patch;
    GameFileMismatch mismatch;
};

// Works on a copy, so Template keeps its size for the other cases.
Bytes Resized(std::size_t size)
{
    Bytes bytes = Template;
    bytes.resize(size);
    return bytes;
}

// An IPS record is a three-byte offset, a two-byte length and the data, high byte first. Three
// bytes after EOF give a length to cut the result to, here 0x001000. The record of IpsLengthens
// starts right at the end of the image, so its two bytes make the file two longer. The record at
// offset 7 hits the top byte of a little-endian field, so the low 24 bits stay and 0x7F becomes
// the highest byte.
const NotAGameCase NotAGameCases[] = {
    {"IpsTruncates", test::BytesOf("PATCHEOF") + Bytes{0x00, 0x10, 0x00}, {GameFileMismatch::Part::Size, 0x1000}},
    {"IpsLengthens",
     test::BytesOf("PATCH") + Bytes{0x12, 0xC9, 0x30, 0, 2, 'x', 'y'} + test::BytesOf("EOF"),
     {GameFileMismatch::Part::Size, GameImageSize + 2}},
    {"IpsChangesTheMagic",
     test::BytesOf("PATCH") + Bytes{0, 0, 0, 0, 1, 'F'} + test::BytesOf("EOF"),
     {GameFileMismatch::Part::Magic, GameImageSize}},
    {"IpsChangesTheLengthField",
     test::BytesOf("PATCH") + Bytes{0, 0, 7, 0, 1, 0x7F} + test::BytesOf("EOF"),
     {GameFileMismatch::Part::LengthField, GameImageSize, (FxeLengthValue & 0x00FFFFFF) | 0x7F000000}},
    {"BpsMakesAShorterFile", BpsPatch(Template, Resized(1000)), {GameFileMismatch::Part::Size, 1000}},
};

class NotAGameTest : public testing::TestWithParam<NotAGameCase> {};

TEST_P(NotAGameTest, IsRefused)
{
    const auto error = test::Thrown<FileError>([&] { ApplyGamePatch(GameTemplate(), GetParam().patch, "a.patch"); });
    ASSERT_TRUE(error);
    EXPECT_EQ(error->role(), FileRole::Patch);
    // The fault is optional and is dereferenced below, so the test has to stop here if there is
    // none.
    ASSERT_TRUE(error->patchFault());
    EXPECT_EQ(error->patchFault()->kind, Kind::NotAGameFile);
    EXPECT_EQ(error->patchFault()->mismatch, GetParam().mismatch);
}

INSTANTIATE_TEST_SUITE_P(Patches, NotAGameTest, testing::ValuesIn(NotAGameCases), test::CaseName());

TEST(PatchStackTest, TellsWhatEachPatchChangedAndWhichLevelsClash)
{
    // Each image is made from the one before, and level 3 is changed in all three, so that every
    // patch meets an earlier change to it.
    const Bytes afterA = test::ChangedGame(Template, {3, 5}, {}, 1);
    const Bytes afterB = test::ChangedGame(afterA, {3, 8}, {100, 101, LevelTableEnd}, 2);
    const Bytes afterC = test::ChangedGame(afterB, {3}, {}, 3);
    PatchStack stack(GameTemplate());
    stack.Apply(BpsPatch(Template, afterA), "a.bps");
    // IPS patches stack on anything; a BPS patch only on the file it was
    // made for, here the one before it.
    stack.Apply(IpsPatch(Template, test::ChangedGame(Template, {3, 8}, {100, 101, LevelTableEnd}, 2)), "b.ips");
    // Applies only if the stack now holds exactly afterB, although b.ips was made from the
    // built-in game and not from afterA.
    stack.Apply(BpsPatch(afterB, afterC), "c.bps");

    // The number after the levels counts changed bytes outside the level entries: 100, 101 and
    // LevelTableEnd make 3 for b.ips.
    EXPECT_EQ(stack.Changes(),
              (std::vector<PatchChange>{{"a.bps", {3, 5}, 0}, {"b.ips", {3, 8}, 3}, {"c.bps", {3}, 0}}));
    // A level clashes with the latest patch before that changed it, so level 3 gives a-b and b-c
    // but not a-c. Levels 5 and 8 are changed once and do not appear.
    EXPECT_EQ(stack.Conflicts(), (std::vector<PatchConflict>{{3, "a.bps", "b.ips"}, {3, "b.ips", "c.bps"}}));
    const Bytes game(stack.Game().begin(), stack.Game().end());
    EXPECT_EQ(game, afterC);
}

TEST(PatchStackTest, APatchThatFailsChangesNothing)
{
    const Bytes afterA = test::ChangedGame(Template, {2});
    PatchStack stack(GameTemplate());
    stack.Apply(IpsPatch(Template, afterA), "a.ips");
    // Made for the built-in game, which the stack no longer holds.
    const Bytes forBuiltIn = BpsPatch(Template, test::ChangedGame(Template, {4}));
    const auto error = test::Thrown<FileError>([&] { stack.Apply(forBuiltIn, "b.bps"); });
    ASSERT_TRUE(error);
    EXPECT_EQ(error->patchFault(),
              (PatchFault{.kind = Kind::SourceCrc, .expected = Crc32(Template), .actual = Crc32(afterA)}));
    EXPECT_EQ(ErrorLine(DescribeFailure(*error)), "b.bps: This patch is for a game file with CRC-32 " +
                                                      Crc32Text(Crc32(Template)) + "; this one has " +
                                                      Crc32Text(Crc32(afterA)) + ".");
    // A header without the closing EOF mark, so this fails on its form, where b.bps failed on its
    // source.
    EXPECT_THROW(stack.Apply(test::BytesOf("PATCH"), "c.ips"), FileError);
    EXPECT_EQ(stack.Changes().size(), 1U);
    EXPECT_TRUE(std::ranges::equal(stack.Game(), afterA));
}

TEST(DescribePatchTest, TellsTheFormatTheCrcsAndTheChangeOnTheGame)
{
    // Levels 1 and 10 are the two ends of the level table, and the one further byte gives the
    // count of 1 expected below.
    const Bytes target = test::ChangedGame(Template, {1, 10}, {FxeProgramOffset});
    const Bytes bps = BpsPatch(Template, target);
    const PatchInfo info = DescribePatch(bps, "a.bps", GameTemplate());
    EXPECT_EQ(info.format, PatchFormat::Bps);
    EXPECT_EQ(info.size, bps.size());
    EXPECT_EQ(info.sourceCrc, Crc32(Template));
    EXPECT_EQ(info.targetCrc, Crc32(target));
    EXPECT_EQ(info.change, (PatchChange{"a.bps", {1, 10}, 1}));

    const Bytes ips = IpsPatch(Template, target);
    const PatchInfo ipsInfo = DescribePatch(ips, "a.ips", GameTemplate());
    EXPECT_EQ(ipsInfo.format, PatchFormat::Ips);
    // IPS stores no checksum of the file it was made for, so there is nothing to tell.
    EXPECT_EQ(ipsInfo.sourceCrc, std::nullopt);
    EXPECT_EQ(ipsInfo.change, (PatchChange{"a.ips", {1, 10}, 1}));

    // For another game: what it says of itself, and no change.
    const PatchInfo other = DescribePatch(BpsPatch(target, Template), "b.bps", GameTemplate());
    EXPECT_EQ(other.sourceCrc, Crc32(target));
    EXPECT_EQ(other.change, std::nullopt);

    Bytes damaged = bps;
    damaged[damaged.size() / 2] ^= 1;
    // Told as applying it tells it.
    const auto error = test::Thrown<FileError>([&] { DescribePatch(damaged, "c.bps", GameTemplate()); });
    // The same damaged bytes go through both functions, and the faults are compared with each
    // other and not with a fixed kind.
    const auto applied = test::Thrown<FileError>([&] { ApplyGamePatch(GameTemplate(), damaged, "c.bps"); });
    ASSERT_TRUE(error && applied);
    EXPECT_EQ(error->patchFault(), applied->patchFault());
    // Cut in the middle of the bytes the patch gives for level 1 or 10.
    damaged.resize(damaged.size() / 2);
    // The flipped byte was at index size / 2, the first one the resize drops, so what remains is
    // the unchanged front half of the patch.
    EXPECT_EQ(test::Thrown<FileError>([&] { DescribePatch(damaged, "c.bps", GameTemplate()); })->patchFault()->kind,
              Kind::CutShort);
}

TEST(ReadPatchFileTest, ReadsItWholeOrFailsAsAPatch)
{
    test::TempDir dir;
    // A game image and no patch at all: reading returns the bytes as they are and leaves judging
    // the format to those who apply them.
    const Bytes big = test::TemplateBytes();
    test::WriteFile(dir / "big.bin", std::string(big.begin(), big.end()));
    EXPECT_EQ(ReadPatchFile(dir / "big.bin"), big);
    const auto error = test::Thrown<FileError>([&] { ReadPatchFile(dir / "none.ips"); });
    ASSERT_TRUE(error);
    EXPECT_EQ(error->cause(), platform::io_code::FileNotFound);
    EXPECT_EQ(error->role(), FileRole::Patch);
}

} // namespace
} // namespace tolvane
