#include "game/level_reader.h"

#include "game/level_csv.h"
#include "game/messages.h"
#include "platform/io/byte_file.h"
#include "platform/io/standard_streams.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

// The values after the grid are scanned this many bytes at a time, a bit
// for each.
constexpr std::size_t ChunkSize = 64;
// Bits 0, 3, 6 and so on to 63.
constexpr std::uint64_t EveryThird = 0x9249249249249249;

// Which of size bytes, at most a chunk, are digits, as bits.
std::uint64_t DigitBits(const std::uint8_t *bytes, std::size_t size)
{
    std::uint64_t digits = 0;
#if defined(__SSE2__)
    if (size == ChunkSize) {
        // Moved so that "0" to "9" are the ten lowest signed bytes: a digit
        // is then a byte below the eleventh.
        const __m128i shift = _mm_set1_epi8(static_cast<char>(0x80 - '0'));
        const __m128i pastNine = _mm_set1_epi8(static_cast<char>(0x80 + 10));
        for (std::size_t at = 0; at < ChunkSize; at += 16) {
            const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i *>(bytes + at));
            const int found = _mm_movemask_epi8(_mm_cmplt_epi8(_mm_add_epi8(x, shift), pastNine));
            digits |= static_cast<std::uint64_t>(static_cast<unsigned>(found)) << at;
        }
        return digits;
    }
#endif
    for (std::size_t i = 0; i < size; ++i)
        digits |= static_cast<std::uint64_t>(IsDigit(bytes[i])) << i;
    return digits;
}

// The digits among size bytes that begin a value, as bits, for the digits
// given as bits: a digit begins one where the value before has ended, after
// a byte that is no digit or after three digits. phase counts the digits of
// the run since its last value began, modulo three, and recent tells which
// of the last three bytes were digits, the last in bit 2; both go on from
// one chunk to the next.
std::uint64_t ValueStarts(std::uint64_t digits, std::size_t size, int &phase, unsigned &recent)
{
    static_assert(ChunkSize % MaxDigits == 1, "a chunk of digits moves the phase on by one");
    if (size == ChunkSize) {
        if (digits == ~std::uint64_t{0}) {
            // The next value begins after 3 - phase digits, modulo three.
            constexpr std::uint64_t StartsAt[MaxDigits] = {EveryThird, EveryThird << 2, EveryThird << 1};
            const std::uint64_t starts = StartsAt[phase];
            phase = phase == MaxDigits - 1 ? 0 : phase + 1;
            recent = 7;
            return starts;
        }
        // The digits with a digit before them, one, two or three bytes back.
        const auto after = [&](int k) { return (digits << k) | (recent >> (MaxDigits - k)); };
        // With no digit after three others, every value begins a run, and the
        // last run has at most three digits.
        if ((digits & after(1) & after(2) & after(3)) == 0) {
            // The phase after the last run, from the last three bytes, the
            // last in bit 2: as many as end the chunk in digits, modulo three.
            constexpr int PhaseAfter[8] = {0, 0, 0, 0, 1, 1, 2, 0};
            const std::uint64_t starts = digits & ~after(1);
            recent = static_cast<unsigned>(digits >> (ChunkSize - MaxDigits));
            phase = PhaseAfter[recent];
            return starts;
        }
    }
    std::uint64_t starts = 0;
    for (std::size_t i = 0; i < size; ++i) {
        const bool digit = ((digits >> i) & 1) != 0;
        if (digit && phase == 0)
            starts |= std::uint64_t{1} << i;
        phase = digit ? (phase + 1) % MaxDigits : 0;
        recent = (recent >> 1) | (digit ? 4U : 0U);
    }
    return starts;
}

// How many bits are set. std::popcount would call a routine of the
// compiler's where the instruction set in use has no such instruction.
int CountBits(std::uint64_t bits)
{
    bits -= (bits >> 1) & 0x5555555555555555;
    bits = (bits & 0x3333333333333333) + ((bits >> 2) & 0x3333333333333333);
    bits = (bits + (bits >> 4)) & 0x0F0F0F0F0F0F0F0F;
    return static_cast<int>((bits * 0x0101010101010101) >> 56);
}

// n added to a count, stopping at the largest int.
int Added(int count, std::uint64_t n)
{
    return static_cast<int>(std::min<std::uint64_t>(static_cast<std::uint64_t>(count) + n, INT_MAX));
}

// How many line ends there are among the bytes from begin to end.
std::uint64_t CountLineEnds(const std::uint8_t *begin, const std::uint8_t *end)
{
    std::uint64_t count = 0;
#if defined(__SSE2__)
    // Counted in each byte of a register, 255 rows at most, then added up.
    constexpr std::ptrdiff_t Row = 16;
    constexpr std::ptrdiff_t Rows = 255;
    const __m128i lineEnd = _mm_set1_epi8(static_cast<char>(LineEnd));
    while (end - begin >= Row) {
        __m128i counts = _mm_setzero_si128();
        const std::uint8_t *const stop = begin + std::min(Rows, (end - begin) / Row) * Row;
        for (; begin != stop; begin += Row)
            counts = _mm_sub_epi8(counts,
                                  _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i *>(begin)), lineEnd));
        const __m128i sums = _mm_sad_epu8(counts, _mm_setzero_si128());
        count += static_cast<std::uint64_t>(_mm_cvtsi128_si64(sums)) +
                 static_cast<std::uint64_t>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(sums, sums)));
    }
#endif
    return count + static_cast<std::uint64_t>(std::count(begin, end, LineEnd));
}

// Where end is in a text when begin is at from.
TextPosition Advanced(TextPosition from, const std::uint8_t *begin, const std::uint8_t *end)
{
    const std::uint64_t lines = CountLineEnds(begin, end);
    if (lines == 0)
        return {from.line, Added(from.column, static_cast<std::uint64_t>(end - begin))};
    const auto last = std::find(std::make_reverse_iterator(end), std::make_reverse_iterator(begin), LineEnd);
    return {Added(from.line, lines), Added(1, static_cast<std::uint64_t>(last - std::make_reverse_iterator(end)))};
}

// A level text, read as a CSV text too while no "{" has been found in it
// when its file is one that may be CSV.
class LevelReading {
public:
    LevelReading(const std::string &path, LevelObserver *observer, std::uint64_t afterGridLimit = WholeText)
        : parser_(observer, afterGridLimit)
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
        if (complete())
            return static_cast<std::size_t>(ScanAfterGrid(next, end) - begin);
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
    if (digits_ > 0 && !complete())
        StoreValue();
    if (observer_ && complete())
        observer_->AfterGridEnds(after_);
}

// Past the grid only what a check tells of is wanted: how many values there
// are and where the first begins, and where the first NUL byte is. The bytes
// are taken a chunk at a time, their digits as bits, and lines are counted
// only while a place is still to be told, so that a long text after the
// grid costs about what reading it costs.
const std::uint8_t *LevelParser::ScanAfterGrid(const std::uint8_t *begin, const std::uint8_t *end)
{
    const auto size = static_cast<std::uint64_t>(end - begin);
    const std::uint64_t allowed = std::min(size, afterGridLimit_ - afterGridBytes_);
    const std::uint8_t *const stop = begin + allowed;
    const std::uint8_t *first = nullptr;
    // Kept apart from the members while the bytes are scanned, which could
    // otherwise be them.
    int phase = runPhase_;
    unsigned recent = recentDigits_;
    std::size_t values = after_.values;
    for (const std::uint8_t *at = begin; at != stop;) {
        const auto chunk = static_cast<std::size_t>(std::min<std::ptrdiff_t>(stop - at, ChunkSize));
        const std::uint64_t starts = ValueStarts(DigitBits(at, chunk), chunk, phase, recent);
        if (starts != 0 && values == 0)
            first = at + std::countr_zero(starts);
        values += static_cast<std::size_t>(CountBits(starts));
        at += chunk;
    }
    runPhase_ = phase;
    recentDigits_ = recent;
    after_.values = values;
    if (first)
        after_.first = Advanced(position_, begin, first);
    if (!nulSeen_)
        if (const auto *nul = static_cast<const std::uint8_t *>(std::memchr(begin, 0, allowed))) {
            nulSeen_ = true;
            observer_->NulByte(Advanced(position_, begin, nul));
        }
    if (after_.values == 0 || !nulSeen_)
        position_ = Advanced(position_, begin, stop);
    afterGridBytes_ += allowed;
    after_.stopped = allowed < size;
    return stop;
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

LevelGrid ReadLevelFile(const std::string &path, std::optional<int> slot, LevelObserver *observer,
                        std::uint64_t afterGridLimit)
{
    return Read(LevelReading(path, observer, afterGridLimit), path, slot, [&] { return platform::InputFile(path); });
}

LevelGrid ReadLevelStandardInput(std::optional<int> slot, LevelObserver *observer)
{
    const std::string name(StandardInputName);
    return Read(LevelReading(name, observer), name, slot, [&] { return platform::StandardInput(name); });
}

} // namespace tolvane
