#include "editing/clipboard_text.h"

#include "game/level_reader.h"

#include <span>

namespace tolvane::editing {
namespace {

std::span<const std::uint8_t> Bytes(std::string_view text)
{
    return {reinterpret_cast<const std::uint8_t *>(text.data()), text.size()};
}

// The values of one line, as many as a grid holds at the most: no row of
// them reaches further into a grid.
std::vector<std::uint8_t> LineValues(std::string_view line)
{
    LevelParser parser;
    // The reader's values follow its "{".
    parser.Feed(Bytes("{"));
    parser.Feed(Bytes(line));
    parser.Finish();
    const auto count = static_cast<std::size_t>(parser.valuesRead());
    return {parser.grid().begin(), parser.grid().begin() + static_cast<std::ptrdiff_t>(count)};
}

} // namespace

std::string CellsText(const LevelGrid &grid, const CellRect &rect)
{
    std::string text;
    for (int r = rect.top; r <= rect.bottom; ++r) {
        if (r > rect.top)
            text += "\r\n";
        for (int c = rect.left; c <= rect.right; ++c)
            text += (c > rect.left ? ", " : "") + std::to_string(grid[CellIndex(r, c)]);
    }
    return text;
}

std::vector<std::vector<std::uint8_t>> TextCells(std::string_view text)
{
    std::vector<std::vector<std::uint8_t>> rows;
    while (!text.empty()) {
        const auto end = text.find('\n');
        std::vector<std::uint8_t> values = LineValues(text.substr(0, end));
        if (!values.empty())
            rows.push_back(std::move(values));
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    }
    return rows;
}

} // namespace tolvane::editing
