#pragma once

// What is wrong inside a file of a known kind, where the code of its
// failure alone does not say enough: a level file read as CSV, a patch.

#include "game/game_file_check.h"

#include <cstdint>
#include <optional>
#include <string>

namespace tolvane {

// What in a level file read as CSV is not a row of codes, and where.
struct CsvFault {
    enum class Kind {
        // Tiled's -1 for a cell without a tile.
        EmptyCell,
        // A field that is not a number from 0 to 255; field holds it.
        NotACode,
        // A comma with no code between it and the comma or line end before
        // or after it.
        EmptyField,
        // A line that holds count codes, not LevelColumns.
        RowLength,
        // The file ends after count rows, fewer than LevelRows.
        FewRows,
        // A line of codes after the last row.
        ExtraRow,
    };
    Kind kind;
    // Both counted from 1; a column is a byte.
    int line;
    int column;
    int count = 0;
    // NotACode: the field as written, when it is short printable ASCII;
    // otherwise empty.
    std::string field = {};

    bool operator==(const CsvFault &) const = default;
};

// What is wrong in a patch, or in the file it makes.
struct PatchFault {
    enum class Kind {
        // It begins with neither patch format's magic.
        NotAPatch,
        // What begins at offset runs past the end of the patch.
        CutShort,
        // An IPS patch that ends at offset without its "EOF".
        NoEndMark,
        // After an IPS patch's "EOF" at offset, count bytes, which are not
        // the three of a truncation size.
        BytesAfterEnd,
        // A BPS number at offset that does not fit in 64 bits.
        NumberTooLarge,
        // A BPS patch that says it makes total bytes, more than
        // PatchTargetLimit.
        TargetTooLarge,
        // A BPS action at offset that writes past the end of the target's
        // total bytes, reads outside the source, or reads target bytes not
        // made yet.
        PastTargetEnd,
        OutsideSource,
        OutsideTarget,
        // The BPS actions end at offset with count of the target's total
        // bytes made.
        TargetShort,
        // The patch's own CRC-32 (expected) is not that of its bytes (actual).
        PatchCrc,
        // The patch is for a file whose CRC-32 is expected; the one it was
        // applied to has actual.
        SourceCrc,
        // The file made has CRC-32 actual, the patch says expected.
        TargetCrc,
        // The file made is not a game file of Tolvane: mismatch.
        NotAGameFile,
    };
    Kind kind;
    std::uint64_t offset = 0;
    std::uint64_t count = 0;
    std::uint64_t total = 0;
    std::uint32_t expected = 0;
    std::uint32_t actual = 0;
    std::optional<GameFileMismatch> mismatch = std::nullopt;

    bool operator==(const PatchFault &) const = default;
};

} // namespace tolvane
