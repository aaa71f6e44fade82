#include "game/messages.h"

#include "game/file_error.h"
#include "game/format.h"

#include <cctype>

namespace tolvane {
namespace {

std::string FileName(FileRole role, std::optional<int> slot)
{
    switch (role) {
    case FileRole::GameFile:
        return "Game file";
    case FileRole::Patch:
        return "Patch";
    case FileRole::LevelFile:
        break;
    }
    if (slot)
        return "Level file for level " + SlotCaption(*slot);
    return "Level file";
}

// "game file", as a sentence names it after its start.
std::string InSentence(std::string name)
{
    name.front() = static_cast<char>(std::tolower(static_cast<unsigned char>(name.front())));
    return name;
}

// "a", "a and b", "a, b and c".
std::string List(const std::vector<std::string> &items)
{
    std::string list;
    for (std::size_t i = 0; i < items.size(); ++i)
        list += (i == 0 ? "" : i + 1 == items.size() ? " and " : ", ") + items[i];
    return list;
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
    report.file = FileName(fileError->role(), fileError->slot());
    report.slot = fileError->slot();
    if (const auto mismatch = fileError->mismatch())
        report.text = platform::WithFullStop("Not a game file of Tolvane: " + MismatchText(*mismatch));
    if (fileError->changedWhileRead())
        report.text = "The file changed while it was read.";
    if (const auto replaced = fileError->replaced())
        report.text = "The " + InSentence(report.file) + " would replace the " +
                      InSentence(FileName(replaced->role, replaced->slot)) + ".";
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

std::string MismatchText(const GameFileMismatch &mismatch)
{
    switch (mismatch.part) {
    case GameFileMismatch::Part::Size:
        return "it has " + std::to_string(mismatch.size) + " bytes, not " + std::to_string(GameImageSize);
    case GameFileMismatch::Part::Magic:
        return "it does not begin with \"" + std::string(FxeMagic.begin(), FxeMagic.end()) + "\" as an FXE file does";
    case GameFileMismatch::Part::LengthField:
        return "its length field holds " + std::to_string(mismatch.lengthField) + ", not " +
               std::to_string(FxeLengthValue);
    }
    return {};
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

std::string Crc32Text(std::uint32_t crc)
{
    static constexpr char Digits[] = "0123456789abcdef";
    std::string text(8, '0');
    for (std::size_t i = 0; i < text.size(); ++i)
        text[text.size() - 1 - i] = Digits[(crc >> (4 * i)) & 0xF];
    return text;
}

std::string GameFileSummary(std::uint32_t crc, const GameFileDifference &difference)
{
    std::string summary = "CRC-32 " + Crc32Text(crc) + "; ";
    if (difference.none())
        return summary + "the same as the built-in game";
    std::vector<std::string> levels;
    for (const int k : difference.levels)
        levels.push_back(std::to_string(k));
    const std::string outside = "bytes outside the level table";
    if (levels.empty())
        return summary + outside + " differ from the built-in game";
    summary += levels.size() == 1 ? "level " + levels[0] + " differs" : "levels " + List(levels) + " differ";
    summary += " from the built-in game";
    return difference.outsideLevelTable ? summary + ", and so do " + outside : summary;
}

std::string LargeValueWarning(std::string_view digits, unsigned readAs)
{
    return std::string(digits) + " is above 255 and is read as " + std::to_string(readAs);
}

std::string SplitRunWarning(std::string_view run, const std::vector<std::string> &values)
{
    return "the " + std::to_string(run.size()) + " digits " + std::string(run) + " are read as " +
           std::to_string(values.size()) + " values, " + List(values) + ": a value has at most three digits";
}

std::string ByteOrderMarkWarning()
{
    return "the file begins with a UTF-16 byte order mark, and each of its digits is read as a value of its own: "
           "save it as plain text";
}

std::string NulByteWarning()
{
    return "the file holds NUL bytes, as UTF-16 does, and each of its digits is read as a value of its own: "
           "save it as plain text";
}

std::string NoBraceWarning()
{
    return "the file holds no \"{\", so none of it is read: the values of a level follow the first \"{\"";
}

std::string ValuesAfterGridWarning(std::size_t count)
{
    const std::string after = " after the " + std::to_string(LevelGridSize) + "th";
    if (count == 1)
        return "1 value" + after + " is not read";
    return std::to_string(count) + " values" + after + " are not read";
}

std::string CheckedAfterGridNote(std::uint64_t limit)
{
    constexpr std::uint64_t Megabyte = std::uint64_t{1} << 20;
    return "Warnings are checked in the first " + std::to_string(limit / Megabyte) + " MB after the level.";
}

} // namespace tolvane
