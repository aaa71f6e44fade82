/*
 * Writes a level grid as CSV and parses such text back one byte at a time. The parser keeps its
 * place in members, so Feed may get the text in pieces of any size; Finish must follow the last
 * one. Take splits the bytes into fields, EndField stores codes, EndLine checks each row, and the
 * first fault stops all further reading.
 */
#include "game/level_csv.h"

#include "game/file_names.h"

#include <algorithm>
#include <climits>

namespace tolvane {
namespace {

constexpr std::string_view CsvEnding = ".csv";
constexpr unsigned LargestCode = TileCodes - 1;

// A count that stops at the largest int rather than overflow.
void Next(int &n)
{
    if (n < INT_MAX)
        ++n;
}

// Bytes above 127 fail whether char is signed or not: they are either below the space or above the
// tilde.
bool Printable(const std::string &field)
{
    return std::all_of(field.begin(), field.end(), [](char c) { return c >= ' ' && c <= '~'; });
}

} // namespace

bool IsCsvPath(std::string_view path)
{
    return HasEnding(path, CsvEnding);
}

std::string LevelCsv(const LevelGrid &grid)
{
    std::string csv;
    // Four bytes a cell: at most three digits and a comma or LF.
    csv.reserve(LevelGridSize * 4);
    for (int r = 0; r < LevelRows; ++r) {
        for (int c = 0; c < LevelColumns; ++c) {
            if (c > 0)
                csv += ',';
            csv += std::to_string(grid[CellIndex(r, c)]);
        }
        csv += '\n';
    }
    return csv;
}

void LevelCsvParser::Feed(std::span<const std::uint8_t> bytes)
{
    for (const std::uint8_t byte : bytes) {
        if (fault_)
            return;
        Take(byte);
    }
}

void LevelCsvParser::Take(std::uint8_t byte)
{
    switch (byte) {
    case '\n':
        EndField();
        EndLine();
        // Counted only now, so that a fault of the line just ended carries its own number.
        Next(line_);
        column_ = 1;
        return;
    case ' ':
    case '\t':
    case '\r':
        EndField();
        break;
    case ',':
        EndField();
        // A comma needs a code since the last comma: "1,,2" fails at column 3.
        if (!afterCode_) {
            Fail(CsvFault::Kind::EmptyField, column_);
            return;
        }
        commaPending_ = true;
        commaColumn_ = column_;
        afterCode_ = false;
        break;
    default:
        if (!inField_) {
            inField_ = true;
            fieldColumn_ = column_;
            fieldLength_ = 0;
            value_ = 0;
            digitsOnly_ = true;
        }
        if (fieldLength_ < field_.size())
            field_[fieldLength_] = static_cast<char>(byte);
        ++fieldLength_;
        // The value stops at 256, so a long run of digits cannot overflow: 300 goes 3, 30, 256,
        // which EndField rejects, while 007 gives 7.
        if (byte >= '0' && byte <= '9')
            value_ = std::min(value_ * 10 + (byte - '0'), LargestCode + 1);
        else
            digitsOnly_ = false;
        break;
    }
    Next(column_);
}

void LevelCsvParser::EndField()
{
    if (!inField_ || fault_)
        return;
    inField_ = false;
    if (digitsOnly_ && value_ <= LargestCode) {
        if (codes_ == 0)
            firstColumn_ = fieldColumn_;
        if (codes_ == LevelColumns)
            extraColumn_ = fieldColumn_;
        // Surplus codes are counted for the fault but not stored.
        if (rows_ < LevelRows && codes_ < LevelColumns)
            grid_[CellIndex(rows_, codes_)] = static_cast<std::uint8_t>(value_);
        Next(codes_);
        commaPending_ = false;
        afterCode_ = true;
        return;
    }
    const std::string field(field_.data(), std::min(fieldLength_, field_.size()));
    if (field == "-1") {
        Fail(CsvFault::Kind::EmptyCell, fieldColumn_);
        return;
    }
    Fail(CsvFault::Kind::NotACode, fieldColumn_);
    if (fieldLength_ <= field_.size() && Printable(field))
        fault_->field = field;
}

void LevelCsvParser::EndLine()
{
    if (fault_)
        return;
    // Tested first, so that a line ending in a comma is reported at that comma rather than as a
    // short row.
    if (commaPending_)
        Fail(CsvFault::Kind::EmptyField, commaColumn_);
    else if (codes_ == 0 && rows_ < LevelRows)
        Fail(CsvFault::Kind::RowLength, column_, 0);
    else if (codes_ > 0 && rows_ == LevelRows)
        Fail(CsvFault::Kind::ExtraRow, firstColumn_);
    else if (codes_ > 0 && codes_ != LevelColumns)
        Fail(CsvFault::Kind::RowLength, codes_ > LevelColumns ? extraColumn_ : column_, codes_);
    else if (codes_ > 0)
        ++rows_;
    codes_ = 0;
    commaPending_ = false;
    afterCode_ = false;
}

void LevelCsvParser::Finish()
{
    EndField();
    // Closes a last line without LF. After an LF nothing is pending, and calling EndLine would
    // report an empty row instead of too few rows.
    if (codes_ > 0 || commaPending_)
        EndLine();
    if (!fault_ && rows_ < LevelRows)
        Fail(CsvFault::Kind::FewRows, column_, rows_);
}

void LevelCsvParser::Fail(CsvFault::Kind kind, int column, int count)
{
    if (!fault_)
        fault_ = CsvFault{kind, line_, column, count, {}};
}

} // namespace tolvane
