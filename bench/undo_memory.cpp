// 10,000 undo steps of a level window's editor and the memory they take,
// beside the same 10,000 states kept as whole grids, as a simple undo would
// keep them. Prints a line for each, the resident memory it added and the
// bytes the undo stack fills, in kilobytes: steps that paint a row with the
// pencil, steps over the whole grid, and the whole grids.

#include "editing/level_editor.h"
#include "tests/support/peak_memory.h"

#include <cstdio>
#include <memory>
#include <vector>

namespace {

using tolvane::Cell;
using tolvane::LevelGrid;
using tolvane::editing::LevelEditor;
using tolvane::editing::MouseButton;

constexpr int Steps = 10'000;

void Report(const char *name, long before, std::size_t bytes)
{
    std::printf("%s %ld %.1f\n", name, tolvane::test::ResidentKilobytes() - before, static_cast<double>(bytes) / 1024);
}

} // namespace

int main()
{
    long before = tolvane::test::ResidentKilobytes();
    auto rows = std::make_unique<LevelEditor>(LevelGrid{});
    for (int i = 0; i < Steps; ++i) {
        const int r = i % tolvane::LevelRows;
        // A brush unlike the row's, so that each stroke changes all 20 cells.
        rows->SetBrush(static_cast<std::uint8_t>(1 + i / tolvane::LevelRows % 2));
        rows->Press(Cell{r, 0}, MouseButton::Left, false);
        rows->Drag(Cell{r, tolvane::LevelColumns - 1}, false);
        rows->Release(Cell{r, tolvane::LevelColumns - 1}, false);
    }
    Report("rows", before, rows->Steps().Bytes());

    before = tolvane::test::ResidentKilobytes();
    auto whole = std::make_unique<LevelEditor>(LevelGrid{});
    LevelGrid grid{};
    for (int i = 0; i < Steps; ++i) {
        grid.fill(static_cast<std::uint8_t>(1 + i % 2));
        whole->Load(grid);
    }
    Report("whole", before, whole->Steps().Bytes());

    before = tolvane::test::ResidentKilobytes();
    std::vector<LevelGrid> states(Steps);
    for (int i = 0; i < Steps; ++i)
        states[static_cast<std::size_t>(i)].fill(static_cast<std::uint8_t>(i));
    Report("grids", before, states.size() * sizeof(LevelGrid));
    return rows->Steps().Steps() == Steps && whole->Steps().Steps() == Steps ? 0 : 1;
}
