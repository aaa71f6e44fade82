// libFuzzer target for the two patch readers. The input's first byte says
// how many of the bytes after it are the file patched; the rest is the
// patch. It checks properties rather than restating the readers:
// - each applier makes a file or throws a FileError of a patch with the
//   fault, whatever the bytes; nothing else, and no more than the limit;
// - a BPS patch given the CRC-32s that let it through to its actions, and an
//   IPS patch given its magic, are read as far as their records go;
// - what our writers make of the file and a target applies back to that
//   target.

#include "game/crc32.h"
#include "game/file_error.h"
#include "game/patch_reader.h"
#include "game/patch_writer.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace {

using namespace tolvane;
using Bytes = std::vector<std::uint8_t>;

void Require(bool holds)
{
    if (!holds)
        std::abort();
}

template <class Apply>
std::optional<Bytes> Try(Apply &&apply)
{
    try {
        Bytes target = apply();
        Require(target.size() <= PatchTargetLimit);
        return target;
    } catch (const FileError &error) {
        Require(error.role() == FileRole::Patch && error.patchFault().has_value());
        return std::nullopt;
    }
}

Bytes Prefixed(std::string_view magic, std::span<const std::uint8_t> bytes)
{
    Bytes prefixed(magic.begin(), magic.end());
    prefixed.insert(prefixed.end(), bytes.begin(), bytes.end());
    return prefixed;
}

void AppendLittleEndian32(Bytes &bytes, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::size_t split = std::min<std::size_t>(data[0], size - 1);
    const std::span<const std::uint8_t> source(data + 1, split);
    const std::span<const std::uint8_t> patch(data + 1 + split, size - 1 - split);

    Try([&] { return ApplyBps(source, patch, "fuzz.bps"); });
    Try([&] { return ApplyIps(source, patch, "fuzz.ips"); });
    Try([&] { return ApplyPatch(source, patch, "fuzz"); });

    // The source's CRC-32 and the patch's own, right; the target's, which
    // only the actions could tell, as it comes.
    Bytes bps = Prefixed("BPS1", patch);
    AppendLittleEndian32(bps, Crc32(source));
    AppendLittleEndian32(bps, 0);
    AppendLittleEndian32(bps, Crc32(bps));
    Try([&] { return ApplyBps(source, bps, "fuzz.bps"); });
    Try([&] { return ApplyIps(source, Prefixed("PATCH", patch), "fuzz.ips"); });

    Require(ApplyBps(source, BpsPatch(source, patch), "ours.bps") == Bytes(patch.begin(), patch.end()));
    if (patch.size() >= source.size()) {
        const auto target = patch.first(source.size());
        Require(ApplyIps(source, IpsPatch(source, target), "ours.ips") == Bytes(target.begin(), target.end()));
    }
    return 0;
}
