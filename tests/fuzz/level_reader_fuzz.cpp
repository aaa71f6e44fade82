// libFuzzer target for the level reader. It checks properties rather than
// restating the reader:
// - a text gives a full grid or fails as reading beyond the end of the file;
// - a grid written out as a level text reads back as the same grid;
// - a text that gives a grid gives it still with a line break and any bytes
//   after it;
// - feeding the text in two pieces gives what feeding it whole gives;
// - a check reads the same grid or fails the same way, and puts its
//   warnings in order of their places;
// - read as a .csv file, a text with a "{" gives what it gives as a level
//   text, and one without gives a grid or says where it is not one; a grid
//   written as CSV reads back as the same grid, and feeding the CSV parser
//   in two pieces gives what feeding it whole gives.

#include "game/level_check.h"
#include "game/level_csv.h"
#include "game/level_reader.h"
#include "game/level_text.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <span>
#include <vector>

namespace {

using namespace tolvane;

std::optional<LevelGrid> Parse(std::span<const std::uint8_t> text)
{
    try {
        return ParseLevelText(text);
    } catch (const FileError &error) {
        if (error.cause() != platform::io_code::ReadBeyondEndOfFile || !error.shortfall() ||
            error.shortfall()->valuesRead >= static_cast<int>(LevelGridSize))
            std::abort();
        return std::nullopt;
    }
}

void Require(bool holds)
{
    if (!holds)
        std::abort();
}

std::optional<LevelGrid> ParseCsv(std::span<const std::uint8_t> text)
{
    try {
        return ParseLevelText(text, "level.csv");
    } catch (const FileError &error) {
        Require(error.csvFault().has_value() != error.shortfall().has_value());
        return std::nullopt;
    }
}

void CheckCsv(std::span<const std::uint8_t> text, const std::optional<LevelGrid> &asLevelText, std::size_t split)
{
    const std::optional<LevelGrid> grid = ParseCsv(text);
    if (std::memchr(text.data(), '{', text.size()) != nullptr) {
        Require(grid == asLevelText);
        return;
    }
    LevelCsvParser whole;
    whole.Feed(text);
    whole.Finish();
    LevelCsvParser pieces;
    pieces.Feed(text.first(split));
    pieces.Feed(text.subspan(split));
    pieces.Finish();
    Require(pieces.fault() == whole.fault() && whole.fault().has_value() != grid.has_value());
    if (!grid)
        return;
    Require(pieces.grid() == *grid && whole.grid() == *grid);
    const std::string written = LevelCsv(*grid);
    Require(ParseCsv(std::span(reinterpret_cast<const std::uint8_t *>(written.data()), written.size())) == grid);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::span<const std::uint8_t> text(data, size);
    const std::optional<LevelGrid> grid = Parse(text);

    const std::size_t split = size == 0 ? 0 : data[0] % (size + 1);
    LevelParser pieces;
    if (pieces.Feed(text.first(split)) == split)
        pieces.Feed(text.subspan(split));
    pieces.Finish();
    Require(pieces.complete() == grid.has_value());
    CheckCsv(text, grid, split);

    const LevelCheck check = CheckLevelText(text);
    Require(check.grid == grid && check.error.has_value() != grid.has_value());
    for (std::size_t i = 1; i < check.warnings.size(); ++i)
        Require(check.warnings[i - 1].line < check.warnings[i].line ||
                (check.warnings[i - 1].line == check.warnings[i].line &&
                 check.warnings[i - 1].column <= check.warnings[i].column));
    if (!grid)
        return 0;
    Require(pieces.grid() == *grid);

    const std::string written = LevelText(*grid, 1);
    Require(Parse(std::span(reinterpret_cast<const std::uint8_t *>(written.data()), written.size())) == grid);

    std::vector<std::uint8_t> longer(text.begin(), text.end());
    longer.push_back('\n');
    longer.insert(longer.end(), text.rbegin(), text.rend());
    Require(Parse(longer) == grid);
    return 0;
}
