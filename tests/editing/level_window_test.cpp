/*
 * Exercises the level window through key presses and direct calls, with a scripted host in place
 * of the real dialogs and real files in a temporary folder. The host answers from fields a test
 * sets beforehand and records what it was asked, so an answer has to be in place before the key
 * that needs it. Checks then compare those records with the window's grid, path, caption and
 * change state, and with the bytes on disk. Opening a slot and closing a window run from tables of
 * cases; the other behaviours are told as short scenarios.
 */
#include "editing/level_window.h"

#include "game/file_error.h"
#include "game/level_reader.h"
#include "game/level_text.h"
#include "platform/io/fault_injection.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <random>
#include <string>
#include <vector>

namespace tolvane::editing {
namespace {

using test::PrintTo; // NOLINT(misc-unused-using-decls)
using Notes = std::vector<std::string>;

// Answers the window's dialogs as a user would and notes all it was asked.
class Host final : public LevelWindowHost {
public:
    // What the save and open dialogs answer; nothing cancels them.
    std::optional<std::string> savePath;
    std::optional<std::string> openPath;
    // Starts at the answer that keeps a changed window open, so a test that forgets to set it
    // cannot pass as a permitted close.
    CloseAnswer answer = CloseAnswer::Cancel;

    // Cancelled dialogs are in here too, because the name is noted before the answer is given.
    std::vector<std::string> offered;
    int opened = 0;
    std::vector<std::string> questions;
    std::vector<std::pair<std::string, std::string>> errors;
    int beeps = 0;
    int closes = 0;
    std::string clipboard;
    std::vector<std::string> saved;

    std::optional<std::string> AskSavePath(const std::string &name) override
    {
        offered.push_back(name);
        return savePath;
    }
    std::optional<std::string> AskOpenPath() override
    {
        ++opened;
        return openPath;
    }
    CloseAnswer AskSaveChanges(const std::string &question) override
    {
        questions.push_back(question);
        return answer;
    }
    void ShowError(const std::string &text, const std::string &detail) override { errors.emplace_back(text, detail); }
    void Beep() override { ++beeps; }
    std::string ClipboardText() override { return clipboard; }
    // Copy and paste share one string: a test reads here what Ctrl+C stored and sets what Ctrl+V
    // will find.
    void SetClipboardText(const std::string &text) override { clipboard = text; }
    void CloseWindow() override { ++closes; }
    void Saved(const std::string &path) override { saved.push_back(path); }
};

// Shift comes before control in a KeyPress, so Ctrl('S', true) is the Save as key.
KeyPress Ctrl(char key, bool shift = false)
{
    return {Key::Character, key, shift, true};
}

// Sends one unmodified key press per character. A comma finishes a value and moves on: "39,2,"
// fills cells 0 and 1, and a later "7," lands in cell 2.
void Type(LevelWindow &window, std::string_view keys)
{
    for (const char c : keys)
        window.KeyDown({Key::Character, c});
}

std::string FileText(const std::string &path)
{
    const test::Bytes bytes = test::ReadFile(path);
    return {bytes.begin(), bytes.end()};
}

// A file of 280 values whose first is 300, which the check warns of.
std::string LargeFirstValue()
{
    return "{\r\n300" + test::Ones(LevelGridSize - 1) + "\r\n}\r\n";
}

class LevelWindowTest : public testing::Test {
protected:
    test::TempDir dir;
    Host host;
};

enum class File { Reads, WithWarning, Missing, Short, InMissingFolder };

// When fails is set, OpenSlot has to throw, and fileGrid, titled and notes are not looked at.
struct OpenCase {
    const char *name;
    bool ticked;
    std::optional<File> file;
    // What opens: the file's grid, or else the image's level.
    bool fileGrid;
    // Whether the opened level keeps the slot's path. A missing file in an existing folder does,
    // although the grid comes from the image, while a missing folder is an error.
    bool titled;
    Notes notes = {};
    std::optional<platform::Cause> fails = std::nullopt;
};

const OpenCase OpenCases[] = {
    {"TickedFileThatReads", true, File::Reads, true, true},
    {"TickedFileWithWarnings",
     true,
     File::WithWarning,
     true,
     true,
     {"Line 2, column 1: 300 is above 255 and is read as 44."}},
    {"TickedFileThatDoesNotExistYet", true, File::Missing, false, true},
    {"UntickedSlotIsUntitled", false, File::Reads, false, false},
    {"EmptyPathIsUntitled", true, std::nullopt, false, false},
    {"TickedFileThatEndsTooSoon", true, File::Short, false, false, {}, platform::io_code::ReadBeyondEndOfFile},
    {"TickedFileInAMissingFolder", true, File::InMissingFolder, false, false, {}, platform::io_code::PathNotFound},
};

class OpenSlotTest : public testing::TestWithParam<OpenCase> {};

TEST_P(OpenSlotTest, OpensWhatTheSlotNames)
{
    const OpenCase &c = GetParam();
    test::TempDir dir;
    // The image holds the grid of seed 7 and the readable file that of seed 3, so the opened grid
    // tells which of the two it came from.
    GameImage image;
    // The level now in the image, which need not be the built-in one.
    image.PlaceLevel(3, test::SampleGrid(7));
    std::string path;
    if (c.file) {
        switch (*c.file) {
        case File::Reads:
            test::WriteFile(path = dir / "castle.txt", test::LevelTextFor(test::SampleGrid(3)));
            break;
        case File::WithWarning:
            test::WriteFile(path = dir / "castle.txt", LargeFirstValue());
            break;
        case File::Missing:
            path = dir / "new.txt";
            break;
        case File::Short:
            test::WriteFile(path = dir / "short.txt", "{ 1, 2, 3 }");
            break;
        case File::InMissingFolder:
            path = dir / "nowhere/castle.txt";
            break;
        }
    }
    const LevelSlot slot{c.ticked, path};
    if (c.fails) {
        // The error has to carry the slot and the path as well as the cause, since one cause alone
        // would not tell which level file failed.
        const auto error = test::Thrown<FileError>([&] { OpenSlot(image, 3, slot); });
        ASSERT_TRUE(error);
        EXPECT_EQ(error->cause(), *c.fails);
        EXPECT_EQ(error->slot(), 3);
        EXPECT_EQ(error->path(), path);
        return;
    }
    const LevelOpening opening = OpenSlot(image, 3, slot);
    if (!c.fileGrid)
        EXPECT_EQ(opening.grid, test::SampleGrid(7));
    else if (c.file == File::Reads)
        EXPECT_EQ(opening.grid, test::SampleGrid(3));
    else
        EXPECT_EQ(opening.grid[0], 44);
    EXPECT_EQ(opening.path, c.titled ? path : "");
    EXPECT_EQ(opening.notes, c.notes);
    // Opening must not create files: the folder holds just what the switch above wrote, and
    // nothing for a missing file. The short file is not counted here, as its case has already
    // returned.
    EXPECT_EQ(dir.Names().size(), c.file == File::Reads || c.file == File::WithWarning ? 1U : 0U);
}

INSTANTIATE_TEST_SUITE_P(Slots, OpenSlotTest, testing::ValuesIn(OpenCases), test::CaseName());

TEST_F(LevelWindowTest, CaptionNamesTheLevelItsFileAndWhetherItChanged)
{
    LevelWindow untitled(3, {LevelGrid{}, {}, {}}, host);
    EXPECT_EQ(untitled.Caption(), "Level 03 — Tolvane Editor");
    Type(untitled, "5,");
    EXPECT_EQ(untitled.Caption(), "*Level 03 — Tolvane Editor");
    EXPECT_TRUE(untitled.TakeDirty().caption);
    // Undoing the one edit leads back to the unchanged state, so the star goes and the caption
    // needs drawing again.
    untitled.KeyDown(Ctrl('Z'));
    EXPECT_EQ(untitled.Caption(), "Level 03 — Tolvane Editor");
    EXPECT_TRUE(untitled.TakeDirty().caption);

    LevelWindow titled(10, {LevelGrid{}, dir / "castle.txt", {}}, host);
    EXPECT_EQ(titled.Caption(), "Level 10 — castle.txt — Tolvane Editor");
}

TEST_F(LevelWindowTest, SaveOfAnUntitledLevelAsksForAFileAndWritesWhatExportWrites)
{
    LevelWindow window(3, {LevelGrid{}, {}, {}}, host);
    Type(window, "39,2,");

    // Cancelled: nothing is written, and the level is still changed.
    window.KeyDown(Ctrl('S'));
    // The suggested name is built from the level number in two digits, so level 3 gives
    // level03.txt.
    EXPECT_EQ(host.offered, std::vector<std::string>{"level03.txt"});
    EXPECT_TRUE(dir.Names().empty());
    EXPECT_TRUE(window.Editor().Changed());
    EXPECT_TRUE(host.saved.empty());

    const std::string path = dir / "castle.txt";
    host.savePath = path;
    window.KeyDown(Ctrl('S'));
    EXPECT_EQ(FileText(path), LevelText(window.Editor().Grid(), 3));
    EXPECT_EQ(host.saved, std::vector<std::string>{path});
    EXPECT_EQ(window.Path(), path);
    EXPECT_EQ(window.Caption(), "Level 03 — castle.txt — Tolvane Editor");
    EXPECT_TRUE(window.TakeDirty().caption);

    // The level is now that file's: Save asks no more.
    Type(window, "7,");
    window.KeyDown(Ctrl('S'));
    // Two dialogs in all, the cancelled one and the answered one; the third save went straight to
    // the window's path.
    EXPECT_EQ(host.offered.size(), 2U);
    EXPECT_EQ(ReadLevelFile(path)[2], 7);
    EXPECT_FALSE(window.Editor().Changed());

    // Save as offers the file last chosen.
    host.savePath = dir / "copy.txt";
    // Asks although the level has a file, and on success the window moves to the new path.
    window.KeyDown(Ctrl('S', true));
    EXPECT_EQ(host.offered.back(), path);
    EXPECT_EQ(window.Path(), dir / "copy.txt");
    EXPECT_EQ(host.saved.back(), dir / "copy.txt");
}

TEST_F(LevelWindowTest, AFailedSaveShowsTheErrorBoxAndLeavesTheOldFileAndTheLevel)
{
    const std::string path = dir / "castle.txt";
    test::WriteFile(path, "the old level");
    LevelWindow window(4, {LevelGrid{}, path, {}}, host);
    Type(window, "9,");
    {
#ifdef _WIN32
        constexpr std::string_view write = "WriteFile";
        constexpr int diskFull = 112; // ERROR_DISK_FULL
#else
        constexpr std::string_view write = "write";
        constexpr int diskFull = ENOSPC;
#endif
        // The hook receives the name of a system call and returns the error it should fail with; 0
        // lets the call through.
        platform::fault_injection::SetHook([=](std::string_view call) { return call == write ? diskFull : 0; });
        // EXPECT rather than ASSERT, because an early return would leave the hook set and make
        // later writes in this process fail.
        EXPECT_FALSE(window.Save());
        platform::fault_injection::SetHook({});
    }
    ASSERT_EQ(host.errors.size(), 1U);
    EXPECT_EQ(host.errors[0].first, "Disk full.");
    EXPECT_EQ(host.errors[0].second, "Level file for level 04:\n" + path);
    EXPECT_EQ(FileText(path), "the old level");
    // A failed save must also leave no partly written file beside the old one.
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"castle.txt"});
    EXPECT_TRUE(window.Editor().Changed());
    EXPECT_TRUE(host.saved.empty());

    // A save as to a folder that does not exist keeps the level's own file.
    host.savePath = dir / "nowhere/castle.txt";
    EXPECT_FALSE(window.SaveAs());
    ASSERT_EQ(host.errors.size(), 2U);
    EXPECT_EQ(window.Path(), path);
    // The dialog offers the name that failed, to be corrected.
    host.savePath.reset();
    window.SaveAs();
    EXPECT_EQ(host.offered.back(), dir / "nowhere/castle.txt");
}

struct CloseCase {
    const char *name;
    CloseAnswer answer;
    bool edited;
    bool titled;
    bool mayClose;
    bool written;
};

const CloseCase CloseCases[] = {
    {"UnchangedClosesWithoutAsking", CloseAnswer::Cancel, false, true, true, false},
    {"CancelKeepsItOpen", CloseAnswer::Cancel, true, true, false, false},
    {"DontSaveClosesAndWritesNothing", CloseAnswer::DontSave, true, true, true, false},
    {"SaveWritesThenCloses", CloseAnswer::Save, true, true, true, true},
    {"SaveOfAnUntitledLevelWhoseDialogIsCancelledKeepsItOpen", CloseAnswer::Save, true, false, false, false},
};

// WithParamInterface adds the parameter to a fixture that already derives from testing::Test;
// TestWithParam would bring in that base a second time.
class CloseTest : public LevelWindowTest, public testing::WithParamInterface<CloseCase> {};

TEST_P(CloseTest, AsksWhenChanged)
{
    const CloseCase &c = GetParam();
    const std::string path = dir / "castle.txt";
    LevelWindow window(3, {LevelGrid{}, c.titled ? path : "", {}}, host);
    if (c.edited)
        Type(window, "5,");
    host.answer = c.answer;
    EXPECT_EQ(window.MayClose(), c.mayClose);
    EXPECT_EQ(host.questions, c.edited ? Notes{"Save changes to level 03?"} : Notes{});
    // The folder starts empty even for a titled level, so one file in it means that closing saved.
    // In the untitled case the host has no save path, which cancels the dialog and with it the
    // close.
    EXPECT_EQ(dir.Names().size(), c.written ? 1U : 0U);
}

INSTANTIATE_TEST_SUITE_P(Answers, CloseTest, testing::ValuesIn(CloseCases), test::CaseName());

TEST_F(LevelWindowTest, CtrlOLoadsAnotherFilesGridAsOneStep)
{
    const std::string own = dir / "own.txt";
    LevelWindow window(2, {LevelGrid{}, own, {}}, host);
    // Cancelled: nothing changes.
    window.KeyDown(Ctrl('O'));
    EXPECT_EQ(host.opened, 1);
    EXPECT_FALSE(window.Editor().Changed());

    test::WriteFile(dir / "other.txt", LargeFirstValue());
    host.openPath = dir / "other.txt";
    window.KeyDown(Ctrl('O'));
    EXPECT_EQ(window.Editor().Grid()[0], 44);
    EXPECT_EQ(window.Editor().Grid()[1], 1);
    EXPECT_EQ(window.Notes(), Notes{"Line 2, column 1: 300 is above 255 and is read as 44."});
    EXPECT_TRUE(window.TakeDirty().notes);
    // Only the grid is taken from the other file; a later Save still goes to own.txt.
    EXPECT_EQ(window.Path(), own);
    // A single undo has to bring back the whole grid, not one cell of it.
    window.KeyDown(Ctrl('Z'));
    EXPECT_EQ(window.Editor().Grid(), LevelGrid{});

    // A file that fails: the error box, and the level as it was.
    test::WriteFile(dir / "short.txt", "{ 1 2 3 }");
    // Values parted by spaces alone are counted too: the error reports 3 of the 280.
    host.openPath = dir / "short.txt";
    window.KeyDown(Ctrl('O'));
    ASSERT_EQ(host.errors.size(), 1U);
    EXPECT_EQ(host.errors[0].first, "Read beyond end of file.");
    EXPECT_EQ(host.errors[0].second,
              "Level file for level 02:\n" + dir / "short.txt" + "\nThe file ends after 3 of the 280 values.");
    EXPECT_EQ(window.Editor().Grid(), LevelGrid{});
}

TEST_F(LevelWindowTest, ClipboardBeepAndCloseGoThroughTheWindow)
{
    LevelWindow window(1, {LevelGrid{}, {}, {}}, host);
    Type(window, "1,2,3,");
    window.KeyDown({Key::Home});
    // Shift extends the selection from the first cell to the second and moves the caret there,
    // which decides where the paste below begins.
    window.KeyDown({Key::Right, 0, true});
    window.KeyDown(Ctrl('C'));
    EXPECT_EQ(host.clipboard, "1, 2");
    window.KeyDown(Ctrl('X'));
    EXPECT_EQ(window.Editor().Grid()[0], 0);

    host.clipboard = "8, 9\r\n10";
    window.KeyDown({Key::Down});
    window.KeyDown(Ctrl('V'));
    // Down led from row 0, column 1 to row 1, column 1. The paste runs right from there, and its
    // second line starts again in column 1 of row 2.
    EXPECT_EQ(window.Editor().Grid()[CellIndex(1, 1)], 8);
    EXPECT_EQ(window.Editor().Grid()[CellIndex(1, 2)], 9);
    EXPECT_EQ(window.Editor().Grid()[CellIndex(2, 1)], 10);

    Type(window, "256,");
    // 256 is one more than a cell can hold. Typing it beeps once, whereas a file with such a value
    // is read with a warning.
    EXPECT_EQ(host.beeps, 1);
    // The level is changed and the host would answer Cancel, yet CloseWindow is called: the key
    // only requests the close, and the question belongs to MayClose.
    window.KeyDown(Ctrl('W'));
    EXPECT_EQ(host.closes, 1);
}

TEST_F(LevelWindowTest, ASavedLevelReadsBackAsTheSameGrid)
{
    // A fixed seed gives the same grids on every run, so a failing round can be repeated.
    std::mt19937 random(280);
    const std::string path = dir / "level.txt";
    for (int round = 0; round < 100; ++round) {
        LevelGrid grid;
        for (auto &cell : grid)
            cell = static_cast<std::uint8_t>(random() % 256);
        // Rounds 0, 1, 2 save levels 1, 2, 3, and after the last level the count starts again at
        // 1.
        const int k = 1 + round % LevelCount;
        // The path stays the same, so from the second round on the save replaces an existing file.
        LevelWindow window(k, {LevelGrid{}, path, {}}, host);
        window.Editor().Load(grid);
        ASSERT_TRUE(window.Save());
        ASSERT_EQ(ReadLevelFile(path), grid) << "round " << round;
        EXPECT_EQ(FileText(path), LevelText(grid, k));
    }
}

} // namespace
} // namespace tolvane::editing
