#pragma once

// Patches applied, in the two formats that patchers of handheld games pass
// around: BPS and IPS, read from their bytes as any patcher writes them.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace tolvane {

enum class PatchFormat { Bps, Ips };

// The format that a patch's first bytes name, "BPS1" or "PATCH"; nothing
// for any other.
std::optional<PatchFormat> PatchFormatOf(std::span<const std::uint8_t> patch);

// The largest file either applier makes: far more than a game file, and
// more than IPS can address. A BPS patch that says it makes more is refused
// before anything is made.
inline constexpr std::uint64_t PatchTargetLimit = std::uint64_t{1} << 25;

// What a BPS patch says of itself in its header and its footer.
struct BpsHeader {
    std::uint64_t sourceSize;
    std::uint64_t targetSize;
    std::uint64_t metadataSize;
    // Where the actions begin, after the metadata.
    std::size_t actions;
    std::uint32_t sourceCrc;
    std::uint32_t targetCrc;
    // The patch's own CRC-32 as it gives it, and as its bytes have it.
    std::uint32_t patchCrc;
    std::uint32_t bytesCrc;

    bool intact() const noexcept { return patchCrc == bytesCrc; }
};

// Every applier and reader below throws a FileError of a patch, naming
// name, with the PatchFault of the first thing that is wrong; a fault at an
// offset names where in the patch it begins.

// Reads the header and footer of a BPS patch. Throws for another magic,
// for a patch cut short within them, and for a number too large.
BpsHeader ReadBpsHeader(std::span<const std::uint8_t> patch, const std::string &name);

// The target that a BPS patch makes of source: SourceRead, TargetRead,
// SourceCopy and TargetCopy actions after any metadata. Checks, in this
// order: the header; when the patch's bytes have its own CRC-32, that source
// is the file it was made for, by its size and CRC-32; the actions, and that
// they make the whole target; the patch's own CRC-32; the target's. A patch
// cut short or damaged so is told by the action where it breaks, with its
// offset, where there is one.
std::vector<std::uint8_t> ApplyBps(std::span<const std::uint8_t> source, std::span<const std::uint8_t> patch,
                                   const std::string &name);

// The file that an IPS patch makes of source: records of bytes and runs of
// one byte (RLE), which may reach past source's end, which is filled with
// zeros up to them; after "EOF", an optional 3-byte size that the file is
// cut to when it is longer (the truncation extension).
std::vector<std::uint8_t> ApplyIps(std::span<const std::uint8_t> source, std::span<const std::uint8_t> patch,
                                   const std::string &name);

// The one of the two that the patch's magic names. Throws NotAPatch for
// any other.
std::vector<std::uint8_t> ApplyPatch(std::span<const std::uint8_t> source, std::span<const std::uint8_t> patch,
                                     const std::string &name);

} // namespace tolvane
