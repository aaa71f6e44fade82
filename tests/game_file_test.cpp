/*
 * Tests the two ways of reading a game file, ReadGameFile and InspectGameFile, against real files
 * in a temporary folder. The inputs are built from the built-in template's bytes by small helpers
 * that change one thing at a time, so a failure can be traced to that one change. One table lists
 * file contents with the text each must fail with, and a second lists the readers, so that both
 * face the same checks on size and on changes made during a read. Those checks hook the reader's
 * system calls to count reads or to alter the file midway. The last test covers which differences
 * an inspection reports.
 */
#include "game/game_file.h"

#include "game/file_error.h"
#include "game/game_template.h"
#include "game/messages.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <thread>

namespace tolvane {
namespace {

// GoogleTest finds it by argument-dependent lookup, which tidy does not see.
using test::PrintTo; // NOLINT(misc-unused-using-decls)

using test::Bytes;

std::string Text(Bytes bytes)
{
    return std::string(bytes.begin(), bytes.end());
}

// Takes the bytes by value, so the caller's stay as they were and calls can be nested. The offset
// is not checked and must lie within the bytes.
Bytes WithByte(Bytes bytes, std::size_t offset, std::uint8_t value)
{
    bytes[offset] = value;
    return bytes;
}

// Inverting all eight bits gives a different value whatever the byte held, so the change cannot
// vanish by chance. Flipping the same offset twice would restore it.
Bytes Flipped(Bytes bytes, std::size_t offset)
{
    bytes[offset] = static_cast<std::uint8_t>(~bytes[offset]);
    return bytes;
}

struct GameFileCase {
    const char *name;
    Bytes bytes;
    // The failure's text, or nothing for a game file of Tolvane.
    std::optional<std::string> text;
};

// Cutting drops bytes from the end and growing adds zeros there, so the header stays right and
// only the size can be at fault.
Bytes Resized(std::size_t size)
{
    Bytes bytes = test::TemplateBytes();
    bytes.resize(size);
    return bytes;
}

// The length case sets only the field's highest byte to 1, which adds 16777216 to 1231148 and
// gives the 18008364 in its text. The second case changes a level and a program byte and must
// still be accepted, as neither is part of what tells a game file.
const GameFileCase GameFileCases[] = {
    {"TheBuiltInGame", test::TemplateBytes(), std::nullopt},
    {"OtherLevelsAndOtherBytes", Flipped(Flipped(test::TemplateBytes(), LevelEntryOffset(5) + 7), FxeProgramOffset),
     std::nullopt},
    {"Empty", {}, "Not a game file of Tolvane: it has 0 bytes, not 1231152."},
    {"OneByteShort", Resized(GameImageSize - 1), "Not a game file of Tolvane: it has 1231151 bytes, not 1231152."},
    {"OneByteLong", Resized(GameImageSize + 1), "Not a game file of Tolvane: it has 1231153 bytes, not 1231152."},
    {"MuchLonger", Resized(3 * GameImageSize), "Not a game file of Tolvane: it has 3693456 bytes, not 1231152."},
    {"OtherMagic", WithByte(test::TemplateBytes(), 0, 'F'),
     "Not a game file of Tolvane: it does not begin with \"fxe \" as an FXE file does."},
    {"OtherLengthField", WithByte(test::TemplateBytes(), FxeLengthOffset + 3, 1),
     "Not a game file of Tolvane: its length field holds 18008364, not 1231148."},
};

class ReadGameFileTest : public testing::TestWithParam<GameFileCase> {};

TEST_P(ReadGameFileTest, ReadsAGameFileOfTolvaneOnly)
{
    test::TempDir dir;
    const GameFileCase &c = GetParam();
    test::WriteFile(dir / "game.fxe", Text(c.bytes));
    if (!c.text) {
        EXPECT_EQ(ReadGameFile(dir / "game.fxe"), c.bytes);
        return;
    }
    // A refused file must carry its role and cause as well as its text, which is expected after
    // the path and a colon.
    const auto error = test::Thrown<FileError>([&] { ReadGameFile(dir / "game.fxe"); });
    ASSERT_TRUE(error);
    EXPECT_EQ(error->role(), FileRole::GameFile);
    EXPECT_EQ(error->cause(), platform::io_code::InvalidFormat);
    EXPECT_EQ(ErrorLine(DescribeFailure(*error)), dir / "game.fxe: " + *c.text);
}

INSTANTIATE_TEST_SUITE_P(Files, ReadGameFileTest, testing::ValuesIn(GameFileCases), test::CaseName());

TEST(ReadGameFileTest, FailsAsAGameFileThatCannotBeRead)
{
    test::TempDir dir;
    const auto error = test::Thrown<FileError>([&] { ReadGameFile(dir / "none.fxe"); });
    ASSERT_TRUE(error);
    EXPECT_EQ(error->cause(), platform::io_code::FileNotFound);
    EXPECT_EQ(error->role(), FileRole::GameFile);
    // A missing file has no content to find fault with, so no mismatch may be reported; that sets
    // it apart from a file of the wrong kind.
    EXPECT_FALSE(error->mismatch());
}

// The two readers of a game file, which must fail alike.
struct GameFileReader {
    const char *name;
    std::function<void(const std::string &)> read;
};

// Both entries drop what their reader returns, since only the failures are compared.
const GameFileReader GameFileReaders[] = {
    {"ReadGameFile", [](const std::string &path) { ReadGameFile(path); }},
    {"InspectGameFile", [](const std::string &path) { InspectGameFile(path, GameTemplate()); }},
};

class GameFileReaderTest : public testing::TestWithParam<GameFileReader> {};

TEST_P(GameFileReaderTest, AFileOfAnotherSizeIsToldBeforeAnyOfItIsRead)
{
    test::TempDir dir;
    const std::string path = dir / "huge.fxe";
    // 16 GB that take no room: reading them would take half a minute.
    test::WriteFile(path, "");
    std::filesystem::resize_file(path, std::uint64_t{16} << 30);
    int reads = 0;
    const test::Hooked counting([&](std::string_view call) {
        reads += call == test::ReadCall ? 1 : 0;
        return 0;
    });
    const auto error = test::Thrown<FileError>([&] { GetParam().read(path); });
    ASSERT_TRUE(error);
    // The size is 17179869184 bytes, a multiple of 2 to the 32nd, so a size cut to 32 bits would
    // show here as 0.
    EXPECT_EQ(error->mismatch(), (GameFileMismatch{GameFileMismatch::Part::Size, std::uint64_t{16} << 30}));
    EXPECT_EQ(reads, 0);
}

TEST_P(GameFileReaderTest, AFileThatChangesWhileItIsReadFails)
{
    test::TempDir dir;
    const std::string path = dir / "game.fxe";
    const std::pair<const char *, std::function<void()>> changes[] = {
        {"grows", [&] { std::ofstream(path, std::ios::binary | std::ios::app) << "x"; }},
        {"rewritten in place",
         [&] {
             // Past the clock's step, so that the change shows in its time.
             std::this_thread::sleep_for(std::chrono::milliseconds(20));
             std::fstream file(path, std::ios::binary | std::ios::in | std::ios::out);
             // Opening with both in and out keeps the existing content, where out alone would
             // empty the file. One level's worth of zeros then goes over the first entry, so the
             // file's size stays the same and cannot give the change away.
             file.seekp(static_cast<std::streamoff>(LevelTableOffset));
             file << std::string(LevelGridSize, '\0');
         }},
    };
    for (const auto &[how, change] : changes) {
        SCOPED_TRACE(how);
        // Written afresh for each change, because the first one leaves the file a byte too long
        // and it would then fail on its size.
        test::WriteFile(path, Text(test::TemplateBytes()));
        bool changed = false;
        // A plain reference for the lambda below to capture, as not every compiler lets a lambda
        // capture a structured binding.
        const std::function<void()> &changeOnce = change;
        const test::Hooked changing([&](std::string_view call) {
            // The change waits for the first read call, when the size has already passed. The flag
            // is set before the change runs, so it happens once however many reads follow.
            if (call == test::ReadCall && !changed) {
                changed = true;
                changeOnce();
            }
            return 0;
        });
        const auto error = test::Thrown<FileError>([&] { GetParam().read(path); });
        ASSERT_TRUE(error);
        EXPECT_TRUE(error->changedWhileRead());
        EXPECT_EQ(error->role(), FileRole::GameFile);
        EXPECT_EQ(ErrorLine(DescribeFailure(*error)), path + ": The file changed while it was read.");
    }
}

INSTANTIATE_TEST_SUITE_P(Readers, GameFileReaderTest, testing::ValuesIn(GameFileReaders), test::CaseName());

TEST(InspectGameFileTest, NamesTheLevelsAndTheRestThatDiffer)
{
    const test::TempDir dir;
    const Bytes base = test::TemplateBytes();
    // Each call overwrites the same file and inspects it against the unchanged base. The
    // fixed-size span requires base to hold exactly GameImageSize bytes.
    const auto compare = [&](const Bytes &file) {
        test::WriteFile(dir / "game.fxe", Text(file));
        return InspectGameFile(dir / "game.fxe", std::span<const std::uint8_t, GameImageSize>(base)).difference;
    };
    EXPECT_TRUE(compare(base).none());

    // The first and last byte of entries 1 and 10; the first byte after the
    // header that tells a game file, and bytes just outside the table.
    const Bytes levels = Flipped(Flipped(base, LevelTableOffset), LevelTableEnd - 1);
    EXPECT_EQ(compare(levels).levels, (std::vector<int>{1, LevelCount}));
    EXPECT_FALSE(compare(levels).outsideLevelTable);
    // The offsets start just past the length field, since a change within the header would make
    // the file be refused instead of compared.
    for (const std::size_t offset : {FxeLengthOffset + 4, LevelTableOffset - 1, LevelTableEnd, GameImageSize - 1}) {
        const GameFileDifference outside = compare(Flipped(base, offset));
        EXPECT_TRUE(outside.levels.empty()) << offset;
        EXPECT_TRUE(outside.outsideLevelTable) << offset;
    }
}

} // namespace
} // namespace tolvane
