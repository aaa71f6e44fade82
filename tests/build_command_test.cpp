/*
 * Runs the tolvane-build command inside the test process and compares its exit code, both output
 * streams and the files it leaves with what is expected. Arguments go through RunCommand, which
 * puts a scratch folder in place of "@" and hands back an Outcome. CommandCases lists argument
 * lists with their exit code and first error line, and one parametrised test runs them over the
 * files of WriteFixtures. The tests after it look at contents: they build the expected bytes in
 * memory from GameImage, the patch writers and the level formats, and compare them with what the
 * run wrote. Each test makes its own scratch folder, so no test depends on the files of another.
 */
#include "cli/build_command.h"

#include "game/game_image.h"
#include "game/game_template.h"
#include "game/level_csv.h"
#include "game/level_export.h"
#include "game/level_picture.h"
#include "game/level_reader.h"
#include "game/level_text.h"
#include "game/palette.h"
#include "game/patch_writer.h"
#include "tests/support/patch_appliers.h"
#include "tests/support/png_decoder.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace tolvane {
namespace {

// GoogleTest finds it by argument-dependent lookup, which tidy does not see.
using test::PrintTo; // NOLINT(misc-unused-using-decls)

using test::Bytes;

// What one run gave back. The tests expect exit code 0 for a run that did its work, 1 for a file
// that cannot be read, written or used, and 2 for arguments that are refused.
struct Outcome {
    int exitCode;
    std::string out;
    std::string err;
};

// "@" in an argument stands for the scratch folder.
Outcome RunCommand(const test::TempDir &dir, std::vector<std::string> args, bool terminal = false)
{
    // args is the function's own copy, so a caller can run the same list again with its "@" still
    // in place, as the patch test does after changing one element.
    for (std::string &arg : args)
        arg = dir.Resolve(arg);
    std::ostringstream out;
    std::ostringstream err;
    // Both flags of the output kind move together here: a terminal is one that shows colours too.
    // The mixed case, a terminal without colours, needs a direct call of RunBuildCommand, as in
    // ColoursOnlyATerminalThatShowsThem.
    const int code = RunBuildCommand(args, out, err, {terminal, terminal});
    return {code, out.str(), err.str()};
}

// The CRC-32 of bytes as the command's messages print it: eight lower-case hexadecimal digits with
// leading zeros, so 0x1a2b gives "00001a2b". The value comes from zlib.
std::string Crc(const Bytes &bytes)
{
    // Eight digits and the terminating null.
    char text[9];
    std::snprintf(text, sizeof text, "%08lx", ::crc32(0, bytes.data(), static_cast<uInt>(bytes.size())));
    return text;
}

// Copies by range and not as a C string, so the zero bytes of a game file or patch survive on the
// way into test::WriteFile.
std::string Text(const Bytes &bytes)
{
    return std::string(bytes.begin(), bytes.end());
}

// The rows --show prints for grid, without colour.
std::string Rows(const LevelGrid &grid)
{
    std::string rows;
    for (int r = 0; r < LevelRows; ++r) {
        for (int c = 0; c < LevelColumns; ++c) {
            // A code is one byte, so "%4d" gives exactly four characters: 7 becomes "   7" and 255
            // becomes " 255". With the null that is five of the eight.
            char cell[8];
            std::snprintf(cell, sizeof cell, "%4d", grid[CellIndex(r, c)]);
            rows += cell;
        }
        rows += "\n";
    }
    return rows;
}

// A game file of Tolvane that differs from the built-in one in level 5 and
// in bytes outside the level table.
Bytes OtherGameFile()
{
    Bytes bytes = test::TemplateBytes();
    // Inverting all bits changes a byte whatever it held, 0x00 to 0xff for instance, so the file
    // is sure to differ at these three offsets. The cast is needed because ~ works on an int. The
    // size stays GameImageSize, so it still passes as a game file.
    for (const std::size_t offset : {FxeProgramOffset, LevelEntryOffset(5), GameImageSize - 1})
        bytes[offset] = static_cast<std::uint8_t>(~bytes[offset]);
    return bytes;
}

// A patch made for OtherGameFile(), and one of the built-in game cut short
// in the bytes of level 2.
const Bytes ForOther = BpsPatch(OtherGameFile(), test::TemplateBytes());
const Bytes CutShort = [] {
    GameImage image;
    image.PlaceLevel(2, test::SampleGrid(6));
    Bytes patch = IpsPatch(test::TemplateBytes(), image.Bytes());
    // The first five bytes are the "PATCH" header, so the first record begins at offset 5. The cut
    // leaves 95 bytes after the header, fewer than that record needs, and the expected message
    // names offset 5 for this reason.
    patch.resize(100);
    return patch;
}();

// The fixtures every case of the table can name.
void WriteFixtures(const test::TempDir &dir)
{
    // Tests that place level.txt expect SampleGrid(2) in the game file, so the two have to change
    // together.
    test::WriteFile(dir / "level.txt", test::LevelTextFor(test::SampleGrid(2)));
    // Seven bytes that hold two values. Both numbers appear in expected messages: "it has 7 bytes"
    // when it is taken for a game file, "after 2 of the 280 values" when it is taken for a level.
    test::WriteFile(dir / "short.txt", "{ 1 2 }");
    test::WriteFile(dir / "for-other.bps", Text(ForOther));
    test::WriteFile(dir / "cut.ips", Text(CutShort));
}

// What WriteFixtures leaves in an empty folder, in the byte order in which dir.Names() is
// compared. A fixture added there must be added here at its sorted place, and the tests that
// insert a further name count on this order.
const std::vector<std::string> Fixtures = {"cut.ips", "for-other.bps", "level.txt", "short.txt"};

// One run over the fixtures. exitCode also decides how much of standard error is compared: nothing
// may be there for 0, the one line for 1, and the line followed by Hint for 2.
struct CommandCase {
    const char *name;
    std::vector<std::string> args;
    int exitCode;
    // The first line on standard error; "@" stands for the scratch folder.
    std::string firstErrorLine;
};

// Follows the error line when the arguments themselves are refused, exit code 2. A run that fails
// on a file, exit code 1, ends without it. The line break belongs to it, so error line, break and
// Hint make up the whole of standard error.
const char *const Hint = "Try 'tolvane-build --help' for more information.\n";

// A case with exit code 0 must write out.fxe and print nothing, because the test checks both; runs
// that print a level or a report have tests of their own. A failing case must leave the folder as
// WriteFixtures made it. The cases with "@./" give one file two spellings, once for a file that
// does not exist yet and once for level.txt, which does, so that comparing the arguments as text
// would not be enough.
const CommandCase CommandCases[] = {
    {"Save", {"-l", "3=@level.txt", "--output", "@out.fxe"}, 0, ""},
    {"LongFormsWithEquals", {"--level=10=@level.txt", "--output=@out.fxe"}, 0, ""},
    {"ShortFormsJoined", {"-l3=@level.txt", "-o@out.fxe"}, 0, ""},
    {"GameFileAndPatch", {"-l", "3=@level.txt", "-o", "@out.fxe", "-p", "@out.bps"}, 0, ""},
    {"MissingLevelFile",
     {"-l", "3=@none.txt", "-o", "@out.fxe"},
     1,
     "tolvane-build: @none.txt: File not found. Level file for level 03."},
    {"MissingLevelFileWithPatch",
     {"-l", "3=@none.txt", "-o", "@out.fxe", "-p", "@out.ips"},
     1,
     "tolvane-build: @none.txt: File not found. Level file for level 03."},
    {"MissingOutputFolder",
     {"-o", "@no/out.fxe"},
     1,
     "tolvane-build: @no/out.fxe: Invalid file name. The folder @no does not exist."},
    {"MissingPatchFolderWritesNoGameFile",
     {"-l", "3=@level.txt", "-o", "@out.fxe", "-p", "@no/out.bps"},
     1,
     "tolvane-build: @no/out.bps: Invalid file name. The folder @no does not exist."},
    {"MissingLevelFolder",
     {"-l", "3=@no/level.txt", "-o", "@out.fxe"},
     1,
     "tolvane-build: @no/level.txt: Invalid file name. Level file for level 03. The folder @no does not exist."},
    {"FolderAsLevelFile",
     {"-l", "3=@", "-o", "@out.fxe"},
     1,
     "tolvane-build: @: Access denied. Level file for level 03. It is a folder, not a file."},
    {"DeviceAsLevelFile",
     {"-l", "3=/dev/null", "-o", "@out.fxe"},
     1,
     "tolvane-build: /dev/null: Access denied. Level file for level 03. It is not a regular file."},
    {"FolderAsBase",
     {"--from", "@", "-o", "@out.fxe"},
     1,
     "tolvane-build: @: Access denied. It is a folder, not a file."},
    {"FolderAsOutput", {"-o", "@"}, 1, "tolvane-build: @: Access denied. It is a folder, not a file."},
    {"ShortLevelFile",
     {"-l", "1=@short.txt", "-o", "@out.fxe"},
     1,
     "tolvane-build: @short.txt: Read beyond end of file. Level file for level 01. The file ends after 2 of the 280 "
     "values."},
    {"FromNotAGameFile",
     {"--from", "@short.txt", "-o", "@out.fxe"},
     1,
     "tolvane-build: @short.txt: Not a game file of Tolvane: it has 7 bytes, not 1231152."},
    {"FromMissing", {"--from", "@none.fxe", "-p", "@out.bps"}, 1, "tolvane-build: @none.fxe: File not found."},
    {"UnknownOption", {"-x", "-o", "@out.fxe"}, 2, "tolvane-build: unknown option '-x'"},
    {"UnknownLongOption", {"--out=@out.fxe"}, 2, "tolvane-build: unknown option '--out'"},
    {"SlotTooHigh",
     {"-l", "11=@level.txt", "-o", "@out.fxe"},
     2,
     "tolvane-build: --level: the level must be a number from 1 to 10, not '11'"},
    {"SlotZero",
     {"-l", "0=@level.txt", "-o", "@out.fxe"},
     2,
     "tolvane-build: --level: the level must be a number from 1 to 10, not '0'"},
    {"NoEquals", {"-l", "@level.txt", "-o", "@out.fxe"}, 2, "tolvane-build: --level needs K=FILE, not '@level.txt'"},
    {"NoFileAfterEquals", {"-l", "3=", "-o", "@out.fxe"}, 2, "tolvane-build: --level needs K=FILE, not '3='"},
    {"SlotTwice",
     {"-l", "2=@level.txt", "-l", "2=@level.txt", "-o", "@out.fxe"},
     2,
     "tolvane-build: level 2 is given twice"},
    {"PatchTwice", {"-p", "@a.bps", "--patch=@b.bps"}, 2, "tolvane-build: --patch is given twice"},
    {"NoOutput", {"-l", "2=@level.txt"}, 2, "tolvane-build: no output file given (-o OUTPUT or -p PATCH)"},
    {"OptionWithoutValue", {"-o"}, 2, "tolvane-build: option '-o' needs a value"},
    {"EmptyValue", {"--output="}, 2, "tolvane-build: option '--output' needs a value, not an empty one"},
    {"EqualsAfterShortOption",
     {"-o="},
     2,
     "tolvane-build: option '-o' takes no '=': give its value as '-o VALUE' or '-oVALUE'"},
    {"EqualsAndNameAfterShortOption",
     {"-o=@out.fxe"},
     2,
     "tolvane-build: option '-o' takes no '=': give its value as '-o VALUE' or '-oVALUE'"},
    {"EmptySeparateValue", {"-o", ""}, 2, "tolvane-build: option '-o' needs a value, not an empty one"},
    {"ValueForHelp", {"--help=x"}, 2, "tolvane-build: option '--help' takes no value"},
    {"ValueForShortHelp", {"-hx"}, 2, "tolvane-build: option '-h' takes no value"},
    {"StrayArgument", {"-o", "@out.fxe", "extra"}, 2, "tolvane-build: unexpected argument 'extra'"},
    {"DoubleDashEndsTheOptions", {"-o", "@out.fxe", "--", "-l"}, 2, "tolvane-build: unexpected argument '-l'"},
    {"ExportWithLevel",
     {"-e", "1", "-l", "2=@level.txt"},
     2,
     "tolvane-build: --export cannot be combined with --level"},
    {"ExportWithPatch", {"-e", "1", "-p", "@out.bps"}, 2, "tolvane-build: --export cannot be combined with --patch"},
    {"ExportOutOfRange", {"-e", "12"}, 2, "tolvane-build: --export: the level must be a number from 1 to 10, not '12'"},
    {"CheckWithLevel",
     {"--check", "@level.txt", "-l", "1=@level.txt"},
     2,
     "tolvane-build: --check cannot be combined with --level"},
    {"ShowWithCheck",
     {"--show", "1", "--check", "@level.txt"},
     2,
     "tolvane-build: --show cannot be combined with --check"},
    {"ShowLevelZero",
     {"--show", "0"},
     2,
     "tolvane-build: --show: the level must be a number from 1 to 10, not '0'; a file of that name is given as './0'"},
    {"ShowLevelEleven",
     {"--show=11"},
     2,
     "tolvane-build: --show: the level must be a number from 1 to 10, not '11'; a file of that name is given as "
     "'./11'"},
    {"ShowWithOutput", {"--show", "1", "-o", "@out.fxe"}, 2, "tolvane-build: --show cannot be combined with --output"},
    {"InfoWithFrom",
     {"--info", "@a.fxe", "--from", "@b.fxe"},
     2,
     "tolvane-build: --info cannot be combined with --from"},
    {"ShowLevelFileWithFrom",
     {"--show", "@level.txt", "--from", "@b.fxe"},
     2,
     "tolvane-build: --from goes with --show K, not with a level file"},
    {"CheckWithoutFiles", {"--check"}, 2, "tolvane-build: --check needs at least one level file"},
    {"InfoWithoutFiles", {"--info"}, 2, "tolvane-build: --info needs at least one game file or patch"},
    {"StandardInputForTwoLevels",
     {"-l", "1=-", "-l", "2=-", "-o", "@out.fxe"},
     2,
     "tolvane-build: standard input can be read only once"},
    {"StandardInputCheckedTwice", {"--check", "-", "-"}, 2, "tolvane-build: standard input can be read only once"},
    {"StandardInputInspectedTwice", {"--info", "-", "-"}, 2, "tolvane-build: standard input can be read only once"},
    {"GameFileFromStandardInput",
     {"--from", "-", "-o", "@out.fxe"},
     2,
     "tolvane-build: a game file is not read from standard input"},
    {"BothToStandardOutput",
     {"-o", "-", "-p", "-"},
     2,
     "tolvane-build: the game file and the patch cannot both go to standard output"},
    {"SameFileTwice",
     {"-o", "@out.fxe", "-p", "@out.fxe"},
     2,
     "tolvane-build: the game file and the patch cannot be the same file"},
    {"SameFileByTwoNames",
     {"-o", "@out.fxe", "-p", "@./out.fxe"},
     2,
     "tolvane-build: the game file and the patch cannot be the same file"},
    {"SameExistingFileByTwoNames",
     {"-o", "@level.txt", "-p", "@./level.txt"},
     2,
     "tolvane-build: the game file and the patch cannot be the same file"},
    {"StandardOutputByTwoNames",
     {"-o", "-", "-p", "/dev/stdout"},
     2,
     "tolvane-build: the game file and the patch cannot both go to standard output"},
    {"GameFileOverALevelFile",
     {"-l", "1=@level.txt", "-o", "@./level.txt"},
     1,
     "tolvane-build: @./level.txt: The game file would replace the level file for level 01."},
    {"PatchOverALevelFile",
     {"-l", "3=@level.txt", "-o", "@out.fxe", "-p", "@level.txt"},
     1,
     "tolvane-build: @level.txt: The patch would replace the level file for level 03."},
    {"ApplyMissingPatch", {"--apply", "@none.bps", "-o", "@out.fxe"}, 1, "tolvane-build: @none.bps: File not found."},
    {"ApplyNotAPatch",
     {"--apply=@level.txt", "-o", "@out.fxe"},
     1,
     "tolvane-build: @level.txt: Not a patch: it begins with neither \"BPS1\" nor \"PATCH\" as a BPS or IPS patch "
     "does."},
    {"ApplyPatchForAnotherGame",
     {"--apply", "@for-other.bps", "-l", "3=@level.txt", "-o", "@out.fxe", "-p", "@out.ips"},
     1,
     "tolvane-build: @for-other.bps: This patch is for a game file with CRC-32 " + Crc(OtherGameFile()) +
         "; this one has " + Crc(test::TemplateBytes()) + "."},
    {"ApplyPatchCutShort",
     {"--apply", "@cut.ips", "-o", "@out.fxe"},
     1,
     "tolvane-build: @cut.ips: The patch is cut short: what begins at offset 5 runs past its end."},
    {"ApplyWithoutOutput", {"--apply", "@a.bps"}, 2, "tolvane-build: no output file given (-o OUTPUT or -p PATCH)"},
    {"ApplyWithInfo",
     {"--info", "@a.fxe", "--apply", "@a.bps"},
     2,
     "tolvane-build: --info cannot be combined with --apply"},
    {"ApplyWithCheck",
     {"--check", "@level.txt", "--apply", "@a.bps"},
     2,
     "tolvane-build: --check cannot be combined with --apply"},
    {"ApplyWithShowOfAFile",
     {"--show", "@level.txt", "--apply", "@a.bps"},
     2,
     "tolvane-build: --apply goes with --show K, not with a level file"},
    {"ApplyFromStandardInput",
     {"--apply", "-", "-o", "@out.fxe"},
     2,
     "tolvane-build: a patch is not read from standard input"},
};

// Holds no state; it ties TEST_P to CommandCase. The plain TEST cases named BuildCommandTest
// derive from testing::Test and not from this class. They do not clash, since GoogleTest puts the
// parametrised ones in a suite named Arguments/BuildCommandTest.
class BuildCommandTest : public testing::TestWithParam<CommandCase> {};

TEST_P(BuildCommandTest, ExitCodeAndMessage)
{
    test::TempDir dir;
    // Written for cases of refused arguments as well, so that the folder can be compared with
    // Fixtures after any failure.
    WriteFixtures(dir);
    const CommandCase &c = GetParam();
    const Outcome outcome = RunCommand(dir, c.args);

    EXPECT_EQ(outcome.exitCode, c.exitCode);
    // Holds for success and failure alike: error lines belong on standard error, and standard
    // output stays free for data.
    EXPECT_EQ(outcome.out, "");
    // The expected line goes through the same replacement as the arguments, so a path in a message
    // matches the one the command was given. A line may hold "@" more than once, as "@no/out.fxe:
    // ... The folder @no does not exist." does.
    const std::string expected = dir.Resolve(c.firstErrorLine);
    // Standard error is compared whole, so an additional warning or a Hint in the wrong place
    // fails the case too.
    if (c.exitCode == 0)
        EXPECT_EQ(outcome.err, "");
    else if (c.exitCode == 1)
        EXPECT_EQ(outcome.err, expected + "\n");
    else
        EXPECT_EQ(outcome.err, expected + "\n" + Hint);
    // A failed run writes nothing at all.
    if (c.exitCode == 0)
        EXPECT_TRUE(std::filesystem::exists(dir / "out.fxe"));
    else
        EXPECT_EQ(dir.Names(), Fixtures);
}

// A TEST_P body runs only through an instantiation such as this one, once for each element of the
// array.
INSTANTIATE_TEST_SUITE_P(Arguments, BuildCommandTest, testing::ValuesIn(CommandCases), test::CaseName());

// The flag passed to RunCommand says that standard output is a terminal, though the text still
// lands in a string stream. Binary output must then be refused with the exit code for bad
// arguments.
TEST(BuildCommandTest, WritesNoGameFileOrPatchToATerminal)
{
    test::TempDir dir;
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"-o", "-"}, "a game file"},
        {{"-o", "@out.fxe", "-p", "-"}, "a patch"},
    };
    for (const auto &[args, what] : cases) {
        const Outcome outcome = RunCommand(dir, args, true);
        EXPECT_EQ(outcome.exitCode, 2);
        EXPECT_EQ(outcome.err, "tolvane-build: " + what +
                                   " is not written to a terminal: send standard output to a file or a pipe\n" + Hint);
        // The folder got no fixtures, so it must still be empty. In the second case out.fxe is an
        // ordinary file that could have been written; the refusal of the patch has to come before
        // that.
        EXPECT_EQ(dir.Names(), std::vector<std::string>{});
    }
    // A level text is.
    EXPECT_EQ(RunCommand(dir, {"-e", "1", "-o", "-"}, true).exitCode, 0);
}

TEST(BuildCommandSaveTest, WritesWhatTheSaveWrites)
{
    test::TempDir dir;
    WriteFixtures(dir);
    // One level file may serve two levels. Standard input may not, as the case
    // StandardInputForTwoLevels shows.
    ASSERT_EQ(RunCommand(dir, {"-l", "3=@level.txt", "-l", "7=@level.txt", "-o", "@out.fxe"}).exitCode, 0);
    // A default GameImage is the built-in game, which is also what the command starts from when no
    // --from is given.
    GameImage expected;
    expected.PlaceLevel(3, test::SampleGrid(2));
    expected.PlaceLevel(7, test::SampleGrid(2));
    EXPECT_EQ(test::ReadFile(dir / "out.fxe"), test::BytesOf(expected));
}

TEST(BuildCommandExportTest, ExportReadsBackAsTheBuiltInLevel)
{
    test::TempDir dir;
    // The first level, one from the middle and the last, so that an offset wrong at either end of
    // the table would show.
    for (int k : {1, 4, LevelCount}) {
        // Without -o the level text goes to standard output.
        const Outcome toStdout = RunCommand(dir, {"--export", std::to_string(k)});
        ASSERT_EQ(toStdout.exitCode, 0);
        const std::string &text = toStdout.out;
        const LevelGrid builtIn = GameImage().Level(k);
        // The round trip: the text exported must parse to the very grid it was made from.
        EXPECT_EQ(ParseLevelText(test::Span(text)), builtIn);

        // A reader that skips the two bytes after the "{" blindly must find
        // only the line break there.
        const auto brace = text.find('{');
        // An assertion that stops the test, because the next check cuts out the two characters
        // after the brace and means something only if they are the line break.
        ASSERT_EQ(text.substr(brace, 3), "{\r\n");
        // Keeps the text up to and including the brace and goes on three characters from it. With
        // the brace at offset 20, offsets 21 and 22 drop out and the first row follows the brace
        // directly.
        EXPECT_EQ(ParseLevelText(test::Span(text.substr(0, brace + 1) + text.substr(brace + 3))), builtIn);
        // One line break for each row, and the two after "{" and "}".
        EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), LevelRows + 2);
        EXPECT_TRUE(text.ends_with("}\r\n"));

        ASSERT_EQ(RunCommand(dir, {"-e", std::to_string(k), "-o", "@level.txt"}).exitCode, 0);
        // Compared as bytes, so a line break changed on the way to the file would show. The "-" in
        // the run after it names standard output and must give the same text as no -o at all.
        EXPECT_EQ(test::ReadFile(dir / "level.txt"), test::BytesOf(text));
        EXPECT_EQ(RunCommand(dir, {"-e", std::to_string(k), "-o", "-"}).out, text);
    }
}

// Level k of a whole game file. game must hold exactly GameImageSize bytes, which the fixed-size
// span requires and does not check for itself in general. The grid is returned by value, so it
// outlives the temporary GameImage.
LevelGrid LevelOf(const Bytes &game, int k)
{
    return GameImage(std::span<const std::uint8_t, GameImageSize>(game)).Level(k);
}

TEST(BuildCommandExportTest, ChoosesTheFormatByTheEndingAndReadsCsvBack)
{
    test::TempDir dir;
    const LevelGrid four = GameImage().Level(4);
    // The ending picks the format. "TMX" in capitals checks that case does not matter, and "text",
    // which names none of the other formats, gives the plain level text.
    for (const char *name : {"four.csv", "four.TMX", "four.png", "four.text"})
        ASSERT_EQ(RunCommand(dir, {"-e", "4", "-o", std::string("@") + name}).exitCode, 0) << name;
    // Four exports leave six files, since the tile map brings its tileset and the tileset's
    // picture along. Capitals sort before small letters in byte order, which puts four.TMX first.
    EXPECT_EQ(dir.Names(), (std::vector<std::string>{"four.TMX", "four.csv", "four.png", "four.text",
                                                     "tolvane-tiles.png", "tolvane-tiles.tsx"}));
    EXPECT_EQ(Text(test::ReadFile(dir / "four.csv")), LevelCsv(four));
    // LevelExport returns several files, and the first is the map itself. The name passed has a
    // small "tmx" while the file has capitals; the bytes must be equal all the same.
    EXPECT_EQ(test::ReadFile(dir / "four.TMX"), LevelExport(four, 4, "four.tmx").front().bytes);
    // The pictures are compared by their decoded pixels, because the same picture can be
    // compressed to different PNG bytes.
    EXPECT_EQ(test::DecodePng(test::ReadFile(dir / "four.png"))->pixels, LevelPicture(four).pixels);
    EXPECT_EQ(Text(test::ReadFile(dir / "four.text")), LevelText(four, 4));

    // The CSV, placed as another level, and checked.
    ASSERT_EQ(RunCommand(dir, {"-l", "9=@four.csv", "-o", "@out.fxe"}).exitCode, 0);
    // The CSV was exported from level 4 and placed as level 9, so the grid has to come from the
    // file and not from the slot's old content.
    EXPECT_EQ(LevelOf(test::ReadFile(dir / "out.fxe"), 9), four);
    EXPECT_EQ(RunCommand(dir, {"--check", "@four.csv"}).out, dir.Resolve("@four.csv: ok\n"));
    // A level file and a level number take different ways into --show but must print the same
    // rows.
    EXPECT_EQ(RunCommand(dir, {"--show", "@four.csv"}).out, RunCommand(dir, {"--show", "4"}).out);
}

TEST(BuildCommandFromTest, StartsFromTheGameFileGiven)
{
    test::TempDir dir;
    WriteFixtures(dir);
    const Bytes other = OtherGameFile();
    test::WriteFile(dir / "other.fxe", Text(other));

    ASSERT_EQ(RunCommand(dir, {"--from", "@other.fxe", "-l", "3=@level.txt", "-o", "@out.fxe"}).exitCode, 0);
    // Starts from the other file's bytes, so the comparison also proves that its three changed
    // bytes are carried through and not replaced by those of the built-in game.
    GameImage expected{std::span<const std::uint8_t, GameImageSize>(other)};
    expected.PlaceLevel(3, test::SampleGrid(2));
    EXPECT_EQ(test::ReadFile(dir / "out.fxe"), test::BytesOf(expected));

    const Outcome exported = RunCommand(dir, {"-e", "5", "--from", "@other.fxe"});
    EXPECT_EQ(exported.exitCode, 0);
    EXPECT_EQ(exported.out, LevelText(LevelOf(other, 5), 5));
    // Guards the check before it: if both games had the same level 5, an export that ignored
    // --from would pass unnoticed.
    EXPECT_NE(LevelOf(other, 5), GameImage().Level(5));
}

TEST(BuildCommandFromTest, NoOutputReplacesTheBaseButTheGameFile)
{
    test::TempDir dir;
    WriteFixtures(dir);
    const Bytes other = OtherGameFile();
    test::WriteFile(dir / "other.fxe", Text(other));
    // In each list the output to be refused is the last argument; the loop takes the path expected
    // in the message from args.back(). The second one spells the base differently, and the message
    // repeats that spelling.
    const std::pair<std::vector<std::string>, std::string> refused[] = {
        {{"--from", "@other.fxe", "-e", "1", "-o", "@other.fxe"}, "The level file would replace the game file."},
        {{"--from", "@other.fxe", "-p", "@./other.fxe"}, "The patch would replace the game file."},
        {{"--from", "@other.fxe", "-o", "@out.fxe", "-p", "@other.fxe"}, "The patch would replace the game file."},
    };
    std::vector<std::string> names = Fixtures;
    // Finds the sorted place, between level.txt and short.txt, so that names can be compared with
    // dir.Names() directly.
    names.insert(std::upper_bound(names.begin(), names.end(), "other.fxe"), "other.fxe");
    for (const auto &[args, text] : refused) {
        const Outcome outcome = RunCommand(dir, args);
        EXPECT_EQ(outcome.exitCode, 1);
        EXPECT_EQ(outcome.err, "tolvane-build: " + dir.Resolve(args.back()) + ": " + text + "\n");
        EXPECT_EQ(test::ReadFile(dir / "other.fxe"), other);
        // Also rules out out.fxe in the third case: its own path is harmless, but the run is
        // refused as a whole before anything is written.
        EXPECT_EQ(dir.Names(), names);
    }

    // A game file over its own base: the base is read whole before.
    ASSERT_EQ(RunCommand(dir, {"--from", "@other.fxe", "-l", "3=@level.txt", "-o", "@other.fxe"}).exitCode, 0);
    // Built from the copy in memory, since other.fxe on disk has just been replaced by the run.
    GameImage expected{std::span<const std::uint8_t, GameImageSize>(other)};
    expected.PlaceLevel(3, test::SampleGrid(2));
    EXPECT_EQ(test::ReadFile(dir / "other.fxe"), test::BytesOf(expected));
}

TEST(BuildCommandApplyTest, NoOutputReplacesAPatchApplied)
{
    test::TempDir dir;
    WriteFixtures(dir);
    // A patch may be the sole output. This one is made against the built-in game, so the runs that
    // follow can apply it without --from.
    ASSERT_EQ(RunCommand(dir, {"-l", "3=@level.txt", "-p", "@a.bps"}).exitCode, 0);
    const Bytes patch = test::ReadFile(dir / "a.bps");
    const std::pair<std::vector<std::string>, std::string> refused[] = {
        {{"--apply", "@a.bps", "-o", "@./a.bps"}, "The game file would replace the patch."},
        {{"--apply", "@a.bps", "-o", "@out.fxe", "-p", "@a.bps"}, "The patch would replace the patch."},
        {{"--apply", "@a.bps", "-e", "3", "-o", "@a.bps"}, "The level file would replace the patch."},
    };
    for (const auto &[args, text] : refused) {
        const Outcome outcome = RunCommand(dir, args);
        EXPECT_EQ(outcome.exitCode, 1);
        // Searched for and not compared whole, because a run with --apply can also report on
        // standard error what the patch changed.
        EXPECT_NE(outcome.err.find(dir.Resolve(args.back()) + ": " + text + "\n"), std::string::npos) << outcome.err;
        // The patch must be intact after each refusal, also because the next run in the list
        // applies it again.
        EXPECT_EQ(test::ReadFile(dir / "a.bps"), patch);
        EXPECT_FALSE(std::filesystem::exists(dir / "out.fxe"));
    }
}

// RunCommand is told that standard output is no terminal, so the refusal has to come from the path
// given as output. A pseudo-terminal supplies a real terminal device with a name.
TEST(BuildCommandTest, WritesNoGameFileOrPatchToATerminalByAnyName)
{
    test::TempDir dir;
    // O_NOCTTY keeps the device from becoming the controlling terminal of the test process. This
    // descriptor is the master side and stays open until the runs are over, since the named side
    // depends on it.
    const int terminal = ::posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(terminal, 0);
    // grantpt and unlockpt have to succeed, in this order, before the other side can be opened by
    // its name.
    ASSERT_EQ(::grantpt(terminal), 0);
    ASSERT_EQ(::unlockpt(terminal), 0);
    // ptsname returns a pointer into storage that a later call may overwrite, so the name is
    // copied at once.
    const std::string name = ::ptsname(terminal);
    // The first list spells out its type so that the element type can be deduced; the second, a
    // bare list in braces, then takes the same type.
    for (const auto &args : {std::vector<std::string>{"-o", name}, {"-o", "@out.fxe", "-p", name}}) {
        const Outcome outcome = RunCommand(dir, args);
        EXPECT_EQ(outcome.exitCode, 2) << name;
        EXPECT_TRUE(outcome.err.find(" is not written to a terminal") != std::string::npos) << outcome.err;
    }
    EXPECT_EQ(dir.Names(), std::vector<std::string>{});
    ::close(terminal);
}

// One set of levels to build a patch with. Each number in levels gets the grid of level.txt; an
// empty list makes a patch that changes nothing.
struct PatchRun {
    const char *name;
    std::vector<int> levels;
};

const PatchRun PatchRuns[] = {{"NoLevel", {}}, {"OneLevel", {4}}, {"AllTen", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}}};

// As with BuildCommandTest, the plain TEST cases of the same name do not use this class.
class BuildCommandPatchTest : public testing::TestWithParam<PatchRun> {};

// Makes a game file and a patch in one run, applies the patch to the base with the test's own
// appliers, and expects the game file back. This is done for both patch formats and for both
// bases.
TEST_P(BuildCommandPatchTest, PatchedBaseIsTheGameFileOfTheSameRun)
{
    test::TempDir dir;
    WriteFixtures(dir);
    const Bytes other = OtherGameFile();
    test::WriteFile(dir / "other.fxe", Text(other));
    for (const bool from : {false, true}) {
        // The patch name has to stay at index 3, where it is replaced for the second run. Levels
        // and --from are therefore appended after it.
        std::vector<std::string> args = {"-o", "@out.fxe", "-p", "@out.bps"};
        for (const int k : GetParam().levels)
            args.push_back("--level=" + std::to_string(k) + "=@level.txt");
        if (from)
            args.insert(args.end(), {"--from", "@other.fxe"});
        ASSERT_EQ(RunCommand(dir, args).exitCode, 0);
        // The same run again with the other ending, which selects an IPS patch. out.fxe is written
        // a second time, and both patches are compared with that last one.
        args[3] = "@out.ips";
        ASSERT_EQ(RunCommand(dir, args).exitCode, 0);

        // The file the patch was made against: with --from that is the given file and not the
        // built-in game.
        const Bytes base = from ? other : test::TemplateBytes();
        const Bytes game = test::ReadFile(dir / "out.fxe");
        const Bytes bps = test::ReadFile(dir / "out.bps");
        const Bytes ips = test::ReadFile(dir / "out.ips");
        EXPECT_EQ(test::ApplyBps(base, bps), game) << "from " << from;
        EXPECT_EQ(test::ApplyIps(base, ips), game) << "from " << from;
        // The CRCs as zlib has them, little-endian, in the footer.
        const auto footer = [&](int i) {
            char text[9];
            // A BPS patch ends in three CRC-32s of four bytes each: of the base, of the result and
            // of the patch. i = 0 starts 12 bytes before the end, i = 1 starts 8 before and i = 2
            // starts 4 before.
            const std::size_t at = bps.size() - 12 + 4 * static_cast<std::size_t>(i);
            // Printed from the highest byte down to match Crc: the stored bytes 78 56 34 12 give
            // "12345678".
            std::snprintf(text, sizeof text, "%02x%02x%02x%02x", bps[at + 3], bps[at + 2], bps[at + 1], bps[at]);
            return std::string(text);
        };
        EXPECT_EQ(footer(0), Crc(base));
        EXPECT_EQ(footer(1), Crc(game));
        // The patch's own CRC covers everything before it, hence all but the last four bytes.
        EXPECT_EQ(footer(2), Crc(Bytes(bps.begin(), bps.end() - 4)));
        // A level has 280 values of one byte, so a patch for one level at most has to stay small
        // beside a game file of 1231152 bytes. One that carried unchanged data along would break
        // the limit. Ten levels can need 2800 bytes and are left out.
        if (GetParam().levels.size() <= 1) {
            EXPECT_LT(bps.size(), 1024U);
            EXPECT_LT(ips.size(), 1024U);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, BuildCommandPatchTest, testing::ValuesIn(PatchRuns), test::CaseName());

// Exports a level and places it back where it was, so the result equals the base and the patch has
// nothing to change.
TEST(BuildCommandPatchTest, PatchOfLevelsThatEqualTheBaseIsStillValid)
{
    test::TempDir dir;
    ASSERT_EQ(RunCommand(dir, {"-e", "6", "-o", "@six.txt"}).exitCode, 0);
    ASSERT_EQ(RunCommand(dir, {"-l", "6=@six.txt", "-p", "@same.bps"}).exitCode, 0);
    ASSERT_EQ(RunCommand(dir, {"-l", "6=@six.txt", "-p", "@same.IPS"}).exitCode, 0);
    EXPECT_EQ(test::ApplyBps(test::TemplateBytes(), test::ReadFile(dir / "same.bps")), test::TemplateBytes());
    // The header "PATCH" followed at once by the end mark "EOF", with no record between. The
    // ending in capitals must select IPS as well.
    EXPECT_EQ(test::ReadFile(dir / "same.IPS"), test::BytesOf("PATCHEOF"));
}

// A patch already on disk may be replaced only by a run that succeeds. The first run fails on its
// level file, the second on the folder of the game file, where the patch itself could have been
// written.
TEST(BuildCommandPatchTest, FailedRunLeavesTheOldPatch)
{
    test::TempDir dir;
    WriteFixtures(dir);
    test::WriteFile(dir / "old.bps", "old patch");
    EXPECT_EQ(RunCommand(dir, {"-l", "2=@short.txt", "-p", "@old.bps"}).exitCode, 1);
    EXPECT_EQ(RunCommand(dir, {"-l", "2=@level.txt", "-p", "@old.bps", "-o", "@no/out.fxe"}).exitCode, 1);
    EXPECT_EQ(test::ReadFile(dir / "old.bps"), test::BytesOf("old patch"));
    std::vector<std::string> expected = Fixtures;
    // Index 3 is the sorted place, after level.txt and before short.txt.
    expected.insert(expected.begin() + 3, "old.bps");
    EXPECT_EQ(dir.Names(), expected);
}

TEST(BuildCommandApplyTest, AppliesThePatchesInTurnThenTheLevelsAndSaysWhatEachChanged)
{
    test::TempDir dir;
    WriteFixtures(dir);
    const Bytes base = test::TemplateBytes();
    // The first list holds the levels to change and the second the offsets of bytes outside the
    // level table, as the report expected below confirms: levels 03 and 05, and nothing outside.
    const Bytes afterA = test::ChangedGame(base, {3, 5}, {}, 1);
    // LevelTableEnd counts as outside the table, so with offset 100 the report must say 2 bytes.
    const Bytes bTarget = test::ChangedGame(base, {3, 8}, {100, LevelTableEnd}, 2);
    test::WriteFile(dir / "a.bps", Text(BpsPatch(base, afterA)));
    // Made against the base and not against the result of a.bps. It can still be applied second
    // because an IPS patch carries no checksum of its base; a BPS patch made this way would be
    // refused.
    test::WriteFile(dir / "b.ips", Text(IpsPatch(base, bTarget)));

    const Outcome outcome = RunCommand(
        dir, {"--apply", "@a.bps", "--apply=@b.ips", "-l", "8=@level.txt", "-o", "@out.fxe", "-p", "@out.bps"});
    EXPECT_EQ(outcome.exitCode, 0);
    EXPECT_EQ(outcome.out, "");
    // Both patches change level 3, which earns a warning. Level 8 is changed by b.ips and then
    // replaced through --level, and no warning is expected for that.
    EXPECT_EQ(outcome.err, dir.Resolve("@a.bps: levels 03, 05; outside the level table: none\n"
                                       "@b.ips: levels 03, 08; outside the level table: 2 bytes\n"
                                       "tolvane-build: warning: level 03 is changed by @a.bps and then by @b.ips; "
                                       "@b.ips wins\n"));
    // Level 3 of b, level 5 of a, b's bytes outside the table, and level 8
    // placed last, from its file.
    GameImage expected{std::span<const std::uint8_t, GameImageSize>(bTarget)};
    // b.ips does not touch level 5, so the change a.bps made there must survive the second patch.
    expected.PlaceLevel(5, LevelOf(afterA, 5));
    expected.PlaceLevel(8, test::SampleGrid(2));
    const Bytes game = test::ReadFile(dir / "out.fxe");
    EXPECT_EQ(game, expected.Bytes());
    // The patch written turns the built-in game into all of it.
    EXPECT_EQ(test::ApplyBps(base, test::ReadFile(dir / "out.bps")), game);

    // A BPS patch applies only to the file it was made for.
    const Outcome twice = RunCommand(dir, {"--apply", "@a.bps", "--apply", "@a.bps", "-o", "@again.fxe"});
    EXPECT_EQ(twice.exitCode, 1);
    // The CRC found is that of the game after the first pass, which shows that the second patch is
    // checked against the running result and not against the file the run began with.
    EXPECT_EQ(twice.err, dir.Resolve("tolvane-build: @a.bps: This patch is for a game file with CRC-32 " + Crc(base) +
                                     "; this one has " + Crc(afterA) + ".\n"));
    // The first pass succeeded, yet its result is not written once a later patch fails.
    EXPECT_FALSE(std::filesystem::exists(dir / "again.fxe"));
}

TEST(BuildCommandApplyTest, StartsFromTheGameGivenAndExportsAndShowsThePatchedLevels)
{
    test::TempDir dir;
    const Bytes other = OtherGameFile();
    test::WriteFile(dir / "other.fxe", Text(other));
    const Bytes target = test::ChangedGame(test::TemplateBytes(), {6}, {}, 3);
    // Made from the built-in game, but applied to other.fxe in the next run. That works because
    // the format names no base, and it replaces nothing but level 6.
    test::WriteFile(dir / "six.ips", Text(IpsPatch(test::TemplateBytes(), target)));

    const Outcome built = RunCommand(dir, {"--from", "@other.fxe", "--apply", "@six.ips", "-o", "@out.fxe"});
    EXPECT_EQ(built.exitCode, 0);
    EXPECT_EQ(built.err, dir.Resolve("@six.ips: level 06; outside the level table: none\n"));
    Bytes expected = other;
    // The expected file is the other game with the LevelGridSize bytes of level 6 taken from
    // target. Its changed level 5 and its changed bytes outside the table have to remain.
    std::copy_n(target.begin() + static_cast<std::ptrdiff_t>(LevelEntryOffset(6)), LevelGridSize,
                expected.begin() + static_cast<std::ptrdiff_t>(LevelEntryOffset(6)));
    EXPECT_EQ(test::ReadFile(dir / "out.fxe"), expected);

    // No --from this time, so the patch is applied to the built-in game and the result is that of
    // target itself.
    const Outcome exported = RunCommand(dir, {"--apply", "@six.ips", "-e", "6"});
    EXPECT_EQ(exported.out, LevelText(LevelOf(target, 6), 6));
    EXPECT_EQ(RunCommand(dir, {"--apply", "@six.ips", "--show", "6"}).out, Rows(LevelOf(target, 6)));
}

TEST(BuildCommandInfoTest, DescribesPatchesAgainstTheBuiltInGame)
{
    test::TempDir dir;
    WriteFixtures(dir);
    const Bytes base = test::TemplateBytes();
    const Bytes target = test::ChangedGame(base, {2, 10}, {FxeProgramOffset}, 4);
    // Both patches are kept in variables because the report states their sizes.
    const Bytes bps = BpsPatch(base, target);
    const Bytes ips = IpsPatch(base, target);
    test::WriteFile(dir / "a.bps", Text(bps));
    // The ending "patch" names neither format; the report must still say IPS, so the kind is told
    // from the content.
    test::WriteFile(dir / "a.patch", Text(ips));
    // The patch that cannot be read stands second. The two after it must still be described, while
    // the exit code becomes 1.
    const Outcome outcome = RunCommand(dir, {"--info", "@a.bps", "@cut.ips", "@a.patch", "@for-other.bps"});
    EXPECT_EQ(outcome.exitCode, 1);
    // The list of changed levels is expected just for patches that fit the built-in game.
    // for-other.bps has another base, so its line ends with the two CRCs; the one it makes is that
    // of the built-in game, because the patch leads back to it.
    EXPECT_EQ(outcome.out,
              dir.Resolve("@a.bps: BPS patch of " + std::to_string(bps.size()) + " bytes, for CRC-32 " + Crc(base) +
                          " (the built-in game), making CRC-32 " + Crc(target) +
                          "; on the built-in game, levels 02, 10; outside the level table: 1 byte\n"
                          "@a.patch: IPS patch of " +
                          std::to_string(ips.size()) +
                          " bytes, without CRC-32s; on the built-in game, levels 02, 10; outside the level table: 1 "
                          "byte\n"
                          "@for-other.bps: BPS patch of " +
                          std::to_string(ForOther.size()) + " bytes, for CRC-32 " + Crc(OtherGameFile()) +
                          " (not the built-in game), making CRC-32 " + Crc(base) + "\n"));
    EXPECT_EQ(outcome.err, dir.Resolve("tolvane-build: @cut.ips: The patch is cut short: what begins at offset 5 runs "
                                       "past its end.\n"));
}

TEST(BuildCommandInfoTest, TellsEachFilesCrcAndWhatDiffers)
{
    test::TempDir dir;
    WriteFixtures(dir);
    const Bytes other = OtherGameFile();
    Bytes levels = test::TemplateBytes();
    // Flipping one bit changes the byte whatever its value. This is the first byte of level 1 and
    // the next line takes the last byte of level 5, so a level boundary off by one would name a
    // wrong level.
    levels[LevelEntryOffset(1)] ^= 1;
    levels[LevelEntryOffset(5) + LevelGridSize - 1] ^= 1;
    Bytes three = levels;
    // A third level on top of the two, to cover the longer list "1, 5 and 9" beside "1 and 5".
    three[LevelEntryOffset(9)] ^= 1;
    Bytes outside = test::TemplateBytes();
    outside[100] ^= 1;
    const std::pair<const char *, Bytes> files[] = {
        {"same.fxe", test::TemplateBytes()},
        {"levels.fxe", levels},
        {"three.fxe", three},
        {"outside.fxe", outside},
        {"other.fxe", other},
    };
    std::vector<std::string> args = {"--info"};
    for (const auto &[name, bytes] : files) {
        test::WriteFile(dir / name, Text(bytes));
        args.push_back(std::string("@") + name);
    }
    // After the option, same.fxe and levels.fxe, so the unreadable file stands in the middle and
    // the files behind it must still be reported.
    args.insert(args.begin() + 3, "@short.txt");

    const Outcome outcome = RunCommand(dir, args);
    EXPECT_EQ(outcome.exitCode, 1);
    // The lines cover each form of the sentence: no difference, two levels, three levels, bytes
    // outside the table alone, and one level together with bytes outside.
    EXPECT_EQ(outcome.out,
              dir.Resolve("@same.fxe: CRC-32 " + Crc(test::TemplateBytes()) + "; the same as the built-in game\n" +
                          "@levels.fxe: CRC-32 " + Crc(levels) + "; levels 1 and 5 differ from the built-in game\n" +
                          "@three.fxe: CRC-32 " + Crc(three) + "; levels 1, 5 and 9 differ from the built-in game\n" +
                          "@outside.fxe: CRC-32 " + Crc(outside) +
                          "; bytes outside the level table differ from the built-in game\n" + "@other.fxe: CRC-32 " +
                          Crc(other) +
                          "; level 5 differs from the built-in game, and so do bytes outside the "
                          "level table\n"));
    EXPECT_EQ(outcome.err, dir.Resolve("tolvane-build: @short.txt: Not a game file of Tolvane: it has 7 bytes, not "
                                       "1231152.\n"));

    // The "--" ends the options but not the list of files for --info, and a run in which every
    // file can be read gives 0.
    EXPECT_EQ(RunCommand(dir, {"--info", "--", "@same.fxe"}).exitCode, 0);
}

TEST(BuildCommandCheckTest, TellsWhatASaveWouldMakeOfEachFile)
{
    test::TempDir dir;
    WriteFixtures(dir);
    std::string ones;
    // The values 7, 300, 123 and 4 come first, so this many ones bring the count to exactly 280.
    for (std::size_t i = 0; i < LevelGridSize - 4; ++i)
        ones += " 1";
    test::WriteFile(dir / "odd.txt", "Odd level\r\n{\r\n 7 300\r\n 1234" + ones + "\r\n}\r\n5\r\n");
    test::WriteFile(dir / "-x.txt", test::LevelTextFor(test::SampleGrid(4)));

    const Outcome outcome = RunCommand(dir, {"--check", "@level.txt", "@odd.txt", "@short.txt", "@none.txt"});
    EXPECT_EQ(outcome.exitCode, 1);
    // Warnings do not spoil a file: odd.txt has three and still ends in "ok". The exit code 1 is
    // owed to short.txt and none.txt, which cannot be read as levels.
    EXPECT_EQ(outcome.out,
              dir.Resolve("@level.txt: ok\n"
                          "@odd.txt:3:4: warning: 300 is above 255 and is read as 44\n"
                          "@odd.txt:4:2: warning: the 4 digits 1234 are read as 2 values, 123 and 4: a value has at "
                          "most three digits\n"
                          "@odd.txt:6:1: warning: 1 value after the 280th is not read\n"
                          "@odd.txt: ok\n"
                          "@short.txt: Read beyond end of file. The file ends after 2 of the 280 values.\n"
                          "@none.txt: File not found.\n"));
    // With --check the findings are the result asked for, so errors go to standard output too.
    EXPECT_EQ(outcome.err, "");

    // A file whose name begins with "-", after "--".
    const Outcome dashed = RunCommand(dir, {"--check", "@level.txt", "--", dir / "-x.txt"});
    EXPECT_EQ(dashed.exitCode, 0);
    EXPECT_EQ(dashed.out, dir.Resolve("@level.txt: ok\n@-x.txt: ok\n"));
}

TEST(BuildCommandShowTest, PrintsTheLevelAsAlignedRows)
{
    test::TempDir dir;
    WriteFixtures(dir);
    test::WriteFile(dir / "other.fxe", Text(OtherGameFile()));
    EXPECT_EQ(RunCommand(dir, {"--show", "@level.txt"}).out, Rows(test::SampleGrid(2)));
    // A file named like a level number, by a path.
    test::WriteFile(dir / "11", test::LevelTextFor(test::SampleGrid(11)));
    // The resolved argument is a path with a folder in it, so it is taken as a file. A bare 11 is
    // refused as a level number out of range, as the case ShowLevelEleven shows.
    EXPECT_EQ(RunCommand(dir, {"--show", "@11"}).out, Rows(test::SampleGrid(11)));
    EXPECT_EQ(RunCommand(dir, {"--show", "7"}).out, Rows(GameImage().Level(7)));
    // Level 5 is the one in which the other game differs, so rows of the built-in game would not
    // match.
    EXPECT_EQ(RunCommand(dir, {"--show=5", "--from", "@other.fxe"}).out, Rows(LevelOf(OtherGameFile(), 5)));
    const Outcome failed = RunCommand(dir, {"--show", "@short.txt"});
    EXPECT_EQ(failed.exitCode, 1);
    // A level that cannot be read whole prints no rows at all, not even the two values it has.
    EXPECT_EQ(failed.out, "");
}

TEST(BuildCommandShowTest, OnATerminalEachCodeHasItsColour)
{
    test::TempDir dir;
    const LevelGrid grid = GameImage().Level(1);
    const Outcome outcome = RunCommand(dir, {"--show", "1"}, true);
    ASSERT_EQ(outcome.exitCode, 0);
    std::istringstream lines(outcome.out);
    std::string line;
    for (int r = 0; r < LevelRows; ++r) {
        ASSERT_TRUE(std::getline(lines, line));
        std::string expected;
        for (int c = 0; c < LevelColumns; ++c) {
            const std::uint8_t code = grid[CellIndex(r, c)];
            const Rgb back = TileColour(code);
            const Rgb fore = TextColourOn(back);
            // Large enough for the longest cell: with three-digit colour parts the sequence takes
            // 36 characters, the number four more, and then the null.
            char cell[64];
            // Sets the text colour (38;2) and the background (48;2) as 24-bit values in one
            // sequence, followed by the code in four columns as without colour.
            std::snprintf(cell, sizeof cell, "\x1b[38;2;%d;%d;%d;48;2;%d;%d;%dm%4d", fore.red, fore.green, fore.blue,
                          back.red, back.green, back.blue, code);
            expected += cell;
        }
        // The colours are reset once, at the end of the row and before the line break, so the
        // background does not run on past the last cell. Between cells no reset is needed because
        // each sets both colours anew.
        EXPECT_EQ(line, expected + "\x1b[0m") << "row " << r;
    }
    // Nothing may follow the last row.
    EXPECT_FALSE(std::getline(lines, line));
}

TEST(BuildCommandShowTest, ColoursOnlyATerminalThatShowsThem)
{
    // One setting of NO_COLOR and TERM, with a null pointer for a variable that is not set, and
    // the two flags expected from it.
    struct Environment {
        const char *noColor;
        const char *term;
        bool terminal;
        bool colour;
    };
    // An empty NO_COLOR counts as not set, while any other value turns colours off, even "0". A
    // missing TERM still allows colours and "dumb" does not. Without a terminal there are none,
    // whatever the variables say.
    const Environment environments[] = {
        {nullptr, "xterm-256color", true, true},
        {nullptr, nullptr, true, true},
        {"", "xterm", true, true},
        {"1", "xterm", true, false},
        {"0", "xterm", true, false},
        {nullptr, "dumb", true, false},
        {nullptr, "xterm", false, false},
    };
    for (const Environment &e : environments) {
        const StandardOutputKind kind = KindOfStandardOutput(e.terminal, e.noColor, e.term);
        EXPECT_EQ(kind.terminal, e.terminal);
        // A null pointer must not be streamed as text, so a variable that is not set is printed as
        // "unset".
        EXPECT_EQ(kind.colour, e.colour) << "NO_COLOR " << (e.noColor ? e.noColor : "unset") << ", TERM "
                                         << (e.term ? e.term : "unset");
    }
    // A plain terminal still gets no game file.
    std::ostringstream out;
    std::ostringstream err;
    const std::vector<std::string> args = {"-o", "-"};
    // Called directly because RunCommand cannot express a terminal without colours. The refusal
    // must depend on the terminal flag alone.
    EXPECT_EQ(RunBuildCommand(args, out, err, KindOfStandardOutput(true, "1", "dumb")), 2);
}

TEST(BuildCommandTest, HelpAndVersion)
{
    test::TempDir dir;
    const Outcome help = RunCommand(dir, {"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_TRUE(help.out.starts_with("Usage: tolvane-build [BASE] [-l K=FILE]... -o OUTPUT")) << help.out;
    EXPECT_EQ(RunCommand(dir, {"-h"}).out, help.out);
    const Outcome version = RunCommand(dir, {"--version"});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_TRUE(version.out.starts_with("tolvane-build ")) << version.out;
    // The version line ends with the CRC of the built-in game, so a build with another game file
    // inside can be told apart by it.
    EXPECT_TRUE(version.out.ends_with(", CRC-32 " + Crc(test::TemplateBytes()) + ")\n")) << version.out;
}

} // namespace
} // namespace tolvane
