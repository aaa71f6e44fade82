/*
 * Places level files into a game image and writes the result, as the game file or as patches, to
 * files or standard output. SaveOutputs holds the sequence: it refuses outputs that are also
 * inputs, opens every destination, reads the levels, writes each output and commits them last. A
 * step that fails throws, so the later ones do not run.
 */
#include "game/game_writer.h"

#include "game/file_error.h"
#include "game/level_reader.h"
#include "game/messages.h"
#include "game/patch_writer.h"
#include "platform/io/byte_file.h"
#include "platform/io/standard_streams.h"

#include <memory>
#include <optional>
#include <vector>

namespace tolvane {
namespace {

FileRole RoleOf(OutputKind kind)
{
    return kind == OutputKind::GameFile ? FileRole::GameFile : FileRole::Patch;
}

// One output while it is written: a file replaced at Commit, or standard
// output. Each operation fails as a file of the output's role.
class Destination {
public:
    // Sets exactly one of file_ and stream_; Write and Commit pick the target by testing file_
    // alone.
    explicit Destination(const Output &output) : role_(RoleOf(output.kind))
    {
        WithRole(role_, [&] {
            if (output.standardOutput)
                stream_.emplace(std::string(StandardOutputName));
            else
                file_ = std::make_unique<platform::SaveFile>(output.path);
        });
    }

    void Write(std::span<const std::uint8_t> bytes)
    {
        WithRole(role_, [&] { file_ ? file_->Write(bytes) : stream_->Write(bytes); });
    }

    void Commit()
    {
        WithRole(role_, [&] { file_ ? file_->Commit() : stream_->Commit(); });
    }

private:
    FileRole role_;
    std::unique_ptr<platform::SaveFile> file_;
    std::optional<platform::StandardOutput> stream_;
};

// The result can be empty, and two empty results compare equal, so callers test it before they
// compare.
std::optional<platform::FileIdentity> Identify(const RunFile &file, platform::StandardStream stream)
{
    return file.standardStream ? platform::IdentifyStandardStream(stream) : platform::IdentifyFile(file.path);
}

// Takes any kind but IpsPatch for BPS, so a GameFile output must be handled before the call.
std::vector<std::uint8_t> Patch(OutputKind kind, std::span<const std::uint8_t> source, const GameImage &image)
{
    const std::vector<std::uint8_t> target = image.Bytes();
    return kind == OutputKind::IpsPatch ? IpsPatch(source, target) : BpsPatch(source, target);
}

} // namespace

void PlaceLevels(GameImage &image, const LevelSlots &slots)
{
    for (int k = 1; k <= LevelCount; ++k) {
        const LevelSlot &slot = slots[SlotIndex(k)];
        // The level is read in full before PlaceLevel runs, so a failed read leaves level k as it
        // was.
        if (slot.selected)
            image.PlaceLevel(k, slot.standardInput ? ReadLevelStandardInput(k) : ReadLevelFile(slot.path, k));
    }
}

void SaveGameFile(GameImage &image, const std::string &outputPath, const LevelSlots &slots)
{
    const Output output{OutputKind::GameFile, outputPath};
    SaveOutputs(image, slots, {&output, 1});
}

RunFile FileOf(const Output &output)
{
    return {RoleOf(output.kind), output.path, output.standardOutput, std::nullopt};
}

bool SameFile(const RunFile &a, const RunFile &b)
{
    // Two standard outputs are one file, whether or not the stream has an identity to compare.
    if (a.standardStream && b.standardStream)
        return true;
    const auto identity = Identify(a, platform::StandardStream::Output);
    return identity && identity == Identify(b, platform::StandardStream::Output);
}

void RefuseReplacing(const RunFile &output, const RunFile &input)
{
    // A standard stream is output on one side and input on the other, so both being standard is no
    // match by itself: their identities decide, as when both are redirected to one file.
    const auto identity = Identify(output, platform::StandardStream::Output);
    if (identity && identity == Identify(input, platform::StandardStream::Input))
        throw FileError(output.standardStream ? std::string(StandardOutputName) : output.path, output.role,
                        ReplacedInput{input.role, input.slot});
}

void SaveOutputs(GameImage &image, const LevelSlots &slots, std::span<const Output> outputs)
{
    SaveOutputs(image, slots, outputs, image.Base());
}

void SaveOutputs(GameImage &image, const LevelSlots &slots, std::span<const Output> outputs,
                 std::span<const std::uint8_t, GameImageSize> patchSource)
{
    for (const Output &output : outputs)
        for (int k = 1; k <= LevelCount; ++k)
            if (const LevelSlot &slot = slots[SlotIndex(k)]; slot.selected)
                RefuseReplacing(FileOf(output), {FileRole::LevelFile, slot.path, slot.standardInput, k});
    std::vector<std::unique_ptr<Destination>> destinations;
    for (const Output &output : outputs)
        destinations.push_back(std::make_unique<Destination>(output));
    // Comes after the destinations are opened, so that an output that cannot be opened fails
    // before any level is read, and before the writes, which need the finished image.
    PlaceLevels(image, slots);
    for (std::size_t i = 0; i < outputs.size(); ++i) {
        Destination &destination = *destinations[i];
        if (outputs[i].kind == OutputKind::GameFile) {
            for (const auto stretch : image.Stretches())
                destination.Write(stretch);
        } else {
            destination.Write(Patch(outputs[i].kind, patchSource, image));
        }
    }
    // A loop of its own: when the second of two outputs fails to write, the first has not been
    // committed either.
    for (const auto &destination : destinations)
        destination->Commit();
}

} // namespace tolvane
