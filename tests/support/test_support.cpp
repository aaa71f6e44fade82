/*
 * Gives the tests their folders, files and sample data. TempDir owns a folder for the length of a
 * test and turns names into paths in it, while the free functions read and write whole files as
 * bytes. The grids and noise depend only on their seeds, so a test can build the same data twice
 * and compare.
 */
#include "tests/support/test_support.h"

#include "game/game_template.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>

namespace tolvane::test {

TempDir::TempDir(const std::filesystem::path &base)
{
    std::random_device random;
    for (;;) {
        path_ = base / ("tolvane-test-" + std::to_string(random()));
        // False means that the name is taken, and another number is tried; other errors throw.
        if (std::filesystem::create_directory(path_))
            break;
    }
    // As private as mkdtemp makes it, where the system has such permissions.
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all);
}

TempDir::~TempDir()
{
    namespace fs = std::filesystem;
    // Every call below takes an error code, as a destructor must not throw.
    std::error_code ignored;
    // What a test made read-only goes too: on Windows a read-only file is
    // not removed. Links are not followed out of the folder.
    fs::permissions(path_, fs::perms::owner_all, ignored);
    // Each entry gets its permissions before the increment, which has to open it if it is a
    // folder.
    for (auto entry = fs::recursive_directory_iterator(path_, ignored); entry != fs::recursive_directory_iterator();
         entry.increment(ignored))
        fs::permissions(entry->path(), fs::perms::owner_all, fs::perm_options::add | fs::perm_options::nofollow,
                        ignored);
    fs::remove_all(path_, ignored);
}

std::string TempDir::operator/(const std::string &name) const
{
    return PathText(path_ / PathOf(name));
}

std::string TempDir::Resolve(std::string text) const
{
    const std::string folder = PathText(path_) + "/";
    // The search goes on behind the inserted folder, so an "@" in the folder's own path is left
    // alone.
    for (auto at = text.find('@'); at != std::string::npos; at = text.find('@', at + folder.size()))
        text.replace(at, 1, folder);
    return text;
}

std::vector<std::string> TempDir::Names() const
{
    return FolderNames(path_);
}

std::vector<std::string> FolderNames(const std::filesystem::path &folder)
{
    std::vector<std::string> names;
    for (const auto &entry : std::filesystem::directory_iterator(folder))
        names.push_back(PathText(entry.path().filename()));
    // The directory iterator promises no order, and the tests compare whole lists.
    std::sort(names.begin(), names.end());
    return names;
}

std::string PathText(const std::filesystem::path &path)
{
    const std::u8string text = path.u8string();
    return {text.begin(), text.end()};
}

std::filesystem::path PathOf(const std::string &text)
{
    // The text is taken as UTF-8; from a plain std::string Windows would read it in the system's
    // code page.
    return std::u8string(text.begin(), text.end());
}

void WriteFile(const std::string &path, const std::string &content)
{
    // Binary, so that line ends reach the file as the test wrote them.
    std::ofstream out(PathOf(path), std::ios::binary);
    out << content;
    if (!out)
        throw std::runtime_error("cannot write " + path);
}

Bytes ReadFile(const std::string &path)
{
    std::ifstream in(PathOf(path), std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + path);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

Bytes BytesOf(const std::string &text)
{
    return Bytes(text.begin(), text.end());
}

Bytes operator+(Bytes a, const Bytes &b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

std::span<const std::uint8_t> Span(std::string_view text)
{
    // A view only: the text must outlive the span.
    return {reinterpret_cast<const std::uint8_t *>(text.data()), text.size()};
}

Bytes BytesOf(const GameImage &image)
{
    return image.Bytes();
}

std::string TestData(const std::string &name)
{
    return std::string(TOLVANE_TEST_DATA_DIR) + "/" + name;
}

Bytes TemplateBytes()
{
    return Bytes(GameTemplate().begin(), GameTemplate().end());
}

// Base must hold exactly GameImageSize bytes. Each listed level gets a grid of its own: seed 5 and
// level 3 give SampleGrid(8).
Bytes ChangedGame(const Bytes &base, std::initializer_list<int> levels, std::initializer_list<std::size_t> outside,
                  int seed)
{
    GameImage image{std::span<const std::uint8_t, GameImageSize>(base)};
    for (const int k : levels)
        image.PlaceLevel(k, SampleGrid(static_cast<std::uint8_t>(seed + k)));
    Bytes bytes = image.Bytes();
    // Flipping all bits changes the byte whatever it was; an offset listed twice would be changed
    // back.
    for (const std::size_t offset : outside)
        bytes[offset] ^= 0xFF;
    return bytes;
}

Bytes Noise(std::size_t size, std::uint32_t seed)
{
    Bytes bytes(size);
    for (std::uint8_t &byte : bytes) {
        seed = seed * 1'103'515'245 + 12'345;
        // The top byte is taken because the low bits of such a generator repeat after a short
        // period. Seed 1 becomes 1103527590, whose top byte is 65.
        byte = static_cast<std::uint8_t>(seed >> 24);
    }
    return bytes;
}

std::string Ones(int n)
{
    std::string text;
    for (int i = 0; i < n; ++i)
        text += " 1";
    return text;
}

std::string Utf16(std::string_view ascii)
{
    std::string text;
    // Low byte first and no byte order mark: "ab" becomes 61 00 62 00.
    for (char c : ascii)
        text += std::string{c, '\0'};
    return text;
}

LevelGrid SampleGrid(std::uint8_t seed)
{
    LevelGrid grid{};
    // The remainder keeps every cell between BuiltInTileCodes and 255, and the step of 7 makes
    // neighbours differ.
    for (std::size_t i = 0; i < grid.size(); ++i)
        grid[i] = static_cast<std::uint8_t>(BuiltInTileCodes + (seed + i * 7) % (256 - BuiltInTileCodes));
    return grid;
}

std::string LevelTextFor(const LevelGrid &grid, const std::string &lineEnd)
{
    std::string text = "My level" + lineEnd + "{" + lineEnd;
    for (int r = 0; r < LevelRows; ++r) {
        // A comma follows the last value of a row too.
        for (int c = 0; c < LevelColumns; ++c)
            text += std::to_string(grid[CellIndex(r, c)]) + ", ";
        text += lineEnd;
    }
    return text + "}" + lineEnd;
}

} // namespace tolvane::test
