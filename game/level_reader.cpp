#include "game/level_reader.h"

#include "platform/io/byte_file.h"

#include <cstring>
#include <vector>

namespace tolvane {
namespace {

constexpr std::uint8_t PreambleEnd = '{';
constexpr int MaxDigits = 3;
constexpr unsigned TileCodes = 256;
// About what cat reads at a time: large enough that a long preamble costs
// what copying it from the disk cache costs.
constexpr std::size_t ReadBlockSize = std::size_t{128} * 1024;

bool IsDigit(std::uint8_t byte)
{
    return byte >= '0' && byte <= '9';
}

// The grid once the input has ended, or the error of a file that ends too soon.
LevelGrid FinishedGrid(LevelParser &parser, const std::string &path, std::optional<int> slot)
{
    parser.Finish();
    if (!parser.complete())
        throw FileError(platform::io_code::ReadBeyondEndOfFile, path, FileRole::LevelFile, slot,
                        LevelShortfall{parser.braceFound(), parser.valuesRead()});
    return parser.grid();
}

} // namespace

std::size_t LevelParser::Feed(std::span<const std::uint8_t> bytes)
{
    if (bytes.empty())
        return 0;
    const std::uint8_t *const begin = bytes.data();
    const std::uint8_t *const end = begin + bytes.size();
    const std::uint8_t *next = begin;
    if (inPreamble_) {
        next = static_cast<const std::uint8_t *>(std::memchr(begin, PreambleEnd, bytes.size()));
        if (next == nullptr)
            return bytes.size();
        ++next;
        inPreamble_ = false;
    }
    while (next != end && !complete()) {
        const std::uint8_t byte = *next++;
        if (IsDigit(byte)) {
            value_ = value_ * 10 + static_cast<unsigned>(byte - '0');
            if (++digits_ == MaxDigits)
                StoreValue();
        } else if (digits_ > 0) {
            StoreValue();
        }
    }
    return static_cast<std::size_t>(next - begin);
}

void LevelParser::Finish()
{
    if (digits_ > 0 && !complete())
        StoreValue();
}

void LevelParser::StoreValue()
{
    grid_[values_++] = static_cast<std::uint8_t>(value_ % TileCodes);
    value_ = 0;
    digits_ = 0;
}

LevelGrid ParseLevelText(std::span<const std::uint8_t> text, const std::string &path)
{
    LevelParser parser;
    parser.Feed(text);
    return FinishedGrid(parser, path, std::nullopt);
}

LevelGrid ReadLevelFile(const std::string &path, std::optional<int> slot)
{
    LevelParser parser;
    try {
        platform::InputFile file(path);
        std::vector<std::uint8_t> block(ReadBlockSize);
        while (!parser.complete()) {
            const std::size_t count = file.Read(block);
            if (count == 0)
                break;
            parser.Feed(std::span(block).first(count));
        }
    } catch (const platform::InOutError &failure) {
        throw FileError(failure, FileRole::LevelFile, slot);
    }
    return FinishedGrid(parser, path, slot);
}

} // namespace tolvane
