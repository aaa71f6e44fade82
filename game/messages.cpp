/*
 * Turns error codes, faults, patch facts and level warnings into the English that the user reads.
 * DescribeFailure gathers one failure into a FailureReport: a headline from the error code, which
 * the more specific facts of a FileError may replace, and a list of notes. ErrorBoxDetail and
 * ErrorLine then lay such a report out over several lines or on one. The remaining functions build
 * single phrases and sentences from their arguments, and several of them are pieces for others
 * here, so whether a piece brings its own full stop matters. Nothing is shared between calls.
 */
#include "game/messages.h"

#include "game/file_error.h"
#include "game/format.h"

#include <cctype>

namespace tolvane {
namespace {

// The number that Windows gives a name it refuses, and so the program too.
constexpr int NameRefusedNumber = 123;

std::string FileName(FileRole role, std::optional<int> slot)
{
    // The slot counts for a level file only: the other roles return before it is looked at, even
    // when one is given.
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
    // front() needs a name that is not empty, which holds for whatever FileName returns. Only the
    // first letter changes, so "Level file for level 04" becomes "level file for level 04". The
    // cast to unsigned char is needed because tolower is undefined for negative values other than
    // EOF.
    name.front() = static_cast<char>(std::tolower(static_cast<unsigned char>(name.front())));
    return name;
}

// The cause's own text, without its full stop; for a system code without
// one, the number.
std::string OwnText(const platform::ErrorCode &code)
{
    using platform::Cause;
    switch (code.cause) {
    case Cause::FileNotFound:
        return "File not found";
    case Cause::PathNotFound:
        return "Invalid file name";
    case Cause::TooManyOpenFiles:
        return "Too many open files";
    case Cause::AccessDenied:
        return "Access denied";
    case Cause::InvalidFormat:
        return "Invalid file format";
    case Cause::ReadBeyondEndOfFile:
        return "Read beyond end of file";
    case Cause::DiskFull:
        return "Disk full";
    case Cause::NotYetOnDisk:
        return "The new file is in place, but it may not be on disk yet";
    case Cause::NameRefused:
        // The number is the fixed one and not code.system, so a refused name has the same headline
        // whatever number the system gave.
        return "I/O error " + std::to_string(NameRefusedNumber);
    case Cause::Other:
        break;
    }
    // Only Cause::Other is meant to get here. Its number alone says little, so Description
    // supplies the system's words for it as a note.
    return "I/O error " + std::to_string(code.system);
}

// What a headline that is only a number means.
std::string Description(const platform::ErrorCode &code)
{
    // Just the two causes whose headline is a bare number are explained. For the rest the result
    // is empty, which DescribeFailure takes to mean that there is no note to add.
    if (code.cause == platform::Cause::NameRefused)
        return "The name holds a character that the system refuses in file names";
    if (code.cause == platform::Cause::Other)
        return platform::SystemDescription(code.system);
    return {};
}

// What was found at a path, as a sentence.
std::string FoundText(const platform::Finding &finding)
{
    switch (finding.kind) {
    case platform::Finding::Kind::Folder:
        return "It is a folder, not a file.";
    case platform::Finding::Kind::NotRegularFile:
        return "It is not a regular file.";
    case platform::Finding::Kind::MissingFolder:
        return "The folder " + finding.folder + " does not exist.";
    case platform::Finding::Kind::DeviceName:
        return "Windows keeps that name for a device, in every folder.";
    case platform::Finding::Kind::None:
        break;
    }
    // Empty means that nothing worth telling was found, and DescribeFailure then adds no note.
    return {};
}

// "a", "a and b", "a, b and c".
std::string List(const std::vector<std::string> &items)
{
    std::string list;
    // The separator goes in front of an item and depends on its place. With three items, i = 1
    // gets ", " and i = 2 gets " and ". The test for i == 0 comes first because a single item is
    // also the last one and must not get " and ".
    for (std::size_t i = 0; i < items.size(); ++i)
        list += (i == 0 ? "" : i + 1 == items.size() ? " and " : ", ") + items[i];
    return list;
}

} // namespace

std::string SlotCaption(int k)
{
    // One zero is put before a single digit: 4 gives "04", while 10 gives "10".
    return std::string(k < 10 ? 1 : 0, '0') + std::to_string(k);
}

std::string WithFullStop(std::string text)
{
    // Digits and letters have codes above the full stop's 46, so a text ending in a number gets
    // one, while a text that already ends in "." is left alone and can pass through twice. Through
    // the cast, bytes above 127, as in UTF-8 text, count as high rather than negative and get one
    // too.
    if (!text.empty() && static_cast<unsigned char>(text.back()) > '.')
        text += '.';
    return text;
}

std::string InOutErrorText(const platform::ErrorCode &code)
{
    return WithFullStop(OwnText(code));
}

FailureReport DescribeFailure(const platform::InOutError &error)
{
    // This is the report for a plain InOutError: the file is just called "File" and there is no
    // slot. The steps below overwrite or add to it.
    FailureReport report{InOutErrorText(error.code()), "File", error.path(), std::nullopt, {}};
    // The cast gives null for an error that is not a FileError. Such an error still gets the notes
    // on what was found and on its code, then returns early.
    const auto *fileError = dynamic_cast<const FileError *>(&error);
    if (fileError) {
        report.file = FileName(fileError->role(), fileError->slot());
        report.slot = fileError->slot();
        // Each of the next four facts overwrites the headline taken from the code, so if more than
        // one were set, the last would stand. The order of these tests is therefore their order of
        // precedence, from lowest to highest.
        if (const auto mismatch = fileError->mismatch())
            report.text = WithFullStop("Not a game file of Tolvane: " + MismatchText(*mismatch));
        if (const auto &fault = fileError->patchFault())
            report.text = PatchFaultText(*fault);
        if (fileError->changedWhileRead())
            report.text = "The file changed while it was read.";
        // For a level file of slot 4 that would overwrite the game file, this reads "The level
        // file for level 04 would replace the game file." It builds on report.file, which must be
        // set before it.
        if (const auto replaced = fileError->replaced())
            report.text = "The " + InSentence(report.file) + " would replace the " +
                          InSentence(FileName(replaced->role, replaced->slot)) + ".";
        if (error.path().empty())
            report.notes.emplace_back("No file was named.");
    }
    // The notes keep the order in which they are added here, and both layouts print them in that
    // order.
    if (const std::string found = FoundText(error.finding()); !found.empty())
        report.notes.push_back(found);
    // The system's description comes from outside this code, with or without a full stop, so one
    // is added where needed. The sentences of FoundText bring their own.
    if (const std::string why = Description(error.code()); !why.empty())
        report.notes.push_back(WithFullStop(why));
    // What follows asks for facts that only a FileError has, and fileError is null otherwise.
    if (!fileError)
        return report;
    if (const auto shortfall = fileError->shortfall()) {
        // Without a brace no value was ever begun, so a count of values would mislead; the user is
        // told what a level file looks like instead.
        if (!shortfall->braceFound) {
            report.notes.emplace_back("The file holds no \"{\", which must stand before the values of the level.");
            // Standard input is never read as CSV.
            if (error.path() != StandardInputName)
                report.notes.emplace_back("A level file is a level text, whose values follow a \"{\", or a .csv "
                                          "file of " +
                                          std::to_string(LevelRows) + " lines of " + std::to_string(LevelColumns) +
                                          " codes.");
        } else {
            report.notes.emplace_back("The file ends after " + std::to_string(shortfall->valuesRead) + " of the " +
                                      std::to_string(LevelGridSize) + " values.");
        }
    }
    if (const auto &fault = fileError->csvFault()) {
        // Two notes go together here: the first says where and how the file is wrong, the second
        // what shape it should have.
        report.notes.push_back(CsvFaultNote(*fault));
        report.notes.push_back("A .csv level file holds " + std::to_string(LevelRows) + " lines of " +
                               std::to_string(LevelColumns) + " codes from 0 to 255, separated by commas or blanks.");
    }
    return report;
}

std::string MismatchText(const GameFileMismatch &mismatch)
{
    // The result starts in lower case and has no full stop, because DescribeFailure and
    // PatchFaultText put it after a colon and end the sentence themselves.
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

std::string CsvFaultNote(const CsvFault &fault)
{
    // FewRows is the one kind that leaves this prefix out, since the trouble there is lines that
    // are absent and not a place in the file.
    const std::string at = "Line " + std::to_string(fault.line) + ", column " + std::to_string(fault.column) + ": ";
    switch (fault.kind) {
    case CsvFault::Kind::EmptyCell:
        return at + "-1 is a cell without a tile in Tiled; every cell of a level needs a code.";
    case CsvFault::Kind::NotACode:
        // An empty field cannot be quoted usefully, so it is described as "what stands there";
        // otherwise the user sees the text itself, as in "\"abc\" is not a code from 0 to 255."
        return at + (fault.field.empty() ? "what stands there" : "\"" + fault.field + "\"") +
               " is not a code from 0 to 255.";
    case CsvFault::Kind::EmptyField:
        return at + "this comma does not stand between two codes.";
    case CsvFault::Kind::RowLength:
        return at + "the line holds " + std::to_string(fault.count) + " codes, not " + std::to_string(LevelColumns) +
               ".";
    case CsvFault::Kind::FewRows:
        return "The file ends after " + std::to_string(fault.count) + " of the " + std::to_string(LevelRows) + " rows.";
    case CsvFault::Kind::ExtraRow:
        return at + "the level's " + std::to_string(LevelRows) + " rows end before this line.";
    }
    return {};
}

std::string PatchFaultText(const PatchFault &fault)
{
    // Which other members of the fault mean something depends on its kind: count, total, the two
    // CRC-32s and the mismatch are filled in just for the kinds that word them. A new kind needs
    // its text here and its members set where it is thrown.
    const std::string at = std::to_string(fault.offset);
    std::string text;
    switch (fault.kind) {
    case PatchFault::Kind::NotAPatch:
        text = "Not a patch: it begins with neither \"BPS1\" nor \"PATCH\" as a BPS or IPS patch does";
        break;
    case PatchFault::Kind::CutShort:
        text = "The patch is cut short: what begins at offset " + at + " runs past its end";
        break;
    case PatchFault::Kind::NoEndMark:
        text = "The patch is cut short: it ends at offset " + at + " without the \"EOF\" that ends an IPS patch";
        break;
    case PatchFault::Kind::BytesAfterEnd:
        text = "The patch is damaged: " + std::to_string(fault.count) + " bytes follow its \"EOF\" at offset " + at +
               ", where only a size of 3 bytes may";
        break;
    case PatchFault::Kind::NumberTooLarge:
        text = "The patch is damaged at offset " + at + ": a number there is too large";
        break;
    case PatchFault::Kind::TargetTooLarge:
        text = "The patch is damaged: it says it makes a file of " + std::to_string(fault.total) +
               " bytes, far more than any game file";
        break;
    case PatchFault::Kind::PastTargetEnd:
        text = "The patch is damaged at offset " + at + ": an action there writes past the end of the " +
               std::to_string(fault.total) + " bytes it makes";
        break;
    case PatchFault::Kind::OutsideSource:
        text = "The patch is damaged at offset " + at + ": an action there reads outside the file it is applied to";
        break;
    case PatchFault::Kind::OutsideTarget:
        text = "The patch is damaged at offset " + at + ": an action there copies bytes it has not made yet";
        break;
    case PatchFault::Kind::TargetShort:
        text = "The patch is cut short: its actions end at offset " + at + " with " + std::to_string(fault.count) +
               " of the " + std::to_string(fault.total) + " bytes it makes";
        break;
    case PatchFault::Kind::PatchCrc:
        // Here actual is the CRC-32 counted over the patch's own bytes and expected the one stored
        // in it. For SourceCrc, expected is again what the patch asks for, and actual is what the
        // given game file has.
        text = "The patch is damaged or cut short: its bytes have CRC-32 " + Crc32Text(fault.actual) + ", not the " +
               Crc32Text(fault.expected) + " it gives";
        break;
    case PatchFault::Kind::SourceCrc:
        text = "This patch is for a game file with CRC-32 " + Crc32Text(fault.expected) + "; this one has " +
               Crc32Text(fault.actual);
        break;
    case PatchFault::Kind::TargetCrc:
        text = "The patch is damaged: the file it makes has CRC-32 " + Crc32Text(fault.actual) + ", not the " +
               Crc32Text(fault.expected) + " it gives";
        break;
    case PatchFault::Kind::NotAGameFile:
        text = "The patched file is not a game file of Tolvane";
        if (fault.mismatch)
            text += ": " + MismatchText(*fault.mismatch);
        break;
    }
    // The texts above leave out the full stop so that it is added once, also after an appended
    // mismatch.
    return WithFullStop(text);
}

std::string ErrorBoxDetail(const FailureReport &report)
{
    // The headline, report.text, is not part of this; ErrorLine is the layout that includes it.
    std::string detail = report.file + ":";
    if (!report.path.empty())
        detail += "\n" + report.path;
    for (const std::string &note : report.notes)
        detail += "\n" + note;
    return detail;
}

std::string ErrorLine(const FailureReport &report)
{
    // For the path "a.txt", the text "File not found." and slot 4, the line becomes "a.txt: File
    // not found. Level file for level 04." and the notes follow.
    std::string line = (report.path.empty() ? report.file : report.path) + ": " + report.text;
    // Without a path, the file already stands first.
    if (report.slot && !report.path.empty())
        line += " " + report.file + ".";
    for (const std::string &note : report.notes)
        line += " " + note;
    return line;
}

std::string Crc32Text(std::uint32_t crc)
{
    static constexpr char Digits[] = "0123456789abcdef";
    std::string text(8, '0');
    // Digits are filled in from the right, four bits at a time: for 0x2F, i = 0 puts "f" at index
    // 7 and i = 1 puts "2" at index 6, giving "0000002f". All eight places are written, so leading
    // zeros stay. The largest shift is 28, within the 32 bits of crc.
    for (std::size_t i = 0; i < text.size(); ++i)
        text[text.size() - 1 - i] = Digits[(crc >> (4 * i)) & 0xF];
    return text;
}

std::string VersionLine(std::string_view program, std::string_view version, bool standIn, std::uint32_t crc)
{
    return std::string(program) + " " + std::string(version) + " (" +
           (standIn ? "stand-in game built in" : "game file built in") + ", CRC-32 " + Crc32Text(crc) + ")\n";
}

std::string GameFileSummary(std::uint32_t crc, const GameFileDifference &difference)
{
    std::string summary = "CRC-32 " + Crc32Text(crc) + "; ";
    // After this return there is some difference, so an empty list of levels below means that it
    // lies outside the level table.
    if (difference.none())
        return summary + "the same as the built-in game";
    std::vector<std::string> levels;
    // The numbers are plain here, "1" and not "01" as PatchChangeText writes them.
    for (const int k : difference.levels)
        levels.push_back(std::to_string(k));
    const std::string outside = "bytes outside the level table";
    if (levels.empty())
        return summary + outside + " differ from the built-in game";
    summary += levels.size() == 1 ? "level " + levels[0] + " differs" : "levels " + List(levels) + " differ";
    summary += " from the built-in game";
    // With levels 1 and 5 and a change outside, the end reads "levels 1 and 5 differ from the
    // built-in game, and so do bytes outside the level table".
    return difference.outsideLevelTable ? summary + ", and so do " + outside : summary;
}

std::string PatchChangeText(const PatchChange &change)
{
    std::vector<std::string> levels;
    for (const int k : change.levels)
        levels.push_back(SlotCaption(k));
    // levels[0] is read only after the empty case is ruled out. The loop then starts at 1, as the
    // first level is already in the text.
    std::string text = levels.empty() ? "no levels" : levels.size() == 1 ? "level " + levels[0] : "levels " + levels[0];
    for (std::size_t i = 1; i < levels.size(); ++i)
        text += ", " + levels[i];
    text += "; outside the level table: ";
    if (change.outsideBytes == 0)
        return text + "none";
    return text + std::to_string(change.outsideBytes) + (change.outsideBytes == 1 ? " byte" : " bytes");
}

std::string PatchConflictWarning(const PatchConflict &conflict)
{
    return "level " + SlotCaption(conflict.level) + " is changed by " + conflict.earlier + " and then by " +
           conflict.later + "; " + conflict.later + " wins";
}

std::string PatchSummary(const PatchInfo &info)
{
    std::string summary = std::string(info.format == PatchFormat::Bps ? "BPS" : "IPS") + " patch of " +
                          std::to_string(info.size) + " bytes";
    // The CRC-32s are shown only as a pair. Whether info.change is set decides the words in
    // brackets, so a described change is what marks the patch as one for the built-in game.
    if (info.sourceCrc && info.targetCrc)
        summary += ", for CRC-32 " + Crc32Text(*info.sourceCrc) +
                   (info.change ? " (the built-in game)" : " (not the built-in game)") + ", making CRC-32 " +
                   Crc32Text(*info.targetCrc);
    else
        summary += ", without CRC-32s";
    if (info.change)
        summary += "; on the built-in game, " + PatchChangeText(*info.change);
    return summary;
}

std::string LargeValueWarning(std::string_view digits, unsigned readAs)
{
    return std::string(digits) + " is above 255 and is read as " + std::to_string(readAs);
}

std::string SplitRunWarning(std::string_view run, const std::vector<std::string> &values)
{
    // A run "12345" with the values "123" and "45" gives "the 5 digits 12345 are read as 2 values,
    // 123 and 45". The plural fits because more than three digits always make at least two values.
    return "the " + std::to_string(run.size()) + " digits " + std::string(run) + " are read as " +
           std::to_string(values.size()) + " values, " + List(values) + ": a value has at most three digits";
}

std::string ByteOrderMarkWarning()
{
    // Like the other warnings, this has no full stop: WarningSentence adds one.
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
    // The singular is a case of its own because the verb changes along with the noun.
    if (count == 1)
        return "1 value" + after + " is not read";
    return std::to_string(count) + " values" + after + " are not read";
}

std::string CheckedAfterGridNote(std::uint64_t limit)
{
    constexpr std::uint64_t Megabyte = std::uint64_t{1} << 20;
    // The division drops any remainder, so a limit that is not a whole number of megabytes would
    // be understated: 2097152 gives 2, but so does 3000000.
    return "Warnings are checked in the first " + std::to_string(limit / Megabyte) + " MB after the level.";
}

std::string SlotPreviewTitle(int k)
{
    return "Level " + SlotCaption(k);
}

std::string EntrySource(bool placedBySave, const GameBaseNames &base)
{
    // An earlier save comes before everything else: the base's game file and patches say nothing
    // about a level that was placed over them.
    if (placedBySave)
        return "The level placed by an earlier save";
    const std::string level = base.gameFile.empty() ? "The built-in level" : "The level in " + base.gameFile;
    return base.patches.empty() ? level : level + " after " + List(base.patches);
}

std::string WarningSentence(int line, int column, std::string_view warning)
{
    // The full stop is added without a test, so the warning must come without one.
    return "Line " + std::to_string(line) + ", column " + std::to_string(column) + ": " + std::string(warning) + ".";
}

std::string MoreWarnings(std::size_t count)
{
    // A count of 1 gives "And 1 more warning.", and 0 would give "And 0 more warnings.", so it is
    // for the caller to leave the sentence out when nothing is hidden.
    return "And " + std::to_string(count) + " more warning" + (count == 1 ? "." : "s.");
}

} // namespace tolvane
