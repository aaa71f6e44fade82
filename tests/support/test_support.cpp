#include "tests/support/test_support.h"

#include "game/game_template.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <grp.h>
#include <iterator>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

namespace tolvane::test {

TempDir::TempDir(const std::filesystem::path &base)
{
    std::string pattern = (base / "tolvane-test-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("cannot make a scratch folder");
    path_ = pattern;
}

TempDir::~TempDir()
{
    std::error_code ignored;
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all, ignored);
    std::filesystem::remove_all(path_, ignored);
}

std::string TempDir::Resolve(std::string text) const
{
    const std::string folder = path_.string() + "/";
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
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

void WriteFile(const std::string &path, const std::string &content)
{
    std::ofstream out(path, std::ios::binary);
    out << content;
    if (!out)
        throw std::runtime_error("cannot write " + path);
}

Bytes ReadFile(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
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
    return {reinterpret_cast<const std::uint8_t *>(text.data()), text.size()};
}

Bytes BytesOf(const GameImage &image)
{
    return image.Bytes();
}

int AsNobody(const std::function<int()> &what)
{
    constexpr uid_t Nobody = 65534;
    int pipe[2];
    if (::pipe(pipe) != 0)
        throw std::runtime_error("no pipe");
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipe[0]);
        int result = -1;
        bool dropped = ::setgroups(0, nullptr) == 0 && ::setgid(Nobody) == 0 && ::setuid(Nobody) == 0;
        if (dropped)
            result = what();
        const int message[2] = {dropped ? 1 : 0, result};
        (void)!::write(pipe[1], message, sizeof message);
        ::_exit(0);
    }
    ::close(pipe[1]);
    int message[2] = {0, 0};
    const bool got = ::read(pipe[0], message, sizeof message) == sizeof message;
    ::close(pipe[0]);
    ::waitpid(child, nullptr, 0);
    if (!got || message[0] != 1)
        throw std::runtime_error("cannot run as the user nobody");
    return message[1];
}

std::string TestData(const std::string &name)
{
    return std::string(TOLVANE_TEST_DATA_DIR) + "/" + name;
}

Bytes TemplateBytes()
{
    return Bytes(GameTemplate().begin(), GameTemplate().end());
}

Bytes ChangedGame(const Bytes &base, std::initializer_list<int> levels, std::initializer_list<std::size_t> outside,
                  int seed)
{
    GameImage image{std::span<const std::uint8_t, GameImageSize>(base)};
    for (const int k : levels)
        image.PlaceLevel(k, SampleGrid(static_cast<std::uint8_t>(seed + k)));
    Bytes bytes = image.Bytes();
    for (const std::size_t offset : outside)
        bytes[offset] ^= 0xFF;
    return bytes;
}

Bytes Noise(std::size_t size, std::uint32_t seed)
{
    Bytes bytes(size);
    for (std::uint8_t &byte : bytes) {
        seed = seed * 1'103'515'245 + 12'345;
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
    for (char c : ascii)
        text += std::string{c, '\0'};
    return text;
}

LevelGrid SampleGrid(std::uint8_t seed)
{
    LevelGrid grid{};
    for (std::size_t i = 0; i < grid.size(); ++i)
        grid[i] = static_cast<std::uint8_t>(BuiltInTileCodes + (seed + i * 7) % (256 - BuiltInTileCodes));
    return grid;
}

std::string LevelTextFor(const LevelGrid &grid, const std::string &lineEnd)
{
    std::string text = "My level" + lineEnd + "{" + lineEnd;
    for (int r = 0; r < LevelRows; ++r) {
        for (int c = 0; c < LevelColumns; ++c)
            text += std::to_string(grid[CellIndex(r, c)]) + ", ";
        text += lineEnd;
    }
    return text + "}" + lineEnd;
}

} // namespace tolvane::test
