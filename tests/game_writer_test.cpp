/*
 * Saves games into a scratch folder and checks the written file, the image in memory and the
 * folder's contents. SaveGameFile writes one game file, while SaveOutputs can write a patch along
 * with it. The tests pin down an order: outputs are checked before any level is read, selected
 * levels are then placed in the image, and the outputs are replaced last. After a failure they
 * therefore look for untouched old files, for levels that were or were not placed, and for stray
 * files in the folder. Modes, owners, links, devices and pipes are tried on POSIX systems only.
 */
#include "game/game_writer.h"

#include "game/game_template.h"
#include "game/level_reader.h"
#include "game/messages.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <initializer_list>
#include <iostream>
#include <thread>
#include <utility>

namespace tolvane {
namespace {

// GoogleTest finds it by argument-dependent lookup, which tidy does not see.
using test::PrintTo; // NOLINT(misc-unused-using-decls)

using test::Bytes;

// Takes the image by value and returns the changed copy. The grid goes in cell by cell from the
// start of the entry for level k, counted from 1, and the size stays the same.
Bytes WithLevel(Bytes image, int k, const LevelGrid &grid)
{
    std::copy(grid.begin(), grid.end(), image.begin() + static_cast<std::ptrdiff_t>(LevelEntryOffset(k)));
    return image;
}

// GoogleTest makes a new fixture for each test, so the folder starts empty and the image holds the
// built-in levels. Within one test the image keeps what earlier saves placed in it.
class SaveGameFileTest : public testing::Test {
protected:
    // A level file in the scratch folder holding grid, named level-<seed>.txt.
    std::string Level(std::uint8_t seed)
    {
        // The seed decides both the name and the contents, so asking twice for one seed writes the
        // same file again. Tests mostly use the level's own number as the seed, which makes a grid
        // in the wrong slot show up.
        std::string path = dir / ("level-" + std::to_string(seed) + ".txt");
        test::WriteFile(path, test::LevelTextFor(test::SampleGrid(seed)));
        return path;
    }

    // Takes level numbers from 1 and turns them into indexes with SlotIndex. Slots that are not
    // listed keep their default and are not selected; if a number is listed twice, the later path
    // wins.
    static LevelSlots Slots(std::initializer_list<std::pair<int, std::string>> selected)
    {
        LevelSlots slots;
        for (const auto &[k, path] : selected)
            slots[SlotIndex(k)] = {true, path};
        return slots;
    }

    // Runs a save that must fail and returns its error.
    std::optional<FileError> FailedSave(const std::string &output, const LevelSlots &slots)
    {
        // Empty if the save did not throw, so callers assert the result before they use it.
        return test::Thrown<FileError>([&] { SaveGameFile(image, output, slots); });
    }

    test::TempDir dir;
    GameImage image;
};

TEST_F(SaveGameFileTest, NoSlotSelectedWritesTheBuiltInGame)
{
    SaveGameFile(image, dir / "out.fxe", {});
    EXPECT_EQ(test::ReadFile(dir / "out.fxe"), test::TemplateBytes());
}

TEST_F(SaveGameFileTest, ASelectedSlotChangesOnlyItsEntry)
{
    SaveGameFile(image, dir / "out.fxe", Slots({{3, Level(3)}}));
    // The whole file is compared, so a stray change in another entry or outside the table fails as
    // well.
    EXPECT_EQ(test::ReadFile(dir / "out.fxe"), WithLevel(test::TemplateBytes(), 3, test::SampleGrid(3)));
}

TEST_F(SaveGameFileTest, UnselectedSlotsAreNotLookedAt)
{
    LevelSlots slots = Slots({{2, Level(2)}});
    // The path leads to no file. If the save opened it in spite of the false, it would fail with
    // FileNotFound, as a selected slot does.
    slots[4] = {false, dir / "missing.txt"};
    SaveGameFile(image, dir / "out.fxe", slots);
    EXPECT_EQ(test::ReadFile(dir / "out.fxe"), WithLevel(test::TemplateBytes(), 2, test::SampleGrid(2)));
}

TEST_F(SaveGameFileTest, AllTenSlotsFromOneFile)
{
    const std::string level = Level(7);
    LevelSlots slots;
    slots.fill({true, level});
    SaveGameFile(image, dir / "out.fxe", slots);
    Bytes expected = test::TemplateBytes();
    // Level numbers run from 1 to LevelCount inclusive, unlike the indexes of the slots.
    for (int k = 1; k <= LevelCount; ++k)
        expected = WithLevel(expected, k, test::SampleGrid(7));
    EXPECT_EQ(test::ReadFile(dir / "out.fxe"), expected);
}

TEST_F(SaveGameFileTest, PlacedLevelsStayForLaterSaves)
{
    SaveGameFile(image, dir / "first.fxe", Slots({{3, Level(3)}}));
    // Selects nothing, and yet level 3 is in the file: the first save changed the image itself and
    // not a copy of it.
    SaveGameFile(image, dir / "second.fxe", {});
    EXPECT_EQ(test::ReadFile(dir / "second.fxe"), WithLevel(test::TemplateBytes(), 3, test::SampleGrid(3)));
}

#ifndef _WIN32
// Permission bits and links, as POSIX systems have them.
TEST_F(SaveGameFileTest, OverwritesALargerFileAndKeepsItsPermissions)
{
    // Three times the size of a game, so that leftover old bytes behind the new ones would be
    // noticed.
    test::WriteFile(dir / "out.fxe", std::string(3 * GameImageSize, 'x'));
    // Differs from the 0644 that a new file gets under the common umask of 022, so a mode that was
    // not carried over shows.
    ASSERT_EQ(::chmod((dir / "out.fxe").c_str(), 0640), 0);
    SaveGameFile(image, dir / "out.fxe", {});
    EXPECT_EQ(test::ReadFile(dir / "out.fxe"), test::TemplateBytes());
    struct stat info {};
    ASSERT_EQ(::stat((dir / "out.fxe").c_str(), &info), 0);
    // The mask drops the file type and leaves the permission, set-id and sticky bits.
    EXPECT_EQ(info.st_mode & 07777, 0640u);
}

// A mode given to the old file and the one expected after the save. They differ only where a
// set-id bit has to go.
struct KeptMode {
    const char *name;
    mode_t old;
    mode_t kept;
};

class KeptModeTest : public SaveGameFileTest, public testing::WithParamInterface<KeptMode> {};

TEST_P(KeptModeTest, ReplacedFileKeepsTheModeOwnerAndGroupButNotSetId)
{
    // Modes that the umask would not give a new file.
    const mode_t mask = ::umask(022);
    const std::string output = dir / "out.fxe";
    test::WriteFile(output, "old");
    // Only root can give a file away, and only a file of another's shows
    // that the owner is kept. Before the mode, which a change of owner clears.
    constexpr uid_t Nobody = 65534;
    const bool root = ::geteuid() == 0;
    // Without root the file belongs to the user who runs the test, and a new file would get that
    // owner anyway. The checks still run then, but they prove less, which the note at the end
    // tells.
    if (root) {
        ASSERT_EQ(::chown(output.c_str(), Nobody, Nobody), 0);
    }
    ASSERT_EQ(::chmod(output.c_str(), GetParam().old), 0);
    struct stat before {};
    // Taken after chown and chmod, so that the comparison below uses the owner and group the file
    // really had.
    ASSERT_EQ(::stat(output.c_str(), &before), 0);
    SaveGameFile(image, output, {});
    ::umask(mask);

    struct stat after {};
    ASSERT_EQ(::stat(output.c_str(), &after), 0);
    EXPECT_EQ(after.st_mode & 07777, GetParam().kept) << std::oct << (after.st_mode & 07777);
    EXPECT_EQ(after.st_uid, before.st_uid);
    EXPECT_EQ(after.st_gid, before.st_gid);
    // A new inode means that another file took over the name. Mode, owner and group did not stay
    // by themselves but had to be given to the new file.
    EXPECT_NE(after.st_ino, before.st_ino) << "not a new file";
    if (!root)
        std::cout << "[   NOTE   ] owner and group of another user's file not tried: not root\n";
}

// Under the umask of 022 a file created with 0666 gets 0644, so EveryoneMayWrite passes only if
// the mode is set after the file is made. The last two rows lose the leading 4 or 2 and keep the
// rest, as in 04755 to 0755.
const KeptMode KeptModes[] = {
    {"EveryoneMayWrite", 0666, 0666},
    {"OwnerOnly", 0600, 0600},
    {"SetUserId", 04755, 0755},
    {"SetGroupId", 02750, 0750},
};

INSTANTIATE_TEST_SUITE_P(Modes, KeptModeTest, testing::ValuesIn(KeptModes), test::CaseName());

// Both names stand for one file at first. Writing into it would change what other.fxe holds, but
// putting a new file under out.fxe leaves the old one to the other name.
TEST_F(SaveGameFileTest, AHardLinkKeepsTheOldFile)
{
    test::WriteFile(dir / "out.fxe", "old");
    ASSERT_EQ(::link((dir / "out.fxe").c_str(), (dir / "other.fxe").c_str()), 0);
    SaveGameFile(image, dir / "out.fxe", {});
    EXPECT_EQ(test::ReadFile(dir / "out.fxe"), test::TemplateBytes());
    EXPECT_EQ(test::ReadFile(dir / "other.fxe"), test::BytesOf("old"));
}

TEST_F(SaveGameFileTest, NewFileGetsTheUsualMode)
{
    // The umask belongs to the whole process, so the old value is kept and set again after the
    // save. With 022 the usual 0666 becomes 0644.
    const mode_t mask = ::umask(022);
    SaveGameFile(image, dir / "out.fxe", {});
    ::umask(mask);
    struct stat info {};
    ASSERT_EQ(::stat((dir / "out.fxe").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0644u);
}

TEST_F(SaveGameFileTest, FollowsASymbolicLink)
{
    ASSERT_EQ(::mkdir((dir / "real").c_str(), 0755), 0);
    // A relative target counts from the folder of the link and not from the working directory. The
    // target does not exist yet, so the save has to create it through the link.
    ASSERT_EQ(::symlink("real/game.fxe", (dir / "link.fxe").c_str()), 0);
    SaveGameFile(image, dir / "link.fxe", {});
    struct stat info {};
    // lstat looks at the link itself, where stat would follow it and report the game file.
    ASSERT_EQ(::lstat((dir / "link.fxe").c_str(), &info), 0);
    EXPECT_TRUE(S_ISLNK(info.st_mode));
    EXPECT_EQ(test::ReadFile(dir / "real/game.fxe"), test::TemplateBytes());
}

// One way to name the file of level 4 as an output, with the headline the user is to see.
struct ReplacedLevel {
    const char *name;
    // The output, "@" for the folder, as it names level-4.txt.
    std::string output;
    OutputKind kind;
    const char *text;
};

class OutputIsALevelFileTest : public SaveGameFileTest, public testing::WithParamInterface<ReplacedLevel> {};

TEST_P(OutputIsALevelFileTest, IsRefusedBeforeAnythingIsReadOrWritten)
{
    // From here on level-4.txt can be reached by its own name, by a symbolic link and by a hard
    // link, and the rows below pick among them.
    const std::string level = Level(4);
    ASSERT_EQ(::symlink("level-4.txt", (dir / "link.txt").c_str()), 0);
    ASSERT_EQ(::link(level.c_str(), (dir / "hard.txt").c_str()), 0);
    const ReplacedLevel &c = GetParam();
    const Output output{c.kind, dir.Resolve(c.output)};
    // Slot 2 comes before slot 4 and has a good file. If levels were read before the outputs are
    // checked, level 2 would already be in the image, which is looked at below.
    const auto error = test::Thrown<FileError>([&] {
        SaveOutputs(image, Slots({{2, Level(2)}, {4, level}}), {&output, 1});
    });
    ASSERT_TRUE(error);
    EXPECT_EQ(error->cause(), platform::io_code::AccessDenied);
    EXPECT_EQ(error->path(), output.path);
    EXPECT_EQ(error->role(), c.kind == OutputKind::GameFile ? FileRole::GameFile : FileRole::Patch);
    // Names the input that would be lost, by its role and its level number, and the headline is
    // made from that.
    EXPECT_EQ(error->replaced(), (ReplacedInput{FileRole::LevelFile, 4}));
    const FailureReport report = DescribeFailure(*error);
    EXPECT_EQ(report.text, c.text);
    EXPECT_EQ(ErrorBoxDetail(report), (c.kind == OutputKind::GameFile ? "Game file:\n" : "Patch:\n") + output.path);

    EXPECT_EQ(test::ReadFile(level), test::BytesOf(test::LevelTextFor(test::SampleGrid(4))));
    EXPECT_EQ(image.Level(2), GameImage().Level(2)) << "a level was read";
    // Just the four files the test made, so neither an output nor a temporary file is left.
    EXPECT_EQ(dir.Names(), (std::vector<std::string>{"hard.txt", "level-2.txt", "level-4.txt", "link.txt"}));
}

// Comparing paths as text would find only SamePath and Patch. The others need the path tidied, the
// symbolic link followed, or the files themselves compared, since a hard link has a path of its
// own.
const ReplacedLevel ReplacedLevels[] = {
    {"SamePath", "@level-4.txt", OutputKind::GameFile, "The game file would replace the level file for level 04."},
    {"AnotherPathOfIt", "@./level-4.txt", OutputKind::GameFile,
     "The game file would replace the level file for level 04."},
    {"ALinkToIt", "@link.txt", OutputKind::GameFile, "The game file would replace the level file for level 04."},
    {"AHardLinkToIt", "@hard.txt", OutputKind::GameFile, "The game file would replace the level file for level 04."},
    {"Patch", "@level-4.txt", OutputKind::BpsPatch, "The patch would replace the level file for level 04."},
};

INSTANTIATE_TEST_SUITE_P(Outputs, OutputIsALevelFileTest, testing::ValuesIn(ReplacedLevels), test::CaseName());
#endif

TEST_F(SaveGameFileTest, AMissingLevelFileNamedAsTheOutputIsRefusedToo)
{
    // Both names stand for the one file that the save would make.
    const auto error = FailedSave(dir / "new.fxe", Slots({{1, dir / "./new.fxe"}}));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->replaced(), (ReplacedInput{FileRole::LevelFile, 1}));
    EXPECT_EQ(dir.Names(), std::vector<std::string>{});
}

#ifndef _WIN32
TEST_F(SaveGameFileTest, WritesADeviceInPlace)
{
    // As root a rename would replace even /dev/null, so root saves to a null
    // device of its own.
    std::string device = "/dev/null";
    if (::geteuid() == 0) {
        device = dir / "null";
        // Device 1, 3 is the null device on Linux. Making a device node takes root, which is why
        // the others use the system's own.
        ASSERT_EQ(::mknod(device.c_str(), S_IFCHR | 0666, makedev(1, 3)), 0);
    }
    SaveGameFile(image, device, Slots({{1, Level(1)}}));
    // Nothing can be read back from a null device, so the placed level shows that the save did its
    // work.
    EXPECT_EQ(image.Level(1), test::SampleGrid(1));
    struct stat info {};
    // lstat, so that a link or a regular file put in the device's place would not go unnoticed.
    ASSERT_EQ(::lstat(device.c_str(), &info), 0);
    EXPECT_TRUE(S_ISCHR(info.st_mode)) << "the device was replaced";
}

TEST_F(SaveGameFileTest, WritesAPipeThatHasAReaderInPlace)
{
    const std::string pipe = dir / "pipe";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    // The read end is open before the save looks at the pipe; until the save
    // opens the other end, reads find no data and are tried again.
    const int readEnd = ::open(pipe.c_str(), O_RDONLY | O_NONBLOCK);
    // A save to a pipe without a reader is refused, so there is no point in going on if this end
    // did not open.
    ASSERT_GE(readEnd, 0);
    // Set by the test's thread and read by the reader, hence atomic. The received bytes need no
    // lock, because they are looked at only after the join.
    std::atomic<bool> saved = false;
    test::Bytes received;
    // Reads while the save is writing. A pipe holds less than a whole game, so a save with nobody
    // emptying the pipe would block and never return.
    std::thread reader([&] {
        std::uint8_t block[4096];
        for (;;) {
            // Without blocking, 0 means that no writer has the pipe open, and -1 that a writer has
            // it open but no data is there. As 0 also comes before the save opens the pipe, it
            // counts as the end only once saved is set.
            const ssize_t count = ::read(readEnd, block, sizeof block);
            if (count > 0)
                received.insert(received.end(), block, block + count);
            else if (saved && count == 0)
                return;
            else
                std::this_thread::yield();
        }
    });
    SaveGameFile(image, pipe, {});
    saved = true;
    reader.join();
    ::close(readEnd);
    EXPECT_EQ(received, test::TemplateBytes());
}
#endif

TEST_F(SaveGameFileTest, AFailingLevelStopsTheSaveAndLeavesTheOutput)
{
    test::WriteFile(dir / "out.fxe", "the user's old game file");
    // A good level on each side of the missing one shows where the work stops.
    const auto error = FailedSave(dir / "out.fxe", Slots({{2, Level(2)}, {4, dir / "missing.txt"}, {6, Level(6)}}));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->cause(), platform::io_code::FileNotFound);
    EXPECT_EQ(error->path(), dir / "missing.txt");
    EXPECT_EQ(error->role(), FileRole::LevelFile);
    EXPECT_EQ(error->slot(), 4);

    // Levels before the failure are placed, the later ones not read.
    EXPECT_EQ(image.Level(2), test::SampleGrid(2));
    // A fresh GameImage gives the built-in level to compare with.
    EXPECT_EQ(image.Level(6), GameImage().Level(6));
    EXPECT_EQ(test::ReadFile(dir / "out.fxe"), test::BytesOf("the user's old game file"));
    EXPECT_EQ(dir.Names(), (std::vector<std::string>{"level-2.txt", "level-6.txt", "out.fxe"}));
}

TEST_F(SaveGameFileTest, ALevelFileEndingTooSoonSaysHowMuchItHolds)
{
    test::WriteFile(dir / "short.txt", "{\r\n1, 2, 3\r\n}\r\n");
    const auto error = FailedSave(dir / "out.fxe", Slots({{9, dir / "short.txt"}}));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->cause(), platform::io_code::ReadBeyondEndOfFile);
    // The 3 is the count of numbers in the file: 1, 2 and 3.
    EXPECT_EQ(error->shortfall(), (LevelShortfall{true, 3}));
    EXPECT_EQ(error->slot(), 9);
    EXPECT_FALSE(std::filesystem::exists(dir / "out.fxe"));
}

// An output path that has to be turned down, with the cause and the explaining notes. The notes
// may be left out where the failure has nothing to add.
struct RefusedOutput {
    const char *name;
    std::string output;
    platform::Cause cause;
    // What the failure says beyond its headline and file; "@" stands for
    // the scratch folder.
    std::vector<std::string> notes = {};
};

class RefusedOutputTest : public SaveGameFileTest, public testing::WithParamInterface<RefusedOutput> {};

TEST_P(RefusedOutputTest, NothingIsWrittenAndNoLevelRead)
{
    std::filesystem::create_directory(test::PathOf(dir / "folder"));
    // In the order in which the folder is listed, so new entries have to keep it sorted. The level
    // file is named here already, though it is only written for the save below.
    std::vector<std::string> names = {"folder", "level-1.txt"};
#ifndef _WIN32
    ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0644), 0);
    ASSERT_EQ(::symlink("folder", (dir / "to-folder").c_str()), 0);
    names.emplace_back("pipe");
    names.emplace_back("to-folder");
#endif
    const std::string output = dir.Resolve(GetParam().output);

    // The one level is good, so a failure can only come from the output.
    const auto error = FailedSave(output, Slots({{1, Level(1)}}));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->cause(), GetParam().cause) << error->what();
    // The path as the user gave it: for a link to a folder this is the link and not the folder
    // behind it.
    EXPECT_EQ(error->path(), output);
    EXPECT_EQ(error->role(), FileRole::GameFile);
    std::vector<std::string> notes = GetParam().notes;
    // Notes can name the folder too, as the one on @nowhere does.
    for (std::string &note : notes)
        note = dir.Resolve(note);
    EXPECT_EQ(DescribeFailure(*error).notes, notes);
    EXPECT_EQ(image.Level(1), GameImage().Level(1)) << "a level was read";
    EXPECT_EQ(dir.Names(), names);
}

#ifdef _WIN32
constexpr char DeviceNote[] = "Windows keeps that name for a device, in every folder.";
#endif

// NulInName gives its length because the string would otherwise end at the zero byte: eight
// characters of @out.fxe, the zero and the x make 10. The name has to reach the save whole, or it
// would be the valid name out.fxe.
const RefusedOutput RefusedOutputs[] = {
    {"MissingFolder", "@nowhere/out.fxe", platform::io_code::PathNotFound, {"The folder @nowhere does not exist."}},
    {"Folder", "@folder", platform::io_code::AccessDenied, {"It is a folder, not a file."}},
    {"EmptyName", "", platform::io_code::PathNotFound, {"No file was named."}},
    {"NulInName",
     std::string("@out.fxe\0x", 10),
     platform::io_code::NameRefused,
     {"The name holds a character that the system refuses in file names."}},
#ifdef _WIN32
    // Names that Windows keeps for devices, in any folder and whatever
    // follows a dot, would write nowhere and succeed.
    {"DeviceName", "@aux.fxe", platform::io_code::PathNotFound, {DeviceNote}},
    {"DeviceNameAlone", "con", platform::io_code::PathNotFound, {DeviceNote}},
    {"DeviceNameInCapitalsWithDigit", "@COM1.txt", platform::io_code::PathNotFound, {DeviceNote}},
    {"DeviceNameWithSuperscriptDigit", "@lpt\u00b2", platform::io_code::PathNotFound, {DeviceNote}},
    {"DeviceNameBeforeBlanks", "@prn .fxe", platform::io_code::PathNotFound, {DeviceNote}},
    {"DeviceNameWithColon", "nul:", platform::io_code::PathNotFound, {DeviceNote}},
    {"NulWithAnExtension", "@nul.fxe", platform::io_code::PathNotFound, {DeviceNote}},
    {"QuotesAroundNothing", "\"\"", platform::io_code::PathNotFound},
#else
    {"LinkToFolder", "@to-folder", platform::io_code::AccessDenied, {"It is a folder, not a file."}},
    // A pipe that nobody reads.
    {"Pipe", "@pipe", platform::io_code::AccessDenied, {"It is not a regular file."}},
#endif
};

INSTANTIATE_TEST_SUITE_P(Outputs, RefusedOutputTest, testing::ValuesIn(RefusedOutputs), test::CaseName());

#ifndef _WIN32
// Two outputs of one save, one of which fails. The role tells which of them the error has to name.
struct FailingOutput {
    const char *name;
    // The game file's path and the patch's; "@" for the folder, which holds
    // an old game.fxe and game.bps.
    std::string game;
    std::string patch;
    FileRole role;
    platform::Cause cause;
};

class FailingOutputTest : public SaveGameFileTest, public testing::WithParamInterface<FailingOutput> {};

TEST_P(FailingOutputTest, IsToldInItsRoleAndNoOutputIsReplaced)
{
    // Each failure is tried once on the patch and once on the game file, so the result cannot hang
    // on which output is handled first.
    const FailingOutput &c = GetParam();
    test::WriteFile(dir / "game.fxe", "old game");
    test::WriteFile(dir / "game.bps", "old patch");
    const Output outputs[] = {{OutputKind::GameFile, dir.Resolve(c.game)},
                              {OutputKind::BpsPatch, dir.Resolve(c.patch)}};
    const auto error = test::Thrown<FileError>([&] { SaveOutputs(image, Slots({{1, Level(1)}}), outputs); });
    ASSERT_TRUE(error);
    EXPECT_EQ(error->cause(), c.cause);
    EXPECT_EQ(error->role(), c.role);
    EXPECT_EQ(DescribeFailure(*error).file, c.role == FileRole::Patch ? "Patch" : "Game file");
    EXPECT_EQ(test::ReadFile(dir / "game.fxe"), test::BytesOf("old game"));
    EXPECT_EQ(test::ReadFile(dir / "game.bps"), test::BytesOf("old patch"));
    // The old files and the level alone: what was already written for the output that worked has
    // been removed again.
    EXPECT_EQ(dir.Names(), (std::vector<std::string>{"game.bps", "game.fxe", "level-1.txt"}));
}

// A device that is full fails the write, after the other output is
// written: only outputs put in place together keep it from being replaced.
const FailingOutput FailingOutputs[] = {
    {"PatchWriteFails", "@game.fxe", "/dev/full", FileRole::Patch, platform::io_code::DiskFull},
    {"GameFileWriteFails", "/dev/full", "@game.bps", FileRole::GameFile, platform::io_code::DiskFull},
    {"PatchFolderMissing", "@game.fxe", "@none/game.bps", FileRole::Patch, platform::io_code::PathNotFound},
    {"GameFileFolderMissing", "@none/game.fxe", "@game.bps", FileRole::GameFile, platform::io_code::PathNotFound},
};

INSTANTIATE_TEST_SUITE_P(Outputs, FailingOutputTest, testing::ValuesIn(FailingOutputs), test::CaseName());

TEST_F(SaveGameFileTest, DiskFullOnADevice)
{
    // Linux lets /dev/full be opened but answers each write with ENOSPC, so this fails in writing
    // and not in the checks before it.
    const auto error = FailedSave("/dev/full", {});
    ASSERT_TRUE(error);
    EXPECT_EQ(error->cause(), platform::io_code::DiskFull);
    EXPECT_EQ(DescribeFailure(*error).text, "Disk full.");
}
#endif

} // namespace
} // namespace tolvane
