#pragma once

// What the user reads, written once for the window's error box, whichever
// toolkit draws it, and for the command line.

#include "game/game_file.h"
#include "game/game_file_check.h"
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

// The standard streams, as a failure or a check names them.
inline constexpr std::string_view StandardInputName = "standard input";
inline constexpr std::string_view StandardOutputName = "standard output";

// What the user is told about a failed file operation.
struct FailureReport {
    // The error's own text: "Read beyond end of file."
    std::string text;
    // Which file it was: "Level file for level 04", "Game file", "Patch".
    std::string file;
    // The file as the error names it, in the file system's encoding; empty
    // when no file was named.
    std::string path;
    // The slot a level file was read for.
    std::optional<int> slot;
    // Whatever more there is to say, a sentence each: how far a level file
    // that ended too soon got, or that no file was named.
    std::vector<std::string> notes;
};

FailureReport DescribeFailure(const platform::InOutError &error);

// What does not match in a file given as a game file: "it has 12 bytes, not
// 1231152". Its failure's text is "Not a game file of Tolvane: " and this.
std::string MismatchText(const GameFileMismatch &mismatch);

// The error box's secondary text: the file, its path on a line of its own,
// then each note on a line of its own.
std::string ErrorBoxDetail(const FailureReport &report);

// The same on one line, for the command line: "PATH: Text." (the file
// instead of an empty path), then for a level file read for a slot which
// file it was, then the notes.
std::string ErrorLine(const FailureReport &report);

// The CRC-32 as the user reads it: eight hexadecimal digits, "1a2b3c4d".
std::string Crc32Text(std::uint32_t crc);

// One line on a game file of Tolvane: its CRC-32 and how it differs from the
// built-in game, "CRC-32 1a2b3c4d; levels 1 and 5 differ from the built-in
// game".
std::string GameFileSummary(std::uint32_t crc, const GameFileDifference &difference);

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

} // namespace tolvane
