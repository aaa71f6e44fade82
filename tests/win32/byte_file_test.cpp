// The byte files as only Windows has them: the form in which a path reaches
// the system, seen through the fault seam, since Wine has no limit on a
// path's length for the literal form to get round; and names that are
// devices, meant or not.

#include "game/file_error.h"
#include "game/game_writer.h"
#include "game/level_reader.h"
#include "platform/io/fault_injection.h"
#include "platform/win32/unicode.h"

#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tolvane {
namespace {

// GoogleTest finds it by argument-dependent lookup, which tidy does not see.
using test::PrintTo; // NOLINT(misc-unused-using-decls)

namespace fault = platform::fault_injection;

struct Call {
    std::string name;
    std::string path;
};

// Every call the byte files make while it is alive, with the path each is
// given; a call named failing fails with error instead of being made.
class Recorder {
public:
    explicit Recorder(std::string failing = {}, int error = 0) : failing_(std::move(failing)), error_(error)
    {
        fault::SetPathHook([this](std::string_view call, std::string_view path) {
            calls_.push_back({std::string(call), std::string(path)});
            return call == failing_ ? error_ : 0;
        });
    }
    ~Recorder() { fault::SetHook({}); }
    Recorder(const Recorder &) = delete;
    Recorder &operator=(const Recorder &) = delete;

    // The paths given to the calls of that name, in order.
    std::vector<std::string> PathsOf(std::string_view name) const
    {
        std::vector<std::string> paths;
        for (const Call &call : calls_)
            if (call.name == name)
                paths.push_back(call.path);
        return paths;
    }

    const std::vector<Call> &calls() const { return calls_; }

private:
    std::string failing_;
    int error_;
    std::vector<Call> calls_;
};

std::string CurrentFolder()
{
    return platform::ToUtf8(std::filesystem::current_path().wstring());
}

// Text with "@" for the current folder.
std::string WithCurrentFolder(std::string text)
{
    const auto at = text.find('@');
    return at == std::string::npos ? text : text.replace(at, 1, CurrentFolder());
}

// The names in a folder, sorted, listed by the system itself: the C
// run-time lists no folder of more than 260 characters.
std::vector<std::string> NamesIn(const std::filesystem::path &folder)
{
    std::vector<std::string> names;
    WIN32_FIND_DATAW found{};
    HANDLE search = ::FindFirstFileW((L"\\\\?\\" + folder.wstring() + L"\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return names;
    do {
        const std::wstring name = found.cFileName;
        if (name != L"." && name != L"..")
            names.push_back(platform::ToUtf8(name));
    } while (::FindNextFileW(search, &found));
    ::FindClose(search);
    std::sort(names.begin(), names.end());
    return names;
}

// A name of 300 characters in folders of legal length, beyond the 260 that
// the system takes in any other form.
const std::string LongPath =
    "C:\\" + std::string(100, 'a') + "\\" + std::string(100, 'b') + "\\" + std::string(100, 'c') + "\\level.txt";

struct PathCase {
    const char *name;
    std::string given;
    // What reaches CreateFileW; "@" stands for the current folder.
    std::string system;
};

const PathCase PathCases[] = {
    {"Absolute", "C:\\games\\level.txt", "\\\\?\\C:\\games\\level.txt"},
    {"Relative", "levels\\level.txt", "\\\\?\\@\\levels\\level.txt"},
    {"SlashesAndDotFolders", "C:/games/./old/../level.txt", "\\\\?\\C:\\games\\level.txt"},
    // The system drops them from a last name in any other form.
    {"TrailingDotsAndBlanks", "C:\\games\\level.txt. .", "\\\\?\\C:\\games\\level.txt"},
    {"NetworkShare", "\\\\server\\share\\levels\\level.txt", "\\\\?\\UNC\\server\\share\\levels\\level.txt"},
    {"NetworkShareWithSlashes", "//server/share/level.txt", "\\\\?\\UNC\\server\\share\\level.txt"},
    {"Long", LongPath, "\\\\?\\" + LongPath},
    // As Explorer's "Copy as path" gives it.
    {"InQuotes", "\"C:\\games\\level.txt\"", "\\\\?\\C:\\games\\level.txt"},
    {"NetworkShareInQuotes", "\"\\\\server\\share\\level.txt\"", "\\\\?\\UNC\\server\\share\\level.txt"},
    {"AlreadyLiteral", "\\\\?\\C:\\games\\level.txt", "\\\\?\\C:\\games\\level.txt"},
    {"DeviceNamespace", "\\\\.\\COM1", "\\\\.\\COM1"},
    {"Nul", "nul", "\\\\.\\NUL"},
};

class SystemPathTest : public testing::TestWithParam<PathCase> {};

TEST_P(SystemPathTest, ReachesCreateFileInTheLiteralForm)
{
    const Recorder recorder("CreateFileW", ERROR_FILE_NOT_FOUND);
    const auto error = test::Thrown<FileError>([] { ReadLevelFile(GetParam().given, 2); });
    ASSERT_TRUE(error);
    EXPECT_EQ(error->cause(), platform::io_code::FileNotFound);
    // The user reads the path as it was given.
    EXPECT_EQ(error->path(), GetParam().given);
    EXPECT_EQ(recorder.PathsOf("CreateFileW"), std::vector<std::string>{WithCurrentFolder(GetParam().system)});
}

INSTANTIATE_TEST_SUITE_P(Paths, SystemPathTest, testing::ValuesIn(PathCases), test::CaseName());

TEST(WindowsSaveTest, ALongPathIsSavedAndReplacedThroughTheLiteralFormOnly)
{
    test::TempDir dir;
    const std::filesystem::path folder =
        dir.path() / std::wstring(120, L'a') / std::wstring(120, L'b') / std::wstring(120, L'c');
    std::filesystem::create_directories(folder);
    const std::string output = test::PathText(folder / L"game.fxe");
    const std::string level = test::PathText(folder / L"level.txt");
    ASSERT_GT(output.size(), 360u);
    test::WriteFile(level, test::LevelTextFor(test::SampleGrid(6)));
    LevelSlots slots;
    slots[SlotIndex(2)] = {true, level};

    for (const char *save : {"new", "replacing"}) {
        SCOPED_TRACE(std::string("a save ") + save + " the file");
        GameImage image;
        const Recorder recorder;
        SaveGameFile(image, output, slots);
        GameImage expected;
        expected.PlaceLevel(2, test::SampleGrid(6));
        EXPECT_EQ(test::ReadFile(output), test::BytesOf(expected));
        EXPECT_EQ(NamesIn(folder), (std::vector<std::string>{"game.fxe", "level.txt"}));
        std::size_t named = 0;
        for (const Call &call : recorder.calls()) {
            if (call.path.empty() || call.name == "GetFullPathNameW")
                continue;
            ++named;
            EXPECT_TRUE(call.path.starts_with("\\\\?\\")) << call.name << ": " << call.path;
        }
        EXPECT_GT(named, 4u);
        EXPECT_EQ(recorder.PathsOf("CreateFileW").size(), 2u + (save[0] == 'r' ? 1 : 0));
    }
}

TEST(WindowsSaveTest, APathInQuotesIsSavedWithoutThem)
{
    test::TempDir dir;
    GameImage image;
    SaveGameFile(image, '"' + (dir / "out.fxe") + '"', {});
    EXPECT_EQ(test::ReadFile(dir / "out.fxe"), test::TemplateBytes());
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"out.fxe"});
}

// NUL named as itself, or in the device namespace, takes the game file and
// keeps nothing: a run that only checks its levels.
TEST(WindowsSaveTest, NulNamedOnPurposeDiscardsTheFile)
{
    test::TempDir dir;
    test::WriteFile(dir / "level.txt", test::LevelTextFor(test::SampleGrid(3)));
    for (const std::string device : {"NUL", "nul", "\\\\.\\NUL"}) {
        SCOPED_TRACE(device);
        GameImage image;
        LevelSlots slots;
        slots[SlotIndex(5)] = {true, dir / "level.txt"};
        const Recorder recorder;
        SaveGameFile(image, device, slots);
        EXPECT_EQ(image.Level(5), test::SampleGrid(3));
        const std::vector<std::string> opened = {"\\\\.\\NUL", "\\\\?\\" + (dir / "level.txt")};
        EXPECT_EQ(recorder.PathsOf("CreateFileW"), opened);
    }
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"level.txt"});
}

} // namespace
} // namespace tolvane
