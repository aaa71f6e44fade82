#pragma once

// Helpers shared by the tests on every system: a scratch folder, whole-file
// reads and writes, and level texts made from grids. Paths are strings as
// the byte files take them: in UTF-8 on Windows.

#include "game/game_image.h"
#include "game/types.h"
#include "platform/io/fault_injection.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tolvane::test {

using Bytes = std::vector<std::uint8_t>;

// A fresh folder that is removed with everything in it at the end of scope.
class TempDir {
public:
    // In the system's folder for temporary files, or in base.
    explicit TempDir(const std::filesystem::path &base = std::filesystem::temp_directory_path());
    ~TempDir();
    TempDir(const TempDir &) = delete;
    TempDir &operator=(const TempDir &) = delete;

    const std::filesystem::path &path() const { return path_; }
    std::string operator/(const std::string &name) const;
    // text with every "@" standing for the folder: "@out.fxe" names out.fxe in it.
    std::string Resolve(std::string text) const;
    // The names in the folder, sorted, to show that no temporary file was left.
    std::vector<std::string> Names() const;

private:
    std::filesystem::path path_;
};

// The names in a folder, sorted.
std::vector<std::string> FolderNames(const std::filesystem::path &folder);

// A path as a string that the byte files take, and back.
std::string PathText(const std::filesystem::path &path);
std::filesystem::path PathOf(const std::string &text);

void WriteFile(const std::string &path, const std::string &content);
Bytes ReadFile(const std::string &path);
Bytes BytesOf(const std::string &text);
// a followed by b. A test file makes it visible with "using test::operator+;".
Bytes operator+(Bytes a, const Bytes &b);
// The bytes of text in place, as the reader takes them.
std::span<const std::uint8_t> Span(std::string_view text);
// The bytes that a save of image writes.
Bytes BytesOf(const GameImage &image);
std::string TestData(const std::string &name);

// The built-in game file's bytes.
Bytes TemplateBytes();
// base, a game file, with sample grids of the seed placed as the given
// levels and the bytes at the given offsets outside the level table changed.
Bytes ChangedGame(const Bytes &base, std::initializer_list<int> levels, std::initializer_list<std::size_t> outside = {},
                  int seed = 0);

// Bytes that differ from their neighbours, so that a byte taken from the
// wrong place shows.
Bytes Noise(std::size_t size, std::uint32_t seed);

// n values of 1, each after a blank.
std::string Ones(int n);
// The text as UTF-16 with the low byte first, as some editors save it.
std::string Utf16(std::string_view ascii);

// A grid whose every cell differs from that of any built-in level: the
// built-in levels use only codes below BuiltInTileCodes.
LevelGrid SampleGrid(std::uint8_t seed);
// A level text for grid as an author would write it: a title line, "{",
// rows of comma-separated values, "}", with the given line end.
std::string LevelTextFor(const LevelGrid &grid, const std::string &lineEnd = "\r\n");

// The byte files' fault seam (platform/io/fault_injection.h) set to hook
// for as long as this lives.
struct Hooked {
    explicit Hooked(platform::fault_injection::Hook hook) { platform::fault_injection::SetHook(std::move(hook)); }
    ~Hooked() { platform::fault_injection::SetHook({}); }
    Hooked(const Hooked &) = delete;
    Hooked &operator=(const Hooked &) = delete;
};

// The call by which the fault seam tells of a read of a file, as the byte
// files of each system name it.
#ifdef _WIN32
inline constexpr std::string_view ReadCall = "ReadFile";
#else
inline constexpr std::string_view ReadCall = "read";
#endif

// Runs operation, which must throw an E, and returns what it threw; records
// a failure and returns nothing when it throws nothing.
template <class E, class Operation>
std::optional<E> Thrown(Operation &&operation)
{
    try {
        operation();
    } catch (const E &error) {
        return error;
    }
    ADD_FAILURE() << "nothing was thrown";
    return std::nullopt;
}

// Prints a case of a test table as its name. A test file makes it visible
// to GoogleTest with "using test::PrintTo;" beside its cases.
template <class Case>
requires requires(const Case &c)
{
    c.name;
}
void PrintTo(const Case &c, std::ostream *os)
{
    *os << c.name;
}

// Names parameterised tests after the name field of their case.
struct CaseName {
    template <class Case>
    std::string operator()(const testing::TestParamInfo<Case> &info) const
    {
        return info.param.name;
    }
};

} // namespace tolvane::test
