#include "platform/win32/unicode.h"
#include "tests/win32/driver.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// tolvane-build.exe run as a program under the system, as a script on
// Windows runs it: its arguments through the command line, its messages
// through the standard streams, its files through the file system.

namespace tolvane::win32::test {
namespace {

const std::wstring Program = HostPath(TOLVANE_BUILD_EXE);

std::wstring Level(const std::wstring &name)
{
    return HostPath(TOLVANE_TEST_DATA_DIR "/levels/") + name;
}

// What the Linux build's tolvane-build wrote for the same arguments.
Bytes LinuxOutput(const std::wstring &name)
{
    return ReadFile(HostPath(TOLVANE_LINUX_REFERENCE "/") + name);
}

// "@" in an argument or a message stands for the scratch folder.
std::wstring Resolved(const TempDir &dir, std::wstring text)
{
    const std::wstring folder = dir.path().wstring();
    for (auto at = text.find(L'@'); at != std::wstring::npos; at = text.find(L'@', at + folder.size()))
        text.replace(at, 1, folder + L"\\");
    return text;
}

Outcome RunIn(const TempDir &dir, std::vector<std::wstring> args)
{
    for (std::wstring &arg : args)
        arg = Resolved(dir, arg);
    return RunProgram(Program, args);
}

struct CommandCase {
    const char *name;
    std::vector<std::wstring> args;
    DWORD exitCode;
    // What the program writes to standard error, all but the line end; "@"
    // stands for the scratch folder.
    std::wstring firstErrorLine;
    // Whether out.fxe is there afterwards.
    bool writes;
};

// GoogleTest prints a case as its name.
void PrintTo(const CommandCase &c, std::ostream *os)
{
    *os << c.name;
}

const CommandCase CommandCases[] = {
    {"Save", {L"-l", L"3=@level.txt", L"-o", L"@out.fxe"}, 0, L"", true},
    {"ReadOnlyLevelFile", {L"-l", L"3=@read-only.txt", L"-o", L"@out.fxe"}, 0, L"", true},
    {"NameOutsideAscii", {L"-l", L"3=@niveau-\u00e9t\u00e9-\u65e5\u672c.txt", L"-o", L"@out.fxe"}, 0, L"", true},
    {"MissingLevelFile",
     {L"-l", L"3=@none.txt", L"-o", L"@out.fxe"},
     1,
     L"tolvane-build: @none.txt: File not found. Level file for level 03.",
     false},
    {"MissingLevelFileOutsideAscii",
     {L"-l", L"2=@d\u00e9j\u00e0-vu.txt", L"-o", L"@out.fxe"},
     1,
     L"tolvane-build: @d\u00e9j\u00e0-vu.txt: File not found. Level file for level 02.",
     false},
    {"MissingOutputFolder", {L"-o", L"@no\\out.fxe"}, 1, L"tolvane-build: @no\\out.fxe: Invalid file name.", false},
    {"ReadOnlyOutput", {L"-o", L"@read-only.txt"}, 1, L"tolvane-build: @read-only.txt: Access denied.", false},
    {"ShortLevelFile",
     {L"-l", L"1=@short.txt", L"-o", L"@out.fxe"},
     1,
     L"tolvane-build: @short.txt: Read beyond end of file. Level file for level 01. The file ends after 2 of the "
     L"280 values.",
     false},
    {"UnknownOption", {L"-x", L"-o", L"@out.fxe"}, 2, L"tolvane-build: unknown option '-x'", false},
    {"SlotTooHigh",
     {L"-l", L"11=@level.txt", L"-o", L"@out.fxe"},
     2,
     L"tolvane-build: --level: the level must be a number from 1 to 10, not '11'",
     false},
    {"NoOutput", {L"-l", L"2=@level.txt"}, 2, L"tolvane-build: no output file given (-o OUTPUT or -p PATCH)", false},
    // One file by two names, which on Windows differ in case too.
    {"SameFileInAnotherCase",
     {L"-o", L"@out.fxe", L"-p", L"@OUT.fxe"},
     2,
     L"tolvane-build: the game file and the patch cannot be the same file",
     false},
    {"SameExistingFileByTwoNames",
     {L"-o", L"@level.txt", L"-p", L"@.\\LEVEL.TXT"},
     2,
     L"tolvane-build: the game file and the patch cannot be the same file",
     false},
    {"GameFileOverALevelFile",
     {L"-l", L"3=@level.txt", L"-o", L"@Level.txt"},
     1,
     L"tolvane-build: @Level.txt: The game file would replace the level file for level 03.",
     false},
};

class BuildCommandTest : public testing::TestWithParam<CommandCase> {
protected:
    BuildCommandTest()
    {
        const Bytes level = ReadFile(Level(L"sample-crlf.txt"));
        const std::string text(level.begin(), level.end());
        WriteFile(dir / L"level.txt", text);
        WriteFile(dir / L"niveau-\u00e9t\u00e9-\u65e5\u672c.txt", text);
        WriteFile(dir / L"read-only.txt", text);
        ::SetFileAttributesW((dir / L"read-only.txt").c_str(), FILE_ATTRIBUTE_READONLY);
        WriteFile(dir / L"short.txt", "{ 1 2 }");
    }

    TempDir dir;
};

TEST_P(BuildCommandTest, ExitCodeAndMessage)
{
    const CommandCase &c = GetParam();
    const Outcome outcome = RunIn(dir, c.args);

    EXPECT_EQ(outcome.exitCode, c.exitCode);
    EXPECT_EQ(outcome.out, "");
    const std::string expected = platform::ToUtf8(Resolved(dir, c.firstErrorLine));
    if (c.exitCode == 0)
        EXPECT_EQ(outcome.err, "");
    else
        EXPECT_EQ(outcome.err.substr(0, outcome.err.find("\r\n")), expected);
    EXPECT_EQ(std::filesystem::exists(dir.path() / L"out.fxe"), c.writes);
    if (c.writes) {
        EXPECT_EQ(ReadFile(dir / L"out.fxe"), LinuxOutput(L"level-3.fxe"));
    }
    // A failed save leaves no temporary file behind.
    EXPECT_EQ(dir.Names().size(), 4U + (c.writes ? 1 : 0));
}

struct CaseName {
    std::string operator()(const testing::TestParamInfo<CommandCase> &param) const { return param.param.name; }
};

INSTANTIATE_TEST_SUITE_P(Arguments, BuildCommandTest, testing::ValuesIn(CommandCases), CaseName());

TEST(BuildCommandSaveTest, EqualsTheLinuxBuildsSave)
{
    TempDir dir;
    const Outcome outcome = RunProgram(Program, {L"-l", L"3=" + Level(L"sample-crlf.txt"), L"-l",
                                                 L"7=" + Level(L"sample-lf.txt"), L"-o", dir / L"out.fxe"});
    ASSERT_EQ(outcome.exitCode, 0U) << outcome.err;
    EXPECT_EQ(ReadFile(dir / L"out.fxe"), LinuxOutput(L"levels-3-7.fxe"));
}

TEST(BuildCommandExportTest, StandardOutputKeepsTheLineEnds)
{
    const Outcome outcome = RunProgram(Program, {L"--export", L"1"});
    ASSERT_EQ(outcome.exitCode, 0U);
    EXPECT_NE(outcome.out.find("{\r\n"), std::string::npos);
    EXPECT_EQ(outcome.out.find("\r\r\n"), std::string::npos);
    EXPECT_TRUE(outcome.out.ends_with("}\r\n"));
}

// What the program printed, with "FILE" for the path of file and the line
// ends of Windows as Linux has them.
std::string Printed(const std::string &out, const std::wstring &file = {})
{
    const std::string path = platform::ToUtf8(file);
    std::string printed;
    for (std::size_t i = 0; i < out.size();) {
        if (!path.empty() && out.compare(i, path.size(), path) == 0) {
            printed += "FILE";
            i += path.size();
        } else if (out.compare(i, 2, "\r\n") == 0) {
            printed += '\n';
            i += 2;
        } else {
            printed += out[i++];
        }
    }
    return printed;
}

TEST(BuildCommandPatchTest, PatchesEqualTheLinuxBuilds)
{
    TempDir dir;
    for (const std::wstring name : {L"level-3.bps", L"level-3.ips"}) {
        const Outcome outcome = RunProgram(Program, {L"-l", L"3=" + Level(L"sample-crlf.txt"), L"-p", dir / name});
        ASSERT_EQ(outcome.exitCode, 0U) << outcome.err;
        EXPECT_EQ(ReadFile(dir / name), LinuxOutput(name)) << platform::ToUtf8(name);
    }
}

TEST(BuildCommandFromTest, PlacesIntoTheGivenGameFile)
{
    TempDir dir;
    const std::wstring base = HostPath(TOLVANE_LINUX_REFERENCE "/level-3.fxe");
    const Outcome outcome =
        RunProgram(Program, {L"--from", base, L"-l", L"7=" + Level(L"sample-lf.txt"), L"-o", dir / L"out.fxe"});
    ASSERT_EQ(outcome.exitCode, 0U) << outcome.err;
    EXPECT_EQ(ReadFile(dir / L"out.fxe"), LinuxOutput(L"levels-3-7.fxe"));

    const std::wstring game = HostPath(TOLVANE_LINUX_REFERENCE "/levels-3-7.fxe");
    const Outcome info = RunProgram(Program, {L"--info", game});
    EXPECT_EQ(info.exitCode, 0U);
    const Bytes reference = LinuxOutput(L"info.txt");
    EXPECT_EQ(Printed(info.out, game), std::string(reference.begin(), reference.end()));
}

TEST(BuildCommandCheckTest, ShowAndCheckPrintWhatLinuxPrints)
{
    const Outcome show = RunProgram(Program, {L"--show", L"3"});
    EXPECT_EQ(show.exitCode, 0U);
    const Bytes rows = LinuxOutput(L"show-3.txt");
    EXPECT_EQ(Printed(show.out), std::string(rows.begin(), rows.end()));

    const std::wstring file = HostPath(TOLVANE_LINUX_REFERENCE "/warnings.txt");
    const Outcome check = RunProgram(Program, {L"--check", file});
    EXPECT_EQ(check.exitCode, 1U);
    const Bytes said = LinuxOutput(L"check.txt");
    EXPECT_EQ(Printed(check.out, file), std::string(said.begin(), said.end()));
}

TEST(BuildCommandStreamsTest, LevelFromStandardInputGameFileToStandardOutput)
{
    const Outcome outcome = RunProgram(Program, {L"-l", L"3=-", L"-o", L"-"}, Level(L"sample-crlf.txt"));
    ASSERT_EQ(outcome.exitCode, 0U) << outcome.err;
    const Bytes expected = LinuxOutput(L"level-3.fxe");
    EXPECT_EQ(outcome.out, std::string(expected.begin(), expected.end()));
}

TEST(BuildCommandTest, VersionSaysWhichImageIsBuiltIn)
{
    const Outcome outcome = RunProgram(Program, {L"--version"});
    EXPECT_EQ(outcome.exitCode, 0U);
    const Bytes reference = LinuxOutput(L"version.txt");
    EXPECT_EQ(outcome.out, std::string(reference.begin(), reference.end()));
}

} // namespace
} // namespace tolvane::win32::test
