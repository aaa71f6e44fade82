// Makes the stand-in game template that a build carries when no copy of the game
// file is supplied, and checks that a supplied file is such a copy.
//
//   tolvane-template generate OUTPUT
//   tolvane-template check FILE

#include "game/format.h"
#include "game/game_file_check.h"
#include "game/messages.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace tolvane;
using Bytes = std::vector<std::uint8_t>;

// Where the stand-in puts its header texts and icon: a layout of its own
// that fills the header up to the program part.
constexpr std::size_t TitleOffset = 8;
constexpr std::size_t AuthorOffset = 40;
constexpr std::size_t IconOffset = 104;
constexpr std::size_t IconSide = 32;
static_assert(IconOffset + IconSide * IconSide == FxeProgramOffset);

constexpr std::string_view Title = "Tolvane (stand-in image)";
constexpr std::string_view Author = "Tolvane Editor build tools";

// A fixed sequence, so that every build makes the same bytes.
class XorShift {
public:
    std::uint32_t Next()
    {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return state_;
    }

private:
    std::uint32_t state_ = 0x7012'A4E5;
};

void PutLittleEndian32(Bytes &bytes, std::size_t offset, std::uint32_t value)
{
    for (std::size_t i = 0; i < 4; ++i)
        bytes[offset + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

Bytes StandInTemplate()
{
    XorShift random;
    Bytes bytes(GameImageSize);
    // Bytes that differ from their neighbours everywhere, so that a byte
    // copied to a wrong place shows.
    std::generate(bytes.begin(), bytes.end(), [&] { return static_cast<std::uint8_t>(random.Next() >> 24); });

    std::copy(FxeMagic.begin(), FxeMagic.end(), bytes.begin());
    PutLittleEndian32(bytes, FxeLengthOffset, FxeLengthValue);
    std::fill(bytes.begin() + TitleOffset, bytes.begin() + IconOffset, 0);
    std::copy(Title.begin(), Title.end(), bytes.begin() + TitleOffset);
    std::copy(Author.begin(), Author.end(), bytes.begin() + AuthorOffset);
    for (std::size_t y = 0; y < IconSide; ++y)
        for (std::size_t x = 0; x < IconSide; ++x)
            bytes[IconOffset + y * IconSide + x] = static_cast<std::uint8_t>(((x / 4) ^ (y / 4)) % 16);

    for (int k = 1; k <= LevelCount; ++k)
        for (std::size_t i = 0; i < LevelGridSize; ++i)
            bytes[LevelEntryOffset(k) + i] = static_cast<std::uint8_t>(random.Next() % BuiltInTileCodes);
    std::copy(Level1FirstRow.begin(), Level1FirstRow.end(), bytes.begin() + LevelEntryOffset(1));
    return bytes;
}

// Why the bytes are not a copy of the game file; empty when they are. A
// game file of Tolvane that tolvane-build takes may hold any levels; a copy
// of the game file itself holds the game's own first row of level 1.
std::string Mismatch(const Bytes &file)
{
    if (const auto mismatch = FindGameFileMismatch(file.size(), file))
        return MismatchText(*mismatch);
    if (!std::equal(Level1FirstRow.begin(), Level1FirstRow.end(), file.begin() + LevelEntryOffset(1)))
        return "the first row of level 1 is not where the game keeps it";
    return {};
}

int Generate(const char *path)
{
    const Bytes bytes = StandInTemplate();
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char *>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) {
        std::cerr << "tolvane-template: cannot write " << path << "\n";
        return 1;
    }
    return 0;
}

int Check(const char *path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::cout << path << " cannot be read\n";
        return 1;
    }
    const Bytes file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string mismatch = Mismatch(file);
    if (!mismatch.empty()) {
        std::cout << path << " is not a copy of the game file: " << mismatch << "\n";
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    const std::string_view command = argc == 3 ? argv[1] : "";
    if (command == "generate")
        return Generate(argv[2]);
    if (command == "check")
        return Check(argv[2]);
    std::cerr << "usage: tolvane-template generate OUTPUT | check FILE\n";
    return 2;
}
