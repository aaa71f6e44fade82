/*
 * Checks how level grids are read from and written as CSV: which layouts are accepted, where a
 * fault is placed, and how it is worded for the user. The texts are made from one known grid by
 * small helpers that spoil a single field, row or line end, so the expected line and column follow
 * from the layout. They go through ParseLevelText, which chooses between CSV and level text, or
 * straight into LevelCsvParser, which is fed by Feed and closed by Finish before its fault or grid
 * is asked for. The later tests take CSV files through the check, the preview and the save.
 */
#include "game/level_csv.h"

#include "game/game_writer.h"
#include "game/level_check.h"
#include "game/level_reader.h"
#include "game/messages.h"
#include "tests/support/test_support.h"
#include "ui/slot_preview.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tolvane {
namespace {

// GoogleTest finds it by argument-dependent lookup, which tidy does not see.
using test::PrintTo; // NOLINT(misc-unused-using-decls)

using Kind = CsvFault::Kind;
using platform::io_code::InvalidFormat;
using platform::io_code::ReadBeyondEndOfFile;

// Every code two digits long, so that cell c of a line of Tiled's layout
// begins at column 3 c + 1.
LevelGrid TwoDigitGrid()
{
    // The codes run from 10 to 99 and then start again, as 10 + i % 90 stays below 100. The last
    // cell, i = 279, holds 10 + 9 = 19.
    LevelGrid grid{};
    for (std::size_t i = 0; i < grid.size(); ++i)
        grid[i] = static_cast<std::uint8_t>(10 + i % 90);
    return grid;
}

using Rows = std::vector<std::vector<std::string>>;

// Fields are strings, not numbers, so that the helpers below can put in text that is no code at
// all.
Rows FieldsOf(const LevelGrid &grid)
{
    Rows rows(LevelRows);
    for (int r = 0; r < LevelRows; ++r)
        for (int c = 0; c < LevelColumns; ++c)
            rows[static_cast<std::size_t>(r)].push_back(std::to_string(grid[CellIndex(r, c)]));
    return rows;
}

// The separator goes between fields only, but the line end follows the last row too;
// NoLineEndAfterTheLastRow cuts it off again.
std::string Join(const Rows &rows, const std::string &separator = ",", const std::string &lineEnd = "\n")
{
    std::string text;
    for (const auto &row : rows) {
        for (std::size_t c = 0; c < row.size(); ++c)
            text += (c == 0 ? "" : separator) + row[c];
        text += lineEnd;
    }
    return text;
}

// The two-digit grid in Tiled's layout with the field of row r, column c
// (both from 0) written as field instead.
std::string WithField(int r, int c, const std::string &field)
{
    // A field of another width moves the columns after it in its row, but not its own, so its
    // fault is still due at column 3 c + 1.
    Rows rows = FieldsOf(TwoDigitGrid());
    rows[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] = field;
    return Join(rows);
}

// With 13 the last row is dropped; with 15 a copy of the first is added, so that the extra row is
// faultless but for its place.
std::string WithRows(int count)
{
    Rows rows = FieldsOf(TwoDigitGrid());
    rows.resize(static_cast<std::size_t>(count), rows.front());
    return Join(rows);
}

// A longer row is filled up with 11, a valid code, which leaves the row's length as its one fault.
std::string WithRowLength(int r, std::size_t length)
{
    Rows rows = FieldsOf(TwoDigitGrid());
    rows[static_cast<std::size_t>(r)].resize(length, "11");
    return Join(rows);
}

// Spares the cases the count and the field where a kind of fault has none.
CsvFault Fault(Kind kind, int line, int column, int count = 0, std::string field = {})
{
    return {kind, line, column, count, std::move(field)};
}

// 14 lines of 60 bytes: 20 codes of two digits, 19 commas and a line feed. It has to be defined
// before CsvCases, whose texts are built from it when the program starts.
const std::string Tiled = Join(FieldsOf(TwoDigitGrid()));

// One text and either the fault it must give or none. A case without a fault must read as
// TwoDigitGrid(), so its text may differ from Tiled in layout but not in codes.
struct CsvCase {
    const char *name;
    std::string text;
    // The fault and the failure's code, or nothing for a text that gives
    // TwoDigitGrid().
    std::optional<CsvFault> fault = std::nullopt;
    // InvalidFormat suits all faults but too few rows, which fail as a file that ends too soon.
    platform::Cause code = InvalidFormat;
};

const CsvCase CsvCases[] = {
    {"TiledsLayout", Tiled},
    {"CrLfLineEnds", Join(FieldsOf(TwoDigitGrid()), ",", "\r\n")},
    {"CommaAndBlank", Join(FieldsOf(TwoDigitGrid()), ", ", "\r\n")},
    {"BlanksAroundCommas", Join(FieldsOf(TwoDigitGrid()), " ,\t", "\n")},
    {"BlanksOnly", Join(FieldsOf(TwoDigitGrid()), " ", "\n")},
    {"Tabs", Join(FieldsOf(TwoDigitGrid()), "\t", "\r\n")},
    {"SeveralBlanks", Join(FieldsOf(TwoDigitGrid()), "   ", "\n")},
    {"BlanksAtBothEndsOfALine", " \t" + Join(FieldsOf(TwoDigitGrid()), ",", "  \n")},
    {"NoLineEndAfterTheLastRow", Tiled.substr(0, Tiled.size() - 1)},
    {"EmptyLinesAfterTheLastRow", Tiled + "\n \r\n\t\n"},
    {"LeadingZeros", WithField(0, 0, "0010")},

    {"TiledsEmptyCell", WithField(2, 5, "-1"), Fault(Kind::EmptyCell, 3, 16)},
    {"EmptyCellAtTheStart", WithField(0, 0, "-1"), Fault(Kind::EmptyCell, 1, 1)},
    {"Above255", WithField(13, 19, "256"), Fault(Kind::NotACode, 14, 58, 0, "256")},
    {"OtherNegative", WithField(1, 0, "-5"), Fault(Kind::NotACode, 2, 1, 0, "-5")},
    {"DecimalPoint", WithField(4, 2, "3.7"), Fault(Kind::NotACode, 5, 7, 0, "3.7")},
    {"Letters", WithField(0, 1, "wall"), Fault(Kind::NotACode, 1, 4, 0, "wall")},
    {"SemicolonsAreNoSeparators", Join(FieldsOf(TwoDigitGrid()), ";"), Fault(Kind::NotACode, 1, 1, 0, "")},
    {"Utf16", test::Utf16(Tiled), Fault(Kind::NotACode, 1, 1, 0, "")},
    {"TwoCommas", WithField(3, 4, ""), Fault(Kind::EmptyField, 4, 13)},
    {"CommaAtTheStartOfALine", "," + Tiled, Fault(Kind::EmptyField, 1, 1)},
    {"CommaAtTheEndOfALine", Join(FieldsOf(TwoDigitGrid()), ",", ",\n"), Fault(Kind::EmptyField, 1, 60)},
    {"ShortRow", WithRowLength(6, 19), Fault(Kind::RowLength, 7, 57, 19)},
    {"LongRow", WithRowLength(6, 21), Fault(Kind::RowLength, 7, 61, 21)},
    {"EmptyLineAmongTheRows", Tiled.substr(0, 60) + "\n" + Tiled.substr(60), Fault(Kind::RowLength, 2, 1, 0)},
    {"ThirteenRows", WithRows(13), Fault(Kind::FewRows, 14, 1, 13), ReadBeyondEndOfFile},
    {"Empty", "", Fault(Kind::FewRows, 1, 1, 0), ReadBeyondEndOfFile},
    {"FifteenRows", WithRows(15), Fault(Kind::ExtraRow, 15, 1)},
    {"FifteenthRowAfterBlanks", Tiled + "\n  7\n", Fault(Kind::ExtraRow, 16, 3)},
};

class LevelCsvTest : public testing::TestWithParam<CsvCase> {};

// Goes through ParseLevelText with a .csv name, so the choice of format is tested along with the
// parser.
TEST_P(LevelCsvTest, ReadsTheGridOrSaysWhereItIsNotOne)
{
    const CsvCase &c = GetParam();
    const auto text = test::Span(c.text);
    if (!c.fault) {
        EXPECT_EQ(ParseLevelText(text, "level.csv"), TwoDigitGrid());
        return;
    }
    const auto error = test::Thrown<FileError>([&] { ParseLevelText(text, "level.csv"); });
    ASSERT_TRUE(error);
    EXPECT_EQ(error->cause(), c.code);
    EXPECT_EQ(error->path(), "level.csv");
    EXPECT_EQ(error->role(), FileRole::LevelFile);
    EXPECT_EQ(error->csvFault(), c.fault);
    // A shortfall belongs to level texts; a CSV failure carries its fault instead, even when rows
    // are missing.
    EXPECT_EQ(error->shortfall(), std::nullopt);
}

// Asks the parser itself, without exceptions. Splits fall inside codes, between a carriage return
// and its line feed, and at both ends, where one piece is empty.
TEST_P(LevelCsvTest, GivesTheSameWhereverTheBytesAreSplit)
{
    const auto text = test::Span(GetParam().text);
    LevelCsvParser whole;
    whole.Feed(text);
    // Needed for a last row without a line end: until then its 19 could still be followed by
    // another digit.
    whole.Finish();
    for (std::size_t split = 0; split <= text.size(); ++split) {
        LevelCsvParser pieces;
        pieces.Feed(text.first(split));
        pieces.Feed(text.subspan(split));
        pieces.Finish();
        ASSERT_EQ(pieces.fault(), whole.fault()) << "split at " << split;
        // Only a text without a fault has a grid to compare.
        if (!whole.fault()) {
            ASSERT_EQ(pieces.grid(), whole.grid()) << "split at " << split;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Texts, LevelCsvTest, testing::ValuesIn(CsvCases), test::CaseName());

// The format hangs on both the name and the text: the last suffix must be .csv in any case of
// letters, and no brace may occur. A file named just .csv counts as well, although
// std::filesystem's extension() is empty for such a name.
TEST(LevelCsvTest, OnlyAFileNamedCsvWithoutABraceIsReadAsCsv)
{
    for (const char *path : {"level.csv", "LEVEL.CSV", "dir.txt/level.Csv", ".csv"})
        EXPECT_EQ(ParseLevelText(test::Span(Tiled), path), TwoDigitGrid()) << path;
    for (const char *path : {"level.txt", "level.csv.txt", "level.tsv", "levelcsv", ""}) {
        const auto error = test::Thrown<FileError>([&] { ParseLevelText(test::Span(Tiled), path); });
        ASSERT_TRUE(error) << path;
        // Read as a level text, Tiled has no brace, so not one of its codes counts as a value.
        EXPECT_EQ(error->shortfall(), (LevelShortfall{false, 0})) << path;
        EXPECT_EQ(error->csvFault(), std::nullopt) << path;
    }
    // With a "{", a .csv file is a level text like any other: its rows may
    // be as long as they like.
    const LevelGrid grid = test::SampleGrid(3);
    EXPECT_EQ(ParseLevelText(test::Span(test::LevelTextFor(grid)), "level.csv"), grid);
    // All 280 codes stand on one line here. As CSV the -1 would be a fault at 1:1, but before a
    // brace it is mere preamble.
    EXPECT_EQ(ParseLevelText(test::Span("-1 {" + Join(FieldsOf(grid), " ", " ")), "level.csv"), grid);
}

// Compares byte for byte, then puts the smallest and the largest code at the two ends, where a
// lost separator or line end would show.
TEST(LevelCsvTest, WritesTiledsLayoutAndReadsItBack)
{
    EXPECT_EQ(LevelCsv(TwoDigitGrid()), Tiled);
    LevelGrid grid = test::SampleGrid(9);
    grid[0] = 0;
    grid[LevelGridSize - 1] = 255;
    const std::string csv = LevelCsv(grid);
    EXPECT_EQ(csv.substr(0, 2), "0,");
    EXPECT_TRUE(csv.ends_with(",255\n"));
    EXPECT_EQ(ParseLevelText(test::Span(csv), "level.csv"), grid);
}

TEST(LevelCsvTest, EveryReaderOfLevelFilesReadsCsv)
{
    test::TempDir dir;
    const LevelGrid grid = test::SampleGrid(4);
    test::WriteFile(dir / "level.csv", LevelCsv(grid));
    test::WriteFile(dir / "bad.csv", WithField(2, 5, "-1"));
    EXPECT_EQ(ReadLevelFile(dir / "level.csv", 3), grid);

    const LevelCheck check = CheckLevelFile(dir / "level.csv");
    EXPECT_EQ(check.grid, grid);
    EXPECT_TRUE(check.warnings.empty());

    GameImage image;
    LevelSlots slots;
    slots[SlotIndex(3)] = {true, dir / "level.csv"};
    EXPECT_EQ(PreviewSlot(image, 3, slots[SlotIndex(3)]).grid, grid);
    SaveGameFile(image, dir / "out.fxe", slots);
    GameImage expected;
    // The expected image gets the grid directly, without a file, so the saved game proves that the
    // CSV was read and placed in slot 3.
    expected.PlaceLevel(3, grid);
    EXPECT_EQ(test::ReadFile(dir / "out.fxe"), expected.Bytes());

    const auto error = test::Thrown<FileError>([&] { ReadLevelFile(dir / "bad.csv", 3); });
    ASSERT_TRUE(error);
    EXPECT_EQ(error->slot(), 3);
    EXPECT_EQ(error->csvFault(), Fault(Kind::EmptyCell, 3, 16));
    // ReadLevelFile throws the fault, whereas the check hands it back in its result.
    const LevelCheck failed = CheckLevelFile(dir / "bad.csv", 3);
    ASSERT_TRUE(failed.error);
    EXPECT_EQ(failed.error->csvFault(), error->csvFault());
    EXPECT_TRUE(failed.warnings.empty());
    // With fewer than four notes, at() throws and the test fails, instead of reading past the end.
    EXPECT_EQ(PreviewSlot(image, 3, {true, dir / "bad.csv"}).notes.at(3), CsvFaultNote(*error->csvFault()));
}

// A text, the name it is read under and the whole line that the user then sees.
struct MessageCase {
    const char *name;
    std::string text;
    std::string path;
    std::string line;
};

// Begins with a blank because it is appended to a sentence. Like Tiled, it must be defined before
// the table that uses it.
const std::string Expected =
    " A .csv level file holds 14 lines of 20 codes from 0 to 255, separated by commas or blanks.";

// A short field such as wall is quoted, while the 26 letters and hyphens of the long name give
// "what stands there". Too few rows are told by count, 13 of 14, without a line or column. The
// last case has a faultless grid under a .txt name, so the message names both kinds of level file.
const MessageCase MessageCases[] = {
    {"EmptyCell", WithField(2, 5, "-1"), "a.csv",
     "a.csv: Invalid file format. Line 3, column 16: -1 is a cell without a tile in Tiled; every cell of a level "
     "needs a code." +
         Expected},
    {"QuotedField", WithField(0, 1, "wall"), "a.csv",
     "a.csv: Invalid file format. Line 1, column 4: \"wall\" is not a code from 0 to 255." + Expected},
    {"UnquotedField", WithField(0, 1, "a-very-long-name-of-a-tile"), "a.csv",
     "a.csv: Invalid file format. Line 1, column 4: what stands there is not a code from 0 to 255." + Expected},
    {"Comma", WithField(3, 4, ""), "a.csv",
     "a.csv: Invalid file format. Line 4, column 13: this comma does not stand between two codes." + Expected},
    {"ShortRow", WithRowLength(6, 19), "a.csv",
     "a.csv: Invalid file format. Line 7, column 57: the line holds 19 codes, not 20." + Expected},
    {"FewRows", WithRows(13), "a.csv",
     "a.csv: Read beyond end of file. The file ends after 13 of the 14 rows." + Expected},
    {"ExtraRow", WithRows(15), "a.csv",
     "a.csv: Invalid file format. Line 15, column 1: the level's 14 rows end before this line." + Expected},
    {"NeitherTextNorCsv", Tiled, "a.txt",
     "a.txt: Read beyond end of file. The file holds no \"{\", which must stand before the values of the level. A "
     "level file is a level text, whose values follow a \"{\", or a .csv file of 14 lines of 20 codes."},
};

class LevelCsvMessageTest : public testing::TestWithParam<MessageCase> {};

// Runs from the parser's exception to the finished line, so it fails on a changed position as well
// as on changed words.
TEST_P(LevelCsvMessageTest, SaysWhatIsWrongAndWhatWasExpected)
{
    const MessageCase &c = GetParam();
    const auto error = test::Thrown<FileError>([&] { ParseLevelText(test::Span(c.text), c.path); });
    ASSERT_TRUE(error);
    EXPECT_EQ(ErrorLine(DescribeFailure(*error)), c.line);
}

INSTANTIATE_TEST_SUITE_P(Faults, LevelCsvMessageTest, testing::ValuesIn(MessageCases), test::CaseName());

} // namespace
} // namespace tolvane
