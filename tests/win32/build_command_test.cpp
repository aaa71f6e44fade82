/*
 * Runs the built tolvane-build.exe as a child process and judges it by its exit code, its two
 * output streams and the files it leaves. The table of command lines goes through RunIn, which
 * puts a scratch folder in place of "@", and checks messages, exit codes and the absence of
 * leftovers. The other tests mostly call RunProgram with full paths and compare the result byte
 * for byte with reference files read by LinuxOutput. Where the program prints text that differs
 * only in line ends or in a path, Printed evens that out before the comparison.
 */
#include "platform/win32/unicode.h"
#include "tests/win32/driver.h"

#include <gtest/gtest.h>

#include <cwctype>
#include <iterator>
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
    // The macro must be a string literal, as it is joined to "/levels/" at compile time. The
    // closing slash lets name be appended as it is.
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
    // Arguments and expected messages both go through here, so a path in a message matches the one
    // that was passed, whatever the scratch folder is called.
    const std::wstring folder = dir.path().wstring();
    // The search goes on behind the inserted folder, so an "@" in the folder's own path is not
    // replaced again. With the folder C:\t, "3=@level.txt" has its "@" at 2 and becomes
    // "3=C:\t\level.txt"; the next search starts at 2 + 4 = 6. A lone "@" becomes the folder with
    // a backslash at its end.
    for (auto at = text.find(L'@'); at != std::wstring::npos; at = text.find(L'@', at + folder.size()))
        text.replace(at, 1, folder + L"\\");
    return text;
}

// Takes args by value because it rewrites them in place; the table's own entries keep their "@".
// No argument given here can hold an "@" meant literally.
Outcome RunIn(const TempDir &dir, std::vector<std::wstring> args)
{
    for (std::wstring &arg : args)
        arg = Resolved(dir, arg);
    return RunProgram(Program, args);
}

// One command line and what must come of it. The name also becomes part of the test's name,
// through CaseName.
struct CommandCase {
    const char *name;
    std::vector<std::wstring> args;
    // In the table, 0 is a run that succeeded, 1 a file that could not be used, and 2 a command
    // line refused for its options, such as an unknown one or two outputs that are the same file.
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

// The files named after "@" are those the fixture's constructor writes, or deliberately absent
// ones. A case with writes set must place the sample as level 3 and nothing else, since its
// out.fxe is compared with level-3.fxe.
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
    {"MissingOutputFolder",
     {L"-o", L"@no\\out.fxe"},
     1,
     L"tolvane-build: @no\\out.fxe: Invalid file name. The folder @no does not exist.",
     false},
    {"MissingLevelFolder",
     {L"-l", L"3=@no\\level.txt", L"-o", L"@out.fxe"},
     1,
     L"tolvane-build: @no\\level.txt: Invalid file name. Level file for level 03. The folder @no does not exist.",
     false},
    {"FolderAsLevelFile",
     {L"-l", L"3=@", L"-o", L"@out.fxe"},
     1,
     L"tolvane-build: @: Access denied. Level file for level 03. It is a folder, not a file.",
     false},
    {"DeviceAsLevelFile",
     {L"-l", L"3=NUL", L"-o", L"@out.fxe"},
     1,
     L"tolvane-build: NUL: Access denied. Level file for level 03. It is not a regular file.",
     false},
    {"FolderAsOutput", {L"-o", L"@"}, 1, L"tolvane-build: @: Access denied. It is a folder, not a file.", false},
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
    {"SameFileInQuotes",
     {L"-o", L"\"@out.fxe\"", L"-p", L"@out.fxe"},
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
    {"GameFileOverALevelFileInQuotes",
     {L"-l", L"3=\"@level.txt\"", L"-o", L"@level.txt"},
     1,
     L"tolvane-build: @level.txt: The game file would replace the level file for level 03.",
     false},
    // As Explorer's "Copy as path" gives them, and a script may pass them on.
    {"PathsInQuotes", {L"-l", L"3=\"@level.txt\"", L"-o", L"\"@out.fxe\""}, 0, L"", true},
    {"DeviceName",
     {L"-o", L"@aux.fxe"},
     1,
     L"tolvane-build: @aux.fxe: Invalid file name. Windows keeps that name for a device, in every folder.",
     false},
    {"DeviceNameAlone",
     {L"-l", L"3=@level.txt", L"-o", L"con"},
     1,
     L"tolvane-build: con: Invalid file name. Windows keeps that name for a device, in every folder.",
     false},
    {"NulDiscards", {L"-l", L"3=@level.txt", L"-o", L"NUL"}, 0, L"", false},
};

// GoogleTest makes a new fixture for each case, so no case sees files that another one left.
class BuildCommandTest : public testing::TestWithParam<CommandCase> {
protected:
    // The test counts on exactly four files from here when it looks for leftovers; a fifth one
    // needs that number changed too. The member dir is declared below but is already constructed
    // when this body runs.
    BuildCommandTest()
    {
        const Bytes level = ReadFile(Level(L"sample-crlf.txt"));
        const std::string text(level.begin(), level.end());
        WriteFile(dir / L"level.txt", text);
        WriteFile(dir / L"niveau-\u00e9t\u00e9-\u65e5\u672c.txt", text);
        // Serves two cases: as a level file it must be readable in spite of its attribute, and as
        // the output it must be refused with "Access denied".
        WriteFile(dir / L"read-only.txt", text);
        ::SetFileAttributesW((dir / L"read-only.txt").c_str(), FILE_ATTRIBUTE_READONLY);
        // Two values where a level needs 280, for the message "The file ends after 2 of the 280
        // values".
        WriteFile(dir / L"short.txt", "{ 1 2 }");
    }

    TempDir dir;
};

// Checks both sides of a run: what the program said, and what the folder holds afterwards.
TEST_P(BuildCommandTest, ExitCodeAndMessage)
{
    const CommandCase &c = GetParam();
    const Outcome outcome = RunIn(dir, c.args);

    EXPECT_EQ(outcome.exitCode, c.exitCode);
    EXPECT_EQ(outcome.out, "");
    // The program's messages are compared as UTF-8 bytes, which is what the cases with names
    // outside ASCII depend on.
    const std::string expected = platform::ToUtf8(Resolved(dir, c.firstErrorLine));
    // A successful run must leave standard error wholly empty. After a failure only the first line
    // counts, so further lines may follow it; without any line end, find gives npos and the whole
    // text is compared.
    if (c.exitCode == 0)
        EXPECT_EQ(outcome.err, "");
    else
        EXPECT_EQ(outcome.err.substr(0, outcome.err.find("\r\n")), expected);
    // Kept apart from the exit code, because a run may succeed and still leave no out.fxe, as
    // NulDiscards does.
    EXPECT_EQ(std::filesystem::exists(dir.path() / L"out.fxe"), c.writes);
    if (c.writes) {
        EXPECT_EQ(ReadFile(dir / L"out.fxe"), LinuxOutput(L"level-3.fxe"));
        // Seen in Explorer as any file is.
        EXPECT_EQ(::GetFileAttributesW((dir / L"out.fxe").c_str()), static_cast<DWORD>(FILE_ATTRIBUTE_ARCHIVE));
    }
    // A failed save leaves no temporary file behind.
    EXPECT_EQ(dir.Names().size(), 4U + (c.writes ? 1 : 0));
}

// GoogleTest appends this to the test's name, as in
// Arguments/BuildCommandTest.ExitCodeAndMessage/Save. It takes only letters, digits and
// underscores there, and each name just once.
struct CaseName {
    std::string operator()(const testing::TestParamInfo<CommandCase> &param) const { return param.param.name; }
};

INSTANTIATE_TEST_SUITE_P(Arguments, BuildCommandTest, testing::ValuesIn(CommandCases), CaseName());

// The system's own words for one of its codes, as FormatMessageW gives them.
std::string SystemWords(DWORD code)
{
    wchar_t text[512];
    // The size is counted in characters, not bytes. Ignoring inserts leaves marks such as %1 in
    // the text instead of reading arguments that are not given. Language 0 lets the system choose,
    // so the expected words follow the language of the machine.
    const DWORD length = ::FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0,
                                          text, static_cast<DWORD>(std::size(text)), nullptr);
    // A failed call returns 0 and so gives an empty string. The system ends its messages with a
    // line end, which the loop below strips, as the program's own line end is added by the caller.
    std::wstring words(text, length);
    while (!words.empty() && std::iswspace(words.back()))
        words.pop_back();
    return platform::ToUtf8(words);
}

// Two codes are tried, 32 for a sharing violation and 123 for an invalid name; the number and the
// system's words must both be in the message.
TEST(BuildCommandTest, ACodeWithoutATextOfItsOwnIsToldInTheSystemsWords)
{
    // A plain TEST does not use the fixture, in spite of the shared name, so this folder starts
    // empty.
    TempDir dir;
    WriteFile(dir / L"held.txt", "{ 1 2 3 }");
    // Held open by another program that shares it with nobody.
    HANDLE held = ::CreateFileW((dir / L"held.txt").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    // Without the handle the file would not be locked and the run below would prove nothing, so
    // the test stops here.
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    // Must run while the handle is open. The handle is closed before the checks, as an open file
    // that shares nothing cannot be deleted with its folder.
    const Outcome sharing = RunIn(dir, {L"-l", L"3=@held.txt", L"-o", L"@out.fxe"});
    ::CloseHandle(held);
    EXPECT_EQ(sharing.exitCode, 1U);
    EXPECT_EQ(sharing.err, platform::ToUtf8(Resolved(dir, L"tolvane-build: @held.txt: I/O error 32. Level file for "
                                                          L"level 03. ")) +
                               SystemWords(ERROR_SHARING_VIOLATION) + "\r\n");

    // Windows allows no "<" in a file name, so the system itself refuses this one.
    const Outcome badName = RunIn(dir, {L"-o", L"@a<b.fxe"});
    EXPECT_EQ(badName.exitCode, 1U);
    EXPECT_EQ(badName.err, platform::ToUtf8(Resolved(dir, L"tolvane-build: @a<b.fxe: I/O error 123. ")) +
                               SystemWords(ERROR_INVALID_NAME) + "\r\n");
    // The one file is held.txt; neither run may add an output or a temporary file.
    EXPECT_EQ(dir.Names().size(), 1U) << "a file was left behind";
}

TEST(BuildCommandSaveTest, EqualsTheLinuxBuildsSave)
{
    TempDir dir;
    const Outcome outcome = RunProgram(Program, {L"-l", L"3=" + Level(L"sample-crlf.txt"), L"-l",
                                                 L"7=" + Level(L"sample-lf.txt"), L"-o", dir / L"out.fxe"});
    // Stops before the output is read, so that a failed run is reported with its own message and
    // not as a missing file.
    ASSERT_EQ(outcome.exitCode, 0U) << outcome.err;
    EXPECT_EQ(ReadFile(dir / L"out.fxe"), LinuxOutput(L"levels-3-7.fxe"));
}

TEST(BuildCommandExportTest, StandardOutputKeepsTheLineEnds)
{
    const Outcome outcome = RunProgram(Program, {L"--export", L"1"});
    ASSERT_EQ(outcome.exitCode, 0U);
    EXPECT_NE(outcome.out.find("{\r\n"), std::string::npos);
    // "\r\r\n" would appear if text that already has Windows line ends went through a stream in
    // text mode, which puts another "\r" before each "\n".
    EXPECT_EQ(outcome.out.find("\r\r\n"), std::string::npos);
    EXPECT_TRUE(outcome.out.ends_with("}\r\n"));
}

// What the program printed, with "FILE" for the path of file and the line
// ends of Windows as Linux has them.
std::string Printed(const std::string &out, const std::wstring &file = {})
{
    const std::string path = platform::ToUtf8(file);
    std::string printed;
    // The loop has no step of its own, as each branch moves i past what it consumed.
    for (std::size_t i = 0; i < out.size();) {
        // The check for an empty path is needed: comparing zero characters always matches, and i
        // would never move on. With the path C:\a, "C:\a: x\r\n" becomes "FILE: x\n".
        if (!path.empty() && out.compare(i, path.size(), path) == 0) {
            printed += "FILE";
            i += path.size();
        } else if (out.compare(i, 2, "\r\n") == 0) {
            printed += '\n';
            i += 2;
        } else {
            // A "\r" or "\n" that is not part of a pair is kept, so a stray one still shows up as
            // a difference.
            printed += out[i++];
        }
    }
    return printed;
}

TEST(BuildCommandPatchTest, PatchesEqualTheLinuxBuilds)
{
    TempDir dir;
    // The runs differ only in the name of the patch, so its extension is what selects the format.
    for (const std::wstring name : {L"level-3.bps", L"level-3.ips"}) {
        const Outcome outcome = RunProgram(Program, {L"-l", L"3=" + Level(L"sample-crlf.txt"), L"-p", dir / name});
        ASSERT_EQ(outcome.exitCode, 0U) << outcome.err;
        EXPECT_EQ(ReadFile(dir / name), LinuxOutput(name)) << platform::ToUtf8(name);
    }
}

TEST(BuildCommandFromTest, PlacesIntoTheGivenGameFile)
{
    TempDir dir;
    // The base already has level 3. Adding level 7 must give the same bytes as placing both at
    // once, which shows that the base's own level is kept.
    const std::wstring base = HostPath(TOLVANE_LINUX_REFERENCE "/level-3.fxe");
    const Outcome outcome =
        RunProgram(Program, {L"--from", base, L"-l", L"7=" + Level(L"sample-lf.txt"), L"-o", dir / L"out.fxe"});
    ASSERT_EQ(outcome.exitCode, 0U) << outcome.err;
    EXPECT_EQ(ReadFile(dir / L"out.fxe"), LinuxOutput(L"levels-3-7.fxe"));

    const std::wstring game = HostPath(TOLVANE_LINUX_REFERENCE "/levels-3-7.fxe");
    const Outcome info = RunProgram(Program, {L"--info", game});
    EXPECT_EQ(info.exitCode, 0U);
    const Bytes reference = LinuxOutput(L"info.txt");
    // The program prints the path it was given, which depends on the machine, so it is replaced by
    // "FILE" as in the reference.
    EXPECT_EQ(Printed(info.out, game), std::string(reference.begin(), reference.end()));
}

TEST(BuildCommandExportTest, EachFormatEqualsTheLinuxBuilds)
{
    TempDir dir;
    const std::wstring game = HostPath(TOLVANE_LINUX_REFERENCE "/levels-3-7.fxe");
    const std::pair<std::wstring, std::wstring> exports[] = {
        {L"level-3.tmx", L"3"}, {L"level-7.csv", L"7"}, {L"level-3.png", L"3"}};
    for (const auto &[name, k] : exports) {
        const Outcome outcome = RunProgram(Program, {L"--from", game, L"-e", k, L"-o", dir / name});
        ASSERT_EQ(outcome.exitCode, 0U) << outcome.err;
    }
    // The tileset beside the map, in the folder of a path with backslashes.
    for (const std::wstring name :
         {L"level-3.tmx", L"level-7.csv", L"level-3.png", L"tolvane-tiles.tsx", L"tolvane-tiles.png"})
        EXPECT_EQ(ReadFile(dir / name), LinuxOutput(name)) << platform::ToUtf8(name);
    // Three exports and the two tileset files make five. This must be counted before the run
    // below, which adds out.fxe.
    EXPECT_EQ(dir.Names().size(), 5U);

    // The CSV read back as the level it was.
    const Outcome placed = RunProgram(Program, {L"-l", L"3=" + Level(L"sample-crlf.txt"), L"-l",
                                                L"7=" + (dir / L"level-7.csv"), L"-o", dir / L"out.fxe"});
    ASSERT_EQ(placed.exitCode, 0U) << placed.err;
    EXPECT_EQ(ReadFile(dir / L"out.fxe"), LinuxOutput(L"levels-3-7.fxe"));
}

TEST(BuildCommandApplyTest, StackedPatchesMakeWhatTheLinuxBuildSaves)
{
    TempDir dir;
    const std::wstring three = HostPath(TOLVANE_LINUX_REFERENCE "/level-3.bps");
    const std::wstring seven = HostPath(TOLVANE_LINUX_REFERENCE "/level-7.ips");
    // The BPS patch comes first because it is accepted only on the game file it was made for, and
    // level 7 would already have changed that file.
    const Outcome outcome = RunProgram(Program, {L"--apply", three, L"--apply", seven, L"-o", dir / L"out.fxe"});
    ASSERT_EQ(outcome.exitCode, 0U) << outcome.err;
    EXPECT_EQ(ReadFile(dir / L"out.fxe"), LinuxOutput(L"levels-3-7.fxe"));
    // Standard error is not only for failures here: a successful run reports each patch on it, in
    // the order given.
    EXPECT_EQ(outcome.err, platform::ToUtf8(three) + ": level 03; outside the level table: none\r\n" +
                               platform::ToUtf8(seven) + ": level 07; outside the level table: none\r\n");

    // A BPS patch is refused on another game file, and nothing is written.
    const Outcome refused = RunProgram(Program, {L"--apply", three, L"--apply", three, L"-o", dir / L"again.fxe"});
    EXPECT_EQ(refused.exitCode, 1U);
    EXPECT_NE(refused.err.find(": This patch is for a game file with CRC-32 "), std::string::npos) << refused.err;
    EXPECT_FALSE(std::filesystem::exists(dir.path() / L"again.fxe"));
}

TEST(BuildCommandCheckTest, ShowAndCheckPrintWhatLinuxPrints)
{
    const Outcome show = RunProgram(Program, {L"--show", L"3"});
    EXPECT_EQ(show.exitCode, 0U);
    const Bytes rows = LinuxOutput(L"show-3.txt");
    EXPECT_EQ(Printed(show.out), std::string(rows.begin(), rows.end()));

    const std::wstring file = HostPath(TOLVANE_LINUX_REFERENCE "/warnings.txt");
    const Outcome check = RunProgram(Program, {L"--check", file});
    // The findings in the checked file give exit code 1, while the report itself goes to standard
    // output.
    EXPECT_EQ(check.exitCode, 1U);
    const Bytes said = LinuxOutput(L"check.txt");
    EXPECT_EQ(Printed(check.out, file), std::string(said.begin(), said.end()));
}

TEST(BuildCommandStreamsTest, LevelFromStandardInputGameFileToStandardOutput)
{
    // The last argument is the file fed to standard input, which "3=-" reads as level 3; "-o -"
    // sends the game file to standard output.
    const Outcome outcome = RunProgram(Program, {L"-l", L"3=-", L"-o", L"-"}, Level(L"sample-crlf.txt"));
    ASSERT_EQ(outcome.exitCode, 0U) << outcome.err;
    const Bytes expected = LinuxOutput(L"level-3.fxe");
    // Compared byte for byte: in text mode each 0x0A in the game file would come out as 0x0D 0x0A.
    EXPECT_EQ(outcome.out, std::string(expected.begin(), expected.end()));
}

TEST(BuildCommandTest, VersionSaysWhichImageIsBuiltIn)
{
    const Outcome outcome = RunProgram(Program, {L"--version"});
    EXPECT_EQ(outcome.exitCode, 0U);
    const Bytes reference = LinuxOutput(L"version.txt");
    EXPECT_EQ(outcome.out, std::string(reference.begin(), reference.end()));
}

// The program's file, read as Explorer and the system's loader read it.
TEST(BuildCommandFileTest, CarriesItsVersionAndAManifestForLongPaths)
{
    const std::string manifest = ManifestOf(Program);
    // The search starts at the ">" that closes the opening tag, so attributes in that tag, such as
    // a namespace, do not matter.
    EXPECT_NE(manifest.find(">true</longPathAware>"), std::string::npos) << manifest;
    // Windows 7, whose behaviour the system keeps for programs that do not
    // name it.
    EXPECT_NE(manifest.find("{35138b9a-5d96-4fbd-8e2d-a2440225f93a}"), std::string::npos) << manifest;
    EXPECT_EQ(VersionValue(Program, L"ProductName"), L"Tolvane Editor");
    EXPECT_EQ(VersionValue(Program, L"OriginalFilename"), L"tolvane-build.exe");
    // The empty wide literal in front makes the joined literal wide, though the macro is a narrow
    // one.
    EXPECT_EQ(VersionValue(Program, L"FileVersion"), L"" TOLVANE_VERSION);
}

} // namespace
} // namespace tolvane::win32::test
