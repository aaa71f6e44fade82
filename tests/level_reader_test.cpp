/*
 * Checks how a level text becomes a grid and how reading one fails. ParseCases goes through the
 * text rules in memory, LevelParser is fed the same text cut at each possible place, and the
 * ReadLevelFile tests use fixtures and files made in a scratch folder. Failures arrive as
 * FileError, and the tests look at its cause, path and role and, where they apply, at the
 * shortfall, the slot and the notes meant for the user.
 */
#include "game/level_reader.h"
#include "game/messages.h"

#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace tolvane {
namespace {

using test::Ones;
using test::Utf16;

// GoogleTest finds it by argument-dependent lookup, which tidy does not see.
using test::PrintTo; // NOLINT(misc-unused-using-decls)

using platform::io_code::AccessDenied;
using platform::io_code::FileNotFound;
using platform::io_code::NameRefused;
using platform::io_code::Other;
using platform::io_code::PathNotFound;
using platform::io_code::ReadBeyondEndOfFile;

// A case with endsAfter set expects a FileError and does not use first; the others expect a whole
// grid. The shortfall holds whether an opening brace was found and how many values followed it.
struct ParseCase {
    const char *name;
    std::string text;
    // The grid's first values; every later one must be 1, from Ones().
    std::vector<int> first;
    // For a text that ends too soon: how far it got.
    std::optional<LevelShortfall> endsAfter = std::nullopt;
};

// The cases using this write two values themselves, and these 278 ones complete the 280. Ones has
// to begin with a separator, or the 2 before it would run into the first 1. It must stay above
// ParseCases, which is initialised from it.
const std::string Rest = Ones(LevelGridSize - 2) + "\r\n}\r\n";

// A value ends after three digits even if more follow, and is then taken modulo 256: 1234567 gives
// 123, 456 and 7, and 456 - 256 = 200; likewise 999 - 768 = 231. Any byte that is no digit
// separates, also the zero bytes of UTF-16, so 39 in that encoding is 3 and 9. The literals with
// \x80 and \xff are split so that the escape does not swallow the digit after it, and a text
// holding zero bytes is given its length, as it would otherwise end at the first one.
const ParseCase ParseCases[] = {
    {"CrLfAfterBrace", "{\r\n39, 2," + Rest, {39, 2}},
    {"ValueRightAfterBraceIsKept", "{39,2" + Rest, {39, 2}},
    {"LfLineEndsKeepTheFirstDigit", "level\n{\n39 2" + Rest, {39, 2}},
    {"PreambleDigitsAreIgnored", "level 12 = 345 [\r\n{\r\n7 8" + Rest, {7, 8}},
    {"OnlyTheFirstBraceCounts", "{\r\n4 { 5" + Rest, {4, 5}},
    {"MinusAndPointSeparate", "{\r\n-5 3.7" + Ones(LevelGridSize - 3), {5, 3, 7}},
    {"ValuesAreTakenModulo256", "{ 256 999 300 007 255" + Ones(LevelGridSize - 5) + " ", {0, 231, 44, 7, 255}},
    {"FourDigitsSplitAfterThree", "{ 1000 1234" + Ones(LevelGridSize - 4) + " ", {100, 0, 123, 4}},
    {"SevenDigitsMakeThreeValues", "{ 1234567" + Ones(LevelGridSize - 3) + " ", {123, 200, 7}},
    {"HighAndZeroBytesSeparate",
     std::string("{ 3\x80") + "9\xff" + std::string(1, '\0') + "12" + Ones(LevelGridSize - 3),
     {3, 9, 12}},
    {"Utf16DigitsAreValuesOfTheirOwn", Utf16("{\r\n39") + Ones(LevelGridSize - 2), {3, 9}},
    {"LastValueMayEndTheFile", "{\r\n5 6" + Ones(LevelGridSize - 2), {5, 6}},
    {"ThreeDigitLastValueMayEndTheFile", "{\r\n5 6" + Ones(LevelGridSize - 3) + " 001", {5, 6}},
    {"LaterValuesAreIgnored", "{ 9" + Ones(LevelGridSize - 1) + " 77 { 88 }", {9}},

    {"EmptyText", "", {}, LevelShortfall{false, 0}},
    {"NoBrace", "39 2 3 0 7\r\n", {}, LevelShortfall{false, 0}},
    {"EndsAtTheBrace", "{", {}, LevelShortfall{true, 0}},
    {"EndsWithinTheLineBreak", "{\r", {}, LevelShortfall{true, 0}},
    {"OneValueShort",
     "{\r\n" + Ones(LevelGridSize - 1) + "\r\n}\r\n",
     {},
     LevelShortfall{true, static_cast<int>(LevelGridSize) - 1}},
    {"Utf16ShortOfValues",
     std::string("{\0"
                 "1\0"
                 "2\0",
                 6),
     {},
     LevelShortfall{true, 2}},
};

class ParseLevelTextTest : public testing::TestWithParam<ParseCase> {};

TEST_P(ParseLevelTextTest, ReadsTheGridOrFails)
{
    const ParseCase &c = GetParam();
    const auto text = test::Span(c.text);
    if (c.endsAfter) {
        const auto error = test::Thrown<FileError>([&] { ParseLevelText(text, "level.txt"); });
        ASSERT_TRUE(error);
        EXPECT_EQ(error->cause(), ReadBeyondEndOfFile);
        EXPECT_EQ(error->path(), "level.txt");
        EXPECT_EQ(error->role(), FileRole::LevelFile);
        EXPECT_EQ(error->shortfall(), c.endsAfter);
        return;
    }
    const LevelGrid grid = ParseLevelText(text);
    // The int makes a failure print the code as a number, where GoogleTest would show a uint8_t as
    // a character.
    for (std::size_t i = 0; i < grid.size(); ++i)
        EXPECT_EQ(int{grid[i]}, i < c.first.size() ? c.first[i] : 1) << "cell " << i;
}

INSTANTIATE_TEST_SUITE_P(Texts, ParseLevelTextTest, testing::ValuesIn(ParseCases), test::CaseName());

TEST(LevelParserTest, GivesTheSameGridWhicheverWayTheBytesAreSplit)
{
    const std::string text = "title 12 {\r\n" + test::LevelTextFor(test::SampleGrid(3)) + " 456";
    const auto bytes = test::Span(text);
    const LevelGrid whole = ParseLevelText(bytes);
    // Both ends are included, so one of the two pieces may be empty. The cuts also fall inside
    // numbers, where the parser has to carry a half-read value over to the next piece.
    for (std::size_t split = 0; split <= bytes.size(); ++split) {
        LevelParser parser;
        // Feed returns how many bytes it used. Fewer than it was given means that it needs no
        // more, so the second piece is fed only when the first was used up. Finish comes after the
        // last piece and before the grid is asked for.
        const std::size_t used = parser.Feed(bytes.first(split));
        if (used == split)
            parser.Feed(bytes.subspan(split));
        parser.Finish();
        ASSERT_TRUE(parser.complete()) << "split at " << split;
        ASSERT_EQ(parser.grid(), whole) << "split at " << split;
    }
}

TEST(ReadLevelFileTest, ReadsTheFixtures)
{
    const LevelGrid expected = test::SampleGrid(0);
    // All three files must give the grid of SampleGrid(0), so a change to that sample needs new
    // fixtures as well.
    EXPECT_EQ(ReadLevelFile(test::TestData("levels/sample-crlf.txt")), expected);
    EXPECT_EQ(ReadLevelFile(test::TestData("levels/sample-lf.txt")), expected);
    EXPECT_EQ(ReadLevelFile(test::TestData("levels/sample-no-final-break.txt")), expected);
}

TEST(ReadLevelFileTest, AcceptsAReadOnlyFile)
{
    test::TempDir dir;
    test::WriteFile(dir / "level.txt", test::LevelTextFor(test::SampleGrid(1)));
    // Reading must not ask for write access, which these permissions would deny.
    std::filesystem::permissions(test::PathOf(dir / "level.txt"), std::filesystem::perms::owner_read |
                                                                      std::filesystem::perms::group_read |
                                                                      std::filesystem::perms::others_read);
    EXPECT_EQ(ReadLevelFile(dir / "level.txt"), test::SampleGrid(1));
}

TEST(ReadLevelFileTest, QuotesAroundAPathAreDroppedOnlyOnWindows)
{
    test::TempDir dir;
    test::WriteFile(dir / "level.txt", test::LevelTextFor(test::SampleGrid(1)));
#ifdef _WIN32
    // As Explorer's "Copy as path" gives it: no name can hold a quote.
    EXPECT_EQ(ReadLevelFile('"' + (dir / "level.txt") + '"'), test::SampleGrid(1));
#else
    // Both names exist here with different grids, so the result tells which of the two files was
    // opened.
    test::WriteFile(dir / "\"level.txt\"", test::LevelTextFor(test::SampleGrid(2)));
    EXPECT_EQ(ReadLevelFile(dir / "\"level.txt\""), test::SampleGrid(2));
#endif
}

struct OpenCase {
    const char *name;
    std::string path;
    platform::Cause cause;
    // What the failure says beyond its headline and file; "@" stands for
    // the scratch folder.
    std::vector<std::string> notes = {};
};

class ReadLevelFileErrorTest : public testing::TestWithParam<OpenCase> {};

TEST_P(ReadLevelFileErrorTest, FailsWithTheCode)
{
    test::TempDir dir;
    test::WriteFile(dir / "level.txt", test::LevelTextFor(test::SampleGrid(1)));
    test::WriteFile(dir / "short.txt", "{\r\n1 2 3\r\n}");
    std::filesystem::create_directory(test::PathOf(dir / "folder"));
#ifndef _WIN32
    // Opening a pipe for reading normally waits until someone writes to it. Nobody does here, so a
    // reader that did not refuse it would hang the test.
    ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0644), 0);
    // The target is taken from the link's own folder, so the link points to itself.
    ASSERT_EQ(::symlink("loop", (dir / "loop").c_str()), 0);
#endif

    const std::string path = dir.Resolve(GetParam().path);
    // The 7 is a slot number that has to come back unchanged in the error.
    const auto error = test::Thrown<FileError>([&] { ReadLevelFile(path, 7); });
    ASSERT_TRUE(error);
    EXPECT_EQ(error->cause(), GetParam().cause) << error->what();
    EXPECT_EQ(error->path(), path);
    EXPECT_EQ(error->role(), FileRole::LevelFile);
    EXPECT_EQ(error->slot(), 7);
    std::vector<std::string> notes = GetParam().notes;
    for (std::string &note : notes)
        note = dir.Resolve(note);
    EXPECT_EQ(DescribeFailure(*error).notes, notes);
}

// A missing file and a missing folder on the way to it have different causes, and the note names
// the whole folder, not just its first missing part. The name with a zero byte is given its
// length, 10 + 1 + 4 = 15 characters; cut off at that byte it would be level.txt, which exists and
// would be read without an error. /dev/zero never ends, so it has to be refused for what it is and
// not by its contents.
const OpenCase OpenCases[] = {
    {"MissingFile", "@missing.txt", FileNotFound},
    {"MissingFolder", "@nowhere/level.txt", PathNotFound, {"The folder @nowhere does not exist."}},
    {"MissingFolders", "@no/where/level.txt", PathNotFound, {"The folder @no/where does not exist."}},
    {"FileUsedAsFolder", "@level.txt/level.txt", PathNotFound},
    {"EmptyPath", "", FileNotFound, {"No file was named."}},
    {"Folder", "@folder", AccessDenied, {"It is a folder, not a file."}},
    {"NulInName",
     std::string("@level.txt\0.bak", 15),
     NameRefused,
     {"The name holds a character that the system refuses in file names."}},
    {"TooShort", "@short.txt", ReadBeyondEndOfFile, {"The file ends after 3 of the 280 values."}},
#ifdef _WIN32
    {"Device", "NUL", AccessDenied, {"It is not a regular file."}},
    {"NameKeptForADevice", "@aux.txt", PathNotFound, {"Windows keeps that name for a device, in every folder."}},
    {"QuotesAroundNothing", "\"\"", FileNotFound},
#else
    {"Pipe", "@pipe", AccessDenied, {"It is not a regular file."}},
    {"Device", "/dev/zero", AccessDenied, {"It is not a regular file."}},
    {"LinkLoop", "@loop", Other, {"Too many levels of symbolic links."}},
    // A name may hold a quote here; the file of the name inside them is not meant.
    {"QuotesArePartOfTheName", "\"@./level.txt\"", PathNotFound, {"The folder \"@. does not exist."}},
#endif
};

INSTANTIATE_TEST_SUITE_P(Paths, ReadLevelFileErrorTest, testing::ValuesIn(OpenCases), test::CaseName());

} // namespace
} // namespace tolvane
