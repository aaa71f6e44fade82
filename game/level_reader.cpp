#include "game/level_reader.h"

#include "game/level_csv.h"
#include "game/messages.h"
#include "platform/io/byte_file.h"
#include "platform/io/standard_streams.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <vector>

namespace tolvane {
namespace {

constexpr std::uint8_t PreambleEnd = '{';
constexpr std::uint8_t LineEnd = '\n';
constexpr int MaxDigits = 3;
// About what cat reads at a time: large enough that a long preamble costs
// what copying it from the disk cache costs.
constexpr std::size_t ReadBlockSize = std::size_t{128} * 1024;

bool IsDigit(std::uint8_t byte)
{
    return byte >= '0' && byte <= '9';
}

bool IsByteOrderMark(std::uint8_t first, std::uint8_t second)
{
    return (first == 0xFF && second == 0xFE) || (first == 0xFE && second == 0xFF);
}

// A count that stops at the largest int rather than overflow, in a text
// of more than two thousand million lines.
void Count(int &n)
{
    if (n < INT_MAX)
        ++n;
}

// Moves at on over byte.
void Advance(TextPosition &at, std::uint8_t byte)
{
    if (byte == LineEnd) {
        Count(at.line);
        at.column = 1;
    } else {
        Count(at.column);
    }
}

// A level text, read as a CSV text too while no "{" has been found in it
// when its file is one that may be CSV.
class LevelReading {
public:
    LevelReading(const std::string &path, LevelObserver *observer) : parser_(observer)
    {
        if (IsCsvPath(path))
            csv_.emplace();
    }

    bool wantsMore() const noexcept { return parser_.wantsMore(); }

    void Feed(std::span<const std::uint8_t> bytes)
    {
        parser_.Feed(bytes);
        if (!csv_)
            return;
        if (parser_.braceFound())
            csv_.reset();
        else
            csv_->Feed(bytes);
    }

    // The grid once the input has ended, or the error of a text that ends
    // too soon or of a CSV text that is not one of a level.
    LevelGrid Finish(const std::string &path, std::optional<int> slot)
    {
        parser_.Finish();
        if (csv_ && !parser_.braceFound()) {
            csv_->Finish();
            if (const auto &fault = csv_->fault()) {
                const platform::Cause code = fault->kind == CsvFault::Kind::FewRows
                                                 ? platform::io_code::ReadBeyondEndOfFile
                                                 : platform::io_code::InvalidFormat;
                throw FileError(code, path, slot, *fault);
            }
            return csv_->grid();
        }
        if (!parser_.complete())
            throw FileError(platform::io_code::ReadBeyondEndOfFile, path, FileRole::LevelFile, slot,
                            LevelShortfall{parser_.braceFound(), parser_.valuesRead()});
        return parser_.grid();
    }

private:
    LevelParser parser_;
    std::optional<LevelCsvParser> csv_;
};

// Feeds what source reads to reading for as long as it wants more, and
// gives the grid. Every failure is a FileError of a level file named path.
template <class Source>
LevelGrid Read(LevelReading reading, const std::string &path, std::optional<int> slot, Source &&open)
{
    try {
        auto source = open();
        std::vector<std::uint8_t> block(ReadBlockSize);
        while (reading.wantsMore()) {
            const std::size_t count = source.Read(block);
            if (count == 0)
                break;
            reading.Feed(std::span(block).first(count));
        }
    } catch (const platform::InOutError &failure) {
        throw FileError(failure, FileRole::LevelFile, slot);
    }
    return reading.Finish(path, slot);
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
        next = SkipPreamble(begin, end);
        if (next == end)
            return bytes.size();
    }
    while (next != end && wantsMore()) {
        const std::uint8_t byte = *next++;
        if (observer_)
            Observe({&byte, 1});
        if (IsDigit(byte)) {
            if (digits_ == 0) {
                valueStart_ = position_;
                continuesRun_ = splitAfter_;
            }
            splitAfter_ = false;
            value_ = value_ * 10 + static_cast<unsigned>(byte - '0');
            if (++digits_ == MaxDigits)
                StoreValue();
        } else {
            splitAfter_ = false;
            if (digits_ > 0)
                StoreValue();
        }
        if (observer_)
            Advance(position_, byte);
    }
    return static_cast<std::size_t>(next - begin);
}

// Where the values begin, just after the "{", or end when the bytes hold none.
const std::uint8_t *LevelParser::SkipPreamble(const std::uint8_t *begin, const std::uint8_t *end)
{
    const auto *brace =
        static_cast<const std::uint8_t *>(std::memchr(begin, PreambleEnd, static_cast<std::size_t>(end - begin)));
    const std::uint8_t *const skipped = brace ? brace + 1 : end;
    inPreamble_ = brace == nullptr;
    if (observer_) {
        Observe({begin, skipped});
        for (const std::uint8_t *at = begin; at != skipped; ++at) {
            const auto *line =
                static_cast<const std::uint8_t *>(std::memchr(at, LineEnd, static_cast<std::size_t>(skipped - at)));
            if (line == nullptr) {
                position_.column =
                    static_cast<int>(std::min<std::ptrdiff_t>(position_.column + (skipped - at), INT_MAX));
                break;
            }
            Count(position_.line);
            position_.column = 1;
            at = line;
        }
    }
    return skipped;
}

// The signs of UTF-16 in bytes, which begin at position_.
void LevelParser::Observe(std::span<const std::uint8_t> bytes)
{
    for (std::size_t i = 0; i < bytes.size() && bytesSeen_ < 2; ++i, ++bytesSeen_) {
        if (bytesSeen_ == 1 && IsByteOrderMark(firstByte_, bytes[i]))
            observer_->ByteOrderMark();
        firstByte_ = bytes[i];
    }
    if (nulSeen_)
        return;
    const auto *nul = static_cast<const std::uint8_t *>(std::memchr(bytes.data(), '\0', bytes.size()));
    if (nul == nullptr)
        return;
    nulSeen_ = true;
    // Where the NUL is, counted on from position_ over the bytes before it.
    TextPosition at = position_;
    for (const std::uint8_t *byte = bytes.data(); byte != nul; ++byte)
        Advance(at, *byte);
    observer_->NulByte(at);
}

void LevelParser::Finish()
{
    if (digits_ > 0 && wantsMore())
        StoreValue();
}

void LevelParser::StoreValue()
{
    if (values_ < LevelGridSize)
        grid_[values_] = static_cast<std::uint8_t>(value_ % static_cast<unsigned>(TileCodes));
    if (observer_)
        observer_->Value({values_, valueStart_, value_, digits_, continuesRun_});
    splitAfter_ = digits_ == MaxDigits;
    ++values_;
    value_ = 0;
    digits_ = 0;
}

LevelGrid ParseLevelText(std::span<const std::uint8_t> text, const std::string &path, LevelObserver *observer)
{
    LevelReading reading(path, observer);
    reading.Feed(text);
    return reading.Finish(path, std::nullopt);
}

LevelGrid ReadLevelFile(const std::string &path, std::optional<int> slot, LevelObserver *observer)
{
    return Read(LevelReading(path, observer), path, slot, [&] { return platform::InputFile(path); });
}

LevelGrid ReadLevelStandardInput(std::optional<int> slot, LevelObserver *observer)
{
    const std::string name(StandardInputName);
    return Read(LevelReading(name, observer), name, slot, [&] { return platform::StandardInput(name); });
}

} // namespace tolvane
