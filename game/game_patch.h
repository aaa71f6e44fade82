#pragma once

// Patches applied to a game file of Tolvane, one after another, with what
// each changes in the game's terms: its levels, and the bytes outside the
// level table.

#include "game/format.h"
#include "game/patch_reader.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace tolvane {

// What a patch changed.
struct PatchChange {
    // The patch as its user named it.
    std::string name;
    // The levels, 1 to LevelCount, whose level table entries it changed.
    std::vector<int> levels;
    // How many bytes outside the level table it changed.
    std::size_t outsideBytes = 0;

    bool operator==(const PatchChange &) const = default;
};

// Two patches of a stack that change the same level: the later one's
// level is the one that stays.
struct PatchConflict {
    int level;
    std::string earlier;
    std::string later;

    bool operator==(const PatchConflict &) const = default;
};

// What patch, named name, changes in the game file before, which is what
// after is.
PatchChange ComparePatched(const std::string &name, std::span<const std::uint8_t, GameImageSize> before,
                           std::span<const std::uint8_t, GameImageSize> after);

// The game file that patch, named name, makes of game. Throws the FileError
// of the patch as ApplyPatch does, and with NotAGameFile when what it makes
// is not a game file of Tolvane (see FindGameFileMismatch).
std::vector<std::uint8_t> ApplyGamePatch(std::span<const std::uint8_t, GameImageSize> game,
                                         std::span<const std::uint8_t> patch, const std::string &name);

// Whether the file at path begins as a patch of either format does. Throws
// the FileError of a patch of platform::InputFile.
bool IsPatchFile(const std::string &path);

// Reads the whole patch file at path. Throws the FileError of a patch of
// platform::InputFile.
std::vector<std::uint8_t> ReadPatchFile(const std::string &path);

// A game file that patches are applied to in turn, and what each changed.
class PatchStack {
public:
    // Starts from game, which must outlive this until a patch is applied.
    explicit PatchStack(std::span<const std::uint8_t, GameImageSize> game);

    // Applies patch, named name, to the game as it stands now. Throws as
    // ApplyGamePatch does, and then changes nothing.
    void Apply(std::span<const std::uint8_t> patch, const std::string &name);

    // The game with the patches applied; it lasts until the next is.
    std::span<const std::uint8_t, GameImageSize> Game() const noexcept;
    // What each patch changed, in the order applied.
    const std::vector<PatchChange> &Changes() const noexcept { return changes_; }
    // Each level changed by a patch after an earlier one changed it too, in
    // the order found.
    const std::vector<PatchConflict> &Conflicts() const noexcept { return conflicts_; }

private:
    std::span<const std::uint8_t, GameImageSize> start_;
    // Empty until a patch is applied.
    std::vector<std::uint8_t> game_;
    std::vector<PatchChange> changes_;
    std::vector<PatchConflict> conflicts_;
    // The index in changes_ of the patch that last changed each level.
    std::array<std::optional<std::size_t>, LevelCount> lastChanged_;
};

// What a patch says of itself, and what it changes in a game file.
struct PatchInfo {
    PatchFormat format;
    std::size_t size;
    // BPS only: the CRC-32s of the file it is for and of the one it makes.
    std::optional<std::uint32_t> sourceCrc;
    std::optional<std::uint32_t> targetCrc;
    // What it changes in the game file it was described against; nothing
    // for a BPS patch made for another file.
    std::optional<PatchChange> change;
};

// Describes patch, named name, against game. Throws the FileError of a
// patch that is not one, that is damaged, or that fails to apply to game
// though it is for it, as ApplyGamePatch does.
PatchInfo DescribePatch(std::span<const std::uint8_t> patch, const std::string &name,
                        std::span<const std::uint8_t, GameImageSize> game);

} // namespace tolvane
