/*
 * Compares the warnings and grids of the level checks with hand-written tables, with what the
 * plain readers return and with a second, simpler count made in the test itself. Texts go through
 * CheckLevelText and files in a temporary folder through CheckLevelFile, while LevelParser is also
 * driven directly with a Recorder as its observer. A parser is fed by Feed, in one piece or
 * several, and then told of the end by Finish; the recorded events must not depend on where the
 * pieces part. Positions are lines and columns counted from 1, with one column for a byte.
 */
#include "game/level_check.h"

#include "game/level_reader.h"
#include "game/messages.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <tuple>
#include <vector>

namespace tolvane {

// For GoogleTest, which finds it beside LevelWarning.
void PrintTo(const LevelWarning &warning, std::ostream *os);
// Gives a failed comparison a readable form, such as 2:3: and then the warning's text.
void PrintTo(const LevelWarning &warning, std::ostream *os)
{
    *os << warning.line << ":" << warning.column << ": " << warning.text;
}

namespace {

using test::Ones;
using test::Utf16;

// GoogleTest finds it by argument-dependent lookup, which tidy does not see.
using test::PrintTo; // NOLINT(misc-unused-using-decls)

// An int, since it also goes into column numbers. A text must bring this many values, 280, to give
// a grid, so the cases below subtract the values they write themselves.
constexpr int Cells = static_cast<int>(LevelGridSize);

// One text and everything the check must say of it. The warnings are compared as a list, so their
// order counts, and one too many fails just as one missing does.
struct CheckCase {
    const char *name;
    std::string text;
    std::vector<LevelWarning> warnings;
    // Whether the text gives a grid; a text that does not fails as ending too soon.
    bool reads = true;
};

// Ones writes two bytes a value, the separator first, which gives the columns. In
// OneValueAfterTheGridInARun the brace and 279 ones fill columns 1 to 559 and a blank 560; 123 at
// 561 is the 280th value, so the 4 left over stands at 564, 2 * 280 + 4, and counts as a value
// after the grid, not as a split run. 300 is read as 300 - 256 = 44, and 456 as 200. After a byte
// order mark the NUL bytes of UTF-16 bring no warning of their own; without a mark the first NUL
// alone does.
const CheckCase CheckCases[] = {
    {"NothingToSay", "Level 12 (1000 steps)\r\n{\r\n" + Ones(Cells) + "\r\n}\r\n", {}},
    {"ValueAbove255", "{\r\n1 300" + Ones(Cells - 2), {{2, 3, "300 is above 255 and is read as 44"}}},
    {"FourDigits",
     "{\n1234" + Ones(Cells - 2),
     {{2, 1, "the 4 digits 1234 are read as 2 values, 123 and 4: a value has at most three digits"}}},
    {"SevenDigitsWithAPieceAbove255",
     "{\n\t1234567" + Ones(Cells - 3),
     {{2, 2, SplitRunWarning("1234567", {"123", "456", "7"})}, {2, 5, LargeValueWarning("456", 200)}}},
    {"LeadingZerosStandAsWritten", "{ 0070" + Ones(Cells - 2), {{1, 3, SplitRunWarning("0070", {"007", "0"})}}},
    {"ThreeDigitsThenASeparatorAreOneValue", "{ 123,4" + Ones(Cells - 2), {}},
    {"Utf16WithByteOrderMark", "\xFF\xFE" + Utf16("{\r\n1 2"), {{1, 1, ByteOrderMarkWarning()}}, false},
    {"BigEndianByteOrderMark", "\xFE\xFF" + std::string("{") + Ones(Cells), {{1, 1, ByteOrderMarkWarning()}}},
    {"Utf16WithoutMark", Utf16("L{") + Ones(Cells), {{1, 2, NulByteWarning()}}},
    {"NulInThePreambleOnLineTwo", std::string("title\nab\0c{", 11) + Ones(Cells), {{2, 3, NulByteWarning()}}},
    {"NulAmongTheValues", "{\n\n" + Ones(5) + std::string(1, '\0') + Ones(Cells - 5), {{3, 11, NulByteWarning()}}},
    {"NoBrace", "1 2 3\n", {{1, 1, NoBraceWarning()}}, false},
    {"ValuesAfterTheGrid",
     "{" + Ones(Cells) + "\r\n}\r\n7 8 999\r\n",
     {{3, 1, "3 values after the 280th are not read"}}},
    {"OneValueAfterTheGridInARun", "{" + Ones(Cells - 1) + " 1234", {{1, 2 * Cells + 4, ValuesAfterGridWarning(1)}}},
    {"ShortTextStillWarns", "{\n300\n", {{2, 1, LargeValueWarning("300", 44)}}, false},
};

// Serves the TEST_P below. The plain TEST further down shares the suite's name but not this class.
class CheckLevelTextTest : public testing::TestWithParam<CheckCase> {};

TEST_P(CheckLevelTextTest, WarnsWhereTheReaderMetIt)
{
    const CheckCase &c = GetParam();
    const LevelCheck check = CheckLevelText(test::Span(c.text), "level.txt");
    EXPECT_EQ(check.warnings, c.warnings);
    // These two stop the test before the dereferences below, and hold the check to giving either a
    // grid or an error, not both.
    ASSERT_EQ(check.grid.has_value(), c.reads);
    ASSERT_EQ(check.error.has_value(), !c.reads);
    if (c.reads) {
        EXPECT_EQ(*check.grid, ParseLevelText(test::Span(c.text)));
    } else {
        // Too short a text is told in the result, not thrown, and the warnings met on the way are
        // kept: ShortTextStillWarns still has its 300 at 2:1.
        EXPECT_EQ(check.error->cause(), platform::io_code::ReadBeyondEndOfFile);
        EXPECT_EQ(check.error->path(), "level.txt");
    }
}

INSTANTIATE_TEST_SUITE_P(Texts, CheckLevelTextTest, testing::ValuesIn(CheckCases), test::CaseName());

// Records what the parser tells, to compare one reading with another.
class Recorder final : public LevelObserver {
public:
    // Notes the number as written, before it is cut to a byte, and its count of digits: 300 gives
    // 300/3, and 007 gives 7/3, which sets it apart from a plain 7.
    void Value(const ReadValue &value) override
    {
        events.emplace_back("value " + std::to_string(value.index) + " at " + Where(value.position) + ": " +
                            std::to_string(value.written) + "/" + std::to_string(value.digits) +
                            (value.continuesRun ? " continues" : ""));
    }
    void NulByte(TextPosition position) override { events.emplace_back("NUL at " + Where(position)); }
    void ByteOrderMark() override { events.emplace_back("byte order mark"); }
    // The values after the grid arrive as one count with the place of the first, so this adds a
    // single event however many there are.
    void AfterGridEnds(const AfterGrid &after) override
    {
        events.emplace_back("after the grid: " + std::to_string(after.values) + " values from " + Where(after.first) +
                            (after.stopped ? ", stopped" : ""));
    }

    std::vector<std::string> events;

private:
    static std::string Where(TextPosition position)
    {
        return std::to_string(position.line) + ":" + std::to_string(position.column);
    }
};

// The first 20 bytes are given with their length because a NUL stands among them. The values are
// 123, 456, 7, 300, then 274 ones, 007 and 0, together 280; the 12 in the title comes before the
// brace and is none. That makes 283 events: the mark, the NUL, 280 values and the report on what
// follows the grid.
TEST(LevelObserverTest, IsToldTheSameWhicheverWayTheBytesAreSplit)
{
    const std::string text =
        std::string("\xFF\xFEtitle 12\r\nmore\0{\r\n", 20) + "1234567 300\n" + Ones(Cells - 6) + " 0070\r\n}\r\n5 6";
    const auto bytes = test::Span(text);
    Recorder whole;
    LevelParser parser(&whole);
    // Feed takes the bytes behind the grid too. As the text ends in a digit, it takes Finish to
    // tell that the 6 is complete and that no value follows.
    ASSERT_EQ(parser.Feed(bytes), bytes.size());
    parser.Finish();
    ASSERT_TRUE(parser.complete());
    ASSERT_EQ(whole.events.size(), 2 + LevelGridSize + 1);
    EXPECT_EQ(whole.events[0], "byte order mark");
    EXPECT_EQ(whole.events[1], "NUL at 2:5");
    EXPECT_EQ(whole.events[2], "value 0 at 3:1: 123/3");
    EXPECT_EQ(whole.events[3], "value 1 at 3:4: 456/3 continues");
    EXPECT_EQ(whole.events[4], "value 2 at 3:7: 7/1 continues");
    EXPECT_EQ(whole.events[5], "value 3 at 3:9: 300/3");
    EXPECT_EQ(whole.events.back(), "after the grid: 2 values from 6:1");

    // The first and last split leave one piece empty. Those between also part the byte order mark,
    // the line ends and the runs 1234567 and 0070, so a run's state has to last from one Feed to
    // the next.
    for (std::size_t split = 0; split <= bytes.size(); ++split) {
        Recorder pieces;
        LevelParser pieceParser(&pieces);
        pieceParser.Feed(bytes.first(split));
        pieceParser.Feed(bytes.subspan(split));
        pieceParser.Finish();
        ASSERT_EQ(pieces.events, whole.events) << "split at " << split;
        ASSERT_EQ(pieceParser.grid(), parser.grid()) << "split at " << split;
    }
}

// Where byte at of text is, counted as a check counts.
TextPosition PositionOf(const std::string &text, std::size_t at)
{
    TextPosition position;
    for (std::size_t i = 0; i < at; ++i) {
        // Only a line feed starts a line; a carriage return, a tab or a NUL takes one column like
        // other bytes.
        if (text[i] == '\n') {
            ++position.line;
            position.column = 1;
        } else {
            ++position.column;
        }
    }
    return position;
}

TEST(CheckLevelTextTest, ValuesAfterTheGridAreCountedAndPlacedInAnyText)
{
    // Texts after a grid of ones: runs of digits of every length, short ones
    // most, between separators, line ends and now and then a NUL; each told
    // apart run by run, a run of n digits being (n + 2) / 3 values.
    std::mt19937 random(20240611);
    const std::string grid = "{" + Ones(Cells);
    for (int round = 0; round < 400; ++round) {
        std::string tail;
        const int parts = static_cast<int>(random() % 120);
        for (int i = 0; i < parts; ++i) {
            // Each part opens with a byte that is no digit, so two runs never merge and none joins
            // the grid's last 1. The line feed stands twice among the six and so comes up more
            // often.
            tail += std::string(" ,\n\r\nx")[random() % 6];
            if (random() % 50 == 0)
                tail += '\0';
            // About one run in four may have up to 149 digits; the others have 0 to 3.
            const std::size_t run = random() % 4 == 0 ? random() % 150 : random() % 4;
            for (std::size_t d = 0; d < run; ++d)
                tail += static_cast<char>('0' + random() % 10);
        }
        std::string text = grid;
        text += " ";
        text += tail;
        // The generator has a fixed seed, so a round's number names the same text in each run of
        // the test.
        SCOPED_TRACE("round " + std::to_string(round));

        std::size_t values = 0;
        std::size_t first = 0;
        // At a byte that is no digit, end equals at: (0 + 2) / 3 adds nothing and at moves on by
        // one. A run of 7 digits adds (7 + 2) / 3 = 3, and at jumps to its end. When the text ends
        // in a run the search finds nothing, and min turns that into the text's size.
        for (std::size_t at = grid.size(); at < text.size();) {
            const std::size_t end = std::min(text.find_first_not_of("0123456789", at), text.size());
            if (end > at && values == 0)
                first = at;
            values += (end - at + 2) / 3;
            at = std::max(end, at + 1);
        }
        std::vector<LevelWarning> expected;
        // However many NULs the tail holds, one warning is due, at the first.
        if (const std::size_t nul = text.find('\0'); nul != std::string::npos)
            expected.push_back({PositionOf(text, nul).line, PositionOf(text, nul).column, NulByteWarning()});
        if (values > 0)
            expected.push_back(
                {PositionOf(text, first).line, PositionOf(text, first).column, ValuesAfterGridWarning(values)});
        // Warnings come by position, but the NUL was pushed first even where the first value
        // stands before it.
        std::stable_sort(expected.begin(), expected.end(), [](const LevelWarning &a, const LevelWarning &b) {
            return std::tie(a.line, a.column) < std::tie(b.line, b.column);
        });
        ASSERT_EQ(CheckLevelText(test::Span(text)).warnings, expected);

        // The same, in three pieces of any length.
        const auto bytes = test::Span(text);
        // The remainder by size + 1 lets a cut fall on either end of the text. Sorting keeps
        // cuts[1] - cuts[0] from wrapping below zero; equal cuts give an empty middle piece.
        std::size_t cuts[] = {random() % (bytes.size() + 1), random() % (bytes.size() + 1)};
        std::sort(std::begin(cuts), std::end(cuts));
        Recorder whole;
        LevelParser wholeParser(&whole);
        wholeParser.Feed(bytes);
        wholeParser.Finish();
        Recorder pieces;
        LevelParser piecesParser(&pieces);
        piecesParser.Feed(bytes.first(cuts[0]));
        piecesParser.Feed(bytes.subspan(cuts[0], cuts[1] - cuts[0]));
        piecesParser.Feed(bytes.subspan(cuts[1]));
        piecesParser.Finish();
        ASSERT_EQ(pieces.events, whole.events) << "cut at " << cuts[0] << " and " << cuts[1];
    }
}

TEST(CheckLevelFileTest, LooksNoFurtherAfterTheGridThanAsked)
{
    test::TempDir dir;
    const std::string grid = "{" + Ones(Cells) + "\n";
    // 100 values after the grid in 300 bytes, then a NUL.
    std::string after;
    for (int i = 0; i < 100; ++i)
        after += "12 ";
    test::WriteFile(dir / "level.txt", grid + after + std::string(1, '\0') + "5 6 7");
    // How many bytes after the grid may be read, and what the check must then have found.
    struct Limit {
        std::uint64_t bytes;
        std::size_t values;
        bool stopped;
        bool nul;
    };
    // Each value takes 3 bytes, so 30 bytes hold 10 values. A limit of 300 ends just before the
    // NUL, which therefore goes unseen. 6 bytes more take in the NUL and the values 5, 6 and 7,
    // which is the whole text: a limit that just reaches the end is no stop, and the result is
    // that of WholeText.
    const Limit limits[] = {
        {30, 10, true, false},
        {after.size(), 100, true, false},
        {after.size() + 6, 103, false, true},
        {WholeText, 103, false, true},
    };
    for (const Limit &limit : limits) {
        SCOPED_TRACE("limit " + std::to_string(limit.bytes));
        const LevelCheck check = CheckLevelFile(dir / "level.txt", std::nullopt, limit.bytes);
        EXPECT_EQ(check.stoppedAfterGrid, limit.stopped);
        ASSERT_TRUE(check.grid);
        std::vector<LevelWarning> expected{{2, 1, ValuesAfterGridWarning(limit.values)}};
        if (limit.nul)
            expected.push_back({2, static_cast<int>(after.size()) + 1, NulByteWarning()});
        EXPECT_EQ(check.warnings, expected);
    }
}

TEST(CheckLevelFileTest, ReadsAsASaveReads)
{
    for (const char *name : {"levels/sample-crlf.txt", "levels/sample-lf.txt", "levels/sample-no-final-break.txt"}) {
        const LevelCheck check = CheckLevelFile(test::TestData(name));
        EXPECT_EQ(check.grid, ReadLevelFile(test::TestData(name))) << name;
        EXPECT_EQ(check.warnings, std::vector<LevelWarning>{}) << name;
    }

    test::TempDir dir;
    // A file that cannot be opened gives an error in the result, not an exception, and the error
    // carries the slot that was passed in.
    const LevelCheck missing = CheckLevelFile(dir / "missing.txt", 4);
    ASSERT_TRUE(missing.error);
    EXPECT_EQ(missing.error->cause(), platform::io_code::FileNotFound);
    EXPECT_EQ(missing.error->slot(), 4);
    EXPECT_FALSE(missing.grid);

    // Behind a preamble longer than a read, so that a value spans two reads.
    const std::string preamble((std::size_t{128} * 1024) - 3, 'x');
    // The preamble, the line end and the brace take 128 * 1024 - 1 bytes, so 1 is the last byte of
    // the first 128 KiB and 234 begins the next. Reads of 128 KiB, or of a size that divides it,
    // thus part the run inside its first value, which must still come out as 123.
    test::WriteFile(dir / "long.txt", preamble + "\n{1234" + Ones(Cells - 2));
    const LevelCheck check = CheckLevelFile(dir / "long.txt", 2);
    EXPECT_EQ(check.warnings, (std::vector<LevelWarning>{{2, 2, SplitRunWarning("1234", {"123", "4"})}}));
    ASSERT_TRUE(check.grid);
    EXPECT_EQ(int{(*check.grid)[0]}, 123);
}

} // namespace
} // namespace tolvane
