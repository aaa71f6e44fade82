// Faults injected into the byte files' system calls, one call at a time, and
// outputs that others may have prepared: whatever fails, the user's old file
// and any link to it stay as they were, nothing is left behind, and no new
// file is ever readable by more people than the old one, or on Windows
// hidden where the old one was not.

#include "game/file_error.h"
#include "game/game_writer.h"
#include "game/messages.h"
#include "platform/io/fault_injection.h"

#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
#else
#include "tests/support/posix_support.h"

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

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

// What the system keeps of a file beside its bytes that a save hands on:
// on Windows its attributes, elsewhere its permission bits.
using Marks = unsigned long;

#ifdef _WIN32
// A failure that no call has a meaning of its own for.
constexpr int InjectedError = ERROR_GEN_FAILURE;
constexpr std::string_view WriteCall = "WriteFile";
constexpr Marks OrdinaryMarks = FILE_ATTRIBUTE_ARCHIVE;
// Wine keeps no more of what a user sets than these, and marks every file
// as due for a backup.
constexpr Marks OldMarks = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE;

Marks MarksOf(const std::string &path)
{
    const DWORD attributes = ::GetFileAttributesW(test::PathOf(path).c_str());
    return attributes == INVALID_FILE_ATTRIBUTES ? 0 : attributes;
}

void Mark(const std::string &path, Marks marks)
{
    ::SetFileAttributesW(test::PathOf(path).c_str(), static_cast<DWORD>(marks));
}

// What a new file in place of the old one must have: the old one's own,
// and the mark of a file written since the last backup.
bool Fits(Marks marks, Marks old)
{
    return marks == (old | FILE_ATTRIBUTE_ARCHIVE);
}

// The calls that put a new file in place: over the old one, or in a new
// file's place.
bool IsPlacing(std::string_view call)
{
    return call == "ReplaceFileW" || call == "MoveFileExW";
}
#else
constexpr int InjectedError = EIO;
constexpr std::string_view WriteCall = "write";
constexpr Marks OrdinaryMarks = 0644;
constexpr Marks OldMarks = 0600;

Marks MarksOf(const std::string &path)
{
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        return 0;
    return info.st_mode & 07777;
}

void Mark(const std::string &path, Marks marks)
{
    ::chmod(path.c_str(), static_cast<mode_t>(marks));
}

// What a new file in place of the old one must have: the old one's
// permission bits, under any umask.
bool Fits(Marks marks, Marks old)
{
    return marks == old;
}

// The calls that put a new file in place: a rename over the old one, or a
// new file's first name.
bool IsPlacing(std::string_view call)
{
    return call == "rename" || call == "linkat in place";
}

bool IsLink(const std::string &path)
{
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
}
#endif

enum class Output { ExistingFile, LinkToExistingFile, NewFile, GameFileAndPatch };

struct OutputCase {
    const char *name;
    Output output;
    // What the user set on the old file.
    Marks oldMarks = OldMarks;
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
        Mark(file, of.oldMarks);
#ifndef _WIN32
        if (kind == Output::LinkToExistingFile)
            ::symlink("game.fxe", link.c_str());
#endif
        if (kind == Output::GameFileAndPatch) {
            test::WriteFile(patch, OldPatch);
            Mark(patch, of.oldMarks);
        }
    }

    std::string OutputPath() const
    {
        return kind == Output::LinkToExistingFile ? link : file;
    }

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

TEST_P(EveryCallFailsInTurnTest, OldFileStaysOrNewFileIsCompleteAndFits)
{
    const OutputCase &c = GetParam();
#ifndef _WIN32
    // A umask that would narrow the old modes, were they not kept.
    const mode_t mask = ::umask(022);
#endif
    GameImage placed;
    placed.PlaceLevel(3, test::SampleGrid(4));
    const test::Bytes saved = test::BytesOf(placed);
    const Marks old = c.output == Output::NewFile ? OrdinaryMarks : c.oldMarks;
    std::vector<std::string> calls;
    test::Bytes savedPatch;
    {
        Scene scene(c);
        const Hooked recording([&](std::string_view call) {
            calls.emplace_back(call);
            return 0;
        });
        scene.Save();
        EXPECT_EQ(test::ReadFile(scene.file), saved);
        EXPECT_TRUE(Fits(MarksOf(scene.file), old)) << std::oct << MarksOf(scene.file);
        if (c.output == Output::GameFileAndPatch)
            savedPatch = test::ReadFile(scene.patch);
    }
    ASSERT_GT(calls.size(), 10u);
    // Until the first output is put in place, every old file stays; and no
    // output is put in place before all of them are written.
    const auto firstPlaced =
        static_cast<std::size_t>(std::find_if(calls.begin(), calls.end(), IsPlacing) - calls.begin());
    const auto lastWrite =
        calls.size() - 1 -
        static_cast<std::size_t>(std::find(calls.rbegin(), calls.rend(), WriteCall) - calls.rbegin());
    EXPECT_LT(lastWrite, firstPlaced) << "an output was put in place before every output was written";

    for (std::size_t failing = 0; failing < calls.size(); ++failing) {
        SCOPED_TRACE("the call failed: " + calls[failing] + " (" + std::to_string(failing) + ")");
        Scene scene(c);
        std::size_t made = 0;
        std::optional<FileError> error;
        {
            const Hooked failingOne([&](std::string_view) { return made++ == failing ? InjectedError : 0; });
            try {
                scene.Save();
            } catch (const FileError &thrown) {
                error = thrown;
            }
        }
        EXPECT_EQ(scene.Leftovers(), std::vector<std::string>{});
#ifndef _WIN32
        if (c.output == Output::LinkToExistingFile) {
            EXPECT_TRUE(IsLink(scene.link)) << "the link was replaced";
        }
#endif
        if (error && error->cause() == platform::io_code::NotYetOnDisk) {
            EXPECT_EQ(DescribeFailure(*error).text, "The new file is in place, but it may not be on disk yet.");
        }
        // A file whose permission bits could not be set is no wider than it
        // should be.
        const auto expectFits = [&](const std::string &path, Marks marks) {
            if (calls[failing] == "fchmod")
                EXPECT_EQ(MarksOf(path) & ~marks, 0u) << std::oct << MarksOf(path);
            else
                EXPECT_TRUE(Fits(MarksOf(path), marks)) << std::oct << MarksOf(path);
        };
        const bool gameFileNew = fs::exists(test::PathOf(scene.file)) && test::ReadFile(scene.file) == saved;
        if (gameFileNew) {
            expectFits(scene.file, old);
        } else if (c.output == Output::NewFile) {
            EXPECT_FALSE(fs::exists(test::PathOf(scene.file)));
        } else {
            ASSERT_TRUE(fs::exists(test::PathOf(scene.file))) << "the old file is gone";
            EXPECT_EQ(test::ReadFile(scene.file), test::BytesOf(OldContent));
            EXPECT_EQ(MarksOf(scene.file), old);
        }
        if (!error || error->cause() == platform::io_code::NotYetOnDisk) {
            EXPECT_TRUE(gameFileNew) << "the save succeeded, but the game file is not the new one";
        }
        if (failing < firstPlaced && error) {
            EXPECT_FALSE(gameFileNew) << "a failed save put the new file in place";
        }
        if (c.output != Output::GameFileAndPatch)
            continue;
        ASSERT_TRUE(fs::exists(test::PathOf(scene.patch))) << "the old patch is gone";
        const bool patchNew = test::ReadFile(scene.patch) == savedPatch;
        if (patchNew) {
            expectFits(scene.patch, old);
            // Committed in order: never a new patch beside the old game file.
            EXPECT_TRUE(gameFileNew);
        } else {
            EXPECT_EQ(test::ReadFile(scene.patch), test::BytesOf(OldPatch));
            EXPECT_EQ(MarksOf(scene.patch), old);
        }
        if (!error) {
            EXPECT_TRUE(patchNew) << "the save succeeded, but the patch is not the new one";
        }
    }
#ifndef _WIN32
    ::umask(mask);
#endif
}

const OutputCase OutputCases[] = {
    {"ExistingFile", Output::ExistingFile},
    {"NewFile", Output::NewFile},
#ifdef _WIN32
    // An old file as most are: the new one must not come out hidden.
    {"OrdinaryExistingFile", Output::ExistingFile, OrdinaryMarks},
    {"GameFileAndPatch", Output::GameFileAndPatch},
#else
    // A mode that the umask would narrow.
    {"ExistingFileEveryoneMayWrite", Output::ExistingFile, 0666},
    {"LinkToExistingFile", Output::LinkToExistingFile},
    {"GameFileAndPatch", Output::GameFileAndPatch, 0666},
#endif
};

INSTANTIATE_TEST_SUITE_P(Outputs, EveryCallFailsInTurnTest, testing::ValuesIn(OutputCases), test::CaseName());

TEST(InjectedFaultTest, NothingIsMadeBesideTheOutputWhileLevelsAreRead)
{
    Scene scene(OutputCases[0]);
#ifndef _WIN32
    const fs::path folder = fs::canonical(scene.dir.path());
#endif
    int reads = 0;
    const Hooked looking([&](std::string_view call) {
        if (call != test::ReadCall)
            return 0;
        ++reads;
        EXPECT_EQ(scene.dir.Names(), (std::vector<std::string>{"game.fxe", "level.txt"}));
#ifndef _WIN32
        // An unnamed new file shows only among the open descriptors.
        for (const auto &entry : fs::directory_iterator("/proc/self/fd")) {
            std::error_code unreadable;
            const fs::path opened = fs::read_symlink(entry.path(), unreadable);
            EXPECT_FALSE(opened.parent_path() == folder && opened.filename() != "level.txt") << opened;
        }
#endif
        return 0;
    });
    scene.Save();
    EXPECT_GT(reads, 0);
}

#ifndef _WIN32
TEST(InjectedFaultTest, ANewOutputHasNoNameButItsOwn)
{
    Scene scene({"NewFile", Output::NewFile});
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
         {OutputCase{"ExistingFile", Output::ExistingFile}, OutputCase{"NewFile", Output::NewFile}}) {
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

// Linux's errno values 100, 101 and 102 are numbers that the program's own
// texts have too (read beyond end of file, disk full, the new file not yet
// on disk); from the system they are its own failures, with its words.
TEST(InjectedFaultTest, SystemCodesOfTheProgramsNumbersAreTheSystemsFailures)
{
    struct Case {
        const char *call;
        int error;
        FileRole role;
        const char *text;
        const char *description;
    };
    const Case cases[] = {
        {"read", 100, FileRole::LevelFile, "I/O error 100.", "Network is down."},
        {"write", 101, FileRole::GameFile, "I/O error 101.", "Network is unreachable."},
        {"fsync", 102, FileRole::GameFile, "I/O error 102.", "Network dropped connection on reset."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.call);
        Scene scene(OutputCases[0]);
        const auto error = test::Thrown<FileError>([&] {
            const Hooked failing([&](std::string_view call) { return call == c.call ? c.error : 0; });
            scene.Save();
        });
        ASSERT_TRUE(error);
        EXPECT_EQ(error->code(), (platform::ErrorCode{platform::io_code::Other, c.error}));
        EXPECT_EQ(error->role(), c.role);
        const FailureReport report = DescribeFailure(*error);
        EXPECT_EQ(report.text, c.text);
        EXPECT_EQ(report.notes, std::vector<std::string>{c.description});
        EXPECT_EQ(test::ReadFile(scene.file), test::BytesOf(OldContent));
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
    EXPECT_EQ(error->cause(), platform::io_code::AccessDenied);
    EXPECT_EQ(test::ReadFile(victim), test::BytesOf(OldContent));
    EXPECT_TRUE(IsLink(shared + "/x.fxe"));
    EXPECT_EQ(test::FolderNames(shared), std::vector<std::string>{"x.fxe"});

    // A link of the user's own there is followed.
    ASSERT_EQ(::symlink(victim.c_str(), (shared + "/mine.fxe").c_str()), 0);
    SaveGameFile(image, shared + "/mine.fxe", {});
    EXPECT_EQ(test::ReadFile(victim), test::BytesOf(image));
}

#endif

} // namespace
} // namespace tolvane
