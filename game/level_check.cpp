#include "game/level_check.h"

#include "game/level_reader.h"
#include "game/messages.h"

#include <algorithm>
#include <tuple>

namespace tolvane {
namespace {

constexpr unsigned LargestCode = 255;

// A value's digits as they stand, leading zeros included.
std::string Digits(const ReadValue &value)
{
    std::string digits = std::to_string(value.written);
    digits.insert(0, static_cast<std::size_t>(value.digits) - digits.size(), '0');
    return digits;
}

// Turns what the reader meets into warnings.
class WarningCollector final : public LevelObserver {
public:
    void Value(const ReadValue &value) override
    {
        if (!value.continuesRun)
            EndRun();
        if (run_.empty())
            runStart_ = value.position;
        run_.push_back(Digits(value));
        if (value.written > LargestCode)
            Add(value.position, LargeValueWarning(run_.back(), value.written % (LargestCode + 1)));
    }

    void NulByte(TextPosition position) override
    {
        if (!utf16_)
            Add(position, NulByteWarning());
        utf16_ = true;
    }

    // Told before any NUL byte, which cannot be part of the mark.
    void ByteOrderMark() override
    {
        Add({}, ByteOrderMarkWarning());
        utf16_ = true;
    }

    void AfterGridEnds(const AfterGrid &after) override { after_ = after; }

    // Whether the text after the grid was looked at only in part.
    bool stopped() const { return after_.stopped; }

    // The warnings once the text has ended, in the order of their places.
    std::vector<LevelWarning> Finish(bool braceFound)
    {
        EndRun();
        if (!braceFound)
            Add({}, NoBraceWarning());
        if (after_.values > 0)
            Add(after_.first, ValuesAfterGridWarning(after_.values));
        std::stable_sort(warnings_.begin(), warnings_.end(), [](const LevelWarning &a, const LevelWarning &b) {
            return std::tie(a.line, a.column) < std::tie(b.line, b.column);
        });
        return std::move(warnings_);
    }

private:
    void Add(TextPosition position, std::string text)
    {
        warnings_.push_back({position.line, position.column, std::move(text)});
    }

    void EndRun()
    {
        if (run_.size() > 1) {
            std::string digits;
            for (const std::string &value : run_)
                digits += value;
            Add(runStart_, SplitRunWarning(digits, run_));
        }
        run_.clear();
    }

    std::vector<LevelWarning> warnings_;
    std::vector<std::string> run_;
    TextPosition runStart_;
    AfterGrid after_;
    bool utf16_ = false;
};

// Runs read, a reader told what it meets, and makes its result a check.
template <class Reader>
LevelCheck Check(Reader &&read)
{
    WarningCollector collector;
    LevelCheck check;
    bool braceFound = true;
    try {
        check.grid = read(&collector);
    } catch (const FileError &error) {
        check.error = error;
        if (const auto shortfall = error.shortfall())
            braceFound = shortfall->braceFound;
    }
    check.warnings = collector.Finish(braceFound);
    check.stoppedAfterGrid = collector.stopped();
    return check;
}

} // namespace

LevelCheck CheckLevelFile(const std::string &path, std::optional<int> slot, std::uint64_t afterGridLimit)
{
    return Check([&](LevelObserver *observer) { return ReadLevelFile(path, slot, observer, afterGridLimit); });
}

LevelCheck CheckLevelText(std::span<const std::uint8_t> text, const std::string &path)
{
    return Check([&](LevelObserver *observer) { return ParseLevelText(text, path, observer); });
}

LevelCheck CheckLevelStandardInput(std::optional<int> slot)
{
    return Check([&](LevelObserver *observer) { return ReadLevelStandardInput(slot, observer); });
}

} // namespace tolvane
