#include "ui/slot_preview.h"

#include "game/level_check.h"
#include "game/messages.h"

#include <algorithm>

namespace tolvane {
namespace {

// A tooltip reads a handful of warnings; a file can hold hundreds.
constexpr std::size_t WarningsShown = 5;
// A pointer at rest waits for the tooltip: only the start of what follows
// the grid, which a save never reads, is looked at for warnings.
constexpr std::uint64_t CheckedAfterGrid = std::uint64_t{1} << 20;

// "Line 3, column 5: 300 is above 255 and is read as 44."
std::string WarningSentence(const LevelWarning &warning)
{
    return "Line " + std::to_string(warning.line) + ", column " + std::to_string(warning.column) + ": " + warning.text +
           ".";
}

void AddFailure(std::vector<std::string> &notes, const FileError &error)
{
    const FailureReport report = DescribeFailure(error);
    notes.push_back(report.text);
    const std::string detail = ErrorBoxDetail(report);
    for (std::size_t start = 0; start <= detail.size();) {
        const std::size_t end = std::min(detail.find('\n', start), detail.size());
        notes.push_back(detail.substr(start, end - start));
        start = end + 1;
    }
}

void AddWarnings(std::vector<std::string> &notes, const std::vector<LevelWarning> &warnings)
{
    for (std::size_t i = 0; i < warnings.size() && i < WarningsShown; ++i)
        notes.push_back(WarningSentence(warnings[i]));
    if (warnings.size() > WarningsShown) {
        const std::size_t more = warnings.size() - WarningsShown;
        notes.push_back("And " + std::to_string(more) + " more warning" + (more == 1 ? "." : "s."));
    }
}

} // namespace

SlotPreview PreviewSlot(const GameImage &image, int k, const LevelSlot &slot)
{
    SlotPreview preview{"Level " + SlotCaption(k), {}, std::nullopt, {}};
    if (slot.selected && !slot.path.empty()) {
        const LevelCheck check = CheckLevelFile(slot.path, k, CheckedAfterGrid);
        preview.source = slot.path;
        preview.grid = check.grid;
        if (check.error)
            AddFailure(preview.notes, *check.error);
        AddWarnings(preview.notes, check.warnings);
        if (check.stoppedAfterGrid)
            preview.notes.push_back(CheckedAfterGridNote(CheckedAfterGrid));
        return preview;
    }
    preview.source = image.Placed(k) ? "The level placed by an earlier save" : "The built-in level";
    preview.grid = image.Level(k);
    // A save would fail on it as it fails on any file that cannot be read.
    if (slot.selected)
        if (const auto error = CheckLevelFile(slot.path, k).error)
            AddFailure(preview.notes, *error);
    return preview;
}

} // namespace tolvane
