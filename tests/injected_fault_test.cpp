// Faults injected into the byte files' system calls, one call at a time, and
// outputs that others may have prepared: whatever fails, the user's old file
// and any link to it stay as they were, nothing is left behind, and no new
// file is ever readable by more people than the old one.

#include "game/file_error.h"
#include "game/game_writer.h"
#include "platform/io/fault_injection.h"

#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace tolvane {
namespace {

// GoogleTest finds it by argument-dependent lookup, which tidy does not see.
using test::PrintTo; // NOLINT(misc-unused-using-decls)

namespace fs = std::filesystem;
using test::Hooked;

constexpr const char *OldContent = "the user's old game file";
constexpr const char *OldPatch = "the user's old patch";

mode_t ModeOf(const std::string &path)
{
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        return 0;
    return info.st_mode & 07777;
}

bool IsLink(const std::string &path)
{
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
}

// The calls that put a new file in place: a rename over the old one, or a
// new file's first name.
bool IsPlacing(std::string_view call)
{
    return call == "rename" || call == "linkat in place";
}

enum class Output { ExistingFile, LinkToExistingFile, NewFile, GameFileAndPatch };

struct OutputCase {
    const char *name;
    Output output;
    // The old file's mode; none for a new file.
    mode_t oldMode;
};

// A folder with a level file and the output of one kind.
struct Scene {
    explicit Scene(const OutputCase &of) : kind(of.output)
    {
        test::WriteFile(level, test::LevelTextFor(test::SampleGrid(4)));
        slots[SlotIndex(3)] = {true, level};
        if (kind == Output::NewFile)
            return;
        test::WriteFile(file, OldContent);
        ::chmod(file.c_str(), of.oldMode);
        if (kind == Output::LinkToExistingFile)
            ::symlink("game.fxe", link.c_str());
        if (kind == Output::GameFileAndPatch) {
            test::WriteFile(patch, OldPatch);
            ::chmod(patch.c_str(), of.oldMode);
        }
    }

    std::string OutputPath() const { return kind == Output::LinkToExistingFile ? link : file; }

    void Save()
    {
        if (kind != Output::GameFileAndPatch) {
            SaveGameFile(image, OutputPath(), slots);
            return;
        }
        const tolvane::Output outputs[] = {{OutputKind::GameFile, file}, {OutputKind::BpsPatch, patch}};
        SaveOutputs(image, slots, outputs);
    }

    std::vector<std::string> Leftovers() const
    {
        std::vector<std::string> found;
        for (const std::string &name : dir.Names())
            if (name.starts_with(".tolvane-"))
                found.push_back(name);
        return found;
    }

    Output kind;
    test::TempDir dir;
    std::string file = dir / "game.fxe";
    std::string link = dir / "link.fxe";
    std::string patch = dir / "game.bps";
    std::string level = dir / "level.txt";
    LevelSlots slots;
    GameImage image;
};

class EveryCallFailsInTurnTest : public testing::TestWithParam<OutputCase> {};

TEST_P(EveryCallFailsInTurnTest, OldFileStaysOrNewFileIsCompleteAndKeepsItsMode)
{
    const OutputCase &c = GetParam();
    // A umask that would narrow the old modes, were they not kept.
    const mode_t mask = ::umask(022);
    const mode_t newMode = c.output == Output::NewFile ? 0644 : c.oldMode;
    std::vector<std::string> calls;
    test::Bytes saved;
    test::Bytes savedPatch;
    {
        Scene scene(c);
        const Hooked recording([&](std::string_view call) {
            calls.emplace_back(call);
            return 0;
        });
        scene.Save();
        saved = test::ReadFile(scene.file);
        if (c.output == Output::GameFileAndPatch)
            savedPatch = test::ReadFile(scene.patch);
    }
    ASSERT_GT(calls.size(), 10u);
    // Until the first output is put in place, every old file stays; and no
    // output is put in place before all of them are written.
    const auto firstPlaced = static_cast<std::size_t>(
        std::find_if(calls.begin(), calls.end(), [](const std::string &call) { return IsPlacing(call); }) -
        calls.begin());
    const auto lastWrite =
        calls.size() - 1 - static_cast<std::size_t>(std::find(calls.rbegin(), calls.rend(), "write") - calls.rbegin());
    EXPECT_LT(lastWrite, firstPlaced) << "an output was put in place before every output was written";

    for (std::size_t failing = 0; failing < calls.size(); ++failing) {
        SCOPED_TRACE("the call failed: " + calls[failing] + " (" + std::to_string(failing) + ")");
        Scene scene(c);
        std::size_t made = 0;
        std::optional<FileError> error;
        {
            const Hooked failingOne([&](std::string_view) { return made++ == failing ? EIO : 0; });
            try {
                scene.Save();
            } catch (const FileError &thrown) {
                error = thrown;
            }
        }
        EXPECT_EQ(scene.Leftovers(), std::vector<std::string>{});
        if (c.output == Output::LinkToExistingFile) {
            EXPECT_TRUE(IsLink(scene.link)) << "the link was replaced";
        }
        if (error && error->code() == platform::io_code::NotYetOnDisk) {
            EXPECT_STREQ(error->what(), "The new file is in place, but it may not be on disk yet.");
        }
        // A file whose mode could not be set is no wider than it should be.
        const auto expectMode = [&](const std::string &path, mode_t mode) {
            if (calls[failing] == "fchmod")
                EXPECT_EQ(ModeOf(path) & ~mode, 0u) << std::oct << ModeOf(path);
            else
                EXPECT_EQ(ModeOf(path), mode) << std::oct << ModeOf(path);
        };
        const bool gameFileNew = fs::exists(scene.file) && test::ReadFile(scene.file) == saved;
        if (gameFileNew) {
            expectMode(scene.file, newMode);
        } else if (c.output == Output::NewFile) {
            EXPECT_FALSE(fs::exists(scene.file));
        } else {
            ASSERT_TRUE(fs::exists(scene.file)) << "the old file is gone";
            EXPECT_EQ(test::ReadFile(scene.file), test::BytesOf(OldContent));
            EXPECT_EQ(ModeOf(scene.file), c.oldMode);
        }
        if (!error || error->code() == platform::io_code::NotYetOnDisk) {
            EXPECT_TRUE(gameFileNew) << "the save succeeded, but the game file is not the new one";
        }
        if (failing < firstPlaced && error) {
            EXPECT_FALSE(gameFileNew) << "a failed save put the new file in place";
        }
        if (c.output != Output::GameFileAndPatch)
            continue;
        ASSERT_TRUE(fs::exists(scene.patch)) << "the old patch is gone";
        const bool patchNew = test::ReadFile(scene.patch) == savedPatch;
        if (patchNew) {
            expectMode(scene.patch, newMode);
            // Committed in order: never a new patch beside the old game file.
            EXPECT_TRUE(gameFileNew);
        } else {
            EXPECT_EQ(test::ReadFile(scene.patch), test::BytesOf(OldPatch));
            EXPECT_EQ(ModeOf(scene.patch), c.oldMode);
        }
        if (!error) {
            EXPECT_TRUE(patchNew) << "the save succeeded, but the patch is not the new one";
        }
    }
    ::umask(mask);
}

const OutputCase OutputCases[] = {
    {"ExistingFileEveryoneMayWrite", Output::ExistingFile, 0666}, {"ExistingFileOwnerOnly", Output::ExistingFile, 0600},
    {"LinkToExistingFile", Output::LinkToExistingFile, 0600},     {"NewFile", Output::NewFile, 0},
    {"GameFileAndPatch", Output::GameFileAndPatch, 0666},
};

INSTANTIATE_TEST_SUITE_P(Outputs, EveryCallFailsInTurnTest, testing::ValuesIn(OutputCases), test::CaseName());

TEST(InjectedFaultTest, NothingIsMadeBesideTheOutputWhileLevelsAreRead)
{
    Scene scene({"ExistingFile", Output::ExistingFile, 0600});
    const fs::path folder = fs::canonical(scene.dir.path());
    int reads = 0;
    const Hooked looking([&](std::string_view call) {
        if (call != "read")
            return 0;
        ++reads;
        EXPECT_EQ(scene.dir.Names(), (std::vector<std::string>{"game.fxe", "level.txt"}));
        // An unnamed new file shows only among the open descriptors.
        for (const auto &entry : fs::directory_iterator("/proc/self/fd")) {
            std::error_code unreadable;
            const fs::path opened = fs::read_symlink(entry.path(), unreadable);
            EXPECT_FALSE(opened.parent_path() == folder && opened.filename() != "level.txt") << opened;
        }
        return 0;
    });
    scene.Save();
    EXPECT_GT(reads, 0);
}

TEST(InjectedFaultTest, ANewOutputHasNoNameButItsOwn)
{
    Scene scene({"NewFile", Output::NewFile, 0});
    std::vector<std::string> calls;
    const Hooked looking([&](std::string_view call) {
        calls.emplace_back(call);
        EXPECT_EQ(scene.Leftovers(), std::vector<std::string>{}) << "before " << call;
        return 0;
    });
    scene.Save();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "linkat in place"), 1);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "rename"), 0);
}

TEST(InjectedFaultTest, ASignalWhileTheNewFileIsNamedWaitsUntilItIsInPlace)
{
    // The signal comes at the last step before the new file is in place:
    // just before the rename over an old file, and just before a new file
    // gets its name.
    for (const OutputCase &c :
         {OutputCase{"ExistingFile", Output::ExistingFile, 0600}, OutputCase{"NewFile", Output::NewFile, 0}}) {
        SCOPED_TRACE(c.name);
        Scene scene(c);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            const Hooked ending([](std::string_view call) {
                if (IsPlacing(call))
                    ::raise(SIGTERM);
                return 0;
            });
            try {
                scene.Save();
            } catch (...) {
                ::_exit(2);
            }
            ::_exit(0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << "the child ended with " << status;
        GameImage placed;
        placed.PlaceLevel(3, test::SampleGrid(4));
        EXPECT_EQ(test::ReadFile(scene.file), test::BytesOf(placed));
        EXPECT_EQ(scene.Leftovers(), std::vector<std::string>{});
    }
}

TEST(InjectedFaultTest, ALinkPlantedInASharedFolderIsNotFollowed)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "a link planted by another user needs root to test";
    test::TempDir dir;
    fs::permissions(dir.path(), fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
    const std::string shared = dir / "shared";
    const std::string victim = dir / "private/victim";
    fs::create_directory(shared);
    fs::permissions(shared, fs::perms::all | fs::perms::sticky_bit);
    fs::create_directory(dir / "private");
    fs::permissions(dir / "private", fs::perms::owner_all);
    test::WriteFile(victim, OldContent);
    ASSERT_EQ(test::AsNobody([&] { return ::symlink(victim.c_str(), (shared + "/x.fxe").c_str()); }), 0);

    GameImage image;
    const auto error = test::Thrown<FileError>([&] { SaveGameFile(image, shared + "/x.fxe", {}); });
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code(), platform::io_code::AccessDenied);
    EXPECT_EQ(test::ReadFile(victim), test::BytesOf(OldContent));
    EXPECT_TRUE(IsLink(shared + "/x.fxe"));
    EXPECT_EQ(test::FolderNames(shared), std::vector<std::string>{"x.fxe"});

    // A link of the user's own there is followed.
    ASSERT_EQ(::symlink(victim.c_str(), (shared + "/mine.fxe").c_str()), 0);
    SaveGameFile(image, shared + "/mine.fxe", {});
    EXPECT_EQ(test::ReadFile(victim), test::BytesOf(image));
}

} // namespace
} // namespace tolvane
