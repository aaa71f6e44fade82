// Faults made for real on real file systems: for each, the save fails with
// the right text, the existing game file is byte for byte what it was, no
// temporary file is left, and the next save with the fault mended succeeds.

#include "game/game_writer.h"
#include "game/messages.h"
#include "platform/io/in_out_error.h"

#include "tests/support/peak_memory.h"
#include "tests/support/posix_support.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>

namespace tolvane {
namespace {

// GoogleTest finds it by argument-dependent lookup, which tidy does not see.
using test::PrintTo; // NOLINT(misc-unused-using-decls)

namespace fs = std::filesystem;
using test::TempDir;

constexpr const char *OldContent = "the user's old game file";

// Runs save and returns the headline it failed with, or "".
std::string FailureText(const std::function<void()> &save)
{
    try {
        save();
        return {};
    } catch (const platform::InOutError &error) {
        return InOutErrorText(error.code());
    }
}

// FailureText(save) as an unprivileged user when we are root, since root is
// refused nothing. The child passes the cause on as a number, -1 for none.
std::string FailureTextUnprivileged(const std::function<void()> &save)
{
    if (::geteuid() != 0)
        return FailureText(save);
    const int cause = test::AsNobody([&] {
        try {
            save();
            return -1;
        } catch (const platform::InOutError &error) {
            return static_cast<int>(error.cause());
        }
    });
    return cause < 0 ? std::string() : InOutErrorText(static_cast<platform::Cause>(cause));
}

// A scratch folder that an unprivileged user may use too, with an existing
// game file, a good level file and the slots of a save.
struct Scene {
    Scene()
    {
        fs::permissions(dir.path(), fs::perms::all);
        fs::create_directory(dir.path() / "out");
        fs::permissions(dir.path() / "out", fs::perms::all);
        output = dir / "out/game.fxe";
        test::WriteFile(output, OldContent);
        fs::permissions(output, fs::perms::all);
        good = dir / "good.txt";
        test::WriteFile(good, test::LevelTextFor(test::SampleGrid(5)));
        level = dir / "level.txt";
        test::WriteFile(level, test::LevelTextFor(test::SampleGrid(6)));
        slots[4] = {true, good};
        slots[6] = {true, level};
    }

    // The temporary files of saves, wherever a save may have made them.
    std::vector<std::string> Leftovers() const
    {
        std::vector<std::string> found;
        for (const auto &entry : fs::recursive_directory_iterator(dir.path()))
            if (entry.path().filename().string().starts_with(".tolvane-"))
                found.push_back(entry.path().string());
        return found;
    }

    TempDir dir;
    std::string output;
    std::string good;
    std::string level;
    LevelSlots slots;
    GameImage image;
};

struct Fault {
    const char *name;
    // Makes the fault; returns why not where it cannot be made here.
    std::function<std::string(Scene &)> make;
    std::function<void(Scene &)> mend;
    const char *text;
    bool unprivileged = false;
};

std::string MountSmallTmpfs(Scene &scene)
{
    if (::geteuid() != 0)
        return "mounting a tmpfs needs root";
    const std::string where = scene.dir / "small";
    fs::create_directory(where);
    if (::mount("tmpfs", where.c_str(), "tmpfs", 0, "size=1m") != 0)
        return std::string("cannot mount a tmpfs: ") + std::strerror(errno);
    scene.output = where + "/game.fxe";
    test::WriteFile(scene.output, OldContent);
    return {};
}

const Fault Faults[] = {
    {"DiskFillsPartWay", MountSmallTmpfs,
     [](Scene &scene) {
         // Room for the new file: the old one goes away as it is replaced.
         ::umount((scene.dir / "small").c_str());
         scene.output = scene.dir / "out/game.fxe";
     },
     "Disk full."},
    {"ReadOnlyFolder",
     [](Scene &scene) {
         fs::permissions(scene.dir.path() / "out", fs::perms::owner_all | fs::perms::group_read |
                                                       fs::perms::group_exec | fs::perms::others_read |
                                                       fs::perms::others_exec);
         return std::string();
     },
     [](Scene &scene) { fs::permissions(scene.dir.path() / "out", fs::perms::all); }, "Access denied.", true},
    {"ReadOnlyOutputFile",
     [](Scene &scene) {
         fs::permissions(scene.output, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
         return std::string();
     },
     [](Scene &scene) { fs::permissions(scene.output, fs::perms::all); }, "Access denied.", true},
    {"LevelFileRemoved",
     [](Scene &scene) {
         fs::rename(scene.level, scene.level + ".away");
         return std::string();
     },
     [](Scene &scene) { fs::rename(scene.level + ".away", scene.level); }, "File not found."},
    {"LevelFileUnreadable",
     [](Scene &scene) {
         fs::permissions(scene.level, fs::perms::none);
         return std::string();
     },
     [](Scene &scene) { fs::permissions(scene.level, fs::perms::owner_read | fs::perms::others_read); },
     "Access denied.", true},
    {"OutputFolderMissing",
     [](Scene &scene) {
         scene.output = scene.dir / "gone/game.fxe";
         return std::string();
     },
     [](Scene &scene) { fs::create_directory(scene.dir.path() / "gone"); }, "Invalid file name."},
    {"LevelFileIsAPipe",
     [](Scene &scene) {
         fs::rename(scene.level, scene.level + ".away");
         ::mkfifo(scene.level.c_str(), 0644);
         return std::string();
     },
     [](Scene &scene) {
         fs::remove(scene.level);
         fs::rename(scene.level + ".away", scene.level);
     },
     "Access denied."},
    {"LevelFileIsDevZero",
     [](Scene &scene) {
         scene.slots[6].path = "/dev/zero";
         return std::string();
     },
     [](Scene &scene) { scene.slots[6].path = scene.level; }, "Access denied."},
    {"LevelFileIsAFolder",
     [](Scene &scene) {
         scene.slots[6].path = scene.dir.path().string();
         return std::string();
     },
     [](Scene &scene) { scene.slots[6].path = scene.level; }, "Access denied."},
};

class FaultTest : public testing::TestWithParam<Fault> {};

TEST_P(FaultTest, FailsCleanlyAndTheNextSaveSucceeds)
{
    Scene scene;
    // A save before the fault, so that the image holds placed levels.
    SaveGameFile(scene.image, scene.output, scene.slots);
    test::WriteFile(scene.output, OldContent);

    const std::string unavailable = GetParam().make(scene);
    if (!unavailable.empty())
        GTEST_SKIP() << "Fault not made here: " << unavailable;
    const bool oldFileThere = fs::exists(scene.output);
    const auto save = [&] { SaveGameFile(scene.image, scene.output, scene.slots); };
    const auto run = GetParam().unprivileged ? FailureTextUnprivileged : FailureText;
    EXPECT_EQ(run(save), GetParam().text);
    if (oldFileThere) {
        ASSERT_TRUE(fs::exists(scene.output)) << "the old file is gone";
        EXPECT_EQ(test::ReadFile(scene.output), test::BytesOf(OldContent));
    } else {
        EXPECT_FALSE(fs::exists(scene.output));
    }
    EXPECT_EQ(scene.Leftovers(), std::vector<std::string>{});

    GetParam().mend(scene);
    EXPECT_EQ(run(save), "");
    GameImage expected;
    expected.PlaceLevel(5, test::SampleGrid(5));
    expected.PlaceLevel(7, test::SampleGrid(6));
    EXPECT_EQ(test::ReadFile(scene.output), test::BytesOf(expected));
    EXPECT_EQ(scene.Leftovers(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Faults, FaultTest, testing::ValuesIn(Faults), test::CaseName());

TEST(FaultTest, UnusualPathsWork)
{
    Scene scene;
    const fs::path nonAscii = scene.dir.path() / "niveaux é ü 漢字";
    fs::create_directory(nonAscii);
    const std::string level = (nonAscii / "château.txt").string();
    test::WriteFile(level, test::LevelTextFor(test::SampleGrid(8)));

    // A path of 1,000 characters, in folders of legal length.
    fs::path deep = scene.dir.path();
    while (deep.string().size() < 1000 - 20)
        deep /= std::string(std::min<std::size_t>(100, 1000 - 21 - deep.string().size()), 'd');
    fs::create_directories(deep);
    std::string output = (deep / "game.fxe").string();
    output.insert(output.size() - 4, 1000 - output.size(), 'g');
    ASSERT_EQ(output.size(), 1000u);

    LevelSlots slots;
    slots[1] = {true, level};
    SaveGameFile(scene.image, output, slots);
    GameImage expected;
    expected.PlaceLevel(2, test::SampleGrid(8));
    EXPECT_EQ(test::ReadFile(output), test::BytesOf(expected));
}

int OpenDescriptors()
{
    return static_cast<int>(std::distance(fs::directory_iterator("/proc/self/fd"), fs::directory_iterator()));
}

TEST(FaultTest, AThousandSavesLeaveNoDescriptorAndMemoryFlat)
{
    // On a tmpfs where there is one, so that the syncs cost nothing.
    const TempDir dir = fs::is_directory("/dev/shm") ? TempDir("/dev/shm") : TempDir();
    test::WriteFile(dir / "good.txt", test::LevelTextFor(test::SampleGrid(1)));
    test::WriteFile(dir / "short.txt", "{ 1 2 3");
    GameImage image;
    const auto saves = [&](int count) {
        for (int i = 0; i < count; ++i) {
            LevelSlots slots;
            slots[static_cast<std::size_t>(i % LevelCount)] = {true, dir / (i % 2 ? "short.txt" : "good.txt")};
            try {
                SaveGameFile(image, dir / "game.fxe", slots);
                ASSERT_EQ(i % 2, 0);
            } catch (const platform::InOutError &error) {
                ASSERT_EQ(i % 2, 1);
                ASSERT_EQ(error.cause(), platform::io_code::ReadBeyondEndOfFile);
            }
        }
    };
    saves(100);
    const int descriptors = OpenDescriptors();
    const long peak = test::PeakKilobytes();
    saves(900);
    EXPECT_EQ(OpenDescriptors(), descriptors);
#if defined(__SANITIZE_ADDRESS__)
    // AddressSanitizer holds freed memory back to catch late uses of it, so
    // the peak grows anyway; its leak check at exit stands in for this one.
    (void)peak;
    std::cout << "[   NOTE   ] peak memory not compared under AddressSanitizer\n";
#else
    EXPECT_LE(test::PeakKilobytes() - peak, 256) << "kB of peak memory gained over 900 saves";
#endif
    EXPECT_EQ(dir.Names(), (std::vector<std::string>{"game.fxe", "good.txt", "short.txt"}));
}

} // namespace
} // namespace tolvane
