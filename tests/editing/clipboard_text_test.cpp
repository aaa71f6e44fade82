/*
 * Checks the conversion between grid cells and clipboard text in both directions: exact text for
 * chosen rectangles, a table of texts with the rows they must give, and a round trip of a whole
 * grid. Reading is lenient: a byte that is no digit only separates values, and a line without
 * values gives no row.
 */
#include "editing/clipboard_text.h"

#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <span>

namespace tolvane::editing {
namespace {

using test::PrintTo; // NOLINT(misc-unused-using-decls)
using Rows = std::vector<std::vector<std::uint8_t>>;

TEST(CellsTextTest, RowsOfCodesWithCrLfBetweenThem)
{
    LevelGrid grid{};
    // Codes wrap past 255, so cell (13, 19), at index 279, holds 279 - 256 = 23.
    for (std::size_t i = 0; i < LevelGridSize; ++i)
        grid[i] = static_cast<std::uint8_t>(i);
    EXPECT_EQ(CellsText(grid, {0, 1, 1, 3}), "1, 2, 3\r\n21, 22, 23");
    EXPECT_EQ(CellsText(grid, {13, 19, 13, 19}), "23");
    EXPECT_EQ(CellsText(grid, {12, 0, 13, 0}), "240\r\n4");
}

struct TextCase {
    const char *name;
    std::string text;
    Rows rows;
};

// A value ends after three digits and wraps at 256: "1234" gives 123 and 4, and "300" gives 300 -
// 256 = 44.
const TextCase TextCases[] = {
    {"CopiedRows", "1, 2, 3\r\n21, 22, 23", {{1, 2, 3}, {21, 22, 23}}},
    {"LfLineEndsAndAFinalOne", "7 8\n9\n", {{7, 8}, {9}}},
    {"AnyOtherByteSeparates", "4;5\t6 -7 3.7", {{4, 5, 6, 7, 3, 7}}},
    {"AsTheReaderReadsValues", "256 300 007 1234", {{0, 44, 7, 123, 4}}},
    {"LinesWithoutValuesAreLeftOut", "Castle {\r\n\r\n1, 2\r\n}\r\n3", {{1, 2}, {3}}},
    {"NoValuesAtAll", "none here\r\n", {}},
    {"Empty", "", {}},
};

class TextCellsTest : public testing::TestWithParam<TextCase> {};

TEST_P(TextCellsTest, ReadsEachLineAsARow)
{
    EXPECT_EQ(TextCells(GetParam().text), GetParam().rows);
}

INSTANTIATE_TEST_SUITE_P(Texts, TextCellsTest, testing::ValuesIn(TextCases), test::CaseName());

TEST(TextCellsTest, ReadsBackWhatCellsTextWrote)
{
    const LevelGrid grid = test::SampleGrid(9);
    const Rows rows = TextCells(CellsText(grid, WholeGrid));
    ASSERT_EQ(rows.size(), std::size_t{LevelRows});
    for (int r = 0; r < LevelRows; ++r) {
        const auto row = std::span(grid).subspan(CellIndex(r, 0), LevelColumns);
        EXPECT_EQ(rows[static_cast<std::size_t>(r)], std::vector<std::uint8_t>(row.begin(), row.end()));
    }
}

} // namespace
} // namespace tolvane::editing
