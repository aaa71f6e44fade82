#include "editing/undo_stack.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <random>
#include <vector>

namespace tolvane::editing {
namespace {

// The stack against the simplest model of it: every state the grid was in,
// the one it is in, and the saved one.
TEST(UndoStackTest, FollowsAHistoryOfWholeGrids)
{
    std::mt19937 random(16);
    for (int run = 0; run < 20; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        UndoStack stack;
        LevelGrid grid{};
        std::vector<LevelGrid> states{grid};
        std::size_t at = 0;
        // The saved state's place in states, or none once a branch left it behind.
        constexpr std::size_t Lost = SIZE_MAX;
        std::size_t saved = 0;
        for (int op = 0; op < 200; ++op) {
            switch (random() % 5) {
            case 0:
            case 1: {
                // A step of one to a dozen cells, some of which may keep
                // their code; one that keeps every code is no step.
                LevelGrid after = grid;
                for (auto n = 1 + random() % 12; n > 0; --n)
                    after[random() % LevelGridSize] = static_cast<std::uint8_t>(random() % 3);
                const bool added = stack.Push(grid, after);
                EXPECT_EQ(added, after != grid);
                if (added) {
                    states.resize(at + 1);
                    if (saved != Lost && saved > at)
                        saved = Lost;
                    states.push_back(after);
                    ++at;
                    grid = after;
                }
                break;
            }
            case 2:
                EXPECT_EQ(stack.Undo(grid), at > 0);
                at -= at > 0 ? 1 : 0;
                break;
            case 3:
                EXPECT_EQ(stack.Redo(grid), at + 1 < states.size());
                at += at + 1 < states.size() ? 1 : 0;
                break;
            case 4:
                stack.MarkSaved();
                saved = at;
                break;
            }
            ASSERT_EQ(grid, states[at]) << "after operation " << op;
            EXPECT_EQ(stack.CanUndo(), at > 0);
            EXPECT_EQ(stack.CanRedo(), at + 1 < states.size());
            EXPECT_EQ(stack.AtSaved(), saved == at);
            EXPECT_EQ(stack.Steps(), states.size() - 1);
        }
    }
}

TEST(UndoStackTest, UndoingBackToTheSavedStateIsUnchangedUntilABranchLeavesItBehind)
{
    UndoStack stack;
    LevelGrid grid{};
    LevelGrid one = grid;
    one[0] = 1;
    ASSERT_TRUE(stack.Push(grid, one));
    grid = one;
    stack.MarkSaved();
    LevelGrid two = grid;
    two[1] = 2;
    ASSERT_TRUE(stack.Push(grid, two));
    grid = two;
    EXPECT_FALSE(stack.AtSaved());
    ASSERT_TRUE(stack.Undo(grid));
    EXPECT_TRUE(stack.AtSaved());
    ASSERT_TRUE(stack.Undo(grid));
    EXPECT_FALSE(stack.AtSaved());
    // A new step from before the saved state: no undo or redo reaches it again.
    LevelGrid other = grid;
    other[2] = 3;
    ASSERT_TRUE(stack.Push(grid, other));
    grid = other;
    EXPECT_FALSE(stack.Redo(grid));
    ASSERT_TRUE(stack.Undo(grid));
    EXPECT_FALSE(stack.AtSaved());
}

TEST(UndoStackTest, AStepHoldsOnlyTheCellsItChanged)
{
    constexpr int Steps = 10'000;
    // A cell at a time, a row at a time, and cells far apart, each step a
    // row further down.
    const auto bytesFor = [](const std::vector<std::size_t> &cells) {
        UndoStack stack;
        LevelGrid grid{};
        for (int i = 0; i < Steps; ++i) {
            LevelGrid after = grid;
            for (const std::size_t cell : cells)
                after[(cell + static_cast<std::size_t>(i) * LevelColumns) % LevelGridSize] ^= 1;
            EXPECT_TRUE(stack.Push(grid, after));
            grid = after;
        }
        // Each undone in turn comes back to the grid before it.
        for (int i = 0; i < 3; ++i)
            EXPECT_TRUE(stack.Undo(grid));
        return stack.Bytes();
    };
    EXPECT_EQ(bytesFor({0}), std::size_t{Steps} * (4 + 1 + 4));
    std::vector<std::size_t> row(LevelColumns);
    for (std::size_t c = 0; c < row.size(); ++c)
        row[c] = c;
    EXPECT_EQ(bytesFor(row), std::size_t{Steps} * (4 + 20 + 4));
    EXPECT_EQ(bytesFor({0, 100, 200}), std::size_t{Steps} * (3 * (4 + 1) + 4));
    // Even steps of the whole grid: 10,000 of them within 5 MB.
    std::vector<std::size_t> all(LevelGridSize);
    for (std::size_t i = 0; i < all.size(); ++i)
        all[i] = i;
    EXPECT_LE(bytesFor(all), std::size_t{5} * 1000 * 1000);
}

TEST(UndoStackTest, AFewUnchangedCellsBetweenChangedOnesStayInTheirRun)
{
    UndoStack stack;
    LevelGrid grid{};
    LevelGrid after = grid;
    // Three cells apart: one run of seven; five apart: two runs.
    after[10] = 1;
    after[13] = 2;
    after[16] = 3;
    after[22] = 4;
    ASSERT_TRUE(stack.Push(grid, after));
    EXPECT_EQ(stack.Bytes(), (4 + 7) + (4 + 1) + 4U);
    LevelGrid undone = after;
    ASSERT_TRUE(stack.Undo(undone));
    EXPECT_EQ(undone, grid);
    ASSERT_TRUE(stack.Redo(undone));
    EXPECT_EQ(undone, after);
}

} // namespace
} // namespace tolvane::editing
