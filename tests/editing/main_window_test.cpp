/*
 * Drives the main window against an in-memory set of slot rows and scripted dialogs, and checks
 * the rows, the game image and the files that result. Clicks, drops and commands go into the
 * window, which reads and changes the rows through the host; a click made by the window comes back
 * to it as a check box event. Ticked slots name level files that are read when a save places them
 * in the image, while game files and patches replace or alter the image itself. Failures are
 * expected as error boxes that leave the earlier state in place.
 */
#include "editing/main_window.h"

#include "game/crc32.h"
#include "game/file_error.h"
#include "game/game_template.h"
#include "game/game_writer.h"
#include "game/messages.h"
#include "game/patch_writer.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <stdexcept>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace tolvane::editing {
namespace {

using layout::BaseCommand;
using layout::SlotControl;
using test::Bytes;
using Error = std::pair<std::string, std::string>;

// The controls of a window as a toolkit keeps them, and its dialogs
// answered as a user would; a click on a check box runs its handler as the
// toolkit's event would.
class Host final : public MainWindowHost {
public:
    // A new row is unticked, empty and disabled, like a slot nobody has touched. Ticking and
    // enabling are kept apart so that tests can see the window do the second in answer to the
    // first.
    struct Row {
        bool ticked = false;
        std::string path;
        bool enabled = false;
    };

    bool Ticked(int k) const override { return Of(k).ticked; }
    std::string PathText(int k) const override { return Of(k).path; }
    void SetPathText(int k, const std::string &path) override { Of(k).path = path; }
    // The tick flips before the handler runs, so a handler that asks Ticked finds the new state.
    // Clicks by the test and by the window land in the same list, and a second click on a row
    // unticks it.
    void ClickCheckBox(int k) override
    {
        clicks.push_back(k);
        Of(k).ticked = !Of(k).ticked;
        window->CheckBoxClick(k);
    }
    void EnableRow(int k, bool enabled) override { Of(k).enabled = enabled; }
    std::optional<std::string> AskFile(MainDialog dialog) override
    {
        asked.push_back(dialog);
        // A dialog without an entry gets an empty optional from the map, which counts as a cancel.
        return answers[dialog];
    }
    void ShowError(const std::string &text, const std::string &detail) override { errors.emplace_back(text, detail); }

    // Slots are numbered from 1, and SlotIndex turns the number into an array position; slot 0,
    // used for drops off the rows, must not be passed here.
    Row &Of(int k) { return rows[SlotIndex(k)]; }
    const Row &Of(int k) const { return rows[SlotIndex(k)]; }

    // Has to be set before the first click, since ClickCheckBox calls through it; the fixture's
    // constructor does this.
    MainWindow *window = nullptr;
    std::array<Row, LevelCount> rows{};
    // What each dialog answers; nothing cancels it.
    std::map<MainDialog, std::optional<std::string>> answers;
    std::vector<MainDialog> asked;
    std::vector<int> clicks;
    std::vector<Error> errors;
};

class MainWindowTest : public testing::Test {
protected:
    MainWindowTest() { host.window = &window; }

    // A level file in the folder that holds the sample grid of seed.
    std::string Level(const std::string &name, std::uint8_t seed)
    {
        test::WriteFile(dir / name, test::LevelTextFor(test::SampleGrid(seed)));
        return dir / name;
    }

    // Writes the bytes as given and returns the full path, ready to be used as a dialog's answer
    // or a dropped file.
    std::string File(const std::string &name, const Bytes &bytes)
    {
        test::WriteFile(dir / name, std::string(bytes.begin(), bytes.end()));
        return dir / name;
    }

    // The paths of the slots' path boxes, as the user reads them.
    std::vector<std::string> Paths() const
    {
        std::vector<std::string> paths;
        for (const Host::Row &row : host.rows)
            paths.push_back(row.path);
        return paths;
    }

    // Toggles like a real click, so calling it again for the same slot unticks it.
    void Tick(int k) { host.ClickCheckBox(k); }

    test::TempDir dir;
    GameImage image;
    Host host;
    // Declared last because it is built from the image and the host, which must exist before it
    // and outlive it.
    MainWindow window{image, host};
};

TEST_F(MainWindowTest, ATickEnablesTheRowAndAnUntickKeepsItsPath)
{
    Tick(3);
    EXPECT_TRUE(host.Of(3).enabled);
    EXPECT_FALSE(host.Of(4).enabled);
    host.SetPathText(3, "levels/three.txt");
    Tick(3);
    EXPECT_FALSE(host.Of(3).enabled);
    EXPECT_EQ(host.Of(3).path, "levels/three.txt");
    // The path text stays in the box, but the slot no longer counts as selected, so a save passes
    // over it.
    EXPECT_FALSE(window.Slot(3).selected);
    Tick(3);
    EXPECT_TRUE(host.Of(3).enabled);
    EXPECT_EQ(window.Slots()[SlotIndex(3)].path, "levels/three.txt");
    EXPECT_TRUE(window.Slots()[SlotIndex(3)].selected);
}

TEST_F(MainWindowTest, EveryOpenButtonAsksTheOneOpenDialogAndACancelChangesNothing)
{
    Tick(3);
    Tick(5);
    host.answers[MainDialog::LevelFile] = dir / "chosen.txt";
    window.ButtonClick(3);
    // The second button gets a cancel from the same dialog, so slot 5 has to stay empty while slot
    // 3 keeps its choice.
    host.answers[MainDialog::LevelFile] = std::nullopt;
    window.ButtonClick(5);
    EXPECT_EQ(host.asked, (std::vector{MainDialog::LevelFile, MainDialog::LevelFile}));
    EXPECT_EQ(host.Of(3).path, dir / "chosen.txt");
    EXPECT_EQ(host.Of(5).path, "");
    EXPECT_EQ(host.errors, std::vector<Error>{});
}

TEST_F(MainWindowTest, SaveAsWritesWhatTheCoreWritesAndAFailureShowsTheErrorBox)
{
    Tick(3);
    host.SetPathText(3, Level("three.txt", 3));
    Tick(2);
    host.SetPathText(2, dir / "missing.txt");

    // A cancel reads no level file: the missing one would fail.
    window.Button11Click();
    EXPECT_EQ(host.errors, std::vector<Error>{});
    EXPECT_FALSE(image.Placed(3));

    // An output file that already exists shows whether a failing save touches it.
    test::WriteFile(dir / "out.fxe", "old");
    host.answers[MainDialog::Output] = dir / "out.fxe";
    window.Button11Click();
    EXPECT_EQ(host.errors,
              (std::vector<Error>{{"File not found.", "Level file for level 02:\n" + dir / "missing.txt"}}));
    EXPECT_EQ(test::ReadFile(dir / "out.fxe"), test::BytesOf("old"));
    // The failing slot stays ticked, so the user can correct its path or untick it.
    EXPECT_TRUE(host.Of(2).ticked);

    Tick(2);
    window.Button11Click();
    // A fresh image makes the expected file independent of anything the window did to its own
    // image.
    GameImage expected;
    SaveGameFile(expected, dir / "core.fxe", window.Slots());
    EXPECT_EQ(test::ReadFile(dir / "out.fxe"), test::ReadFile(dir / "core.fxe"));
    // The cancelled, the failed and the successful save each asked for the output file once.
    EXPECT_EQ(host.asked, std::vector<MainDialog>(3, MainDialog::Output));
    EXPECT_EQ(host.errors.size(), 1U);
}

TEST_F(MainWindowTest, WhatAHandlerThrowsIsShownByItsText)
{
    window.Handle([] { throw std::runtime_error("the file dialog cannot be shown"); });
    // Levels start at 1, so asking for level 0 throws. The result goes to std::ignore because only
    // the exception matters.
    window.Handle([this] { std::ignore = image.Level(0); });
    ASSERT_EQ(host.errors.size(), 2U);
    EXPECT_EQ(host.errors[0], (Error{"the file dialog cannot be shown", ""}));
    EXPECT_EQ(host.errors[1].second, "");
}

TEST_F(MainWindowTest, AFileDroppedOnARowLandsInItsSlotTickedAsAClickTicksIt)
{
    // Slot 4 is ticked beforehand and receives two of the drops: the later path replaces the
    // earlier one, and no further click may untick the slot.
    Tick(4);
    const struct {
        DropPlace place;
        std::string file;
    } drops[] = {
        {{4, SlotControl::Edit}, "dropped level.txt"}, {{4, SlotControl::CheckBox}, "other level.txt"},
        {{6, SlotControl::Edit}, "dropped level.txt"}, {{7, SlotControl::CheckBox}, "dropped level.txt"},
        {{8, SlotControl::Button}, "missing.txt"},
    };
    Level("dropped level.txt", 1);
    Level("other level.txt", 2);
    for (const auto &[place, file] : drops) {
        SCOPED_TRACE(file + " on slot " + std::to_string(place.k));
        EXPECT_TRUE(window.TakesDrop(place, 1));
        window.Dropped(place, {dir / file});
        EXPECT_TRUE(host.Of(place.k).ticked);
        EXPECT_TRUE(host.Of(place.k).enabled);
        EXPECT_EQ(host.Of(place.k).path, dir / file);
    }
    // Each unticked slot was ticked by a click, the ticked one left alone.
    EXPECT_EQ(host.clicks, (std::vector{4, 6, 7, 8}));
    // Even missing.txt gives no error, as a drop only fills in the path. Level files are read
    // later, so the image has nothing placed either.
    EXPECT_EQ(host.errors, std::vector<Error>{});
    EXPECT_FALSE(image.Placed(4));
}

// Slot 0 stands for a place off the rows. One file is welcome there, since it may be a game file
// or a patch, but two are not, and an empty drop is refused even on a path box.
TEST_F(MainWindowTest, SeveralFilesAreTakenOnlyByAPathBoxAndNoneByNoPlace)
{
    const struct {
        DropPlace place;
        std::size_t files;
        bool taken;
    } cases[] = {
        {{3, SlotControl::Edit}, 2, true},     {{3, SlotControl::CheckBox}, 2, false},
        {{3, SlotControl::Button}, 2, false},  {{0, SlotControl::CheckBox}, 2, false},
        {{0, SlotControl::CheckBox}, 1, true}, {{3, SlotControl::Edit}, 0, false},
    };
    for (const auto &[place, files, taken] : cases) {
        SCOPED_TRACE(std::to_string(files) + " on slot " + std::to_string(place.k) + ", control " +
                     std::to_string(static_cast<int>(place.control)));
        EXPECT_EQ(window.TakesDrop(place, files), taken);
        // The refused drops are made all the same, to show that Dropped itself leaves rows and
        // ticks alone and does not rely on TakesDrop having been asked.
        if (!taken)
            window.Dropped(place, std::vector<std::string>(files, Level("a.txt", 1)));
    }
    EXPECT_EQ(Paths(), std::vector<std::string>(LevelCount));
    EXPECT_EQ(host.clicks, std::vector<int>{});
}

TEST_F(MainWindowTest, SeveralFilesOnAPathBoxFillItsSlotAndTheNextInTheirNamesOrder)
{
    // Slot 9 is already ticked with a path of its own, so the test covers both replacing a path
    // and filling fresh slots.
    Tick(9);
    host.SetPathText(9, "old.txt");
    window.Dropped({8, SlotControl::Edit}, {dir / "level10.txt", dir / "Level2.txt", dir / "level1.txt"});
    std::vector<std::string> expected(LevelCount);
    expected[SlotIndex(8)] = dir / "level1.txt";
    expected[SlotIndex(9)] = dir / "Level2.txt";
    expected[SlotIndex(10)] = dir / "level10.txt";
    EXPECT_EQ(Paths(), expected);
    // The 9 is the test's own click. The window adds 8 and 10 but does not click 9 again, which
    // would untick it.
    EXPECT_EQ(host.clicks, (std::vector{9, 8, 10}));
    for (int k = 8; k <= LevelCount; ++k)
        EXPECT_TRUE(host.Of(k).ticked && host.Of(k).enabled) << "slot " << k;
    EXPECT_EQ(host.errors, std::vector<Error>{});
}

// The room is counted from the slot dropped on to the last one: from 8 to 10 that is 10 - 8 + 1 =
// 3 slots for 4 files, and from 10 it is 1 slot for 2. Nothing is filled in part.
TEST_F(MainWindowTest, SeveralFilesThatDoNotFitChangeNothingAndSaySo)
{
    const struct {
        int k;
        std::size_t files;
        Error said;
    } cases[] = {
        {8,
         4,
         {"4 level files do not fit from level 08 on.",
          "Levels 08 to 10 take 3 files; drop fewer, or drop them on an earlier level. Nothing was changed."}},
        {10,
         2,
         {"2 level files do not fit from level 10 on.",
          "Level 10 takes 1 file; drop fewer, or drop them on an earlier level. Nothing was changed."}},
    };
    for (const auto &[k, files, said] : cases) {
        SCOPED_TRACE("slot " + std::to_string(k));
        // The cases share one host, so the previous error has to go before the next is compared.
        host.errors.clear();
        std::vector<std::string> paths;
        for (std::size_t i = 0; i < files; ++i)
            paths.push_back(dir / ("level" + std::to_string(i) + ".txt"));
        window.Dropped({k, SlotControl::Edit}, paths);
        EXPECT_EQ(host.errors, std::vector<Error>{said});
    }
    EXPECT_EQ(Paths(), std::vector<std::string>(LevelCount));
    EXPECT_EQ(host.clicks, std::vector<int>{});
}

TEST(InNameOrderTest, OrdersNamesAsFileManagersListThem)
{
    // In level10.txt and level010b.txt both numbers count as 10, so the next character decides,
    // and the dot sorts before the b. Of b/A.txt and a/a.txt the first given comes out second, so
    // names that tie do not simply keep the order they came in.
    const struct {
        std::vector<std::string> paths;
        std::vector<std::string> ordered;
    } cases[] = {
        {{"b.txt", "a.txt", "c.txt"}, {"a.txt", "b.txt", "c.txt"}},
        // Numbers by their value, leading zeros or not.
        {{"level10.txt", "level9.txt", "level010b.txt", "level1.txt"},
         {"level1.txt", "level9.txt", "level10.txt", "level010b.txt"}},
        {{"Castle.txt", "bridge.txt", "castle2.txt"}, {"bridge.txt", "Castle.txt", "castle2.txt"}},
        // Only the name counts, not the folder it is in.
        {{"a/z.txt", "z/a.txt"}, {"z/a.txt", "a/z.txt"}},
        // Names equal but for case or zeros keep an order of their own.
        {{"b/A.txt", "a/a.txt", "x01.txt", "x1.txt"}, {"a/a.txt", "b/A.txt", "x01.txt", "x1.txt"}},
        {{"level.txt", "level.txt.bak", "level"}, {"level", "level.txt", "level.txt.bak"}},
    };
    for (const auto &[paths, ordered] : cases) {
        SCOPED_TRACE(paths.front());
        EXPECT_EQ(InNameOrder(paths), ordered);
    }
}

// A game file and patches of it, as a modder has them.
class MainWindowBaseTest : public MainWindowTest {
protected:
    const Bytes builtIn = test::TemplateBytes();
    // The built-in game with levels 3 and 5 of its own, and bytes outside the
    // level table changed.
    const Bytes castle = test::ChangedGame(builtIn, {3, 5}, {100}, 10);
    // The folder is ready here because members of the base fixture are built before those of this
    // class; castle must be declared above, since its bytes are written now.
    const std::string castlePath = File("castle.fxe", castle);

    // Collects, slot by slot, the text that tells where each level comes from, so one comparison
    // covers all levels.
    std::vector<std::string> Sources()
    {
        std::vector<std::string> sources;
        for (int k = 1; k <= LevelCount; ++k)
            sources.push_back(window.Preview(k).source);
        return sources;
    }
};

TEST_F(MainWindowBaseTest, AGameFileBecomesTheImageAndTheLevelsPlacedBeforeAreGone)
{
    Tick(2);
    // The save below places this level in the image, so that loading a game file has an earlier
    // placed level to remove.
    host.SetPathText(2, Level("two.txt", 2));
    host.answers[MainDialog::Output] = dir / "first.fxe";
    window.Button11Click();
    ASSERT_TRUE(image.Placed(2));

    host.answers[MainDialog::GameFile] = castlePath;
    window.Perform(BaseCommand::StartFromGameFile);
    EXPECT_EQ(host.errors, std::vector<Error>{});
    EXPECT_EQ(test::BytesOf(image), castle);
    EXPECT_EQ(window.Base(), (GameBaseNames{"castle.fxe", {}}));
    // Slot 2 is ticked: its file; the others are the game file's.
    std::vector<std::string> sources(LevelCount, "The level in castle.fxe");
    sources[SlotIndex(2)] = dir / "two.txt";
    EXPECT_EQ(Sources(), sources);
    EXPECT_EQ(window.Preview(5).grid, image.Level(5));
    // ChangedGame was given 10 as its last argument, and level 5 holds the sample grid of 10 + 5 =
    // 15.
    EXPECT_EQ(window.OpenLevel(5).grid, test::SampleGrid(15));
    EXPECT_EQ(window.OpenLevel(5).path, "");

    // A save starts from it.
    Tick(2);
    host.answers[MainDialog::Output] = dir / "second.fxe";
    window.Button11Click();
    // With no slot ticked a save adds nothing, so the output equals the game file byte for byte.
    EXPECT_EQ(test::ReadFile(dir / "second.fxe"), castle);

    window.Perform(BaseCommand::StartFromBuiltIn);
    EXPECT_EQ(test::BytesOf(image), builtIn);
    EXPECT_EQ(window.Base(), GameBaseNames{});
    EXPECT_EQ(Sources(), std::vector<std::string>(LevelCount, "The built-in level"));
    // Going back to the built-in game asks for no file, so no dialog is recorded for it.
    EXPECT_EQ(host.asked, (std::vector{MainDialog::Output, MainDialog::GameFile, MainDialog::Output}));
}

TEST_F(MainWindowBaseTest, APatchIsAppliedToTheImageAsItStandsAndLeavesOtherPlacedLevelsPlaced)
{
    const std::string patchPath = File("a.bps", BpsPatch(builtIn, castle));
    // Levels 3 and 4 placed by a save: the patch changes 3, not 4.
    image.PlaceLevel(3, test::SampleGrid(1));
    image.PlaceLevel(4, test::SampleGrid(2));
    // Taken with both levels placed: it is what a refused patch must leave and what the IPS patch
    // below is made from.
    const Bytes placed = test::BytesOf(image);
    // A BPS patch holds the CRC-32 of the file it is for, which the image
    // with levels placed no longer is.
    host.answers[MainDialog::Patch] = patchPath;
    window.Perform(BaseCommand::ApplyPatch);
    ASSERT_EQ(host.errors.size(), 1U);
    // The expected sum is that of the built-in game the patch was made from, the actual one that
    // of the image with levels 3 and 4 placed.
    EXPECT_EQ(host.errors[0].first,
              PatchFaultText(
                  {.kind = PatchFault::Kind::SourceCrc, .expected = Crc32(GameTemplate()), .actual = Crc32(placed)}));
    EXPECT_EQ(host.errors[0].second, "Patch:\n" + patchPath);
    EXPECT_EQ(test::BytesOf(image), placed);
    EXPECT_EQ(window.Base(), GameBaseNames{});

    // An IPS patch holds no checksum of its source, so it can be applied to an image with placed
    // levels.
    const std::string ipsPath = File("b.ips", IpsPatch(placed, test::ChangedGame(placed, {3, 6}, {}, 20)));
    host.answers[MainDialog::Patch] = ipsPath;
    window.Perform(BaseCommand::ApplyPatch);
    EXPECT_EQ(host.errors.size(), 1U);
    EXPECT_EQ(test::BytesOf(image), test::ChangedGame(placed, {3, 6}, {}, 20));
    EXPECT_EQ(window.Base(), (GameBaseNames{"", {"b.ips"}}));
    std::vector<std::string> sources(LevelCount, "The built-in level after b.ips");
    // Level 3 was placed as well, but the patch rewrote it, so it now counts as patched; level 4
    // was not touched and stays placed.
    sources[SlotIndex(4)] = "The level placed by an earlier save";
    EXPECT_EQ(Sources(), sources);
    EXPECT_EQ(window.OpenLevel(6).grid, test::SampleGrid(26));

    // On the game file it was made for, the BPS patch applies.
    host.answers[MainDialog::Patch] = patchPath;
    window.Perform(BaseCommand::StartFromBuiltIn);
    window.Perform(BaseCommand::ApplyPatch);
    window.Perform(BaseCommand::ApplyPatch);
    EXPECT_EQ(test::BytesOf(image), castle);
    // Applied twice, it is not for what the first made.
    ASSERT_EQ(host.errors.size(), 2U);
    // The patch is listed once: the second attempt failed and must not be added to the names.
    EXPECT_EQ(window.Base(), (GameBaseNames{"", {"a.bps"}}));
    EXPECT_EQ(Sources(), std::vector<std::string>(LevelCount, "The built-in level after a.bps"));
}

TEST_F(MainWindowBaseTest, AFileThatIsNoGameOrPatchOrFailsChangesNothing)
{
    // A level placed beforehand shows that a failed command also keeps the record of placed
    // levels, not just the bytes.
    image.PlaceLevel(2, test::SampleGrid(2));
    const Bytes before = test::BytesOf(image);
    const std::string level = Level("level.txt", 1);
    const std::string cut = File("cut.fxe", Bytes(castle.begin(), castle.begin() + 1000));
    // It starts with the IPS signature but breaks off inside the first record, whose offset alone
    // takes three bytes.
    const std::string damaged = File("damaged.ips", test::BytesOf("PATCH\x01\x02"));
    const struct {
        MainDialog dialog;
        std::string path;
        Error said;
    } cases[] = {
        {MainDialog::GameFile,
         level,
         {"Not a game file of Tolvane: it has " + std::to_string(test::ReadFile(level).size()) + " bytes, not 1231152.",
          "Game file:\n" + level}},
        {MainDialog::GameFile,
         cut,
         {"Not a game file of Tolvane: it has 1000 bytes, not 1231152.", "Game file:\n" + cut}},
        {MainDialog::GameFile, dir / "none.fxe", {"File not found.", "Game file:\n" + dir / "none.fxe"}},
        {MainDialog::Patch, dir / "none.bps", {"File not found.", "Patch:\n" + dir / "none.bps"}},
        {MainDialog::Patch, damaged, {}},
        {MainDialog::Patch, castlePath, {}},
    };
    for (const auto &[dialog, path, said] : cases) {
        SCOPED_TRACE(path);
        host.errors.clear();
        // Replacing the whole map leaves an answer for just the dialog under test; asking the
        // other one would count as a cancel.
        host.answers = {{dialog, path}};
        window.Perform(dialog == MainDialog::GameFile ? BaseCommand::StartFromGameFile : BaseCommand::ApplyPatch);
        ASSERT_EQ(host.errors.size(), 1U);
        // Cases with an empty text only require that exactly one error is shown, without fixing
        // its wording.
        if (!said.first.empty()) {
            EXPECT_EQ(host.errors[0], said);
        }
        EXPECT_EQ(test::BytesOf(image), before);
        EXPECT_TRUE(image.Placed(2));
        EXPECT_EQ(window.Base(), GameBaseNames{});
    }
    // A cancel asks for nothing more.
    host.errors.clear();
    host.answers.clear();
    window.Perform(BaseCommand::StartFromGameFile);
    window.Perform(BaseCommand::ApplyPatch);
    EXPECT_EQ(host.errors, std::vector<Error>{});
    EXPECT_EQ(test::BytesOf(image), before);
}

TEST_F(MainWindowBaseTest, AGameFileOrAPatchDroppedAnywhereButOnAPathBoxChangesTheBase)
{
    // Made from the castle game, so that file has to be dropped first for the patched bytes to
    // match.
    const std::string patchPath = File("a.ips", IpsPatch(castle, test::ChangedGame(castle, {7}, {}, 30)));
    window.Dropped({4, SlotControl::CheckBox}, {castlePath});
    EXPECT_EQ(test::BytesOf(image), castle);
    window.Dropped({0}, {patchPath});
    EXPECT_EQ(test::BytesOf(image), test::ChangedGame(castle, {7}, {}, 30));
    // The patch is added to the names kept for the game file; starting from another game file or
    // the built-in game clears that list.
    EXPECT_EQ(window.Base(), (GameBaseNames{"castle.fxe", {"a.ips"}}));
    EXPECT_EQ(window.Preview(7).source, "The level in castle.fxe after a.ips");
    // No slot took either, nor any other file dropped off the rows.
    EXPECT_EQ(host.clicks, std::vector<int>{});
    // Off the rows there is no slot to fill, so a file that is no patch is tried as a game file,
    // and the error is worded for one.
    window.Dropped({0}, {Level("level.txt", 1)});
    window.Dropped({0}, {dir / "none.txt"});
    ASSERT_EQ(host.errors.size(), 2U);
    EXPECT_EQ(host.errors[0].second, "Game file:\n" + dir / "level.txt");
    EXPECT_EQ(host.errors[1], (Error{"File not found.", "Game file:\n" + dir / "none.txt"}));
    EXPECT_EQ(window.Base(), (GameBaseNames{"castle.fxe", {"a.ips"}}));

    // On a path box, a game file is the slot's path as any file is.
    window.Dropped({5, SlotControl::Edit}, {castlePath});
    EXPECT_EQ(host.Of(5).path, castlePath);
    // The single click comes from the window ticking slot 5; the earlier drops changed the base
    // without ticking a row.
    EXPECT_EQ(host.clicks, std::vector<int>{5});
    EXPECT_EQ(window.Base(), (GameBaseNames{"castle.fxe", {"a.ips"}}));
}

TEST_F(MainWindowTest, ASavedLevelWindowTicksItsSlotWithThePath)
{
    window.LevelSaved(3, dir / "three.txt");
    Tick(5);
    window.LevelSaved(5, dir / "five.txt");
    // The 3 is the window's click on an unticked slot, the 5 the test's own. LevelSaved adds none
    // for slot 5, as another click would untick it.
    EXPECT_EQ(host.clicks, (std::vector{3, 5}));
    EXPECT_TRUE(host.Of(3).ticked && host.Of(3).enabled);
    EXPECT_EQ(host.Of(3).path, dir / "three.txt");
    EXPECT_TRUE(host.Of(5).ticked && host.Of(5).enabled);
    EXPECT_EQ(host.Of(5).path, dir / "five.txt");
}

TEST_F(MainWindowTest, TheLevelWindowAndTheTooltipReadTheSlotAsItStands)
{
    const std::string three = Level("three.txt", 3);
    host.SetPathText(3, three);
    // The path is filled in but the slot is unticked, so the level still comes from the image.
    EXPECT_EQ(window.OpenLevel(3).grid, image.Level(3));
    EXPECT_EQ(window.Preview(3).source, "The built-in level");
    Tick(3);
    EXPECT_EQ(window.OpenLevel(3).grid, test::SampleGrid(3));
    EXPECT_EQ(window.OpenLevel(3).path, three);
    EXPECT_EQ(window.Preview(3).grid, test::SampleGrid(3));
    // The file changes while the slot stays the same, so both calls below have to read it again
    // rather than reuse the earlier grid.
    test::WriteFile(three, "{\r\n1, 2\r\n}\r\n");
    EXPECT_THROW(window.OpenLevel(3), FileError);
    // Preview turns the failure into a note where OpenLevel throws, so a tooltip can still be
    // shown for a broken file.
    EXPECT_EQ(window.Preview(3).notes.at(0), "Read beyond end of file.");
}

} // namespace
} // namespace tolvane::editing
