#pragma once

// Helpers shared by the tests: a scratch folder, whole-file reads and
// writes, and level texts made from grids.

#include "game/game_image.h"
#include "game/types.h"
#include "platform/io/fault_injection.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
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
    std::string operator/(const std::string &name) const { return (path_ / name).string(); }
    // text with every "@" standing for the folder: "@out.fxe" names out.fxe in it.
    std::string Resolve(std::string text) const;
    // The names in the folder, sorted, to show that no temporary file was left.
    std::vector<std::string> Names() const;

private:
    std::filesystem::path path_;
};

// The names in a folder, sorted.
std::vector<std::string> FolderNames(const std::filesystem::path &folder);

void WriteFile(const std::string &path, const std::string &content);
Bytes ReadFile(const std::string &path);
Bytes BytesOf(const std::string &text);
// The bytes of text in place, as the reader takes them.
std::span<const std::uint8_t> Span(std::string_view text);
// The bytes that a save of image writes.
Bytes BytesOf(const GameImage &image);
std::string TestData(const std::string &name);

// The built-in game file's bytes.
Bytes TemplateBytes();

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

// Runs what in a child process that has dropped to the user nobody, and
// returns what it returns; we must be root. Throws std::runtime_error when
// the child cannot be made or cannot drop.
int AsNobody(const std::function<int()> &what);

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
