#pragma once

// What the user reads, written once for the window's error box, whichever
// toolkit draws it, and for the command line.

#include "game/format_fault.h"
#include "game/game_file.h"
#include "game/game_file_check.h"
#include "game/game_patch.h"
#include "platform/io/in_out_error.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tolvane {

// A slot's name as the window shows it: "01" to "10".
std::string SlotCaption(int k);

// Appends a full stop unless the text is empty or ends in a character whose
// code is at most that of the full stop itself.
std::string WithFullStop(std::string text);

// The headline for a failure's code: its cause's own text, "File not
// found.", or for a system code without one "I/O error N." with the
// system's number.
std::string InOutErrorText(const platform::ErrorCode &code);

// The standard streams, as a failure or a check names them.
inline constexpr std::string_view StandardInputName = "standard input";
inline constexpr std::string_view StandardOutputName = "standard output";

// What the user is told about a failed file operation.
struct FailureReport {
    // The headline: "Read beyond end of file."
    std::string text;
    // Which file it was: "Level file for level 04", "Game file", "Patch".
    std::string file;
    // The file as the error names it, in the file system's encoding; empty
    // when no file was named.
    std::string path;
    // The slot a level file was read for.
    std::optional<int> slot;
    // Whatever more there is to say, a sentence each: that no file was
    // named, what was found at the path, the system's own description of a
    // code without a text of its own, how far a level file that ended too
    // soon got.
    std::vector<std::string> notes;
};

FailureReport DescribeFailure(const platform::InOutError &error);

// What does not match in a file given as a game file: "it has 12 bytes, not
// 1231152". Its failure's text is "Not a game file of Tolvane: " and this.
std::string MismatchText(const GameFileMismatch &mismatch);

// What is wrong in a level file read as CSV, as a sentence of its failure's
// notes: "Line 3, column 17: -1 is a cell without a tile in Tiled; every
// cell of a level needs a code."
std::string CsvFaultNote(const CsvFault &fault);

// The text of a patch's failure: "This patch is for a game file with CRC-32
// 1a2b3c4d; this one has 5e6f7a8b."
std::string PatchFaultText(const PatchFault &fault);

// The error box's secondary text: the file, its path on a line of its own,
// then each note on a line of its own.
std::string ErrorBoxDetail(const FailureReport &report);

// The same on one line, for the command line: "PATH: Text.", then for a
// level file read for a slot which file it was, then the notes; without a
// path, "File: Text." and the notes.
std::string ErrorLine(const FailureReport &report);

// The CRC-32 as the user reads it: eight hexadecimal digits, "1a2b3c4d".
std::string Crc32Text(std::uint32_t crc);

// What a program says of itself when asked for its version: "tolvane-build
// 1.0.0 (stand-in game built in, CRC-32 1a2b3c4d)", with a line end, of the
// built-in game, a stand-in or not, and its CRC-32.
std::string VersionLine(std::string_view program, std::string_view version, bool standIn, std::uint32_t crc);

// One line on a game file of Tolvane: its CRC-32 and how it differs from the
// built-in game, "CRC-32 1a2b3c4d; levels 1 and 5 differ from the built-in
// game".
std::string GameFileSummary(std::uint32_t crc, const GameFileDifference &difference);

// What a patch changed, after its name and ": ": "levels 03, 05; outside
// the level table: none".
std::string PatchChangeText(const PatchChange &change);

// The warning about two patches of a stack that change the same level:
// "level 03 is changed by a.bps and then by b.ips; b.ips wins".
std::string PatchConflictWarning(const PatchConflict &conflict);

// One line on a patch described against the built-in game, after its name
// and ": ": its format and size, its CRC-32s and what it changes there.
std::string PatchSummary(const PatchInfo &info);

// The texts of a level check's warnings, as LevelWarning describes them.
// A value of the given digits that is read as readAs:
std::string LargeValueWarning(std::string_view digits, unsigned readAs);
// A run of more than three digits, read as the values of the given digits:
std::string SplitRunWarning(std::string_view run, const std::vector<std::string> &values);
std::string ByteOrderMarkWarning();
std::string NulByteWarning();
std::string NoBraceWarning();
// There are count values after the last one of the grid:
std::string ValuesAfterGridWarning(std::size_t count);
// A check looked at no more than the first limit bytes after the grid:
// "Warnings are checked in the first 1 MB after the level." limit is a
// whole number of megabytes (MiB).
std::string CheckedAfterGridNote(std::uint64_t limit);

// What the levels that no save placed come from, by the names the user
// gave: the game file that the run started from, empty for the built-in
// game, and the patches applied to it since, in order.
struct GameBaseNames {
    std::string gameFile;
    std::vector<std::string> patches;

    bool operator==(const GameBaseNames &) const = default;
};

// What a slot's tooltip says: its title, "Level 03"; where the level of a
// slot without a file comes from: one placed by an earlier save, else the
// base's, "The built-in level" or "The level in castle.fxe", with " after
// a.bps and b.ips" for patches applied to it; a warning as a sentence, "Line
// 3, column 5: 300 is above 255 and is read as 44."; and how many warnings
// are not shown.
std::string SlotPreviewTitle(int k);
std::string EntrySource(bool placedBySave, const GameBaseNames &base = {});
std::string WarningSentence(int line, int column, std::string_view warning);
std::string MoreWarnings(std::size_t count);

} // namespace tolvane
