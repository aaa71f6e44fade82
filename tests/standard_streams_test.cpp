// tolvane-build run as a child process, with "-" through real pipes in both
// directions, and with a terminal as its standard output.

#include "game/game_image.h"
#include "game/level_text.h"
#include "tests/support/child_process.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace tolvane {
namespace {

using test::Bytes;

// Every argument is passed as it stands, with no shell between, so names and dashes need no
// quoting. With the defaults the tool gets an empty standard input and a pipe as its output.
test::ChildOutcome RunTool(const std::vector<std::string> &args, const std::string &input = {}, bool terminal = false)
{
    return test::RunChild(TOLVANE_BUILD_PROGRAM, args, input, terminal);
}

// Makes file bytes comparable with the captured output, which is a string; zero bytes are kept
// because the length comes from the iterators.
std::string Text(const Bytes &bytes)
{
    return std::string(bytes.begin(), bytes.end());
}

// Runs script in the shell, with "$0" the command and "$1" the folder.
test::ChildOutcome RunScript(const std::string &script, const test::TempDir &dir)
{
    // After -c and the script, sh takes the next arguments as "$0" and "$1", so the folder's path
    // is never pasted into the script text.
    return test::RunChild("/bin/sh", {"-c", script, TOLVANE_BUILD_PROGRAM, dir.path().string()});
}

TEST(StandardStreamsTest, LevelFromStandardInputGameFileToStandardOutput)
{
    const std::string level = test::LevelTextFor(test::SampleGrid(9));
    GameImage expected;
    expected.PlaceLevel(3, test::SampleGrid(9));
    // Both spellings of standard output must give the same bytes.
    for (const char *output : {"-", "/dev/stdout"}) {
        const test::ChildOutcome outcome = RunTool({"-l", "3=-", "-o", output}, level);
        EXPECT_EQ(outcome.exitCode, 0) << output << ": " << outcome.err;
        EXPECT_EQ(outcome.out, Text(test::BytesOf(expected))) << output;
        // The game file takes standard output, so a stray message would show up here or spoil the
        // comparison above.
        EXPECT_EQ(outcome.err, "");
    }
}

TEST(StandardStreamsTest, PatchToStandardOutputIsThePatchToAFile)
{
    test::TempDir dir;
    const std::string level = test::LevelTextFor(test::SampleGrid(9));
    test::WriteFile(dir / "level.txt", level);
    // The reference patch comes from the same level by way of two named files; the run below must
    // send the same bytes through the pipes.
    ASSERT_EQ(RunTool({"-l", "3=" + (dir / "level.txt"), "-p", dir / "out.bps"}).exitCode, 0);
    // One run makes both outputs, so the patch on standard output must not be mixed with the game
    // file that goes to the folder.
    const test::ChildOutcome outcome = RunTool({"-l", "3=-", "-p", "-", "-o", dir / "out.fxe"}, level);
    EXPECT_EQ(outcome.exitCode, 0);
    EXPECT_EQ(outcome.out, Text(test::ReadFile(dir / "out.bps")));
    GameImage expected;
    expected.PlaceLevel(3, test::SampleGrid(9));
    EXPECT_EQ(test::ReadFile(dir / "out.fxe"), test::BytesOf(expected));
}

// The text exported by the first run is the input of the next two, so a failure in the export
// shows up in those as well.
TEST(StandardStreamsTest, ExportCheckAndShowThroughPipes)
{
    const test::ChildOutcome exported = RunTool({"-e", "2", "-o", "-"});
    EXPECT_EQ(exported.exitCode, 0);
    EXPECT_EQ(exported.out, LevelText(GameImage().Level(2), 2));

    const test::ChildOutcome checked = RunTool({"--check", "-"}, exported.out);
    EXPECT_EQ(checked.exitCode, 0);
    EXPECT_EQ(checked.out, "standard input: ok\n");

    const test::ChildOutcome shown = RunTool({"--show", "-"}, exported.out);
    EXPECT_EQ(shown.exitCode, 0);
    // Showing the exported text must look just like showing level 2 by its number, which proves
    // that the text carries the whole picture.
    EXPECT_EQ(shown.out, RunTool({"--show", "2"}).out);
}

TEST(StandardStreamsTest, InfoOfAGameFileOnStandardInput)
{
    // As in "tolvane-build -o - | tolvane-build --info -".
    const test::ChildOutcome built = RunTool({"-o", "-"});
    ASSERT_EQ(built.exitCode, 0);
    const test::ChildOutcome same = RunTool({"--info", "-"}, built.out);
    EXPECT_EQ(same.exitCode, 0);
    EXPECT_TRUE(same.out.starts_with("standard input: CRC-32 ")) << same.out;
    EXPECT_TRUE(same.out.ends_with("; the same as the built-in game\n")) << same.out;

    // Dropping the first byte leaves 1231152 - 1 = 1231151 bytes, the count that the message must
    // name.
    const test::ChildOutcome cut = RunTool({"--info", "-"}, built.out.substr(1));
    EXPECT_EQ(cut.exitCode, 1);
    EXPECT_EQ(cut.err,
              "tolvane-build: standard input: Not a game file of Tolvane: it has 1231151 bytes, not 1231152.\n");
}

TEST(StandardStreamsTest, ShortStandardInputFailsAsAShortLevelFile)
{
    const test::ChildOutcome outcome = RunTool({"-l", "3=-", "-o", "-"}, "{ 1 2");
    EXPECT_EQ(outcome.exitCode, 1);
    // Standard output stays empty although "-o -" asks for the game there: the level has to be
    // read in full before the first byte goes out.
    EXPECT_EQ(outcome.out, "");
    EXPECT_EQ(outcome.err, "tolvane-build: standard input: Read beyond end of file. Level file for level 03. The file "
                           "ends after 2 of the 280 values.\n");
}

TEST(StandardStreamsTest, AFullStandardOutputSaysSoInEveryMode)
{
    // Writes to this device fail as if the disk were full, which is how the test gets that error
    // without filling one.
    if (!std::filesystem::exists("/dev/full"))
        GTEST_SKIP() << "no /dev/full here";
    test::TempDir dir;
    const std::string level = dir / "level.txt";
    const std::string game = dir / "game.fxe";
    test::WriteFile(level, test::LevelTextFor(test::SampleGrid(9)));
    ASSERT_EQ(RunTool({"-o", game}).exitCode, 0);
    // One run for each kind of output, from a short text such as the version to a whole game file,
    // since a short text may sit in a buffer and fail only when it is flushed.
    const std::vector<std::vector<std::string>> runs = {
        {"--show", "1"},  {"-e", "1"}, {"--check", level},
        {"--info", game}, {"--help"},  {"--version"},
        {"-o", "-"},      {"-p", "-"}, {"-l", "1=" + level, "-o", "-"},
    };
    for (const std::vector<std::string> &run : runs) {
        // The tool becomes "$0" and the run's own arguments become "$@". With exec it takes the
        // shell's place, so the exit code checked below is the tool's own.
        std::vector<std::string> args = {"-c", "exec \"$0\" \"$@\" >/dev/full", TOLVANE_BUILD_PROGRAM};
        args.insert(args.end(), run.begin(), run.end());
        const test::ChildOutcome outcome = test::RunChild("/bin/sh", args);
        EXPECT_EQ(outcome.exitCode, 1) << run.front();
        EXPECT_EQ(outcome.err, "tolvane-build: standard output: Disk full.\n") << run.front();
    }
}

TEST(StandardStreamsTest, ATerminalGetsNoGameFileButColouredLevels)
{
    // Exit code 2 sets this refusal apart from the failures while reading or writing, which give 1
    // in the other tests.
    const test::ChildOutcome refused = RunTool({"-o", "-"}, {}, true);
    EXPECT_EQ(refused.exitCode, 2);
    EXPECT_EQ(refused.out, "");
    EXPECT_TRUE(refused.err.starts_with("tolvane-build: a game file is not written to a terminal")) << refused.err;

    // Whatever terminal the tests themselves run on.
    const test::ChildOutcome shown = test::RunChild(
        "/usr/bin/env", {"-u", "NO_COLOR", "TERM=xterm-256color", TOLVANE_BUILD_PROGRAM, "--show", "1"}, {}, true);
    EXPECT_EQ(shown.exitCode, 0);
    // The start of an escape sequence that sets a 24-bit foreground colour; the three colour
    // values would follow it.
    EXPECT_NE(shown.out.find("\x1b[38;2;"), std::string::npos);
    // The same command through a pipe must hold no escape character at all.
    EXPECT_EQ(RunTool({"--show", "1"}).out.find('\x1b'), std::string::npos);

    // Plain on a terminal that asks for it: the rows as a pipe gets them,
    // with the terminal's CR LF.
    std::string plain = RunTool({"--show", "1"}).out;
    // The search goes on two characters further, past the CR just put in and its LF. In "a\nb\n"
    // the first LF is at 1, moves to 2, and the next search starts at 3; with less it would find
    // the same LF again.
    for (auto at = plain.find('\n'); at != std::string::npos; at = plain.find('\n', at + 2))
        plain.insert(at, 1, '\r');
    for (const char *setting : {"NO_COLOR=1", "TERM=dumb"}) {
        const test::ChildOutcome asked =
            test::RunChild("/usr/bin/env", {setting, TOLVANE_BUILD_PROGRAM, "--show", "1"}, {}, true);
        EXPECT_EQ(asked.exitCode, 0);
        EXPECT_EQ(asked.out, plain) << setting;
    }
}

TEST(StandardStreamsTest, AClosedStandardOutputFailsAndLeavesTheOtherOutput)
{
    test::TempDir dir;
    // Old content under the output's name shows whether a failed run touches the file.
    test::WriteFile(dir / "game.fxe", "the user's old game file");
    struct Run {
        const char *script;
        const char *output;
    };
    // In each script ">&-" closes standard output, while the other output of the same run is to go
    // to the existing file.
    const Run runs[] = {
        {"\"$0\" -o \"$1/game.fxe\" -p - >&-", "patch"},
        {"\"$0\" -o - -p \"$1/game.fxe\" >&-", "game file"},
        // Closed standard input and error must not become the output either.
        {"\"$0\" -o \"$1/game.fxe\" -p - <&- 2>&- >&-", "patch, all three closed"},
    };
    for (const Run &run : runs) {
        SCOPED_TRACE(run.output);
        const test::ChildOutcome outcome = RunScript(run.script, dir);
        EXPECT_EQ(outcome.exitCode, 1);
        EXPECT_EQ(test::ReadFile(dir / "game.fxe"), test::BytesOf("the user's old game file"));
        // No half-written or temporary file may stay beside the old one.
        EXPECT_EQ(dir.Names(), std::vector<std::string>{"game.fxe"});
    }
    // The message needs a run of its own, as the last script above closes standard error too.
    EXPECT_TRUE(
        RunScript("\"$0\" -o \"$1/game.fxe\" -p - >&-", dir).err.starts_with("tolvane-build: standard output: "));

    // With only standard input closed, the save goes through, and a level
    // read from it fails as a stream that cannot be read.
    EXPECT_EQ(RunScript("\"$0\" -o \"$1/game.fxe\" <&-", dir).exitCode, 0);
    // A save without any level option gives the built-in game unchanged, now in place of the old
    // content.
    EXPECT_EQ(test::ReadFile(dir / "game.fxe"), test::TemplateBytes());
    const test::ChildOutcome noInput = RunScript("\"$0\" -l 1=- -o \"$1/new.fxe\" <&-", dir);
    EXPECT_EQ(noInput.exitCode, 1);
    EXPECT_TRUE(noInput.err.starts_with("tolvane-build: standard input: ")) << noInput.err;
    // The run that could not read its level must not have created new.fxe.
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"game.fxe"});
}

TEST(StandardStreamsTest, ANameOfStandardOutputIsWrittenInPlace)
{
    test::TempDir dir;
    const std::string game = Text(test::TemplateBytes());
    // What the file must hold after the header once a second run has appended its game.
    std::string twice = game;
    twice += game;
    for (const char *name : {"/dev/stdout", "/dev/fd/1", "/proc/self/fd/1"}) {
        SCOPED_TRACE(name);
        const std::string tool = "\"$0\" -o " + std::string(name);
        // What the shell wrote to the file before stays, as it would for "-".
        ASSERT_EQ(RunScript("{ echo header; " + tool + "; } > \"$1/f\"", dir).exitCode, 0);
        // The header survives only if the tool writes on through the descriptor it was given;
        // opening the file afresh would start at its beginning, and replacing it would lose the
        // line.
        EXPECT_EQ(Text(test::ReadFile(dir / "f")), "header\n" + game);
        ASSERT_EQ(RunScript(tool + " >> \"$1/f\"", dir).exitCode, 0);
        EXPECT_EQ(Text(test::ReadFile(dir / "f")), "header\n" + twice);
        // A single name in the folder shows that nothing was written beside the file.
        EXPECT_EQ(dir.Names(), std::vector<std::string>{"f"});
        std::filesystem::remove(dir / "f");
    }
    // Another descriptor of the process by its name.
    ASSERT_EQ(RunScript("\"$0\" -p /dev/fd/3 3> \"$1/p.bps\"", dir).exitCode, 0);
    // The patch through a pipe is the reference for the one written to descriptor 3.
    const test::ChildOutcome patch = RunTool({"-p", "-"});
    ASSERT_EQ(patch.exitCode, 0);
    EXPECT_EQ(Text(test::ReadFile(dir / "p.bps")), patch.out);
}

TEST(StandardStreamsTest, StandardInputIsNotReplacedByAnOutput)
{
    test::TempDir dir;
    const std::string level = test::LevelTextFor(test::SampleGrid(9));
    test::WriteFile(dir / "lv.txt", level);
    // The shell opens lv.txt for reading, so the tool sees the level only as "-" and must still
    // find out that its output is the same file.
    const test::ChildOutcome outcome = RunScript("\"$0\" -l 1=- -o \"$1/lv.txt\" < \"$1/lv.txt\"", dir);
    EXPECT_EQ(outcome.exitCode, 1);
    EXPECT_EQ(outcome.err,
              "tolvane-build: " + (dir / "lv.txt") + ": The game file would replace the level file for level 01.\n");
    // The refusal must come before the file is opened for writing, or the level would be gone.
    EXPECT_EQ(Text(test::ReadFile(dir / "lv.txt")), level);
}

// The check has to look at what the name leads to, since a comparison with "-" alone would let
// this one through.
TEST(StandardStreamsTest, ATerminalByAnotherNameGetsNoGameFile)
{
    const test::ChildOutcome refused = RunTool({"-o", "/dev/stdout"}, {}, true);
    EXPECT_EQ(refused.exitCode, 2);
    EXPECT_EQ(refused.out, "");
    EXPECT_TRUE(refused.err.starts_with("tolvane-build: a game file is not written to a terminal")) << refused.err;
}

} // namespace
} // namespace tolvane
