#include "ui/slot_preview.h"

#include "game/messages.h"

#include <algorithm>

namespace tolvane {
namespace {

// A tooltip reads a handful of warnings; a file can hold hundreds.
constexpr std::size_t WarningsShown = 5;
// A pointer at rest waits for the tooltip: only the start of what follows
// the grid, which a save never reads, is looked at for warnings.
constexpr std::uint64_t CheckedAfterGrid = std::uint64_t{1} << 20;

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

} // namespace

std::vector<std::string> WarningNotes(const std::vector<LevelWarning> &warnings)
{
    std::vector<std::string> notes;
    for (std::size_t i = 0; i < warnings.size() && i < WarningsShown; ++i)
        notes.push_back(WarningSentence(warnings[i].line, warnings[i].column, warnings[i].text));
    if (warnings.size() > WarningsShown)
        notes.push_back(MoreWarnings(warnings.size() - WarningsShown));
    return notes;
}

SlotPreview PreviewSlot(const GameImage &image, int k, const LevelSlot &slot, const GameBaseNames &base)
{
    SlotPreview preview{SlotPreviewTitle(k), {}, std::nullopt, {}};
    if (slot.selected && !slot.path.empty()) {
        LevelCheck check = CheckLevelFile(slot.path, k, CheckedAfterGrid);
        preview.source = slot.path;
        preview.grid = check.grid;
        if (check.error) {
            AddFailure(preview.notes, *check.error);
            // The failure has said that there is no "{"; its warning would say it again.
            const auto shortfall = check.error->shortfall();
            if (shortfall && !shortfall->braceFound)
                std::erase_if(check.warnings,
                              [](const LevelWarning &warning) { return warning.text == NoBraceWarning(); });
        }
        const std::vector<std::string> warnings = WarningNotes(check.warnings);
        preview.notes.insert(preview.notes.end(), warnings.begin(), warnings.end());
        if (check.stoppedAfterGrid)
            preview.notes.push_back(CheckedAfterGridNote(CheckedAfterGrid));
        return preview;
    }
    preview.source = EntrySource(image.Placed(k), base);
    preview.grid = image.Level(k);
    // A save would fail on it as it fails on any file that cannot be read.
    if (slot.selected)
        if (const auto error = CheckLevelFile(slot.path, k).error)
            AddFailure(preview.notes, *error);
    return preview;
}

} // namespace tolvane
