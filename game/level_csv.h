#pragma once

// A level as CSV, the layout that Tiled exports a tile layer in: LevelRows
// lines of LevelColumns codes.

#include "game/format_fault.h"
#include "game/types.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace tolvane {

// Whether a level file at path is read as CSV when it holds no "{": its
// name ends in ".csv", in any case.
bool IsCsvPath(std::string_view path);

// grid as Tiled's CSV export writes a layer: a line for each row, its codes
// separated by commas, each line ended by LF.
std::string LevelCsv(const LevelGrid &grid);

// Turns a CSV text into a grid: LevelRows lines of LevelColumns codes from 0
// to 255, separated by commas or blanks (spaces, tabs, the CR of a CR LF),
// each line ended by LF or by the end of the text; empty lines may follow
// the last row. Anything else is a CsvFault, the first in the text.
class LevelCsvParser {
public:
    // Takes the bytes that follow those fed before.
    void Feed(std::span<const std::uint8_t> bytes);
    // Ends the text; then fault() or grid() holds the result.
    void Finish();

    const std::optional<CsvFault> &fault() const noexcept { return fault_; }
    const LevelGrid &grid() const noexcept { return grid_; }

private:
    void Take(std::uint8_t byte);
    void EndField();
    void EndLine();
    void Fail(CsvFault::Kind kind, int column, int count = 0);

    std::optional<CsvFault> fault_;
    LevelGrid grid_{};
    int line_ = 1;
    int column_ = 1;
    int rows_ = 0;
    // In the line being read: its codes, the columns of its first one and of
    // the first one too many, whether a comma waits for the code after it
    // and where that comma is, and whether the last thing in it was a code.
    int codes_ = 0;
    int firstColumn_ = 0;
    int extraColumn_ = 0;
    bool commaPending_ = false;
    int commaColumn_ = 0;
    bool afterCode_ = false;
    // The field being read: where it began, its length and as much of it as
    // a fault quotes (a longer one is found by its line and column), and its
    // value while it holds only digits.
    bool inField_ = false;
    int fieldColumn_ = 0;
    std::size_t fieldLength_ = 0;
    std::array<char, 16> field_{};
    unsigned value_ = 0;
    bool digitsOnly_ = true;
};

} // namespace tolvane
