#include "game/messages.h"

#include "game/file_error.h"
#include "game/format.h"

namespace tolvane {
namespace {

std::string FileName(const FileError &error)
{
    switch (error.role()) {
    case FileRole::GameFile:
        return "Game file";
    case FileRole::Patch:
        return "Patch";
    case FileRole::LevelFile:
        break;
    }
    if (const auto k = error.slot())
        return "Level file for level " + SlotCaption(*k);
    return "Level file";
}

} // namespace

std::string SlotCaption(int k)
{
    return std::string(k < 10 ? 1 : 0, '0') + std::to_string(k);
}

FailureReport DescribeFailure(const platform::InOutError &error)
{
    FailureReport report{error.what(), "File", error.path(), std::nullopt, {}};
    const auto *fileError = dynamic_cast<const FileError *>(&error);
    if (!fileError)
        return report;
    report.file = FileName(*fileError);
    report.slot = fileError->slot();
    if (error.path().empty())
        report.notes.emplace_back("No file was named.");
    if (const auto shortfall = fileError->shortfall()) {
        if (!shortfall->braceFound)
            report.notes.emplace_back("The file holds no \"{\", which must stand before the values of the level.");
        else
            report.notes.emplace_back("The file ends after " + std::to_string(shortfall->valuesRead) + " of the " +
                                      std::to_string(LevelGridSize) + " values.");
    }
    return report;
}

std::string ErrorBoxDetail(const FailureReport &report)
{
    std::string detail = report.file + ":";
    if (!report.path.empty())
        detail += "\n" + report.path;
    for (const std::string &note : report.notes)
        detail += "\n" + note;
    return detail;
}

std::string ErrorLine(const FailureReport &report)
{
    std::string line = (report.path.empty() ? report.file : report.path) + ": " + report.text;
    if (report.slot)
        line += " " + report.file + ".";
    for (const std::string &note : report.notes)
        line += " " + note;
    return line;
}

} // namespace tolvane
