/*
 * Drives a LevelEditor with mouse gestures, typed keys, commands and clipboard calls, and checks
 * the grid, cursor, selection, repaint flags and undo steps they leave. Most cases sit in tables
 * run by parameterised tests, with grids drawn by Art and input replayed through Apply and Type. A
 * whole gesture, a placed code or a paste counts as one undo step at most, and as none if no cell
 * changes. The last test holds the editor to that under seeded random work, with a plain list of
 * grids as its model.
 */
#include "editing/level_editor.h"

#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <random>
#include <string_view>
#include <vector>

namespace tolvane::editing {
namespace {

using test::PrintTo; // NOLINT(misc-unused-using-decls)

// A grid drawn as text, a string for each row from the top: a character for
// each cell from the left, "0" to "9" for codes 0 to 9 and "a" to "z" for
// 10 to 35. Cells not drawn hold fill.
LevelGrid Art(std::initializer_list<std::string_view> rows, std::uint8_t fill = 0)
{
    LevelGrid grid;
    grid.fill(fill);
    int r = 0;
    for (const std::string_view row : rows) {
        // EXPECT and not ASSERT, because ASSERT returns without a value and so can't stand in a
        // function that returns a grid.
        EXPECT_LE(row.size(), std::size_t{LevelColumns}) << row;
        for (std::size_t c = 0; c < row.size(); ++c) {
            const char ch = row[c];
            // Digits sort below the letters in ASCII, so one comparison tells them apart: '7'
            // gives 7, and 'c' gives 99 - 97 + 10 = 12.
            grid[CellIndex(r, static_cast<int>(c))] = static_cast<std::uint8_t>(ch <= '9' ? ch - '0' : ch - 'a' + 10);
        }
        ++r;
    }
    return grid;
}

// Turns an index back into row and column, both from 0: with 20 columns, 43 becomes "(2, 3)".
std::string CellName(std::size_t index)
{
    std::string name = "(";
    name += std::to_string(index / LevelColumns) + ", " + std::to_string(index % LevelColumns) + ")";
    return name;
}

// The cells in which two grids differ, to say what went wrong.
std::string Differences(const LevelGrid &actual, const LevelGrid &expected)
{
    std::string text;
    for (std::size_t i = 0; i < LevelGridSize; ++i)
        if (actual[i] != expected[i])
            text += CellName(i) + " is " + std::to_string(actual[i]) + ", not " + std::to_string(expected[i]) + "; ";
    return text;
}

// KeyPress holds shift before ctrl, the reverse of the parameters here, so the two change places
// in the braces.
KeyPress Char(char c, bool ctrl = false, bool shift = false)
{
    return {Key::Character, c, shift, ctrl};
}

// Keys typed as text: digits, "," and " " as themselves, "\n" Enter, "\t"
// Tab, "\b" Backspace and "\x1b" Esc, each of which must be the editor's
// unless any is. Returns how many were refused.
int Type(LevelEditor &editor, std::string_view keys, bool any = false)
{
    int beeps = 0;
    for (const char c : keys) {
        KeyPress press = Char(c);
        // These four have keys of their own. Digits, commas and blanks go in as Key::Character.
        if (c == '\n' || c == '\t' || c == '\b' || c == '\x1b')
            press = {c == '\n' ? Key::Enter : c == '\t' ? Key::Tab : c == '\b' ? Key::Backspace : Key::Escape};
        const KeyOutcome outcome = editor.KeyDown(press);
        // The random test sets any, because it may send Esc with nothing to drop, a key the editor
        // leaves unhandled.
        EXPECT_TRUE(outcome.handled || any) << "key " << static_cast<int>(c);
        beeps += outcome.beep ? 1 : 0;
    }
    return beeps;
}

// Counts by undoing a copy until nothing is left, so the editor under test keeps its grid and its
// redo steps for the checks that follow.
std::size_t StepsDone(const LevelEditor &editor)
{
    LevelEditor copy = editor;
    std::size_t steps = 0;
    while (copy.CanUndo()) {
        copy.Undo();
        ++steps;
    }
    return steps;
}

// One thing the mouse does, at a cell.
struct Mouse {
    // Press and RightPress differ only in the button. There is one Release for both, since the
    // editor's Release takes no button.
    enum Kind { Press, RightPress, Drag, Release, Cancel } kind;
    // The cell may lie outside the grid, as {-2, 24} does, because a drag can go on past the edge.
    int row = 0;
    int column = 0;
    bool ctrl = false;
};

void Apply(LevelEditor &editor, const Mouse &mouse)
{
    const Cell cell{mouse.row, mouse.column};
    switch (mouse.kind) {
    case Mouse::Press:
        editor.Press(cell, MouseButton::Left, mouse.ctrl);
        break;
    case Mouse::RightPress:
        editor.Press(cell, MouseButton::Right, mouse.ctrl);
        break;
    case Mouse::Drag:
        editor.Drag(cell, mouse.ctrl);
        break;
    case Mouse::Release:
        editor.Release(cell, mouse.ctrl);
        break;
    case Mouse::Cancel:
        // A cancel has no place: the cell and ctrl of the entry go unused.
        editor.CancelDrag();
        break;
    }
}

// One gesture, or a selection followed by a gesture, made on start with a single tool and brush,
// and what it must leave behind.
struct ToolCase {
    const char *name;
    LevelTool tool;
    std::uint8_t brush;
    LevelGrid start;
    std::vector<Mouse> mouse;
    LevelGrid expected;
    // 0 or 1 in each case. Making a selection adds no step, so selecting and then moving still
    // counts 1.
    std::size_t steps;
    // Compared only for the Select tool, so the cases of other tools leave it out.
    std::optional<CellRect> selection = std::nullopt;
};

using M = Mouse;
// There is no Drag between the two: the release itself carries the gesture to its cell. This must
// stay above ToolCases, which copies it while being built, as globals in one file are initialised
// in the order they are defined.
const std::vector<Mouse> SelectTopLeftTwoByTwo = {{M::Press, 0, 0}, {M::Release, 1, 1}};

// Takes first by value, so the shared gesture stays as it is for the next case.
std::vector<Mouse> Then(std::vector<Mouse> first, std::initializer_list<Mouse> more)
{
    first.insert(first.end(), more);
    return first;
}

// Three cases traced. The pencil drag without gaps gets only the corners (0, 0), (0, 6) and (3,
// 6), yet paints the ten cells along the way. The four-connected fill from (0, 0) reaches (0, 1)
// and (1, 0) but not (2, 1), which touches (1, 0) only at a corner. The move past the edge shifts
// the codes 1 and 2 right by one column: 1 lands on column 19, 2 is lost, column 18 becomes 0 and
// the selection shrinks to the one cell left. The fill cases have no release because a fill is
// complete at the press.
const ToolCase ToolCases[] = {
    {"PencilClickPaintsACell",
     LevelTool::Pencil,
     5,
     {},
     {{M::Press, 2, 3}, {M::Release, 2, 3}},
     Art({"", "", "0005"}),
     1},
    {"PencilDragIsOneStepWithoutGaps",
     LevelTool::Pencil,
     5,
     {},
     {{M::Press, 0, 0}, {M::Drag, 0, 6}, {M::Drag, 3, 6}, {M::Release, 3, 6}},
     Art({"5555555", "0000005", "0000005", "0000005"}),
     1},
    {"PencilDiagonalDrag",
     LevelTool::Pencil,
     5,
     {},
     {{M::Press, 0, 0}, {M::Release, 3, 3}},
     Art({"5", "05", "005", "0005"}),
     1},
    {"PencilPaintsOnlyInsideTheGrid",
     LevelTool::Pencil,
     5,
     {},
     {{M::Press, 0, 18}, {M::Drag, 0, 24}, {M::Drag, -2, 24}, {M::Release, -2, 24}},
     Art({"00000000000000000055"}),
     1},
    {"PencilWithTheCodeAlreadyThereIsNoStep",
     LevelTool::Pencil,
     5,
     Art({"5"}),
     {{M::Press, 0, 0}, {M::Release, 0, 0}},
     Art({"5"}),
     0},
    {"APressOutsideTheGridDoesNothing",
     LevelTool::Pencil,
     5,
     {},
     {{M::Press, -1, 3}, {M::Drag, 0, 3}, {M::Release, 0, 3}},
     {},
     0},
    {"RightButtonPicksTheBrush",
     LevelTool::Pencil,
     0,
     Art({"0009"}),
     {{M::RightPress, 0, 3}, {M::Release, 0, 3}, {M::Press, 1, 0}, {M::Release, 1, 0}},
     Art({"0009", "9"}),
     1},
    {"RectangleFromPressToRelease",
     LevelTool::Rectangle,
     7,
     {},
     {{M::Press, 1, 1}, {M::Drag, 5, 5}, {M::Drag, 3, 4}, {M::Release, 3, 4}},
     Art({"", "07777", "07777", "07777"}),
     1},
    {"RectangleUpAndLeftStopsAtTheEdge",
     LevelTool::Rectangle,
     7,
     {},
     {{M::Press, 2, 2}, {M::Release, -3, -3}},
     Art({"777", "777", "777"}),
     1},
    {"FillTakesTheFourConnectedArea",
     LevelTool::Fill,
     7,
     Art({"1101", "1011", "0110"}),
     {{M::Press, 0, 0}},
     Art({"7701", "7011", "0110"}),
     1},
    {"FillGoesAroundWalls", LevelTool::Fill, 3, Art({"01", "11"}), {{M::Press, 5, 5}}, Art({"01", "11"}, 3), 1},
    {"FillWithTheAreasOwnCodeIsNoStep", LevelTool::Fill, 1, Art({"11"}), {{M::Press, 0, 1}}, Art({"11"}), 0},
    {"SelectChangesNoCell",
     LevelTool::Select,
     7,
     Art({"12"}),
     {{M::Press, 1, 1}, {M::Drag, 4, 4}, {M::Release, 2, 3}},
     Art({"12"}),
     0,
     CellRect{1, 1, 2, 3}},
    {"DraggingTheSelectionMovesIt", LevelTool::Select, 7, Art({"12", "34"}),
     Then(SelectTopLeftTwoByTwo, {{M::Press, 0, 0}, {M::Drag, 0, 1}, {M::Drag, 2, 3}, {M::Release, 2, 3}}),
     Art({"", "", "00012", "00034"}), 1, CellRect{2, 3, 3, 4}},
    {"CtrlAtTheReleaseCopiesIt", LevelTool::Select, 7, Art({"12", "34"}),
     Then(SelectTopLeftTwoByTwo, {{M::Press, 1, 1}, {M::Drag, 2, 2}, {M::Release, 2, 2, true}}),
     Art({"12", "312", "034"}), 1, CellRect{1, 1, 2, 2}},
    {"AMovePastTheEdgeLosesWhatFallsOff",
     LevelTool::Select,
     7,
     Art({"00000000000000000012"}),
     {{M::Press, 0, 18}, {M::Release, 0, 19}, {M::Press, 0, 19}, {M::Release, 0, 20}},
     Art({"00000000000000000001"}),
     1,
     CellRect{0, 19, 0, 19}},
    {"ACancelledMoveLeavesEverythingAsItWas", LevelTool::Select, 7, Art({"12", "34"}),
     Then(SelectTopLeftTwoByTwo, {{M::Press, 0, 0}, {M::Drag, 5, 5}, {M::Cancel}}), Art({"12", "34"}), 0,
     CellRect{0, 0, 1, 1}},
    {"ACancelledStrokeLeavesNoStep", LevelTool::Pencil, 5, {}, {{M::Press, 0, 0}, {M::Drag, 0, 5}, {M::Cancel}}, {}, 0},
};

class ToolTest : public testing::TestWithParam<ToolCase> {};

// Replays the gesture, then checks the result from several sides, since a right grid alone would
// not show a missing undo step or a drag left open.
TEST_P(ToolTest, LeavesTheGridAndOneStep)
{
    const ToolCase &c = GetParam();
    LevelEditor editor(c.start);
    editor.SetTool(c.tool);
    editor.SetBrush(c.brush);
    for (const Mouse &mouse : c.mouse)
        Apply(editor, mouse);
    EXPECT_EQ(editor.Grid(), c.expected) << Differences(editor.Grid(), c.expected);
    EXPECT_EQ(StepsDone(editor), c.steps);
    EXPECT_FALSE(editor.Dragging());
    if (c.tool == LevelTool::Select) {
        EXPECT_EQ(editor.Selection(), c.selection);
    }
    // The editor's own picture must match one drawn afresh from the grid, so a cell that changed
    // without being redrawn shows up here.
    EXPECT_EQ(editor.Picture().pixels, LevelPicture(editor.Grid()).pixels);
    // One undo takes the whole of it back.
    if (c.steps == 1) {
        editor.Undo();
        EXPECT_EQ(editor.Grid(), c.start) << Differences(editor.Grid(), c.start);
        // A new editor counts as unchanged, so undoing its only step must bring it back to that.
        EXPECT_FALSE(editor.Changed());
    }
}

INSTANTIATE_TEST_SUITE_P(Tools, ToolTest, testing::ValuesIn(ToolCases), test::CaseName());

// During a move Grid() already gives the result as a preview, while the undo stack stays empty
// until the release.
TEST(ToolTest, UntilTheReleaseTheGridShowsWhatItWillLeave)
{
    LevelEditor editor(Art({"12", "34"}));
    editor.SetTool(LevelTool::Select);
    for (const Mouse &mouse : SelectTopLeftTwoByTwo)
        Apply(editor, mouse);
    // The press falls inside the selection, so with the Select tool it begins a move and not a new
    // selection.
    editor.Press({0, 0}, MouseButton::Left, false);
    editor.Drag({0, 2}, false);
    // Moved by two columns, "12" lands in columns 2 and 3, and the cells it left hold 0.
    EXPECT_EQ(editor.Grid(), Art({"0012", "0034"}));
    // Same cell, now with Ctrl: the codes at the old place must come back. Each preview therefore
    // has to start from the cells as they were at the press, not from the preview before it.
    editor.Drag({0, 2}, true);
    EXPECT_EQ(editor.Grid(), Art({"1212", "3434"}));
    EXPECT_TRUE(editor.Dragging());
    EXPECT_EQ(StepsDone(editor), 0U);
}

// Text typed from a given cursor, and the grid, cursor, steps, beeps and unfinished code it must
// leave.
struct TypeCase {
    const char *name;
    Cell cursor;
    std::string keys;
    // The codes placed, over cells that all held 1, so that a typed 0
    // changes its cell too.
    std::vector<std::pair<Cell, int>> placed;
    Cell cursorAfter;
    std::size_t steps;
    // Keys refused, such as a comma after 300.
    int beeps = 0;
    // The code still being typed after the last key, not yet in the grid.
    std::string entry = {};
};

// "300,\b," shows a refusal: the first comma beeps because 300 is above 255, Backspace leaves 30,
// and the second comma places it. In "1234," the 4 places 123 and begins a new code, but in "9994"
// the 999 can't be placed, so the 4 is refused and 999 stays. At the last cell "8,9," writes both
// codes to (13, 19), so 9 replaces 8 in two steps. A blank after a comma finds nothing typed and
// so skips no cell.
const TypeCase TypeCases[] = {
    {"CommasAsInALevelFile",
     {0, 0},
     "39,2,3,0,7,",
     {{{0, 0}, 39}, {{0, 1}, 2}, {{0, 2}, 3}, {{0, 3}, 0}, {{0, 4}, 7}},
     {0, 5},
     5},
    {"BlanksAfterCommasSeparateNoMore", {0, 0}, "39, 2, 3\n", {{{0, 0}, 39}, {{0, 1}, 2}, {{0, 2}, 3}}, {0, 3}, 3},
    {"EnterTabAndSpaceCommitToo",
     {0, 0},
     "4\n5\t6 7,",
     {{{0, 0}, 4}, {{0, 1}, 5}, {{0, 2}, 6}, {{0, 3}, 7}},
     {0, 4},
     4},
    {"TheEndOfARowGoesOnAtTheNextRowsStart", {0, 18}, "5,6,7,", {{{0, 18}, 5}, {{0, 19}, 6}, {{1, 0}, 7}}, {1, 1}, 3},
    {"TheLastCellKeepsTheCursor", {13, 19}, "8,9,", {{{13, 19}, 9}}, {13, 19}, 2},
    {"AboveTwoFiftyFiveIsRefusedAndStaysToBeEdited", {0, 0}, "300,\b,", {{{0, 0}, 30}}, {0, 1}, 1, 1},
    {"AFourthDigitBeginsTheNextCode", {0, 0}, "1234,", {{{0, 0}, 123}, {{0, 1}, 4}}, {0, 2}, 2},
    {"AFourthDigitAfterACodeTooLargeIsRefused", {0, 0}, "9994", {}, {0, 0}, 0, 1, "999"},
    {"LeadingZeros", {0, 0}, "007,", {{{0, 0}, 7}}, {0, 1}, 1},
    {"EscapeDropsTheCode", {0, 0}, "12\x1b,", {}, {0, 0}, 0},
    {"BackspaceEditsTheCode", {0, 0}, "129\b,", {{{0, 0}, 12}}, {0, 1}, 1},
    {"CommitKeysWithNothingTypedDoNothing", {0, 0}, ",, \n", {}, {0, 0}, 0},
    {"AnUnfinishedCodeIsNotPlaced", {2, 2}, "25", {}, {2, 2}, 0, 0, "25"},
};

class TypeTest : public testing::TestWithParam<TypeCase> {};

TEST_P(TypeTest, PutsEachCodeInItsCellAsAStep)
{
    const TypeCase &c = GetParam();
    // A new editor's cursor is at (0, 0), so the loop below reaches any start with Down and then
    // Right: (2, 2) takes four keys. Moving the cursor adds no step, which keeps the count further
    // down exact.
    LevelEditor editor(Art({}, 1));
    editor.Press(c.cursor, MouseButton::Right, false);
    editor.Release(c.cursor, false);
    // The right button moves no cursor: the keys do.
    while (editor.Cursor() != c.cursor)
        editor.KeyDown({editor.Cursor().row < c.cursor.row ? Key::Down : Key::Right});
    // Type also expects each key to be handled, so a refused key has to beep and still count as
    // the editor's.
    EXPECT_EQ(Type(editor, c.keys), c.beeps);
    LevelGrid expected = Art({}, 1);
    for (const auto &[cell, code] : c.placed)
        expected[CellIndex(cell)] = static_cast<std::uint8_t>(code);
    EXPECT_EQ(editor.Grid(), expected) << Differences(editor.Grid(), expected);
    EXPECT_EQ(editor.Cursor(), c.cursorAfter);
    EXPECT_EQ(StepsDone(editor), c.steps);
    EXPECT_EQ(editor.Entry(), c.entry);
}

INSTANTIATE_TEST_SUITE_P(Keys, TypeTest, testing::ValuesIn(TypeCases), test::CaseName());

TEST(TypeTest, APlacedCodeBecomesTheBrush)
{
    LevelEditor editor(LevelGrid{});
    Type(editor, "201,");
    EXPECT_EQ(editor.Brush(), 201);
    // No tool is chosen here: a new editor paints on a click.
    editor.Press({5, 5}, MouseButton::Left, false);
    editor.Release({5, 5}, false);
    EXPECT_EQ(editor.Grid()[CellIndex(5, 5)], 201);
}

// Keys pressed from a start cell, with the cursor and selection they must leave. A case that names
// no selection expects none.
struct MoveCase {
    const char *name;
    Cell start;
    std::vector<KeyPress> keys;
    Cell cursor;
    std::optional<CellRect> selection = std::nullopt;
};

const KeyPress Left{Key::Left}, Right{Key::Right}, Up{Key::Up}, Down{Key::Down}, Home{Key::Home}, End{Key::End};
// Works on a copy of the key, so calls can be nested, as in Shift(Ctrl(End)), and the constants
// above stay plain.
KeyPress Shift(KeyPress press)
{
    press.shift = true;
    return press;
}
KeyPress Ctrl(KeyPress press)
{
    press.ctrl = true;
    return press;
}

// A selection spans the anchor, where the first Shift key was pressed, and the cursor, whichever
// comes first. In ShiftBackPastTheAnchor the cursor goes from (1, 1) to columns 2, 1 and 0, and
// the rectangle ends as columns 0 to 1 with its corners in order.
const MoveCase MoveCases[] = {
    {"ArrowsMoveOneCell", {5, 5}, {Right, Right, Down, Left, Up, Up}, {4, 6}},
    {"ArrowsStopAtTheEdges", {0, 0}, {Left, Up}, {0, 0}},
    {"DownStopsAtTheLastRow", {12, 19}, {Down, Down, Right}, {13, 19}},
    {"HomeAndEndGoToTheRowsEnds", {4, 7}, {End}, {4, 19}},
    {"HomeGoesToTheRowsStart", {4, 7}, {Home}, {4, 0}},
    {"CtrlHomeAndEndGoToTheGridsEnds", {4, 7}, {Ctrl(End)}, {13, 19}},
    {"CtrlHome", {4, 7}, {Ctrl(Home)}, {0, 0}},
    {"ShiftExtendsTheSelection", {1, 1}, {Shift(Right), Shift(Right), Shift(Down)}, {2, 3}, CellRect{1, 1, 2, 3}},
    {"ShiftBackPastTheAnchor", {1, 1}, {Shift(Right), Shift(Left), Shift(Left)}, {1, 0}, CellRect{1, 0, 1, 1}},
    {"ShiftWithCtrlEnd", {2, 3}, {Shift(Ctrl(End))}, {13, 19}, CellRect{2, 3, 13, 19}},
    {"ShiftWithHome", {2, 3}, {Shift(Home)}, {2, 0}, CellRect{2, 0, 2, 3}},
    {"MovingWithoutShiftDropsTheSelection", {1, 1}, {Shift(Right), Down}, {2, 2}},
    {"EscapeDropsTheSelection", {1, 1}, {Shift(Right), {Key::Escape}}, {1, 2}},
};

class MoveTest : public testing::TestWithParam<MoveCase> {};

TEST_P(MoveTest, MovesTheCursorAndSelection)
{
    const MoveCase &c = GetParam();
    LevelEditor editor(LevelGrid{});
    // A left click puts the cursor on its cell, unlike the right button in TypeTest. What it
    // paints doesn't matter, as the grid isn't checked.
    editor.Press(c.start, MouseButton::Left, false);
    editor.Release(c.start, false);
    // With a wrong start the later checks would mean nothing, so the test stops here.
    ASSERT_EQ(editor.Cursor(), c.start);
    // Keys that can't move the cursor, such as Left at (0, 0), must be handled all the same.
    for (const KeyPress &press : c.keys)
        EXPECT_TRUE(editor.KeyDown(press).handled);
    EXPECT_EQ(editor.Cursor(), c.cursor);
    EXPECT_EQ(editor.Selection(), c.selection);
}

INSTANTIATE_TEST_SUITE_P(Keys, MoveTest, testing::ValuesIn(MoveCases), test::CaseName());

struct CommandCase {
    const char *name;
    KeyPress press;
    std::optional<LevelCommand> command;
    // False for keys the editor leaves to its caller.
    bool handled = true;
};

// Each case meets a new editor, so Tab has no code to commit and Escape no code or selection to
// drop, and neither is handled. Alt together with Ctrl makes 'S' a foreign key, and a plain letter
// is handled only if it chooses a tool, which Q does not.
const CommandCase CommandCases[] = {
    {"CtrlS", Char('S', true), LevelCommand::Save},
    {"CtrlShiftS", Char('S', true, true), LevelCommand::SaveAs},
    {"CtrlO", Char('O', true), LevelCommand::Load},
    {"CtrlW", Char('W', true), LevelCommand::Close},
    {"CtrlZ", Char('Z', true), LevelCommand::Undo},
    {"CtrlY", Char('Y', true), LevelCommand::Redo},
    {"CtrlShiftZ", Char('Z', true, true), LevelCommand::Redo},
    {"CtrlX", Char('X', true), LevelCommand::Cut},
    {"CtrlC", Char('C', true), LevelCommand::Copy},
    {"CtrlV", Char('V', true), LevelCommand::Paste},
    {"CtrlA", Char('A', true), LevelCommand::SelectAll},
    {"Delete", {Key::Delete}, LevelCommand::Delete},
    {"CtrlQIsNotOurs", Char('Q', true), std::nullopt, false},
    {"AltIsNotOurs", {Key::Character, 'S', false, true, true}, std::nullopt, false},
    {"TabWithNothingTypedIsNotOurs", {Key::Tab}, std::nullopt, false},
    {"EscapeWithNothingToDropIsNotOurs", {Key::Escape}, std::nullopt, false},
    {"OtherLettersAreNotOurs", Char('Q'), std::nullopt, false},
};

class CommandKeyTest : public testing::TestWithParam<CommandCase> {};

TEST_P(CommandKeyTest, GivesItsCommand)
{
    LevelEditor editor(LevelGrid{});
    const KeyOutcome outcome = editor.KeyDown(GetParam().press);
    EXPECT_EQ(outcome.handled, GetParam().handled);
    EXPECT_EQ(outcome.command, GetParam().command);
    // Not even an unhandled key beeps.
    EXPECT_FALSE(outcome.beep);
}

INSTANTIATE_TEST_SUITE_P(Keys, CommandKeyTest, testing::ValuesIn(CommandCases), test::CaseName());

TEST(CommandKeyTest, ToolKeysChooseTheirTools)
{
    LevelEditor editor(LevelGrid{});
    // The letters come without Ctrl, which sets S for Select apart from Ctrl+S for Save. B comes
    // after S, so going to the pencil is a real change of tool.
    for (const auto &[key, tool] : {std::pair{'R', LevelTool::Rectangle},
                                    {'F', LevelTool::Fill},
                                    {'S', LevelTool::Select},
                                    {'B', LevelTool::Pencil}}) {
        const KeyOutcome outcome = editor.KeyDown(Char(key));
        EXPECT_TRUE(outcome.handled);
        EXPECT_FALSE(outcome.command);
        EXPECT_EQ(editor.Tool(), tool) << key;
    }
}

TEST(CommandKeyTest, AnyOtherKeyDropsTheCodeBeingTyped)
{
    LevelEditor editor(LevelGrid{});
    Type(editor, "12");
    // An arrow key throws the typed 12 away and doesn't place it, so the grid is still all 0. A
    // mouse press, below, does the same.
    editor.KeyDown(Right);
    EXPECT_EQ(editor.Entry(), "");
    EXPECT_EQ(editor.Grid(), LevelGrid{});
    Type(editor, "12");
    editor.Press({3, 3}, MouseButton::Left, false);
    EXPECT_EQ(editor.Entry(), "");
}

TEST(ClipboardTest, CopyCutPasteAndDelete)
{
    LevelEditor editor(Art({"123", "456"}));
    editor.SetTool(LevelTool::Select);
    editor.Press({0, 1}, MouseButton::Left, false);
    editor.Release({1, 2}, false);
    EXPECT_EQ(editor.Copy(), "2, 3\r\n5, 6");

    // Pasted at the cursor, clipped at the grid's edges, selected, one step.
    editor.KeyDown(Ctrl(End));
    // The cursor is now at (13, 18), with two columns and one row left from there: 7 and 8 fit,
    // while 9 and the whole second line fall off.
    editor.KeyDown(Left);
    editor.Paste("7, 8, 9\r\n1, 2, 3");
    EXPECT_EQ(editor.Grid(), [] {
        LevelGrid grid = Art({"123", "456"});
        grid[CellIndex(13, 18)] = 7;
        grid[CellIndex(13, 19)] = 8;
        return grid;
    }());
    EXPECT_EQ(editor.Selection(), (CellRect{13, 18, 13, 19}));
    EXPECT_EQ(StepsDone(editor), 1U);

    // Without a selection, the cursor's cell.
    editor.KeyDown(Ctrl(Home));
    // Ctrl+Home dropped the pasted selection, so Cut takes only the 1 at (0, 0) and leaves 0. This
    // is the second step.
    EXPECT_EQ(editor.Cut(), "1");
    EXPECT_EQ(editor.Grid()[0], 0);
    // Selects (0, 0) and (1, 0). The first is 0 already, so the third step comes from the 4 in the
    // second.
    editor.KeyDown(Shift(Down));
    editor.Delete();
    EXPECT_EQ(editor.Grid()[CellIndex(1, 0)], 0);
    EXPECT_EQ(StepsDone(editor), 3U);

    // Text without numbers pastes nothing and is no step.
    editor.Paste("nothing here");
    EXPECT_EQ(StepsDone(editor), 3U);

    editor.SelectAll();
    EXPECT_EQ(editor.Selection(), WholeGrid);
    editor.Delete();
    EXPECT_EQ(editor.Grid(), LevelGrid{});
}

TEST(ClipboardTest, ACopiedRegionPastesBackAsItWas)
{
    const LevelGrid grid = test::SampleGrid(3);
    LevelEditor from(grid);
    from.SelectAll();
    LevelEditor to(LevelGrid{});
    // The new editor's cursor is at (0, 0), so the whole grid fits and nothing is clipped.
    to.Paste(from.Copy());
    EXPECT_EQ(to.Grid(), grid);
}

// What a front end repaints after each call, and only that.
TEST(DirtyTest, NamesWhatChanged)
{
    LevelEditor editor(LevelGrid{});
    // Builds the set of cells a check expects; an empty list stands for no cell to repaint.
    const auto cells = [](std::initializer_list<Cell> list) {
        std::bitset<LevelGridSize> set;
        for (const Cell cell : list)
            set.set(CellIndex(cell));
        return set;
    };
    // TakeDirty hands over what has gathered since the last call and clears it, so each check
    // below sees only the calls made just before it.
    EXPECT_FALSE(editor.TakeDirty().Any());

    editor.Hover(Cell{4, 4});
    Dirty dirty = editor.TakeDirty();
    EXPECT_EQ(dirty.cells, cells({}));
    EXPECT_TRUE(dirty.status);
    EXPECT_FALSE(dirty.cursor || dirty.caption);

    editor.SetBrush(9);
    editor.Press({2, 3}, MouseButton::Left, false);
    editor.Release({2, 3}, false);
    dirty = editor.TakeDirty();
    // The cursor left its cell for the painted one.
    EXPECT_EQ(dirty.cells, cells({{0, 0}, {2, 3}}));
    // The brush flag comes from SetBrush, and the caption flag from the first change since the
    // saved state.
    EXPECT_TRUE(dirty.cursor && dirty.caption && dirty.brush && dirty.status);
    EXPECT_FALSE(editor.TakeDirty().Any());

    editor.KeyDown(Right);
    dirty = editor.TakeDirty();
    // The cell the cursor left and the one it entered. No code changed, so the caption stays as it
    // is.
    EXPECT_EQ(dirty.cells, cells({{2, 3}, {2, 4}}));
    EXPECT_FALSE(dirty.caption);

    Type(editor, "1");
    dirty = editor.TakeDirty();
    // The cursor's cell needs repainting for a typed digit, although the grid doesn't change
    // before the commit.
    EXPECT_EQ(dirty.cells, cells({{2, 4}}));
    EXPECT_TRUE(dirty.status);

    editor.KeyDown({Key::Escape});
    // Clears what Escape left, so that the next check sees the undo alone.
    editor.TakeDirty();
    editor.Undo();
    dirty = editor.TakeDirty();
    // The cursor stays at (2, 4) through the undo, so only the cell whose code went back is named.
    EXPECT_EQ(dirty.cells, cells({{2, 3}}));
    // Back at the saved state: the caption loses its "*".
    EXPECT_TRUE(dirty.caption);
    EXPECT_FALSE(editor.Changed());

    editor.KeyDown({Key::Character, 'F'});
    EXPECT_TRUE(editor.TakeDirty().tool);
}

// Rows and columns are shown from 1, so cell (2, 6) reads "Row 3, column 7". The pointer's cell
// takes the place of the cursor's in StatusText, while CursorText follows neither the pointer nor
// the typing.
TEST(StatusTest, TheCellUnderThePointerElseTheCursors)
{
    LevelEditor editor(Art({"", "", "0000009"}));
    editor.KeyDown(Down);
    EXPECT_EQ(editor.StatusText(), "Row 2, column 1: 0");
    editor.Hover(Cell{2, 6});
    EXPECT_EQ(editor.StatusText(), "Row 3, column 7: 9");
    Type(editor, "30");
    EXPECT_EQ(editor.StatusText(), "Row 3, column 7: 9 — Typing 30");
    EXPECT_EQ(editor.CursorText(), "Row 2, column 1: 0");
    editor.Hover(std::nullopt);
    EXPECT_EQ(editor.StatusText(), "Row 2, column 1: 0 — Typing 30");
}

// Random work of every kind against the simplest model of an undo stack:
// the grids it passes through, one for each step.
TEST(UndoModelTest, EveryEditIsOneStepAndChangedFollowsTheStack)
{
    // The fixed seed, with a plain remainder in place of a library distribution, gives the same
    // operations on each run, so a failure can be repeated.
    std::mt19937 random(2024);
    const auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    // Reaches one cell past each edge: with 14 rows, pick(16) - 1 gives -1 to 14.
    const auto anyCell = [&] { return Cell{pick(LevelRows + 2) - 1, pick(LevelColumns + 2) - 1}; };
    for (int run = 0; run < 10; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        LevelEditor editor(test::SampleGrid(static_cast<std::uint8_t>(run)));
        std::vector<LevelGrid> states{editor.Grid()};
        // The place of the current grid in states: those before it can be undone to, those after
        // it redone to.
        std::size_t at = 0;
        // The saved state's place in states, or none once a branch left it behind.
        constexpr std::size_t Lost = SIZE_MAX;
        std::size_t saved = 0;
        for (int op = 0; op < 300; ++op) {
            const int kind = pick(10);
            if (kind == 0) {
                editor.Undo();
                // At the first state Undo does nothing, and Redo below does nothing at the last,
                // so the index stays in range.
                at -= at > 0 ? 1 : 0;
            } else if (kind == 1) {
                editor.Redo();
                at += at + 1 < states.size() ? 1 : 0;
            } else if (kind == 2) {
                editor.MarkSaved();
                saved = at;
            } else {
                if (kind == 3) {
                    const std::string_view keys[] = {"7", "12", ",", " ", "\n", "\b", "300", "\x1b"};
                    // Passes true because many of these keys come when there is nothing to commit
                    // or drop.
                    Type(editor, keys[pick(8)], true);
                } else if (kind == 4) {
                    const KeyPress moves[] = {Left, Right, Up, Down, Shift(Right), Shift(Down), Home, Ctrl(End)};
                    editor.KeyDown(moves[pick(8)]);
                } else if (kind == 5) {
                    editor.Delete();
                } else if (kind == 6) {
                    editor.Paste(std::to_string(pick(256)) + " " + std::to_string(pick(3)) + "\n" +
                                 std::to_string(pick(256)));
                } else {
                    editor.SetTool(static_cast<LevelTool>(pick(4)));
                    // Few codes, so that strokes can meet cells that already hold the brush's code
                    // and must then add no step.
                    editor.SetBrush(static_cast<std::uint8_t>(pick(4)));
                    editor.Press(anyCell(), pick(6) == 0 ? MouseButton::Right : MouseButton::Left, false);
                    // The press may have missed the grid or made a fill, so these calls can also
                    // come with no drag under way, and must then do nothing to the grid.
                    for (int n = pick(4); n > 0; --n)
                        editor.Drag(anyCell(), pick(2) == 0);
                    if (pick(8) == 0)
                        editor.CancelDrag();
                    else
                        editor.Release(anyCell(), pick(2) == 0);
                }
                // The model doesn't predict what an operation does. It takes any difference in the
                // grid as exactly one new step, and the check of Steps() below fails if the editor
                // counted more or fewer.
                if (editor.Grid() != states[at]) {
                    // A new edit after an undo cuts off the states that could have been redone.
                    states.resize(at + 1);
                    // The saved state was among those cut off, so no undo or redo can reach it
                    // again. Saved at 5, undone to 3 and then edited, the new state is 4, and
                    // Changed() must stay true until the next save.
                    if (saved != Lost && saved > at)
                        saved = Lost;
                    states.push_back(editor.Grid());
                    ++at;
                }
            }
            // Once the grid and the model part, each later operation would fail too, so the run
            // ends at the first difference.
            ASSERT_EQ(editor.Grid(), states[at]) << "after operation " << op;
            // Counts the steps that can be undone and those that can be redone together: one fewer
            // than the states.
            ASSERT_EQ(editor.Steps().Steps(), states.size() - 1) << "after operation " << op;
            EXPECT_EQ(editor.CanUndo(), at > 0);
            EXPECT_EQ(editor.CanRedo(), at + 1 < states.size());
            EXPECT_EQ(editor.Changed(), saved != at);
        }
        EXPECT_EQ(editor.Picture().pixels, LevelPicture(editor.Grid()).pixels);
    }
}

} // namespace
} // namespace tolvane::editing
