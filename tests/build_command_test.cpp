#include "cli/build_command.h"

#include "game/game_image.h"
#include "game/level_reader.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace tolvane {
namespace {

// GoogleTest finds it by argument-dependent lookup, which tidy does not see.
using test::PrintTo; // NOLINT(misc-unused-using-decls)

struct Outcome {
    int exitCode;
    std::string out;
    std::string err;
};

// "@" in an argument stands for the scratch folder.
Outcome RunCommand(const test::TempDir &dir, std::vector<std::string> args)
{
    for (std::string &arg : args)
        arg = dir.Resolve(arg);
    std::ostringstream out;
    std::ostringstream err;
    const int code = RunBuildCommand(args, out, err);
    return {code, out.str(), err.str()};
}

struct CommandCase {
    const char *name;
    std::vector<std::string> args;
    int exitCode;
    // The first line on standard error; "@" stands for the scratch folder.
    std::string firstErrorLine;
};

const char *const Hint = "Try 'tolvane-build --help' for more information.\n";

const CommandCase CommandCases[] = {
    {"Save", {"-l", "3=@level.txt", "--output", "@out.fxe"}, 0, ""},
    {"LongFormsWithEquals", {"--level=10=@level.txt", "--output=@out.fxe"}, 0, ""},
    {"MissingLevelFile",
     {"-l", "3=@none.txt", "-o", "@out.fxe"},
     1,
     "tolvane-build: @none.txt: File not found. Level file for level 03."},
    {"MissingOutputFolder", {"-o", "@no/out.fxe"}, 1, "tolvane-build: @no/out.fxe: Invalid file name."},
    {"ShortLevelFile",
     {"-l", "1=@short.txt", "-o", "@out.fxe"},
     1,
     "tolvane-build: @short.txt: Read beyond end of file. Level file for level 01. The file ends after 2 of the 280 "
     "values."},
    {"UnknownOption", {"-x", "-o", "@out.fxe"}, 2, "tolvane-build: unknown option '-x'"},
    {"SlotTooHigh",
     {"-l", "11=@level.txt", "-o", "@out.fxe"},
     2,
     "tolvane-build: --level: the level must be a number from 1 to 10, not '11'"},
    {"SlotZero",
     {"-l", "0=@level.txt", "-o", "@out.fxe"},
     2,
     "tolvane-build: --level: the level must be a number from 1 to 10, not '0'"},
    {"NoEquals", {"-l", "@level.txt", "-o", "@out.fxe"}, 2, "tolvane-build: --level needs K=FILE, not '@level.txt'"},
    {"SlotTwice",
     {"-l", "2=@level.txt", "-l", "2=@level.txt", "-o", "@out.fxe"},
     2,
     "tolvane-build: level 2 is given twice"},
    {"NoOutput", {"-l", "2=@level.txt"}, 2, "tolvane-build: no output file given (-o OUTPUT)"},
    {"OptionWithoutValue", {"-o"}, 2, "tolvane-build: option '-o' needs a value"},
    {"StrayArgument", {"-o", "@out.fxe", "extra"}, 2, "tolvane-build: unexpected argument 'extra'"},
    {"ExportWithLevel",
     {"-e", "1", "-l", "2=@level.txt"},
     2,
     "tolvane-build: --export cannot be combined with --level"},
    {"ExportOutOfRange", {"-e", "12"}, 2, "tolvane-build: --export: the level must be a number from 1 to 10, not '12'"},
};

class BuildCommandTest : public testing::TestWithParam<CommandCase> {};

TEST_P(BuildCommandTest, ExitCodeAndMessage)
{
    test::TempDir dir;
    test::WriteFile(dir / "level.txt", test::LevelTextFor(test::SampleGrid(2)));
    test::WriteFile(dir / "short.txt", "{ 1 2 }");
    const CommandCase &c = GetParam();
    const Outcome outcome = RunCommand(dir, c.args);

    EXPECT_EQ(outcome.exitCode, c.exitCode);
    EXPECT_EQ(outcome.out, "");
    const std::string expected = dir.Resolve(c.firstErrorLine);
    if (c.exitCode == 0)
        EXPECT_EQ(outcome.err, "");
    else if (c.exitCode == 1)
        EXPECT_EQ(outcome.err, expected + "\n");
    else
        EXPECT_EQ(outcome.err, expected + "\n" + Hint);
    EXPECT_EQ(std::filesystem::exists(dir / "out.fxe"), c.exitCode == 0);
}

INSTANTIATE_TEST_SUITE_P(Arguments, BuildCommandTest, testing::ValuesIn(CommandCases), test::CaseName());

TEST(BuildCommandSaveTest, WritesWhatTheSaveWrites)
{
    test::TempDir dir;
    test::WriteFile(dir / "level.txt", test::LevelTextFor(test::SampleGrid(2)));
    ASSERT_EQ(RunCommand(dir, {"-l", "3=@level.txt", "-l", "7=@level.txt", "-o", "@out.fxe"}).exitCode, 0);
    GameImage expected;
    expected.PlaceLevel(3, test::SampleGrid(2));
    expected.PlaceLevel(7, test::SampleGrid(2));
    EXPECT_EQ(test::ReadFile(dir / "out.fxe"), test::BytesOf(expected));
}

TEST(BuildCommandExportTest, ExportReadsBackAsTheBuiltInLevel)
{
    test::TempDir dir;
    for (int k : {1, 4, LevelCount}) {
        const Outcome toStdout = RunCommand(dir, {"--export", std::to_string(k)});
        ASSERT_EQ(toStdout.exitCode, 0);
        const std::string &text = toStdout.out;
        const LevelGrid builtIn = GameImage().Level(k);
        EXPECT_EQ(ParseLevelText(test::Span(text)), builtIn);

        // A reader that skips the two bytes after the "{" blindly must find
        // only the line break there.
        const auto brace = text.find('{');
        ASSERT_EQ(text.substr(brace, 3), "{\r\n");
        EXPECT_EQ(ParseLevelText(test::Span(text.substr(0, brace + 1) + text.substr(brace + 3))), builtIn);
        EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), LevelRows + 2);
        EXPECT_TRUE(text.ends_with("}\r\n"));

        ASSERT_EQ(RunCommand(dir, {"-e", std::to_string(k), "-o", "@level.txt"}).exitCode, 0);
        EXPECT_EQ(test::ReadFile(dir / "level.txt"), test::BytesOf(text));
    }
}

TEST(BuildCommandTest, HelpAndVersion)
{
    test::TempDir dir;
    const Outcome help = RunCommand(dir, {"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_TRUE(help.out.starts_with("Usage: tolvane-build [-l K=FILE]... -o OUTPUT\n")) << help.out;
    const Outcome version = RunCommand(dir, {"--version"});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_TRUE(version.out.starts_with("tolvane-build ")) << version.out;
}

} // namespace
} // namespace tolvane
